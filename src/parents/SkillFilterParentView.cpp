/*
 * Builds the skill filter panel and keeps its switches matching a SkillFilterModel.
 * getViewHeightFor creates the model and a panel of master, topic and skill switches, and records
 * each switch under its model tag in a map of weak handles. onEnter adds the grade caption, the
 * grade selector and, below them, the result-type mode switches on the scroll view. Switch taps
 * and grade-change notifications are passed to the model, and syncSwitches then copies every row's
 * state back onto its switch on a later turn of the main queue. onExit reports whether anything
 * was switched, then drops the model, the observer and the switches.
 */
#include "parents/SkillFilterParentView.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "data/accounts/StudentFacade.h"
#include "data/model/Grade.h"
#include "data/model/ResultType.h"
#include "data/model/Skill.h"
#include "data/model/Student.h"
#include "data/model/StudentResultType.h"
#include "data/names/EventNames.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/StudentSkillSummaries.h"
#include "parents/DetailReportBuilder.h"
#include "parents/GradeView.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextView.h"
#include "platform/engine/Label.h"
#include "platform/foundation/MainQueue.h"
#include "shell/media/FontUtil.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {
// Lengths in the view are given for a screen 768 points high.
constexpr double kFilterReferenceHeight = 768.0;
// Scaled by win.height / 768 and taken off the panel's width. On a screen 768 high the panel is
// 120 points narrower than the window.
constexpr double kPanelMargins = 120.0;
constexpr double kMasterFontFactor = 1.5;
constexpr double kSkillFontFactor = 0.95;
// The modes' switches stand where the skill rows' switches do.
constexpr double kTabletModeDivisor = 1.7;
constexpr double kPhoneModeDivisor = 1.25;
constexpr double kModeSwitchDivisor = 7.0;
constexpr double kModeLabelGap = 6.0;
// The text colours of skill rows doing well (hue 100 degrees, saturation
// 0.94, brightness 0.34) and struggling (hue 0, 0.96, 0.59), as RGB.
constexpr Color kDoingWellText{0.1269, 0.34, 0.0204, 1.0};
constexpr Color kStrugglingText{0.59, 0.0236, 0.0236, 1.0};
} // namespace

std::shared_ptr<SkillFilterParentView> SkillFilterParentView::create(std::optional<std::int64_t> studentId,
                                                                     const std::string& login,
                                                                     const Point& backgroundPosition,
                                                                     const Size& backgroundContentSize,
                                                                     bool hideChangeStudentControl)
{
    return std::shared_ptr<SkillFilterParentView>(new SkillFilterParentView(
        studentId, login, backgroundPosition, backgroundContentSize, hideChangeStudentControl));
}

SkillFilterParentView::~SkillFilterParentView()
{
    // Covers a view destroyed without onExit, so the grade observer is always removed.
    removeObservers();
}

void SkillFilterParentView::onEnter()
{
    BaseSkillView::onEnter();
    addStudentNameButton(SkillsForPrefix);
    resetReportBuilder();
    addSkillView();
    // addGrades returns the y just below the grade selector, and the mode row starts from there.
    if (getScrollView()) {
        addResultTypes(addGrades());
    }
}

void SkillFilterParentView::onExit()
{
    // Checked before model.reset, which would lose the flag. The flag is also set by grade
    // changes, not only by taps.
    if (model && model->isSwitchOperated()) {
        NotificationCenter::defaultCenter().postNotification(kRaiseEventNotification,
                                                             NotificationObject{{kEventNameKey, kSkillsToggledEvent}});
    }
    removeObservers();
    model.reset();
    switches.clear();
    cleanupScrollView();
    BaseSkillView::onExit();
}

void SkillFilterParentView::removeObservers()
{
    if (gradeObserver) {
        NotificationCenter::defaultCenter().removeObserver(*gradeObserver);
        gradeObserver.reset();
    }
}

