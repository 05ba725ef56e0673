#pragma once
// Counts the live objects of a kind, so tests can see that leaving a screen
// gives back everything it made (a cycle of shared pointers frees nothing
// and shows up here, not only under the leak checker). A class holds one as
// a member; copies count as new objects. Safe from any thread.
#include <atomic>
#include <cstdint>

namespace quorvane {

template <typename Kind>
class LiveCounter {
public:
    LiveCounter() noexcept { count().fetch_add(1, std::memory_order_relaxed); }
    LiveCounter(const LiveCounter&) noexcept : LiveCounter() {}
    LiveCounter& operator=(const LiveCounter&) noexcept { return *this; }
    ~LiveCounter() { count().fetch_sub(1, std::memory_order_relaxed); }

    static std::int64_t live() noexcept { return count().load(std::memory_order_relaxed); }

private:
    static std::atomic<std::int64_t>& count() noexcept
    {
        static std::atomic<std::int64_t> value{0};
        return value;
    }
};

} // namespace quorvane
