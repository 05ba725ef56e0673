#pragma once
// The child's skills screen, opened by "Customise" on the pre-game summary
// over the paused board: "Skills For" the learner over the skill filter, and
// a back button that brings a new summary, shown at once over the same
// blurred backdrop and set to restart the level. A child of the board's scene
// at z 1000 while it is open.
#include <cstdint>
#include <memory>

#include "parents/SkillFilterStudentScreen.h"

namespace quorvane {

class SkillFilterStudentView : public SkillFilterStudentScreen {
public:
    static constexpr const char* TitleFormat = "Skills For %@";
    static constexpr const char* EventAction = "SkillFiltering";
    static constexpr const char* StageName = "StudentSkillfilteringScreen";
    static constexpr std::int64_t BackButtonTag = 36;
    static constexpr int BackButtonZ = 102;
    static constexpr int TabStripZ = 101;
    static constexpr const char* BackFont = "Lato-Black";
    static constexpr float BackFontSize = 45.0f;
    static constexpr const char* BackIcon = "back";
    static constexpr const char* BackIconPath = "Assets/image/quorvane/report/%@.png";

    static std::shared_ptr<SkillFilterStudentView> create();

    // Back to a new summary, which restarts the level on "Start".
    void onBack();

protected:
    Point addButton() override;
    const char* titleFormat() const override { return TitleFormat; }
    const char* trackerAction() const override { return EventAction; }
    const char* trackerStage() const override { return StageName; }
};

} // namespace quorvane
