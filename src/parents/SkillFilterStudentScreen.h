#pragma once
// What the child's two skill screens share: the logged-in learner copied from
// the session on enter, a white title in the top row beside the screen's one
// button, and the skill filter below it without the grown-ups' learner
// button. SkillFilterStudentView and SkillFilterStudentLoginView add their
// button and what it does. Owned by the scene that shows the screen.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class SkillFilterParentView;

class SkillFilterStudentScreen : public QuorvaneActLayerBase {
public:
    static constexpr const char* TitleName = "title";
    static constexpr int TitleZ = 101;
    static constexpr double TitleOutlineWidth = 2.0;
    static constexpr std::int64_t FilterTag = 98766;
    static constexpr int FilterZ = 3;
    static constexpr const char* EventCategory = "Student";

    void onEnter() override;

    void initializeStudentInformation();
    // The title, the screen's own format filled with the learner's first name,
    // at the middle of the top row (the button's height).
    void addStudentNameHeader(const Point& position);
    // The filter over the whole screen.
    void onSkillFilterTabClicked();

    const std::optional<std::int32_t>& getStudentEntityId() const { return studentEntityId; }
    const std::string& getStudentLogin() const { return studentLogin; }

protected:
    // Adds the screen's button and answers where it stands.
    virtual Point addButton() = 0;
    virtual const char* titleFormat() const = 0;
    // The analytics action and stage of the screen.
    virtual const char* trackerAction() const = 0;
    virtual const char* trackerStage() const = 0;

private:
    void showView();

    std::optional<std::int32_t> studentEntityId;
    std::string studentLogin;
};

} // namespace quorvane
