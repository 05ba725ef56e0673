#pragma once
// The board's heads-up count of the candies one side has collected. The play
// strategy makes it, the board scene adds it beside the prompt, refreshes it
// after every candy, flies eaten candies to its icon and lets the tips
// highlight it; it lives as long as the board layer. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Point.h"

namespace quorvane {

class Node;

class CandyCounter {
public:
    // The tag the board scene updates its counters with.
    static constexpr std::int32_t CounterTag = 9108;

    virtual ~CandyCounter() = default;

    // Width on screen of the counter's picture.
    virtual double getWidth() const = 0;
    // Builds the nodes at (x, y) showing `existing` candies; called once.
    virtual void initWithExistingCandiesCount(std::int32_t existing, std::int32_t totalCandiesToCollect, double x,
                                              double y, const std::string& iconName) = 0;
    virtual void addToParent(Node& parent, int z) = 0;
    virtual void removeFromParentAndCleanup(bool cleanup) = 0;
    virtual void setVisible(bool visible) = 0;
    // Where eaten candies fly to.
    virtual std::shared_ptr<Node> getIcon() const = 0;
    virtual Point getIconPosition() const = 0;
    virtual void inflateDeflateFor(double seconds) = 0;
    virtual void fadeTo(double opacity, double duration) = 0;
    virtual void update(std::int32_t count, std::int32_t totalCandiesToCollect, std::int32_t tag, bool isVisible) = 0;
};

} // namespace quorvane
