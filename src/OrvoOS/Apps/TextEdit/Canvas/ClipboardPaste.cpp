#include "Apps/TextEdit/Canvas/ClipboardPaste.h"

#include "Apps/TextEdit/Canvas/PasteInsertion.h"
#include "Apps/TextEdit/Canvas/SelectionCopy.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/TextEdit/TextDocumentFill.h"
#include "Platform/Clipboard/XClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace ClipboardPaste {

namespace {

// As much as a text can hold: a paste takes all of what was copied.
PasteboardLimits pasteLimits()
{
    PasteboardLimits limits;
    limits.maxTextCharacters = std::numeric_limits<int>::max() / 3;
    return limits;
}

// Main thread. One thread, so pastes are put in in the order they were asked for; the
// application owns it, so no editor closing waits for a paste it asked for.
QThreadPool &readers()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return *pool;
}

// On the worker: what the clipboard holds, as far as a paste needs it.
std::function<XClipboard::Text()> source(bool rich)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (XClipboard::heldElsewhere(*clipboard))
        return [rich] { return XClipboard::readText(pasteLimits(), rich); };
    const QMimeData *data = clipboard->mimeData();
    if (!data)
        return [] { return XClipboard::Text(); };
    if (const auto *copied = qobject_cast<const CopiedSelection *>(data)) {
        return [encoded = copied->encoded(), rich = rich && copied->isRich()] {
            return rich ? XClipboard::Text{{}, encoded.resultAt(SelectionCopy::kHtmlResult)}
                        : XClipboard::Text{encoded.resultAt(SelectionCopy::kPlainResult), {}};
        };
    }
    // Any other copy of this program's is already in memory: taking it costs nothing.
    XClipboard::Text text;
    if (rich && data->hasHtml())
        text.html = data->html();
    if (text.html.isEmpty() && data->hasText())
        text.plain = data->text();
    return [text] { return text; };
}

} // namespace

QString withNewlines(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void read(bool rich, QObject *context, std::function<void(Content)> ready)
{
    const auto work = [read = source(rich)] {
        const XClipboard::Text text = read();
        if (!text.html.isEmpty()) {
            // No resource provider: a pasted page's style sheets and images are never fetched.
            QTextDocument whole;
            QTextCursor(&whole).insertFragment(QTextDocumentFragment::fromHtml(text.html));
            Content content{TextDocumentFill::fragments(whole, PasteInsertion::kPieceCharacters), {},
                            ParagraphLengths::of(whole)};
            // A fragment's text belongs to this thread, and putting it in makes its frame: made
            // here by putting it in once, the main thread only reads it.
            for (const QTextDocumentFragment &fragment : std::as_const(content.fragments)) {
                QTextDocument madeHere;
                QTextCursor(&madeHere).insertFragment(fragment);
            }
            return content;
        }
        QString plain = withNewlines(text.plain);
        const ParagraphLengths lengths = ParagraphLengths::of(plain);
        return Content{{}, std::move(plain), lengths};
    };
    whenDone(QtConcurrent::run(&readers(), work), context, std::move(ready));
}

} // namespace ClipboardPaste
