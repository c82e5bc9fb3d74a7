#pragma once

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

// Work over many independent items (a folder's entries, their sort keys) in short runs of
// neighbouring items, which idle workers of the shared pool take one after another while the
// calling thread takes its own; returns when every run is done. Fewer than twice minimumRun items
// stay on the calling thread, where handing them out would cost more than it saves. The calling
// thread always takes part, so a worker of the pool may call it.
template <typename Work>
void inChunks(qsizetype count, qsizetype minimumRun, Work work)
{
    constexpr qsizetype kRun = 256;
    if (count < 2 * minimumRun) {
        work(qsizetype(0), count);
        return;
    }
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    runs.reserve(size_t((count + kRun - 1) / kRun));
    for (qsizetype begin = 0; begin < count; begin += kRun)
        runs.emplace_back(begin, std::min(begin + kRun, count));
    QtConcurrent::blockingMap(runs, [&work](const std::pair<qsizetype, qsizetype> &run) {
        work(run.first, run.second);
    });
}
