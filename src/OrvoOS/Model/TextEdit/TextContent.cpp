#include "Model/TextEdit/TextContent.h"

#include "Core/WorkScheduler/IdleThreads.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

namespace TextContent {

namespace {

// The application owns it, so texts let go of as the program ends are freed before it goes. Main
// thread; none before the application or after it.
QThreadPool *freeing()
{
    static QPointer<QThreadPool> pool;
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return nullptr;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        endIdleThreadsSoon(*pool);
    }
    return pool;
}

void freeElsewhere(QTextDocument *text)
{
    QThreadPool *pool = text->thread() == QThread::currentThread() ? freeing() : nullptr;
    if (!pool) {
        delete text;
        return;
    }
    // No thread owns it until the freeing thread takes it.
    text->moveToThread(nullptr);
    pool->start([text] {
        text->moveToThread(QThread::currentThread());
        // The move left a default layout's timers to be started again here, by a call it posted;
        // made, they are stopped as the text goes.
        QCoreApplication::sendPostedEvents();
        delete text;
    });
}

} // namespace

QFont plainFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(12);
    font.setWeight(QFont::Normal);
    return font;
}

QTextDocument *make(bool rich, const QFont &richFont)
{
    auto *document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(rich ? richFont : plainFont());
    return document;
}

QSharedPointer<QTextDocument> held(QTextDocument *text)
{
    return QSharedPointer<QTextDocument>(text, &freeElsewhere);
}

} // namespace TextContent
