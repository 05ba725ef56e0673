#pragma once
// The touches of one input event, handed to every touch callback with the
// touch it is about (the other fingers down at the time are here too).
#include <memory>
#include <vector>

namespace quorvane {

class Touch;

class TouchEvent {
public:
    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> allTouches) : touches(std::move(allTouches)) {}
    // Every touch that is down, the changed one included.
    const std::vector<std::shared_ptr<Touch>>& getAllTouches() const { return touches; }

private:
    std::vector<std::shared_ptr<Touch>> touches;
};

} // namespace quorvane