double SkillFilterParentView::getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections)
{
    // The master row starts enabled, but the model's constructor replaces that with whether any
    // topic is on.
    const auto rows = DetailReportBuilder().getFormattedReportFor(student, builderSizes());
    ReportDetailData master(SkillFilterModel::ToggleAllSkillsLabel, std::nullopt, ReportDetailData::kToggleAllLevel,
                            Color::black(), static_cast<std::int32_t>(getFontSize() * kMasterFontFactor),
                            getReferenceSkillNameSize(), 2, std::nullopt, true);
    model = std::make_unique<SkillFilterModel>(
        student.entityId().value_or(0), rows, std::move(master), &StudentSkillSummaries::updateIsEnabledFor, [] {
            EventTracker::defaultTracker().logAnalyticsEventWithCategory(SkillFilterModel::SwitchCategory,
                                                                         SkillFilterModel::SwitchAction, std::nullopt);
        });
    auto panel = getSkillToggleFrom();
    const double height = panel->getFrame().size.height;
    // The panel's height is read before the section takes the panel.
    sections.emplace_back(SectionTitle, nullptr, getGradientFor(3), std::vector<std::shared_ptr<OverlayView>>{panel});
    return height;
}

std::shared_ptr<OverlayView> SkillFilterParentView::getSkillToggleFrom()
{
    constexpr double kTabletPanelY = 6.0;
    constexpr double kPhonePanelY = 8.75;
    constexpr double kTwentieths = 20.0;
    constexpr double kTopicShare = 0.25;
    constexpr double kMasterStep = 0.5;
    constexpr double kFaceDivisor = 15.0;
    constexpr double kFaceMargin = 35.0;
    constexpr double kPanelPadding = 10.0;
    const Size win = getWinSize();
    const double refH = rowHeight();
    const double t = getTopicMultiplicationFactor();
    const double s = getSkillMultiplicationFactor();
    // Cleared before rebuilding, so the map only holds handles to the switches of this panel.
    switches.clear();
    auto panel = OverlayView::create();
    panel->setName(PanelName);
    // The master sits one topic step less one row height from the top and is followed by half a
    // topic step.
    double y = refH * (t - 1.0);
    panel->addSubview(getSkillToggleView(y, model->getMasterRow(), SkillFilterModel::MasterTag));
    y += refH * t * kMasterStep;
    double units = 1.0;
    const auto& topics = model->getTopics();
    for (std::size_t n = 0; n < topics.size(); ++n) {
        const std::int64_t base =
            SkillFilterModel::FirstTopicTag + SkillFilterModel::TopicTagStep * static_cast<std::int64_t>(n);
        const auto& rows = topics[n].rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A topic row moves y down before it is placed, leaving space above each topic. A
            // skill row moves y down after it is placed.
            if (rows[i].level == ReportDetailData::kTopicLevel) {
                y += refH * t;
            }
            // base + i matches the model's tag layout, so rowFor and allTags find this switch
            // again.
            panel->addSubview(getSkillToggleView(y, rows[i], base + static_cast<std::int64_t>(i)));
            if (rows[i].level == ReportDetailData::kSkillLevel) {
                y += refH * s;
            }
        }
        // Each topic adds its row count plus a quarter unit. The count starts at 1 and a half unit
        // is added for the master. Example: topics with 3 and 2 rows give 1 + 3.25 + 2.25 + 0.5 =
        // 7 units.
        units += static_cast<double>(rows.size()) + kTopicShare;
    }
    units += kMasterStep;
    const double top = win.height * (isIpad() ? kTabletPanelY : kPhonePanelY) / kTwentieths;
    // The panel is never shorter than a width-based floor of win.width / 15 + 35.
    const double height = std::max(refH * units * s + 8.0 * win.height / kTwentieths + kPanelPadding,
                                   win.width / kFaceDivisor + kFaceMargin);
    panel->setFrame(Rect{0.0, top, win.width - kPanelMargins * win.height / kFilterReferenceHeight, height});
    panel->setUserInteractionEnabled(true);
    // Sets each new switch and its dimming from the model's rows.
    syncSwitches();
    return panel;
}

