/*
 * Hangs an unfinished edit on its text document as a direct child, so that it can be found from
 * the text alone and completed on demand.
 */
#include "Model/TextEdit/UnfinishedEdit.h"

#include <QPointer>
#include <QTextDocument>

UnfinishedEdit::UnfinishedEdit(QTextDocument &text, std::function<void()> finish)
    : QObject(&text)
    , m_finish(std::move(finish))
{
}

UnfinishedEdit *UnfinishedEdit::of(const QTextDocument &text)
{
    return text.findChild<UnfinishedEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

void UnfinishedEdit::finish(const QTextDocument &text)
{
    // Turns null if the function deletes the edit, which makes the delete below harmless.
    const QPointer<UnfinishedEdit> edit = of(text);
    if (!edit)
        return;
    // Finishing deletes the edit, and its function with it.
    const std::function<void()> rest = edit->m_finish;
    rest();
    delete edit.data();
}

#include "moc_UnfinishedEdit.cpp"
