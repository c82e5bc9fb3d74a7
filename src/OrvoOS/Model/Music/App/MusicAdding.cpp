/*
 * Asks for songs and folders in a file panel and hands the answer to the music sources. addMusic
 * presents the request, its callback calls add on the chosen URLs, and add stores the local paths
 * on a worker before the library rescans and added() goes out.
 */
#include "Model/Music/App/MusicAdding.h"

#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Player/MusicPlayerRef.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/AppPaths.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

MusicAdding::MusicAdding(MusicSources &sources, MusicPlayerRef &ref, PlayerLibrary &library, QObject *parent)
    : QObject(parent), m_sources(sources), m_ref(ref), m_library(library)
{
}

QStringList MusicAdding::songPatterns()
{
    QStringList patterns;
    for (const QString &extension : MusicFiles::extensions())
        patterns.append(QStringLiteral("*.") + extension);
    // Sorted so that the order of the patterns does not depend on the order in which extensions()
    // gives them.
    std::sort(patterns.begin(), patterns.end());
    return patterns;
}

FolderPickerRequest MusicAdding::request(const UserDefaults &defaults, const QUrl &musicFolder,
                                         std::function<void(const QList<QUrl> &)> done)
{
    const QString key = QLatin1String(kRememberKey);
    FolderPickerRequest request;
    request.mode = FolderPickerMode::files(songPatterns());
    request.title = L(QStringLiteral("Choose songs or the folders your music is in"));
    request.prompt = QStringLiteral("Add");
    request.start = FilePanel::startFolder(defaults, key, musicFolder);
    request.fallback = musicFolder;
    request.includeMac = true;
    request.foldersToo = true;
    request.rememberKey = key;
    request.done = std::move(done);
    request.cancelled = [] {};
    return request;
}

void MusicAdding::addMusic(FolderPickerCenter *center)
{
    if (!center)
        return;
    // The private disk's Music folder is in the library already: songs to add are on the host.
    center->present(request(center->defaults(), AppPaths::macMusic(),
                            [self = QPointer(this)](const QList<QUrl> &chosen) {
                                // The panel answers later, when this object may be gone; the
                                // guarded pointer then drops the answer.
                                if (self)
                                    self->add(chosen);
                            }));
}

void MusicAdding::add(const QList<QUrl> &chosen)
{
    QStringList paths;
    for (const QUrl &url : chosen) {
        // A URL without a local path is skipped. If none is left, nothing is stored, no rescan is
        // asked for and added() stays silent.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    // The worker gets the sources' address and its own copy of the paths, so it touches no member
    // of this object. The rescan has to wait for the store to end, or it could read the sources
    // without the new paths.
    MusicSources *sources = &m_sources;
    whenDone(m_work.track(QtConcurrent::run([sources, paths] { sources->add(paths); })), this, [this] {
        // Only the registered player's library scans; without one the next scan reads the sources.
        if (!m_ref.shared.isNull())
            m_library.rescanLibrary();
        Q_EMIT added();
    });
}

#include "moc_MusicAdding.cpp"
