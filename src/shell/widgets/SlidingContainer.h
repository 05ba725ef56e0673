#pragma once
// Marks a scrolling container node (the menus' sliding layer): an icon
// widget inside one does not fire its tap when the touch moved, so dragging
// the list never presses a button in it.
namespace quorvane {

class SlidingContainer {
public:
    virtual ~SlidingContainer() = default;
};

} // namespace quorvane