std::shared_ptr<OverlayView> SkillFilterParentView::getSkillToggleView(double y, const ReportDetailData& row,
                                                                       std::int64_t tag)
{
    constexpr double kIndentDivisor = 50.0;
    constexpr double kSkillIndentShare = 3.5 / 10.0;
    constexpr double kWidthDivisor = 2.5;
    constexpr double kNameDivisor = 3.6;
    constexpr double kSwitchDivisor = 3.5;
    constexpr double kLevelDivisor = 10.0;
    const Size win = getWinSize();
    const double refH = rowHeight();
    const double mf = getMultiplicationFactor();
    // Levels below the topic level, such as the master's, are laid out like topic rows. deeper is
    // 0 for those rows and grows by 1 for each level below a topic.
    const int level = std::max(row.level, ReportDetailData::kTopicLevel);
    const double deeper = level - ReportDetailData::kTopicLevel;
    // Indented by win.width / 50 for each level past the first, plus 0.35 of the width for each
    // level deeper than a topic. The container widens by half of win.width / 2.5 for each deeper
    // level.
    auto container =
        OverlayView::create(Rect{win.width / kIndentDivisor * (level - 1) + win.width * kSkillIndentShare * deeper, y,
                                 win.width / kWidthDivisor + win.width * (deeper * 0.5) / kWidthDivisor, refH * mf});
    const bool isSkill = row.level == ReportDetailData::kSkillLevel;
    const Size nameSize{win.width / kNameDivisor + win.width * deeper / kLevelDivisor,
                        refH * mf + (isSkill ? 0.0 : refH)};
    auto text = TextView::create(nameSize, QuorvaneUtil::getSharedInstance().trim(row.label, LabelLength));
    text->setTextColor(getSkillColorFor(row));
    text->setTextAlignment(TextAlignment::Left);
    text->setFont(FontUtil::headerFont(), row.fontSize * (isSkill ? kSkillFontFactor : 1.0));
    auto name = OverlayControlHost::create(text, Rect{Point{0.0, 0.0}, nameSize});
    // Taps pass through the name to the switch.
    name->setUserInteractionEnabled(false);
    container->addSubview(name);
    // The callback holds only a weak handle, so a switch left alive never keeps the view alive,
    // and a tap after the view is gone does nothing.
    const std::weak_ptr<SkillFilterParentView> weak = weakAs<SkillFilterParentView>();
    auto control = getSwitchWithTag(
        tag, *name, win.width / kSwitchDivisor + win.width * deeper / kLevelDivisor,
        [weak](OverlayControlHost& changed) {
            if (auto self = weak.lock()) {
                self->switchChanged(changed);
            }
        },
        row.isEnabled, true);
    container->addSubview(control);
    updateAlphaFor(*control, row.isEnabled);
    // Stored weakly: the panel owns the switch, and syncSwitches skips handles that have expired.
    switches[tag] = control;
    return container;
}

Color SkillFilterParentView::getSkillColorFor(const ReportDetailData& row) const
{
    // Topic rows and the master have no entityId and stay black.
    if (!row.entityId) {
        return Color::black();
    }
    switch (row.studentSkillState) {
    case 0:
        return kDoingWellText;
    case 1:
        return kStrugglingText;
    default:
        return Color::black();
    }
}

