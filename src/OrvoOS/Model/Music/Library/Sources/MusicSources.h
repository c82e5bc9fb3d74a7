#pragma once

#include "Core/WorkScheduler/FailureNotice.h"
#include "Model/Music/Library/Sources/MusicLibraryFile.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// The library's roots: the private disk's Music folder, then the folders and files the user
// added, kept with their bookmarks in "MusicLibrary.json" together with the songs removed from the
// library without being deleted ("excluded"). Every operation is one read-modify-write of the
// file under one lock; callable from any thread, and each blocks on the disk. A damaged file reads
// as no sources and no exclusions, and the next write replaces it. Every write's outcome goes to
// `written`, so that the user hears of a change that was not kept.
class MusicSources
{
public:
    MusicSources(const QString &filePath, const QString &ownMusic, FailureNotice::Reporter written = {});
    // The program's: "MusicLibrary.json" in the support folder, and the private disk's Music folder.
    static MusicSources standard();

    QString filePath() const { return m_path; }

    // The added sources as paths, in the order they were added; a source that was moved or
    // renamed is followed, and the file rewritten with its new path (and the exclusions under it).
    QStringList roots();
    // Every song file under the own Music folder and all roots, in walk order: hidden items and
    // links into folders left out, only regular files (a link followed), excluded paths dropped,
    // each path once.
    QStringList songFiles(const QSet<QString> &extensions);
    // Adds sources (lifting the exclusions they cover); one already there is not added again.
    void add(const QStringList &paths);
    // Songs leaving the library: a source with that very path is dropped, anything else is
    // excluded (once).
    void remove(const QStringList &paths);

private:
    MusicLibraryFile::Stored read() const;
    void save(const MusicLibraryFile::Stored &stored) const;

    const QString m_path;
    const QString m_ownMusic;
    const FailureNotice::Reporter m_written;
    QMutex m_lock;
};
