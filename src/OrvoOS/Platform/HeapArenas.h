#pragma once

// The C library's heap. By default each thread that allocates may get a heap of its own, up to
// eight per core: a library scan's workers then leave the songs they made among the reading buffers
// they freed, on heaps whose pages stay held after the scan. With two heaps in all, freed space
// serves any thread's next allocation, and what stays held comes down to about what the songs
// need. Call once, before any thread starts.
namespace HeapArenas {

void limit();

} // namespace HeapArenas
