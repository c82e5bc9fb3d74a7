#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The Text Editor's open documents. The Text Editor's quit handler saves them all, so quitting it,
// powering off and the program's end lose no edit the user made.
struct TextDocument
{
    // Empty for a document never saved to a file.
    QString filePath;
    QString text;
    bool edited = false;
};

class TextEditModel : public QObject
{
    Q_OBJECT

public:
    explicit TextEditModel(QObject *parent = nullptr);

    QList<TextDocument> &documents() { return m_documents; }

    // Saves every open document that has a file and unsaved changes; a document whose write fails
    // stays edited.
    void saveAll();

private:
    QList<TextDocument> m_documents;
};
