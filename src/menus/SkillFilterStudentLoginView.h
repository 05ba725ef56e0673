#pragma once
// The review screen shown right after a learner logs in: for now only its
// title and its "Go!" button, which pops the screen and tells the delegate.
// The skill filter itself comes with the parents' area. Owned by its scene.
#include <memory>
#include <string>

#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class SceneNode;
class SkillFilterDoneDelegate;

class SkillFilterStudentLoginView : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "SkillFilterStudentLoginView";
    static constexpr const char* TitleFormat = "Review Grade and Skills For %@";
    static constexpr const char* TitleName = "title";
    static constexpr int TitleZ = 101;
    static constexpr const char* StageName = "LoginSkillFilter";
    static constexpr const char* EventCategory = "Student";
    static constexpr const char* EventAction = "LoginSkillFilter";
    // Until the skill filter covers the screen.
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";

    // A new scene holding one view that reports to `delegate`.
    static std::shared_ptr<SceneNode> scene(std::weak_ptr<SkillFilterDoneDelegate> delegate);

    void onEnter() override;
    // "Go!": pops the scene, then tells the delegate.
    void _dismissButtonClicked_(Node* sender) override;

    void setDelegate(std::weak_ptr<SkillFilterDoneDelegate> value) { delegate = std::move(value); }

private:
    void showView();

    std::weak_ptr<SkillFilterDoneDelegate> delegate;
};

} // namespace quorvane
