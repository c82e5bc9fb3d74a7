#pragma once

#include <QString>

#include <functional>

class Clock;
class MusicInfo;

// The music features' derived files: lyrics, covers, translations and the information cache,
// all rebuilt on demand by their owners, so deleting any of it loses nothing but time. The
// folders are made on first use; a failure to make them is ignored.
class MusicCache
{
public:
    // root: the caches folder ("OrvoOS" in the XDG cache home); support: the support folder,
    // where earlier versions kept "Lyrics", "Artwork" and "MusicInfo.json".
    MusicCache(const QString &root, const QString &support);
    // The program's: AppPaths' caches folder, with the support folder as the earlier one.
    static MusicCache standard();

    QString root() const { return m_root; }
    QString lyrics() const;
    QString artwork() const;
    QString translations() const;
    // "MusicInfo.json"; MusicInfo reads and writes it.
    QString info() const;

    // Marks a cached file as used now; nothing for a file outside the cache or a missing one.
    void touch(const QString &path) const;
    // Deletes the earlier locations and the covers under earlier names (ArtworkFile), then files
    // untouched for 30 days, then the oldest until the three folders hold at most 300 MiB, then
    // information entries unused for 30 days. Returns at once when cancelled answers true, asking
    // it before each step and once per 256 entries.
    void prune(const Clock &clock, MusicInfo &info, const std::function<bool()> &cancelled) const;

    static constexpr qint64 kMaximumAgeSeconds = 2592000;
    static constexpr qint64 kBudgetBytes = 314572800;

private:
    QString folder(const char *name) const;

    QString m_root;
    QString m_support;
};
