#pragma once
// glibc's malloc keeps what is freed for reuse. A decoded picture or sound
// freed in the middle of the heap stays resident, and a large block freed
// from its own mapping raises the size from which blocks get one, so the
// next round's pictures land in the heap as well. Rounds that decode and
// free pictures then leave resident memory a step higher at every end,
// though nothing is live any more. Main thread; no effect under a sanitizer,
// whose allocator replaces malloc.
#include <cstddef>

namespace quorvane {

class HeapRelease {
public:
    // Blocks from this size (a picture, a decoded voice line, a text picture
    // of a long line) always get their own mapping, unmapped when freed.
    static constexpr std::size_t kOwnMappingFromBytes = 256u * 1024u;

    // At start-up, before the first picture is decoded; false when malloc
    // refuses (a sanitizer's allocator).
    static bool keepLargeBlocksMapped();
    // Gives the free pages inside the heap back to the system; to be called
    // where a round and its screens have just been let go.
    static void giveBackFreePages();
};

} // namespace quorvane
