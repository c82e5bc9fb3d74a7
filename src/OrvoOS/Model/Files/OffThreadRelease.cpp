#include "Model/Files/OffThreadRelease.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace OffThreadRelease {

void trimMemory()
{
#ifdef __GLIBC__
    // Memory freed by a worker stays with that worker's arena otherwise, and a folder of many
    // files listed a few times would keep the program at its largest.
    ::malloc_trim(0);
#endif
}

} // namespace OffThreadRelease
