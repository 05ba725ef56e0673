#pragma once
// Bytes of decoded pixels that pictures may still cost. Taken from the size a
// file's header claims, before anything is decoded, so a file that would
// overspend is refused unread. The texture cache keeps one for a run's
// pictures from outside the bundle (the PNG copies of the art in the data
// folder), which anyone may replace.
#include <cstdint>

namespace quorvane {

class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t bytes) : remaining(bytes) {}

    // What a width x height picture decodes to (RGBA, 8 bits a component).
    static std::uint64_t bytesFor(int width, int height);

    bool allows(int width, int height) const { return bytesFor(width, height) <= remaining; }
    // Takes what a width x height picture decodes to; false, nothing taken,
    // when fewer bytes are left.
    bool take(int width, int height);
    std::uint64_t getRemaining() const { return remaining; }

private:
    std::uint64_t remaining;
};

} // namespace quorvane
