#include "Model/Music/Lyrics/LyricsTranslator.h"

#include <QMetaObject>

void LyricsTranslator::translate(const QStringList &texts, const QString &to, const QString &cacheKey,
                                 const QObject *context, Done done)
{
    Q_UNUSED(texts)
    Q_UNUSED(to)
    Q_UNUSED(cacheKey)
    if (!context)
        return;
    QMetaObject::invokeMethod(
        const_cast<QObject *>(context), [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
}
