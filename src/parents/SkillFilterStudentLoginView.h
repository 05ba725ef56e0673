#pragma once
// The review screen shown right after a learner logs in: "Review Grade and
// Skills For" the learner over the skill filter, and "Go!", which pops the
// screen and then tells the delegate (the home screen) that the child is
// done. The home screen makes it by its registered name. Owned by its scene.
#include <memory>

#include "data/names/ScreenNames.h"
#include "menus/SkillFilterDoneReporter.h"
#include "parents/SkillFilterStudentScreen.h"

namespace quorvane {

class SceneNode;

class SkillFilterStudentLoginView : public SkillFilterStudentScreen, public SkillFilterDoneReporter {
public:
    static constexpr const char* ScreenName = ScreenNames::SkillFilterStudentLoginView;
    static constexpr const char* TitleFormat = "Review Grade and Skills For %@";
    static constexpr const char* EventAction = "LoginSkillFilter";
    static constexpr const char* StageName = "LoginSkillFilter";
    // Under the filter's grey panel, so the white title stands on colour.
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";

    // A new scene holding one view that reports to `delegate`.
    static std::shared_ptr<SceneNode> scene(std::weak_ptr<SkillFilterDoneDelegate> delegate);

    void onEnter() override;
    // "Go!": pops the scene, then tells the delegate.
    void _dismissButtonClicked_(Node* sender) override;

    void setDelegate(std::weak_ptr<SkillFilterDoneDelegate> value) override { delegate = std::move(value); }

protected:
    Point addButton() override;
    const char* titleFormat() const override { return TitleFormat; }
    const char* trackerAction() const override { return EventAction; }
    const char* trackerStage() const override { return StageName; }

private:
    std::weak_ptr<SkillFilterDoneDelegate> delegate;
};

} // namespace quorvane
