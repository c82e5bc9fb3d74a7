/*
 * Holds the addresses, keys and contact text of the lookup services and decides which addresses
 * may be used. Built-in values come first, and user settings replace them one by one. address()
 * joins a base and a path only after sendable() accepts the base, so an unusable setting shows up
 * as an empty result there, not while the settings are read.
 */
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"

#include "Platform/UserDefaults.h"

#include <QHostAddress>
#include <QVariantMap>

#include <atomic>

namespace {

// Process-wide and atomic, because lookup threads may read it while another thread sets it.
std::atomic<bool> gConfinedToLoopback = false;

} // namespace

// The keys come from build-time macros; without a macro the member keeps its initial value.
MusicWebEndpoints MusicWebEndpoints::standard()
{
    MusicWebEndpoints endpoints;
    endpoints.storeSearch = QUrl(QStringLiteral("https://itunes.apple.com"));
    endpoints.musicBrainz = QUrl(QStringLiteral("https://musicbrainz.org"));
    endpoints.coverArtArchive = QUrl(QStringLiteral("https://coverartarchive.org"));
    endpoints.discogs = QUrl(QStringLiteral("https://api.discogs.com"));
    endpoints.deezer = QUrl(QStringLiteral("https://api.deezer.com"));
    endpoints.audioDB = QUrl(QStringLiteral("https://www.theaudiodb.com"));
    endpoints.lrclib = QUrl(QStringLiteral("https://lrclib.net"));
    endpoints.netease = QUrl(QStringLiteral("https://music.163.com"));
    endpoints.wordTimedLyrics = QUrl(QStringLiteral("https://raw.githubusercontent.com/Steve-xmh/amll-ttml-db/main"));
    endpoints.translation = QUrl(QStringLiteral("https://translate.googleapis.com"));
    endpoints.contact = QStringLiteral("https://orvoos.invalid/contact");
#ifdef ORVO_DISCOGS_KEY
    endpoints.discogsKey = QString::fromUtf8(ORVO_DISCOGS_KEY);
#endif
#ifdef ORVO_DISCOGS_SECRET
    endpoints.discogsSecret = QString::fromUtf8(ORVO_DISCOGS_SECRET);
#endif
#ifdef ORVO_AUDIODB_KEY
    endpoints.audioDBKey = QString::fromUtf8(ORVO_AUDIODB_KEY);
#endif
    return endpoints;
}

// Starts from standard(), so a missing dictionary or entry leaves the built-in value in place.
MusicWebEndpoints MusicWebEndpoints::fromSettings(const UserDefaults &defaults)
{
    MusicWebEndpoints endpoints = standard();
    const QVariantMap settings = defaults.dictionaryValue(QStringLiteral("music.lookupServices")).value_or(QVariantMap());
    // Only strings count: a number or list stored under the name is ignored and the default stays.
    const auto text = [&settings](const char *name, QString &member) {
        const QVariant value = settings.value(QLatin1String(name));
        if (value.typeId() == QMetaType::QString)
            member = value.toString();
    };
    // The text is not checked here. A value such as "off" still replaces the default, and
    // address() then returns nothing for that service.
    const auto base = [&settings](const char *name, QUrl &member) {
        const QVariant value = settings.value(QLatin1String(name));
        if (value.typeId() == QMetaType::QString)
            member = QUrl(value.toString());
    };
    base("storeSearch", endpoints.storeSearch);
    base("musicBrainz", endpoints.musicBrainz);
    base("coverArtArchive", endpoints.coverArtArchive);
    base("discogs", endpoints.discogs);
    base("deezer", endpoints.deezer);
    base("audioDB", endpoints.audioDB);
    base("lrclib", endpoints.lrclib);
    base("netease", endpoints.netease);
    base("wordTimedLyrics", endpoints.wordTimedLyrics);
    base("translation", endpoints.translation);
    text("contact", endpoints.contact);
    text("discogsKey", endpoints.discogsKey);
    text("discogsSecret", endpoints.discogsSecret);
    text("audioDBKey", endpoints.audioDBKey);
    return endpoints;
}

// MusicWeb reads this once, in its constructor, so the contact must be set before then.
QByteArray MusicWebEndpoints::userAgent() const
{
    return "OrvoOS-Music/1.0 ( " + contact.toUtf8() + " )";
}

// The path should start with a slash, as the base's trailing ones are removed: "/api//" and
// "/search" give "/api/search". Pass it unencoded, since setPath() takes a percent sign literally
// and "%20" would become "%2520".
std::optional<QUrl> MusicWebEndpoints::address(const QUrl &base, const QString &path)
{
    if (!sendable(base))
        return std::nullopt;
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Needs a valid http or https address with a host; once confined, the host must also be this
// machine.
bool MusicWebEndpoints::sendable(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return !gConfinedToLoopback.load() || url.host() == QLatin1String("localhost")
        || QHostAddress(url.host()).isLoopback();
}

// Lasts for the rest of the process, as nothing here clears the flag. It acts on later checks, not
// on addresses already handed out.
void MusicWebEndpoints::confineToLoopback()
{
    gConfinedToLoopback.store(true);
}
