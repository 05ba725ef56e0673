/*
 * Lays out the Report tab's collapsible sections. For each group, getViewHeightFor makes a
 * collapsed header from the view's own builder at topic level and an expanded header from a
 * DetailReportBuilder at skill level. It returns the sum of the collapsed heights. Each header is
 * a touchless OverlayView that stacks the face, the title and, per row, a name, an optional icon
 * and an optional score. Lengths given for a 768-point-high screen are scaled by win.height / 768;
 * the others are shares of the window width.
 */
#include "parents/ReportParentView.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "parents/DetailReportBuilder.h"
#include "parents/FenwoAccordionView.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/TextView.h"
#include "platform/foundation/Utf8.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
// Lengths in the view are given for a screen 768 points high.
constexpr double kReportReferenceHeight = 768.0;
constexpr double kAccordionMargins = 120.0;
constexpr double kTextMargin = 120.0;
constexpr const char* kPng = ".png";
// Enough for every skill of the game in one group.
constexpr std::size_t kLoggedRowsBytes = 4000;

// Linear search of Groups; an unknown state gives nullptr.
const ReportParentView::Group* groupOf(int state)
{
    for (const auto& group : ReportParentView::Groups) {
        if (group.state == state) {
            return &group;
        }
    }
    return nullptr;
}
} // namespace

std::shared_ptr<ReportParentView> ReportParentView::create(std::optional<std::int64_t> studentId,
                                                           const std::string& login, const Point& backgroundPosition,
                                                           const Size& backgroundContentSize,
                                                           bool hideChangeStudentControl)
{
    return std::shared_ptr<ReportParentView>(
        new ReportParentView(studentId, login, backgroundPosition, backgroundContentSize, hideChangeStudentControl));
}

void ReportParentView::onEnter()
{
    BaseSkillView::onEnter();
    spdlog::info("Showing the report of the learner {}", Utf8::escapedForLog(getStudentLogin()));
    addStudentNameButton(ReportForTitle);
    resetReportBuilder();
    addSkillView();
}

void ReportParentView::onExit()
{
    cleanupScrollView();
    BaseSkillView::onExit();
}

std::string ReportParentView::getDovuExpressionByStudentSkillState(int state)
{
    // An unknown state falls back to the first group's face, so state 7 gives
    // "Assets/image/quorvane/report/dovu/dovu_final_happy.png".
    const Group* group = groupOf(state);
    // The faces are kept with the rest of the report's art.
    return std::string(ImageFolder) + (group ? group->face : Groups[0].face) + kPng;
}

std::optional<std::string> ReportParentView::getSkillIconByStudentSkillState(int state)
{
    const Group* group = groupOf(state);
    // Covers both an unknown state and the not-started group, whose icon is nullptr. The icon
    // entries already hold full paths, so only ".png" is appended.
    if (!group || !group->icon) {
        return std::nullopt;
    }
    return std::string(group->icon) + kPng;
}

std::string ReportParentView::accuracyText(std::int32_t accuracy)
{
    return ReportDetailData::scoreText(accuracy);
}

std::string ReportParentView::shownRowsText(const std::vector<ReportDetailData>& rows, int state)
{
    std::string text;
    for (const auto& row : rows) {
        if (row.studentSkillState != state) {
            continue;
        }
        // The separator goes only between entries, giving "A (Score 45%); B"; a row without a
        // score is listed without parentheses.
        text += (text.empty() ? "" : "; ") + row.label;
        if (row.accuracy) {
            text += " (" + accuracyText(*row.accuracy) + ")";
        }
    }
    return text;
}

double ReportParentView::groupHeight(std::size_t rowCount) const
{
    constexpr double kHalfRow = 0.5;
    constexpr double kFaceDivisor = 15.0;
    constexpr double kFaceMargin = 35.0;
    // With rowHeight 20 and 3 rows: 20 × 3.5 × 1.5 + 10 = 115. The floor on a 1024-wide screen is
    // 1024 / 15 + 35 ≈ 103.3, so the height is 115. The extra half row leaves room below the last
    // row.
    const double rows = rowHeight() * (static_cast<double>(rowCount) + kHalfRow) * RowStep + FirstRowY;
    return std::max(rows, getWinSize().width / kFaceDivisor + kFaceMargin);
}

