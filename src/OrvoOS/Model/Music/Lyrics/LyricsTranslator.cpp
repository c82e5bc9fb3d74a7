/*
 * Moves a translation off the main thread and its answer back: translate() queues the blocking
 * work on the web's pool, and the result is posted to the application object's thread.
 */
#include "Model/Music/Lyrics/LyricsTranslator.h"

#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricsTranslating.h"

#include <QCoreApplication>
#include <QPointer>

LyricsTranslator::LyricsTranslator()
    : LyricsTranslator(Setup{})
{
}

LyricsTranslator::LyricsTranslator(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup))
{
}

void LyricsTranslator::translate(const QStringList &texts, const QString &to, const QString &cacheKey,
                                 const QObject *context, Done done)
{
    // Without a context `done` is never called, not even with none.
    if (!context)
        return;
    // Checked on the main thread, where the context lives and dies.
    const auto answer = [context = QPointer<const QObject>(context), done = std::move(done)](
                            std::optional<QStringList> result) {
        // Queued even when called on the main thread, so `done` never runs inside translate().
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [context, done, result = std::move(result)] {
                if (context)
                    done(result);
            },
            Qt::QueuedConnection);
    };
    if (!m_setup.web || !m_setup.files || !m_setup.cache) {
        answer(std::nullopt);
        return;
    }
    const LyricsTranslating::Session session{*m_setup.web, *m_setup.files, *m_setup.cache, m_setup.written};
    // The task holds copies and not `this`, so it can finish after the translator is gone; the web
    // and files are held by reference.
    m_setup.web->pool().start([session, texts, to, cacheKey, answer] {
        answer(LyricsTranslating::translate(session, texts, to, cacheKey));
    });
}
