/*
 * Holds the lyrics of one track and replaces them from the files in the Lyrics folder. load(),
 * refresh() and importFile() each build a request for start(), which runs work() on a single
 * worker thread. The result returns through a queued call to finish() on the store's own thread,
 * where setLyrics() assigns the members and emits the signals. A generation number ties each
 * result to its request, so only the latest one is applied.
 */
#include "Model/Music/Lyrics/LyricsStore.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Lyrics/LanguageRecognizer.h"
#include "Model/Music/Lyrics/LyricsFiles.h"
#include "Model/Music/Lyrics/LyricsParsing.h"
#include "Platform/HostFileSystem.h"

#include <QDateTime>
#include <QIODevice>
#include <QThreadPool>

#include <algorithm>

// What one worker task hands to finish(). When `unchanged` is set, `lyrics` and `stamp` are empty
// and must not be applied.
struct LyricsStore::Loaded
{
    bool unchanged = false; // a refresh found the files as they were read
    QString tooLarge; // the name of an import refused for its size
    Lyrics lyrics;
    QString stamp;
};

LyricsStore::LyricsStore(HostFileSystem &files, MusicCache cache, QObject *parent)
    : QObject(parent), m_files(files), m_cache(std::move(cache)), m_worker(std::make_unique<QThreadPool>())
{
    // One thread runs the tasks in the order asked, so a read requested after an import sees the
    // imported file.
    m_worker->setMaxThreadCount(1);
    connect(this, &LyricsStore::linesChanged, this, &LyricsStore::canTranslateChanged);
}

// The worker is waited for before the members its tasks read go.
LyricsStore::~LyricsStore()
{
    m_worker.reset();
}

QStringList LyricsStore::lineTexts() const
{
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const LyricLine &line : m_lines)
        texts.append(line.text);
    return texts;
}

void LyricsStore::setSync(bool syncing, int index)
{
    // The single | runs both assignments; || would skip the second once the first reported a
    // change.
    const bool changed = assignChanged(m_syncing, syncing) | assignChanged(m_syncIndex, index);
    if (changed)
        Q_EMIT syncingChanged();
}

void LyricsStore::setMachineTranslations(const QHash<int, QString> &translations)
{
    if (assignChanged(m_machineTranslations, translations))
        Q_EMIT machineTranslationsChanged();
}

std::optional<QString> LyricsStore::translation(const LyricLine &line) const
{
    // The line's own translation wins over a machine one, which is looked up by line id.
    if (line.translation)
        return line.translation;
    const auto found = m_machineTranslations.constFind(line.id);
    if (found != m_machineTranslations.cend())
        return *found;
    return std::nullopt;
}

// True when some line lacks a translation of its own and the text's known language differs from
// the interface's. Machine translations do not count as a line's own.
bool LyricsStore::needsTranslation(const LyricsStore &store, const QString &interfaceCode)
{
    const bool someLack = std::any_of(store.m_lines.cbegin(), store.m_lines.cend(),
                                      [](const LyricLine &line) { return !line.translation; });
    if (!someLack || !store.m_language)
        return false;
    const QString &language = *store.m_language;
    // Only the first two letters count here, so "en" text suits an "en-GB" interface.
    if (language.left(2) != interfaceCode.left(2))
        return true;
    // Chinese needs the whole code to match, except that "zh-Hant" text also serves "zh-HK";
    // "zh-Hans" text does not.
    if (language.startsWith(QLatin1String("zh")) && language != interfaceCode)
        return !(language == QLatin1String("zh-Hant") && interfaceCode == QLatin1String("zh-HK"));
    return false;
}

bool LyricsStore::canTranslate(const QString &interfaceCode) const
{
    if (m_lines.isEmpty())
        return false;
    const bool someOwn = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                     [](const LyricLine &line) { return line.translation.has_value(); });
    // Lines with their own translations qualify even when the text is already in the interface's
    // language.
    return someOwn || needsTranslation(*this, interfaceCode);
}

void LyricsStore::setInterfaceCode(const QString &code)
{
    if (assignChanged(m_interfaceCode, code))
        Q_EMIT canTranslateChanged();
}

