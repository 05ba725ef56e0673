#pragma once
// A skeleton character's registry of animations, by kind, each kind in
// registration order (which gives the idle tracks and decides which of
// several matches is found first). Filled before the skeleton loads.
#include <map>
#include <memory>
#include <vector>

#include "characters/animation/AnimationData.h"

namespace quorvane {

class AnimationDataCollection {
public:
    using List = std::vector<std::shared_ptr<AnimationData>>;

    void addObject(std::shared_ptr<AnimationData> animation);
    // The animations of the kind, or nullptr when none was registered.
    const List* getAllFor(int animationType) const;
    // The first of the kind with exactly that life status, or nullptr.
    std::shared_ptr<AnimationData> getBy(int animationType, int lifeStatus) const;
    // The first idle with LifeStatusAny that may always play, or nullptr.
    std::shared_ptr<AnimationData> getBlinkAnimation() const;

private:
    // Keyed by the kind, as the registry's decimal keys ("0", "1", ...).
    std::map<int, List> byType;
};

} // namespace quorvane
