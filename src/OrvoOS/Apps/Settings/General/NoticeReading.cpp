/*
 * Loads a notice without holding up the caller: both setters end in read(), which empties the
 * text, starts a numbered job and accepts its result only while that number is the newest.
 */
#include "Apps/Settings/General/NoticeReading.h"

#include "Apps/Settings/General/LegalNotices.h"
#include "Core/WorkScheduler/WorkerResult.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QThreadPool &readerThread()
{
    // Shared by all readers, so readings run one after another. The pool is never deleted, because
    // its destructor would wait for a reading still under way.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setObjectName(QStringLiteral("NoticeReader"));
        return made;
    }();
    return *pool;
}

} // namespace

void NoticeReading::setFile(const QString &file)
{
    if (file == m_file)
        return;
    m_file = file;
    Q_EMIT fileChanged();
    read();
}

void NoticeReading::setEngineFrameworks(const QString &folder)
{
    if (folder == m_engineFrameworks)
        return;
    m_engineFrameworks = folder;
    Q_EMIT engineFrameworksChanged();
    read();
}

void NoticeReading::read()
{
    // Raised before the check for an empty file, so clearing the file also discards the result of
    // an earlier reading.
    const quint64 generation = ++m_generation;
    setText(QString());
    if (m_file.isEmpty())
        return;
    whenDone(QtConcurrent::run(&readerThread(), &LegalNotices::text, m_file, m_engineFrameworks), this,
             [this, generation](const QString &text) {
                 if (generation == m_generation)
                     setText(text);
             });
}

void NoticeReading::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

#include "moc_NoticeReading.cpp"
