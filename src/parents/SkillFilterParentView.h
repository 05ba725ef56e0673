#pragma once
// The skill filter, where a grown-up (on the "Curriculum" tab) or the child
// (on the skills and login review screens) chooses the learner's grade, the
// modes the board may ask for and, topic by topic, the skills it draws
// equations from. A node of its host screen (tag 98766) laying its switches
// on the base view's scroll view; the switch rules live in SkillFilterModel,
// this view mirrors them on the switches. Built on every enter.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parents/BaseSkillView.h"
#include "parents/SkillFilterModel.h"
#include "platform/foundation/NotificationCenter.h"

namespace quorvane {

class GradeView;

class SkillFilterParentView : public BaseSkillView {
public:
    static constexpr const char* TrackerAction = "SkillFiltering";
    static constexpr const char* SkillsForPrefix = "Skills For";
    static constexpr const char* GradeCaption = "Student Grade";
    static constexpr const char* YearCaption = "Student Year";
    static constexpr const char* SectionTitle = "Doing Well In";
    static constexpr std::int64_t GradeViewTag = 7654;
    static constexpr std::int64_t ContentTag = 98766;
    // Names of the caption and the skills panel, for whoever looks inside.
    static constexpr const char* CaptionName = "caption";
    static constexpr const char* PanelName = "panel";

    static std::shared_ptr<SkillFilterParentView> create(std::optional<std::int64_t> studentId,
                                                         const std::string& login, const Point& backgroundPosition,
                                                         const Size& backgroundContentSize,
                                                         bool hideChangeStudentControl);
    ~SkillFilterParentView() override;

    void onEnter() override;
    void onExit() override;

    std::optional<std::string> getTrackerAction() const override { return std::string(TrackerAction); }
    double getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections) override;
    double getSwitchOffset() const override { return 0.0; }

    // The caption and the grade selector; answers the y below them.
    double addGrades();
    // The mode row, from that y down.
    void addResultTypes(double y);
    // A new grade (its entityId): saved, then the switches follow it on the
    // next turn of the main queue.
    void studentGradeChanged(std::int32_t gradeId);
    // The action of every skill, topic and master switch.
    void switchChanged(OverlayControlHost& switchHost);

    // Where the first mode row starts: 0.39 w + w / 3.5 + w / 10 - (w / 7) / k,
    // where the switch of a skill row stands, whatever the first topic holds.
    double firstModeX() const;

    const SkillFilterModel* getModel() const { return model.get(); }
    OverlayControlHost* switchWithTag(std::int64_t tag) const;

private:
    using BaseSkillView::BaseSkillView;

    std::shared_ptr<OverlayView> getSkillToggleFrom();
    std::shared_ptr<OverlayView> getSkillToggleView(double y, const ReportDetailData& row, std::int64_t tag);
    Color getSkillColorFor(const ReportDetailData& row) const;
    // Every switch shown as its row stands, text dimmed with it.
    void syncSwitches();
    void removeObservers();

    std::unique_ptr<SkillFilterModel> model;
    std::map<std::int64_t, std::weak_ptr<OverlayControlHost>> switches;
    std::optional<NotificationCenter::ObserverToken> gradeObserver;
};

} // namespace quorvane
