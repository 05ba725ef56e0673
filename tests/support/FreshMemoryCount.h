#pragma once
// Counts what a stretch of code takes afresh from the system while it runs
// again and again (frames): each such taking costs page faults, as the
// pages of a new mapping are touched for the first time.
// Under AddressSanitizer (the debug build), whose allocator replaces
// malloc, the blocks of kLargeBlockBytes or more allocated by any thread
// while a count lives. Elsewhere, the minor page faults of the calling
// thread, with large blocks given their own mapping as the game gives them.
// One count at a time.
#include <cstddef>
#include <string>

namespace quorvane::test {

class FreshMemoryCount {
public:
    // With the game's malloc (HeapRelease), a block from 256 KB is a mapping
    // of its own, and one from 128 KB freed at the top of the heap is given
    // back to the system (glibc's trim threshold, left at its default once
    // the mapping threshold is fixed): such a block allocated again and
    // again costs fresh pages every time.
    static constexpr std::size_t kLargeBlockBytes = 128u * 1024u;

    FreshMemoryCount();
    ~FreshMemoryCount();
    FreshMemoryCount(const FreshMemoryCount&) = delete;
    FreshMemoryCount& operator=(const FreshMemoryCount&) = delete;

    // Since the count began.
    long count() const;
    // What count() counts, for failure messages.
    static std::string unit();
    // The most a stretch that takes nothing afresh may show: none of the
    // large blocks; a few page faults (the stack, the kernel's own).
    static long allowance();

private:
    long start = 0;
};

} // namespace quorvane::test
