#include "Platform/HeapArenas.h"

#include <malloc.h>

namespace HeapArenas {

void limit()
{
    mallopt(M_ARENA_MAX, 2);
}

} // namespace HeapArenas