// Cheap to call repeatedly: a request equal to the one under way, or for the track already held,
// returns at once. A different request replaces the one under way.
void LyricsStore::load(const QString &trackID, double duration)
{
    if (m_loading) {
        if (*m_loading == std::pair(trackID, duration))
            return;
    } else if (m_trackID == trackID) {
        // Estimated lines depend on the duration, so they are read again when it turns out longer:
        // a last line ending at 236 s is spread anew for 300 s.
        if (!m_estimated || m_lines.isEmpty() || !(m_lines.last().end < duration - 1))
            return;
    }
    setSync(false, m_syncIndex);
    start({Ask::load, trackID, duration, {}, {}});
}

void LyricsStore::refresh(const QString &trackID, double duration)
{
    if (m_syncing)
        return;
    // The stamp is passed on only when the held lines came from this track's files with real
    // times. It says nothing of the duration, so estimated lines are always read again, as an
    // empty stamp demands.
    const bool mayKeep = !m_loading && !m_lines.isEmpty() && !m_estimated && m_trackID == trackID;
    start({Ask::refresh, trackID, duration, {}, mayKeep ? m_loadedStamp : QString()});
}

void LyricsStore::importFile(const QString &path, const QString &trackID, double duration)
{
    setSync(false, m_syncIndex);
    start({Ask::import, trackID, duration, path, {}});
}

void LyricsStore::start(Request request)
{
    // A newer request does not stop a running task, it only makes finish() drop the result; an
    // overtaken import still writes its file.
    const quint64 generation = ++m_generation;
    m_loading = std::pair(request.trackID, request.duration);
    HostFileSystem &files = m_files;
    // The task works on copies of the cache and request. The file system is held by reference and
    // must outlive the worker.
    m_worker->start([this, &files, cache = m_cache, request = std::move(request), generation] {
        Loaded loaded = work(files, cache, request);
        QMetaObject::invokeMethod(
            this, [this, generation, loaded = std::move(loaded)] { finish(generation, loaded); },
            Qt::QueuedConnection);
    });
}

void LyricsStore::finish(quint64 generation, const Loaded &loaded)
{
    if (generation != m_generation)
        return;
    // Cleared before the signals go out, so a slot that calls load() is not turned away by the
    // finished request.
    m_loading.reset();
    if (!loaded.tooLarge.isEmpty())
        Q_EMIT importTooLarge(loaded.tooLarge);
    // Unchanged files leave the lines, and with them the machine translations, as they are.
    if (!loaded.unchanged) {
        m_loadedStamp = loaded.stamp;
        setLyrics(loaded.lyrics);
    }
    Q_EMIT settled();
}

// Runs on the worker thread: stores an import first, then reads the track's files. An import
// refused for its size still leads to a read, so the earlier lyrics come back along with the
// refused name.
LyricsStore::Loaded LyricsStore::work(HostFileSystem &files, const MusicCache &cache, const Request &request)
{
    const QString folder = cache.lyrics();
    QString tooLarge;
    if (request.ask == Ask::import && !importInto(files, folder, request.importPath, request.trackID))
        tooLarge = request.importPath.section(u'/', -1);
    if (!request.keepStamp.isEmpty() && stamp(files, folder, request.trackID) == request.keepStamp)
        return {true, tooLarge, {}, {}};
    Loaded loaded = read(files, cache, request.trackID, request.duration);
    loaded.tooLarge = tooLarge;
    return loaded;
}

// Takes the first source that can be used: TTML, then LRC, then plain text. A TTML file that is
// unreadable or malformed falls through to the next, but a well-formed one without lines still
// wins.
LyricsStore::Loaded LyricsStore::read(const HostFileSystem &files, const MusicCache &cache, const QString &trackID,
                                      double duration)
{
    using LyricsFiles::Kind;
    const QString folder = cache.lyrics();
    Loaded loaded;
    loaded.lyrics.trackID = trackID;
    QList<LyricLine> &lines = loaded.lyrics.lines;
    const QString ttml = LyricsFiles::path(folder, trackID, Kind::ttml);
    const QString lrc = LyricsFiles::path(folder, trackID, Kind::lrc);
    const auto ttmlText = LyricsFiles::readText(files, ttml);
    std::optional<QList<LyricLine>> wordTimed = ttmlText ? LyricsParsing::parseTTML(*ttmlText, duration) : std::nullopt;
    if (wordTimed) {
        lines = std::move(*wordTimed);
        cache.touch(ttml);
    } else if (const auto text = LyricsFiles::readAnyText(files, lrc)) {
        lines = LyricsParsing::parseLRC(*text, duration);
        cache.touch(lrc);
    } else if (const auto text = LyricsFiles::readAnyText(files, LyricsFiles::path(folder, trackID, Kind::txt))) {
        lines = LyricsParsing::estimate(LyricsParsing::splitLines(*text), duration, 0);
        loaded.lyrics.estimated = true;
    }
    // Taken after touch(), so any date that call changes is already in the stamp that refresh()
    // compares later.
    loaded.stamp = stamp(files, folder, trackID);
    QStringList texts;
    for (const LyricLine &line : std::as_const(lines)) {
        texts.append(line.text);
        // The first agent in line order becomes the lead.
        if (!loaded.lyrics.leadAgent && line.agent)
            loaded.lyrics.leadAgent = line.agent;
    }
    loaded.lyrics.language = LanguageRecognizer::dominantLanguage(texts.join(u'\n'));
    return loaded;
}

