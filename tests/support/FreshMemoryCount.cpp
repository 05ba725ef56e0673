/*
 * Two builds share one interface. Under AddressSanitizer, a malloc hook adds to a process-wide
 * total each time a block of at least kLargeBlockBytes is allocated while a count is live, and a
 * count is that total minus the value it saw at construction. In other builds, a count reads the
 * calling thread's minor page faults at construction and again on each count().
 * HeapRelease::keepLargeBlocksMapped() is called before that first reading.
 */
#include "support/FreshMemoryCount.h"

#include <sys/resource.h>

#include <atomic>
#include <cstddef>

#include "platform/foundation/HeapRelease.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC signals AddressSanitizer with this macro, and Clang through __has_feature below.
#define QUORVANE_COUNT_LARGE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_COUNT_LARGE_BLOCKS 1
#endif
#endif

#if defined(QUORVANE_COUNT_LARGE_BLOCKS)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace quorvane::test {

namespace {
#if defined(QUORVANE_COUNT_LARGE_BLOCKS)
// The hooks outlive every count, so this flag keeps allocations made between counts out of the
// total.
std::atomic<bool> counting{false};
std::atomic<long> largeBlocks{0};

// Runs on every allocation by any thread; relaxed order is enough because only the total is ever
// read.
void countLargeBlock(const volatile void*, std::size_t size)
{
    if (size >= FreshMemoryCount::kLargeBlockBytes && counting.load(std::memory_order_relaxed)) {
        largeBlocks.fetch_add(1, std::memory_order_relaxed);
    }
}

void ignoreFree(const volatile void*)
{}

// The sanitizer keeps a hook for the life of the process: installed once.
void installHooks()
{
    // The static keeps the install to one call per process, however many counts are made.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countLargeBlock, ignoreFree) != 0;
    (void)installed;
}
#else
// RUSAGE_THREAD keeps other threads' faults out of the count.
long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
#endif
} // namespace

#if defined(QUORVANE_COUNT_LARGE_BLOCKS)
FreshMemoryCount::FreshMemoryCount()
{
    installHooks();
    // The total is never reset, so a count is a difference: 5 at start and 7 now gives 2.
    start = largeBlocks.load();
    counting = true;
}

FreshMemoryCount::~FreshMemoryCount()
{
    counting = false;
}

long FreshMemoryCount::count() const
{
    return largeBlocks.load() - start;
}

std::string FreshMemoryCount::unit()
{
    return "blocks of " + std::to_string(kLargeBlockBytes / 1024) + " KB or more allocated";
}

long FreshMemoryCount::allowance()
{
    return 0;
}
#else
FreshMemoryCount::FreshMemoryCount()
{
    HeapRelease::keepLargeBlocksMapped();
    start = threadPageFaults();
}

FreshMemoryCount::~FreshMemoryCount() = default;

long FreshMemoryCount::count() const
{
    return threadPageFaults() - start;
}

std::string FreshMemoryCount::unit()
{
    return "minor page faults";
}

long FreshMemoryCount::allowance()
{
    // A few faults are allowed for the stack and the kernel's own work.
    return 16;
}
#endif

} // namespace quorvane::test
