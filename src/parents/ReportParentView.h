#pragma once
// The Report tab of the parents' area: under "Report For" and the learner's
// button, up to three sections (doing well, struggling, not started), each
// with the hero's face, its title and the learner's rows. Collapsed, a
// section shows one merged line per topic; tapped, every topic and skill with
// its score. Built anew from the learner's progress on every enter (the log
// tells each section's full list); the parents' scene owns it (tag 98766).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parents/BaseSkillView.h"
#include "parents/ReportDetailData.h"
#include "platform/app/OverlayImageView.h"

namespace quorvane {

class ReportParentView : public BaseSkillView {
public:
    static constexpr const char* ReportForTitle = "Report For";
    static constexpr const char* TrackerAction = "Reporting";
    static constexpr const char* ImageFolder = "Assets/image/quorvane/report/";

    // What each state shows: its section title, the hero's face and the row
    // icon (none for skills not started).
    struct Group {
        int state;
        const char* title;
        const char* face;
        const char* icon;
    };
    static constexpr Group Groups[] = {
        {0, "Doing Well In", "dovu/dovu_final_happy", "Assets/image/quorvane/report/doing-well-list-icon"},
        {1, "Struggling In", "dovu/dovu_final_surprised", "Assets/image/quorvane/report/struggling-in-list-icon"},
        {2, "Not Started Yet", "dovu/dovu_final_sad", nullptr},
    };

    // Rows start this far down their section, one every 1.5 row heights.
    static constexpr double FirstRowY = 10.0;
    static constexpr double RowStep = 1.5;

    static std::shared_ptr<ReportParentView> create(std::optional<std::int64_t> studentId, const std::string& login,
                                                    const Point& backgroundPosition, const Size& backgroundContentSize,
                                                    bool hideChangeStudentControl);

    void onEnter() override;
    void onExit() override;

    std::optional<std::string> getTrackerAction() const override { return std::string(TrackerAction); }
    double getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections) override;

    // The header of one group at a row level (2 collapsed, 3 expanded); none
    // when the group has no rows.
    std::shared_ptr<OverlayView> getSkillReportFrom(const std::vector<ReportDetailData>& rows, int state,
                                                    const std::string& title, int level) const;
    // The height of a group's header with n rows.
    double groupHeight(std::size_t rowCount) const;
    static std::string getDovuExpressionByStudentSkillState(int state);
    static std::optional<std::string> getSkillIconByStudentSkillState(int state);
    // A skill row's figure: its score (ReportDetailData::scoreText).
    static std::string accuracyText(std::int32_t accuracy);
    // What a group's full list reads, row by row ("Add within 100 (Score
    // 45%)"), as the log tells it.
    static std::string shownRowsText(const std::vector<ReportDetailData>& rows, int state);

    // Names of the views of a group header, for whoever looks inside.
    static constexpr const char* FaceName = "face";
    static constexpr const char* TitleName = "title";
    static constexpr const char* RowName = "row";
    static constexpr const char* IconName = "icon";
    static constexpr const char* AccuracyName = "accuracy";

private:
    using BaseSkillView::BaseSkillView;

    std::shared_ptr<OverlayImageView> getDovuExpressionView(int state) const;
    std::shared_ptr<OverlayView> getTitleView(const std::string& title) const;
    std::shared_ptr<OverlayView> getSkillNameView(double y, const ReportDetailData& row) const;
    void addSkillIconIfRequired(int state, int level, OverlayView& view, double y, const ReportDetailData& row,
                                const OverlayView& reference) const;
    void addAccuracyIfRequired(OverlayView& view, double y, const ReportDetailData& row) const;
};

} // namespace quorvane
