#pragma once

#include "Core/WorkScheduler/FailureNotice.h"
#include "Model/Music/Library/Cache/MusicCache.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class HostFileSystem;
class MusicWeb;

// Translates the texts of a song's lines into a language on a lookup thread, keeping each result
// in the music cache's Translations folder. The answer comes later on the main thread, through
// `done`, and never once `context` is gone: the translated texts in the same order, or none when
// the translation failed. Without a web or a cache every answer is none.
class LyricsTranslator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lyrics translator is made by the music area")

public:
    using Done = std::function<void(std::optional<QStringList>)>;

    // The web and the files outlive the translator and its requests.
    struct Setup
    {
        MusicWeb *web = nullptr;
        HostFileSystem *files = nullptr;
        std::optional<MusicCache> cache;
        // Hears how each kept translation's write went.
        FailureNotice::Reporter written = {};
    };

    LyricsTranslator();
    explicit LyricsTranslator(Setup setup, QObject *parent = nullptr);
    virtual void translate(const QStringList &texts, const QString &to, const QString &cacheKey,
                           const QObject *context, Done done);

private:
    Setup m_setup;
};
