#pragma once

#include "Model/TextEdit/ParagraphLengths.h"

#include <QList>
#include <QString>
#include <QTextDocumentFragment>

#include <functional>

class QObject;

// What a paste puts into a text, read from the clipboard and made ready on a worker: the
// clipboard's HTML as fragments when rich text is taken and offered, else its text with every
// line end as "\n". The main thread neither waits for another program's transfer or for this
// program's own copy to be encoded, nor parses the HTML.
namespace ClipboardPaste {

struct Content
{
    // Rich text in slices, which put in one after another make what the clipboard's HTML makes.
    QList<QTextDocumentFragment> fragments;
    QString text;
    // Of the fragments or the text, measured on the worker.
    ParagraphLengths lengths;

    bool isEmpty() const { return fragments.isEmpty() && text.isEmpty(); }
};

// The line ends of Windows and old Mac text as "\n". On any thread.
QString withNewlines(QString text);

// Reads the clipboard as it is now and answers on context's thread, once; nothing is answered
// once context is gone. Main thread.
void read(bool rich, QObject *context, std::function<void(Content)> ready);

} // namespace ClipboardPaste
