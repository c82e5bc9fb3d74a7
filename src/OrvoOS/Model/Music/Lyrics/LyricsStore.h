#pragma once

#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Lyrics/LyricLine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class HostFileSystem;
class QThreadPool;

// The lyrics of the current song, shared by the lyrics views, used on the main thread. A track's
// lyrics are its word-timed TTML file in the cache's Lyrics folder, else its LRC file, else its
// plain text with estimated times; the store also finds their language and lead singer. Files are
// read, parsed and written on a worker of the store's own, one task at a time and in the order
// asked, so an import is in place before the load after it; only the newest answer is shown.
class LyricsStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lyrics store is made by the music area")
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(QStringList lineTexts READ lineTexts NOTIFY linesChanged)
    Q_PROPERTY(QString trackID READ trackIDText NOTIFY linesChanged)
    Q_PROPERTY(bool estimated READ estimated NOTIFY linesChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    Q_PROPERTY(int syncIndex READ syncIndex NOTIFY syncingChanged)
    Q_PROPERTY(bool canTranslate READ canTranslate NOTIFY canTranslateChanged)

public:
    // Everything a load replaces at once.
    struct Lyrics
    {
        QString trackID;
        QList<LyricLine> lines;
        bool estimated = false;
        std::optional<QString> language;
        std::optional<QString> leadAgent;
    };

    // `files` outlives the store.
    LyricsStore(HostFileSystem &files, MusicCache cache, QObject *parent = nullptr);
    ~LyricsStore() override;

    const QList<LyricLine> &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    QStringList lineTexts() const;
    const std::optional<QString> &trackID() const { return m_trackID; }
    QString trackIDText() const { return m_trackID.value_or(QString()); }
    bool estimated() const { return m_estimated; }
    const std::optional<QString> &language() const { return m_language; }
    const std::optional<QString> &leadAgent() const { return m_leadAgent; }
    bool syncing() const { return m_syncing; }
    int syncIndex() const { return m_syncIndex; }
    void setSync(bool syncing, int index);

    const QHash<int, QString> &machineTranslations() const { return m_machineTranslations; }
    void setMachineTranslations(const QHash<int, QString> &translations);
    // The line's own translation, else its machine translation, else none.
    std::optional<QString> translation(const LyricLine &line) const;

    // True when there are lines and some line has its own translation or a machine translation
    // would be asked for in the interface language `interfaceCode`.
    bool canTranslate(const QString &interfaceCode) const;
    bool canTranslate() const { return canTranslate(m_interfaceCode); }
    // The interface language canTranslate() judges for; "en" until set.
    void setInterfaceCode(const QString &code);
    static bool needsTranslation(const LyricsStore &store, const QString &interfaceCode);

    // Shows the track's lyrics; `duration` in seconds, 0 or less while unknown. Nothing is read
    // again for the track already shown, unless its times were estimated and end more than a
    // second before `duration` - 1, or a load of it is already under way.
    void load(const QString &trackID, double duration);
    // Loads again when the files changed since the track's lyrics were read, or when what is shown
    // is empty, estimated or another track's; nothing while syncing.
    void refresh(const QString &trackID, double duration);
    // Makes the file the track's only lyrics: stored as ".lrc" or ".ttml" by its extension, any
    // other as ".txt", then the track's other lyrics files are deleted, then it is shown. A file
    // that can't be read or is larger than LyricsFiles::kMaximumBytes changes no file.
    void importFile(const QString &path, const QString &trackID, double duration);

    // Replaces what the store holds, as a load does: line ids are renumbered to their index,
    // machine translations are emptied and sync mode ends.
    void setLyrics(Lyrics lyrics);

    // The lyrics files' state when what is shown was read: each kind with the time it was changed,
    // in seconds since 2001, or "-" when missing.
    static QString stamp(const HostFileSystem &files, const QString &folder, const QString &trackID);

Q_SIGNALS:
    void linesChanged();
    void syncingChanged();
    void machineTranslationsChanged();
    // With the lines, or when the interface language changes.
    void canTranslateChanged();
    // After every load, refresh or import has been answered, whether or not anything changed.
    void settled();
    // An import stored nothing because the file, named here, is larger than lyrics may be
    // (LyricsFiles::kMaximumBytes); emitted before its settled().
    void importTooLarge(const QString &fileName);

private:
    QList<LyricLine> m_lines;
    std::optional<QString> m_trackID;
    bool m_estimated = false;
    std::optional<QString> m_language;
    std::optional<QString> m_leadAgent;
    bool m_syncing = false;
    int m_syncIndex = 0;
    QHash<int, QString> m_machineTranslations;
    QString m_interfaceCode = QStringLiteral("en");

    struct Loaded;
    enum class Ask { load, refresh, import };
    struct Request
    {
        Ask ask = Ask::load;
        QString trackID;
        double duration = 0;
        QString importPath;
        QString keepStamp; // refresh: the stamp under which the shown lines may stay
    };
    void start(Request request);
    void finish(quint64 generation, const Loaded &loaded);
    static Loaded work(HostFileSystem &files, const MusicCache &cache, const Request &request);
    static Loaded read(const HostFileSystem &files, const MusicCache &cache, const QString &trackID, double duration);
    // False when the file is too large to import.
    static bool importInto(HostFileSystem &files, const QString &folder, const QString &path, const QString &trackID);

    HostFileSystem &m_files;
    MusicCache m_cache;
    QString m_loadedStamp;
    quint64 m_generation = 0;
    std::optional<std::pair<QString, double>> m_loading;
    std::unique_ptr<QThreadPool> m_worker;
};
