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
