/*
 * On enter, the screen copies the logged-in learner from the session and asks the subclass to add
 * its button. It centres the title at the button's height, adds the skill filter below, and logs
 * the screen's analytics action and stage. Subclasses supply the button, title format and tracker
 * names through the pure virtuals.
 */
#include "parents/SkillFilterStudentScreen.h"

#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "parents/SkillFilterParentView.h"
#include "platform/engine/Label.h"
#include "shell/media/FontUtil.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

void SkillFilterStudentScreen::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    // Must run before showView, because the title and the filter both read studentEntityId and
    // studentLogin.
    initializeStudentInformation();
    showView();
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(EventCategory, std::string(trackerAction()), std::nullopt);
    tracker.logMoveToStage(trackerStage());
}

void SkillFilterStudentScreen::initializeStudentInformation()
{
    const Session& session = Session::getSharedInstance();
    // With no login this becomes an empty string; the id may stay empty.
    studentLogin = session.getLoggedInStudentLogin().value_or("");
    studentEntityId = session.getLoggedInStudentId();
}

void SkillFilterStudentScreen::showView()
{
    const Point at = addButton();
    // The title is centred horizontally at the button's y: with the button at y 716.8 on a
    // 1024-wide window, the title is at (512, 716.8).
    addStudentNameHeader(Point{getWinSize().width / 2.0, at.y});
    onSkillFilterTabClicked();
}

void SkillFilterStudentScreen::addStudentNameHeader(const Point& position)
{
    // With no id, or no matching student, the placeholder is replaced by nothing.
    const auto student = studentEntityId ? Student::findByEntityId(*studentEntityId) : nullptr;
    std::string title = titleFormat();
    title.replace(title.find("%@"), 2, student ? student->firstname().value_or("") : "");
    // Removing by name first keeps a single title if the header is added again.
    removeChildByName(TitleName);
    auto label = Label::create(title, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setName(TitleName);
    label->setColor(Color::white());
    // Outlined, so the white letters read on the light sky too.
    label->setOutlineColor(Color::black());
    label->setOutlineWidth(TitleOutlineWidth);
    label->setPosition(position);
    addChild(label, TitleZ);
}

void SkillFilterStudentScreen::onSkillFilterTabClicked()
{
    // Removing by tag first leaves one filter however often this runs.
    removeChildByTag(FilterTag, true);
    const Size win = getWinSize();
    auto filter = SkillFilterParentView::create(studentEntityId, studentLogin, Point{win.width / 2.0, win.height / 2.0},
                                                win, true);
    addChild(filter, FilterZ, FilterTag);
}

} // namespace quorvane