// Copies the file in under the track's key. False means only that it is too large; a source that
// cannot be opened or a failed write returns true and leaves the old files alone.
bool LyricsStore::importInto(HostFileSystem &files, const QString &folder, const QString &path, const QString &trackID)
{
    using LyricsFiles::Kind;
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    // "Song.LRC" counts as LRC, while a name without a dot or with another extension is stored as
    // plain text.
    const Kind kind = extension == u"lrc" ? Kind::lrc : extension == u"ttml" ? Kind::ttml : Kind::txt;

    const std::unique_ptr<QIODevice> source = files.openToRead(path);
    if (!source)
        return true;
    const QByteArray bytes = source->read(LyricsFiles::kMaximumBytes + 1);
    if (bytes.size() > LyricsFiles::kMaximumBytes)
        return false;
    // The new file is in place before the old ones go, so a failure never leaves the track without
    // lyrics it had.
    if (files.writeWhole(LyricsFiles::path(folder, trackID, kind), bytes))
        return true;
    // The other kinds must go because read() prefers them in a fixed order: an old TTML file would
    // hide a newly imported LRC.
    for (const Kind other : LyricsFiles::kShownFirst) {
        const QString otherPath = LyricsFiles::path(folder, trackID, other);
        if (other != kind && files.exists(otherPath))
            files.remove(otherPath);
    }
    return true;
}

// One text for the dates of all three files, such as "lrc:-,ttml:700000000.000,txt:-", so adding,
// removing or rewriting any of them shows. It is never empty, which leaves the empty string free
// to mean that no stamp is kept.
QString LyricsStore::stamp(const HostFileSystem &files, const QString &folder, const QString &trackID)
{
    // Seconds from 1970 to 2001.
    constexpr qint64 referenceSeconds = 978307200;
    QStringList parts;
    for (const LyricsFiles::Kind kind : {LyricsFiles::Kind::lrc, LyricsFiles::Kind::ttml, LyricsFiles::Kind::txt}) {
        const auto modified = files.dates(LyricsFiles::path(folder, trackID, kind)).modified;
        const QString time = modified && modified->isValid()
            ? QString::number(double(modified->toMSecsSinceEpoch()) / 1000 - double(referenceSeconds), 'f', 3)
            : QStringLiteral("-");
        parts.append(LyricsFiles::extension(kind) + u':' + time);
    }
    return parts.join(u',');
}

void LyricsStore::setLyrics(Lyrics lyrics)
{
    // Numbered before the comparison below, because `id` takes part in a line's equality.
    for (qsizetype i = 0; i < lyrics.lines.size(); ++i)
        lyrics.lines[i].id = int(i);
    const std::optional<QString> trackID = lyrics.trackID.isNull() ? std::nullopt : std::optional(lyrics.trackID);
    const bool changed = assignChanged(m_trackID, trackID) | assignChanged(m_lines, lyrics.lines)
        | assignChanged(m_estimated, lyrics.estimated) | assignChanged(m_language, lyrics.language)
        | assignChanged(m_leadAgent, lyrics.leadAgent);
    // Machine translations are keyed by line index and would attach to the wrong lines, so they go
    // before linesChanged() is emitted.
    setMachineTranslations({});
    setSync(false, m_syncIndex);
    if (changed)
        Q_EMIT linesChanged();
}
