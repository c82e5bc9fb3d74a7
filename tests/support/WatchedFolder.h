#pragma once

#include "Platform/FolderWatcher.h"
#include "TryWaits.h"

#include <QTest>

// Watches the folder and waits for its watch to be in place: a change made before then goes unseen.
inline bool watched(FolderWatcher &watcher, const QString &path, FolderWatcher::Scope scope = FolderWatcher::Scope::folder,
                    qint64 latencyMs = 0)
{
    watcher.watch(path, scope, latencyMs);
    return QTest::qWaitFor([&watcher] { return watcher.isWatching(); }, OrvoTest::kWaitMs);
}
