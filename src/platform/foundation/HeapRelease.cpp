#include "platform/foundation/HeapRelease.h"

#include <malloc.h>

namespace quorvane {

bool HeapRelease::keepLargeBlocksMapped()
{
    // Fixing the threshold also stops glibc from raising it, and from raising
    // the trim threshold with it.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFromBytes)) == 1;
}

void HeapRelease::giveBackFreePages()
{
    malloc_trim(0);
}

} // namespace quorvane
