#pragma once
// One animation a skeleton character may play: its name in the skeleton
// file, its kind, its damage stage, and whether (as an idle loop) it keeps
// playing when the idle animations are switched off. Owned by the
// character's AnimationDataCollection.
#include <string>

namespace quorvane {

class AnimationData {
public:
    AnimationData(std::string name, bool canPlayAlways, int animationType, int lifeStatus)
        : animationName(std::move(name)), playsAlways(canPlayAlways), type(animationType), status(lifeStatus)
    {}

    const std::string& name() const { return animationName; }
    bool canPlayAlways() const { return playsAlways; }
    int animationType() const { return type; }
    int lifeStatus() const { return status; }

private:
    std::string animationName;
    bool playsAlways = false;
    int type = 0;
    int status = 0;
};

} // namespace quorvane
