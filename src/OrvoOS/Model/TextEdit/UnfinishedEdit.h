#pragma once

#include <QObject>

#include <functional>

class QTextDocument;

// An edit that goes into a text over several turns of the event loop, such as a long paste, kept
// as a child of the text while it goes on so that whatever reads the whole text finds it: a read
// at once (a save at an ending) has the rest put in first, and a read over several turns waits for
// it to end, so neither ever takes half of it. Its owner deletes it once the edit is in. Main
// thread.
class UnfinishedEdit : public QObject
{
    Q_OBJECT

public:
    // `finish` puts the rest in at once and deletes the edit.
    UnfinishedEdit(QTextDocument &text, std::function<void()> finish);

    // The text's edit under way; null when none.
    static UnfinishedEdit *of(const QTextDocument &text);
    // Puts the rest of the text's edit under way in, now.
    static void finish(const QTextDocument &text);

private:
    std::function<void()> m_finish;
};