double SkillFilterParentView::addGrades()
{
    constexpr double kTabletX = 4.0;
    constexpr double kPhoneX = 3.2;
    constexpr double kFiftieths = 50.0;
    constexpr double kTabletYDivisor = 20.0;
    constexpr double kPhoneYDivisor = 12.0;
    constexpr double kCaptionWidthDivisor = 2.5;
    const Size win = getWinSize();
    // x0 is 4 / 50 of the width on a tablet and 3.2 / 50 on a phone. The caption sits at (x0, y1)
    // and the selector at (x0, 2 y1).
    const double x0 = (isIpad() ? kTabletX : kPhoneX) * win.width / kFiftieths;
    const double y1 = win.height / (isIpad() ? kTabletYDivisor : kPhoneYDivisor);
    // No taller than the gap above the grade selector, so the caption never
    // reaches under it.
    const Size captionSize{win.width / kCaptionWidthDivisor,
                           std::min(rowHeight() * (getMultiplicationFactor() + 1.0), y1)};
    auto caption = TextView::create(captionSize, QuorvaneUtil::getSharedInstance().isGB() ? YearCaption : GradeCaption);
    caption->setTextColor(Color::black());
    caption->setTextAlignment(TextAlignment::Left);
    caption->setFont(FontUtil::headerFont(), getFontSize());
    auto host = OverlayControlHost::create(caption, Rect{Point{x0, y1}, captionSize});
    host->setUserInteractionEnabled(false);
    host->setName(CaptionName);
    getScrollView()->addSubview(host);

    const auto student = StudentFacade::getSharedInstance().fetchStudentByLogin(getStudentLogin());
    // Removes the selector from an earlier enter, so only one stays under GradeViewTag.
    removeChildByTag(GradeViewTag, true);
    // Passes no grade when no student has this login.
    addChild(GradeView::create(getScrollView(), Point{x0, 2.0 * y1}, student ? student->grade() : nullptr), 0,
             GradeViewTag);
    // Drops the earlier observer, so each grade change is handled once.
    removeObservers();
    const std::weak_ptr<SkillFilterParentView> weak = weakAs<SkillFilterParentView>();
    gradeObserver = NotificationCenter::defaultCenter().addObserver(
        GradeView::StudentGradeChangedNotification, [weak](const Notification& posted) {
            auto self = weak.lock();
            // When the notification has no object the iterator is never compared, because
            // posted.object is tested first.
            const auto grade =
                posted.object ? posted.object->find(GradeView::GradeKey) : NotificationObject::const_iterator{};
            if (self && posted.object && grade != posted.object->end()) {
                // atoi turns a value that is not a number into 0.
                self->studentGradeChanged(std::atoi(grade->second.c_str()));
            }
        });
    // The y below the selector: twice y1 plus the selector's height share of the window.
    return 2.0 * y1 + win.height / GradeView::HeightDivisor;
}

double SkillFilterParentView::firstModeX() const
{
    constexpr double kSkillRowShare = 0.39;
    constexpr double kSwitchDivisor = 3.5;
    constexpr double kLevelDivisor = 10.0;
    const double w = getWinSize().width;
    // Worked example on a 1024-wide tablet: 399.36 + 292.57 + 102.4 - 146.29 / 1.7 ≈ 708.3.
    return kSkillRowShare * w + w / kSwitchDivisor + w / kLevelDivisor
        - (w / kModeSwitchDivisor) / (isIpad() ? kTabletModeDivisor : kPhoneModeDivisor);
}

void SkillFilterParentView::addResultTypes(double y)
{
    constexpr double kTabletGap = 40.0;
    constexpr double kPhoneGap = 24.0;
    constexpr double kTabletX = 4.0;
    constexpr double kPhoneX = 3.2;
    constexpr double kFiftieths = 50.0;
    const Size win = getWinSize();
    const auto id = getStudentEntityId();
    // With no student id or no scroll view, no mode row is drawn.
    if (!id || !getScrollView()) {
        return;
    }
    y += win.height / (isIpad() ? kTabletGap : kPhoneGap);
    // The same left edge as the grade caption.
    const double left = (isIpad() ? kTabletX : kPhoneX) * win.width / kFiftieths;
    const double x0 = firstModeX();
    // Each row pairs one result type with whether it is enabled for the learner.
    const auto rows = StudentResultType::findByStudentId(static_cast<std::int32_t>(*id));
    const std::weak_ptr<SkillFilterParentView> weak = weakAs<SkillFilterParentView>();
    // Right to left, the last mode at the switches' column.
    double x = x0;
    // Modes are placed right to left in reverse order, so the last one stands at x0.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const auto& row = *it;
        const auto type = row->resultType();
        // A mode with no type gets an empty label. Its tag is the row's entityId plus
        // ResultTypeTagOffset, which keeps it apart from the skill switch tags.
        auto mode = getToggleViewWithLabel(
            type ? type->name().value_or("") : "", row->entityId().value_or(0) + ResultTypeTagOffset, x, y,
            win.width / kModeSwitchDivisor,
            [weak](OverlayControlHost& changed) {
                if (auto self = weak.lock()) {
                    self->resultTypeSwitchChanged(changed);
                }
            },
            row->isEnabled().value_or(false), true, false, 0.0, win.width / kModeSwitchDivisor - kModeLabelGap);
        // The skill names' font, the text wrapped before the switch so no
        // letter hides under it.
        for (const auto& part : mode->getSubviews()) {
            const auto host = std::dynamic_pointer_cast<OverlayControlHost>(part);
            // Only parts hosting a TextView are changed.
            if (const auto text = host ? host->getControlAs<TextView>() : nullptr) {
                text->setFont(FontUtil::headerFont(), getFontSize());
                // "Equal To and Not Equal To" takes three lines on the
                // tablet: the box grows to show them all, not two.
                const Rect frame = host->getFrame();
                const double inset = TextView::kTextInset;
                // The width passed in is never below 1, so the measured width is never zero or
                // negative.
                const double lines = Label::measure(text->getText(), FontUtil::headerFont(), getFontSize(),
                                                    std::max(1.0, frame.size.width - 2.0 * inset))
                                         .height;
                // Boxes only grow and are never shrunk.
                if (lines + 2.0 * inset > frame.size.height) {
                    host->setFrame(Rect{frame.origin, Size{frame.size.width, lines + 2.0 * inset}});
                }
            }
        }
        getScrollView()->addSubview(mode);
        // Each mode moves half the span from x0 to the left edge. Three modes stand at x0,
        // halfway, and at the left edge.
        x -= (x0 - left) * 0.5;
    }
}

