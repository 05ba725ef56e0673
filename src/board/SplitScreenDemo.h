#pragma once
// The split screen started from the command line (`--screen SplitScreenDemo`):
// two made-up learners, the first playing the left half (named in the
// round's record, so nobody is logged in) and the second remembered as the
// last opponent, so both halves start without the chooser. Screen factory
// only; the director owns the made scene.
#include <memory>

namespace quorvane {

class SceneNode;

class SplitScreenDemo {
public:
    static constexpr const char* ScreenName = "SplitScreenDemo";
    static constexpr const char* LeftLogin = "Ada";
    static constexpr const char* RightLogin = "Bo";
    static constexpr int Grade = 1;

    static std::shared_ptr<SceneNode> scene();
};

} // namespace quorvane
