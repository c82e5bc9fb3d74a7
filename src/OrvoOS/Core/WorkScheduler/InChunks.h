#pragma once

#include <QtGlobal>

#include <functional>

// Work over many independent items (a folder's entries, their sort keys) in short runs of
// neighbouring items, which idle workers of the shared pool take one after another while the
// calling thread takes its own; returns when every run is done. Fewer than twice minimumRun items
// stay on the calling thread, where handing them out would cost more than it saves. Only workers
// that are idle at the call are asked, and the calling thread waits only for runs they have
// already begun: a worker of the pool may call it, even when it is the pool's only one.
void inChunks(qsizetype count, qsizetype minimumRun, const std::function<void(qsizetype begin, qsizetype end)> &work);

// The same for work that may wait on a disk, such as looking at a folder's entries: the calling
// thread takes the first run alone, and the pool's workers are asked for the rest only when that
// run kept stopping to wait. On a disk that answers from memory the work is the processor's alone,
// and spreading it over workers costs more in wake-ups and shared kernel state than it saves.
void inChunksWhereWaiting(qsizetype count, qsizetype minimumRun, const std::function<void(qsizetype begin, qsizetype end)> &work);