double ReportParentView::getViewHeightFor(const Student& student, std::vector<FenwoAccordionSection>& sections)
{
    const ReportBuilder::Sizes sizes = builderSizes();
    // With no builder, the collapsed rows are empty, every group is skipped and the height is 0.
    const auto collapsedRows = getReportBuilder() ? getReportBuilder()->getFormattedReportFor(student, sizes)
                                                  : std::vector<ReportDetailData>{};
    const auto expandedRows = DetailReportBuilder().getFormattedReportFor(student, sizes);
    double height = 0.0;
    for (const Group& group : Groups) {
        auto collapsed = getSkillReportFrom(collapsedRows, group.state, group.title, ReportDetailData::kTopicLevel);
        // A group with no collapsed rows is dropped entirely, even if it has expanded rows; its
        // expanded header is added only when that group has skill rows.
        if (!collapsed) {
            continue;
        }
        auto expanded = getSkillReportFrom(expandedRows, group.state, group.title, ReportDetailData::kSkillLevel);
        std::vector<std::shared_ptr<OverlayView>> headers{collapsed};
        if (expanded) {
            headers.push_back(expanded);
        }
        // The log line is capped at kLoggedRowsBytes.
        spdlog::info("The report shows \"{}\": {}", group.title,
                     Utf8::forLog(shownRowsText(expandedRows, group.state), kLoggedRowsBytes));
        // Only the collapsed header's height counts toward the returned total.
        height += collapsed->getFrame().size.height;
        sections.emplace_back(group.title, nullptr, getGradientFor(group.state), std::move(headers));
    }
    return height;
}

std::shared_ptr<OverlayView> ReportParentView::getSkillReportFrom(const std::vector<ReportDetailData>& rows, int state,
                                                                  const std::string& title, int level) const
{
    // Holds pointers into rows, which stay valid only for this call.
    std::vector<const ReportDetailData*> kept;
    for (const auto& row : rows) {
        if (row.studentSkillState == state) {
            kept.push_back(&row);
        }
    }
    if (kept.empty()) {
        return nullptr;
    }
    const Size win = getWinSize();
    // Takes no touches, so a tap anywhere on it reaches the section's header.
    auto view = OverlayView::create(
        Rect{0.0, 0.0, win.width - win.height * kAccordionMargins / kReportReferenceHeight, groupHeight(kept.size())});
    view->setUserInteractionEnabled(false);
    view->addSubview(getDovuExpressionView(state));
    view->addSubview(getTitleView(title));
    // Rows advance by RowStep × rowHeight, the same spacing groupHeight assumes.
    auto y = static_cast<float>(FirstRowY);
    for (const ReportDetailData* row : kept) {
        auto text = getSkillNameView(y, *row);
        view->addSubview(text);
        // The name view is passed as the reference so the icon sits just left of the name.
        addSkillIconIfRequired(state, level, *view, y, *row, *text);
        addAccuracyIfRequired(*view, y, *row);
        y = static_cast<float>(y + RowStep * rowHeight());
    }
    return view;
}

std::shared_ptr<OverlayImageView> ReportParentView::getDovuExpressionView(int state) const
{
    constexpr double kLeft = 10.0;
    constexpr double kTop = 20.0;
    constexpr double kWidth = 100.0;
    constexpr double kFaceDivisor = 15.0;
    constexpr double kPicturePixels = 1536.0;
    const Size win = getWinSize();
    const double unit = win.height / kReportReferenceHeight;
    // With unit = height / 768, a 1024×768 screen gives the frame x 10, y 20, w 100, h 1024 / 15 +
    // 20 ≈ 88.3.
    auto face = OverlayImageView::create(
        getDovuExpressionByStudentSkillState(state),
        Rect{kLeft * unit, kTop * unit, kWidth * unit, win.width / kFaceDivisor + kTop * unit});
    // On a 768-high screen the factor is 1536 / 768 = 2.
    face->setContentScaleFactor(kPicturePixels / win.height);
    face->setContentMode(OverlayImageView::ContentMode::Top);
    face->setName(FaceName);
    return face;
}