void SkillFilterParentView::studentGradeChanged(std::int32_t gradeId)
{
    const auto id = getStudentEntityId();
    if (!id || !model) {
        return;
    }
    // The grade is saved first, and the switches then follow the skills of the grade the save
    // returns. If no student comes back, the list stays empty and applyGrade turns everything off.
    const auto student = Student::updateGradeForStudent(static_cast<std::int32_t>(*id), gradeId);
    std::vector<std::int32_t> skillIds;
    if (const auto grade = student ? student->grade() : nullptr) {
        for (const auto& skill : grade->skills()) {
            if (const auto skillId = skill->entityId()) {
                skillIds.push_back(*skillId);
            }
        }
    }
    const std::weak_ptr<SkillFilterParentView> weak = weakAs<SkillFilterParentView>();
    // The skill ids are copied into the closure. The model is checked again because onExit may
    // reset it before this turn runs.
    MainQueue::getSharedInstance().async([weak, skillIds] {
        auto self = weak.lock();
        if (self && self->model) {
            self->model->applyGrade(skillIds);
            self->syncSwitches();
        }
    });
}

void SkillFilterParentView::switchChanged(OverlayControlHost& switchHost)
{
    const auto control = switchHost.getControlAs<SwitchControl>();
    // Taps on non-switch hosts, or taps after onExit, are ignored.
    if (!control || !model) {
        return;
    }
    model->switchChanged(switchHost.getTag(), control->isOn());
    // The switches carried along move after the tap's own handling.
    const std::weak_ptr<SkillFilterParentView> weak = weakAs<SkillFilterParentView>();
    MainQueue::getSharedInstance().async([weak] {
        if (auto self = weak.lock()) {
            self->syncSwitches();
        }
    });
}

void SkillFilterParentView::syncSwitches()
{
    if (!model) {
        return;
    }
    for (const std::int64_t tag : model->allTags()) {
        const auto found = switches.find(tag);
        const auto host = found != switches.end() ? found->second.lock() : nullptr;
        // The model decides which tags exist. Tags whose switch has gone, or that have no row, are
        // skipped.
        const ReportDetailData* row = model->rowFor(tag);
        const auto control = host ? host->getControlAs<SwitchControl>() : nullptr;
        if (!control || !row) {
            continue;
        }
        // setOn is called only when the state differs.
        if (control->isOn() != row->isEnabled) {
            control->setOn(row->isEnabled);
        }
        // Dimming is refreshed for every switch, including those whose state did not change.
        updateAlphaFor(*host, row->isEnabled);
    }
}

OverlayControlHost* SkillFilterParentView::switchWithTag(std::int64_t tag) const
{
    // Gives null for an unknown tag or a switch that no longer exists.
    const auto found = switches.find(tag);
    const auto host = found != switches.end() ? found->second.lock() : nullptr;
    return host.get();
}

} // namespace quorvane
