#pragma once
// A screen that hosts the pre-game skill summary on its own: a frosted
// snapshot of what was on screen as its background and, at z 3, a summary
// of the logged-in learner that is never zoomed in, so it stays hidden.
// Nothing in the game opens it; `quorvane --screen SkillResultModeScene`
// does. Owned by its scene; main thread only.
#include <memory>
#include <string>

#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class SceneNode;
class SkillSummaryFilterView;

class SkillResultModeScene : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = "SkillResultModeScene";
    static constexpr int SummaryZ = 3;
    static constexpr const char* NoLearnerLog = "No learner is logged in: the skill summary is not added";

    // A new scene holding one such layer named `name`.
    static std::shared_ptr<SceneNode> scene(const std::string& name = ScreenName);

    void onEnter() override;
    void addSkillResultModeView();

    // The summary added on the last enter; none before it or without a learner.
    std::shared_ptr<SkillSummaryFilterView> getSummary() const { return summary.lock(); }

private:
    std::weak_ptr<SkillSummaryFilterView> summary;
};

} // namespace quorvane
