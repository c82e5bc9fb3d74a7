#pragma once

#include "Core/WorkScheduler/RunningWork.h"
#include "Model/FilePanel/FolderPickerRequest.h"

#include <QObject>
#include <QStringList>

#include <functional>

class FolderPickerCenter;
class MusicSources;
class PlayerLibrary;
class UserDefaults;
struct MusicPlayerRef;

// "Add Music…": a file panel for songs and folders; the chosen sources are stored on a worker,
// then the registered player's library rescans on the main thread (without one, the next scan
// picks them up). Main thread.
class MusicAdding : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kRememberKey = "music.add";

    // All outlive this object, which waits for its stores as it goes.
    MusicAdding(MusicSources &sources, MusicPlayerRef &ref, PlayerLibrary &library, QObject *parent = nullptr);

    // One "*.ext" pattern per song extension: the host's type data lacks several of them, so the
    // panel matches these by name.
    static QStringList songPatterns();
    // The request for the panel: files and folders, both disks, starting where the last one ended
    // (the fallback, the Music folder given, when that is gone).
    static FolderPickerRequest request(const UserDefaults &defaults, const QUrl &musicFolder,
                                       std::function<void(const QList<QUrl> &)> done);

    // Replaces a pending panel request with this one.
    Q_INVOKABLE void addMusic(FolderPickerCenter *center);
    // The panel's answer: stores the sources off the main thread, then rescans.
    void add(const QList<QUrl> &chosen);

Q_SIGNALS:
    // The chosen sources are stored (and a rescan asked for when a player is registered).
    void added();

private:
    MusicSources &m_sources;
    MusicPlayerRef &m_ref;
    PlayerLibrary &m_library;
    // Stores into the sources it was lent.
    RunningWork m_work;
};