std::shared_ptr<OverlayView> ReportParentView::getTitleView(const std::string& title) const
{
    constexpr double kFaceDivisor = 15.0;
    constexpr double kGapDivisor = 30.0;
    constexpr double kTop = 25.0;
    constexpr double kRows = 3.0;
    const Size win = getWinSize();
    // x = w/15 + w/30 = w/10, just past the face. The width is win.width − 120 whatever x is.
    const Rect frame{win.width / kFaceDivisor + win.width / kGapDivisor, win.height * kTop / kReportReferenceHeight,
                     win.width - kTextMargin, kRows * rowHeight()};
    auto text = TextView::create(frame.size, title);
    text->setTextColor(Color::black());
    text->setFont(FontUtil::headerFont(), FontUtil::mediumFontSize());
    text->setTextAlignment(TextAlignment::Left);
    auto host = OverlayControlHost::create(text, frame);
    host->setUserInteractionEnabled(false);
    host->setName(TitleName);
    return host;
}

std::shared_ptr<OverlayView> ReportParentView::getSkillNameView(double y, const ReportDetailData& row) const
{
    constexpr double kIndentDivisor = 50.0;
    constexpr double kLeftShare = 3.1 / 10.0;
    const Size win = getWinSize();
    // The indent grows with level: on a 1024-wide screen, level 2 starts at 317.44 + 20.48 =
    // 337.92 and level 3 at 358.4.
    const Rect frame{win.width * kLeftShare + win.width / kIndentDivisor * (row.level - 1), y, win.width - kTextMargin,
                     rowHeight() * getMultiplicationFactor()};
    auto text = TextView::create(frame.size, row.label);
    text->setTextColor(Color::black());
    text->setFont(FontUtil::headerFont(), row.fontSize);
    text->setTextAlignment(TextAlignment::Left);
    auto host = OverlayControlHost::create(text, frame);
    host->setUserInteractionEnabled(false);
    host->setName(RowName);
    return host;
}

void ReportParentView::addSkillIconIfRequired(int state, int level, OverlayView& view, double y,
                                              const ReportDetailData& row, const OverlayView& reference) const
{
    // Every merged line, and in the full lists only the skill rows, of the
    // groups that have an icon.
    const auto icon = getSkillIconByStudentSkillState(state);
    // Rows of a level other than the header's get no icon, so topic rows in an expanded list stay
    // bare.
    if (row.level != level || !icon) {
        return;
    }
    constexpr double kIconDivisor = 50.0;
    constexpr double kTabletDrop = 0.4;
    constexpr double kPhoneDrop = 1.0;
    const Size win = getWinSize();
    const double iconWidth = win.width / kIconDivisor;
    auto image = OverlayImageView::create(*icon);
    const auto& sprite = image->getImageSprite();
    // Without a loaded sprite, the picture width falls back to iconWidth, so the scale below comes
    // to 1.
    const double pictureWidth = sprite ? sprite->getContentSize().width : iconWidth;
    image->setFrame(Rect{reference.getFrame().origin.x - iconWidth,
                         y + win.height / kIconDivisor * (isIpad() ? kTabletDrop : kPhoneDrop), pictureWidth,
                         rowHeight()});
    // The picture is scaled to iconWidth: a 64-pixel picture on a 1024-wide screen (iconWidth
    // 20.48) gets a factor of 3.125.
    image->setContentScaleFactor(pictureWidth / iconWidth);
    image->setContentMode(OverlayImageView::ContentMode::BottomLeft);
    image->setName(IconName);
    view.addSubview(image);
}

void ReportParentView::addAccuracyIfRequired(OverlayView& view, double y, const ReportDetailData& row) const
{
    if (!row.accuracy) {
        return;
    }
    // Ends where it always did, two tenths of the view short of the
    // accordion's right edge; wide enough for "Score 100%".
    constexpr double kRightShare = 1.0 / 10.0;
    constexpr double kWidthShare = 2.0 / 10.0;
    const Size win = getWinSize();
    // On a 1024×768 screen: x = 1024 − 120 − 102.4 − 204.8 = 596.8 and the width is 204.8, so the
    // score ends at 801.6.
    const Rect frame{win.width - win.height * kAccordionMargins / kReportReferenceHeight - win.width * kRightShare
                         - win.width * kWidthShare,
                     y, win.width * kWidthShare, getReferenceAccuracySize().height * getMultiplicationFactor()};
    auto text = TextView::create(frame.size, accuracyText(*row.accuracy));
    text->setTextColor(Color::black());
    text->setFont(FontUtil::headerFont(), row.fontSize);
    text->setTextAlignment(TextAlignment::Right);
    auto host = OverlayControlHost::create(text, frame);
    host->setUserInteractionEnabled(false);
    host->setName(AccuracyName);
    view.addSubview(host);
}

} // namespace quorvane
