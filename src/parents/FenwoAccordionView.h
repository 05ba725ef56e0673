#pragma once
// A vertical stack of accordion sections without gaps, a divider at the top
// of every header but the first. When a section changes height the stack
// takes the sum of the heights as its own height in a short animation, so
// whoever watches its frame (the view holding it) can follow. It never
// scrolls itself; its holder scrolls it. Owned by the view holding it.
#include <map>
#include <memory>
#include <vector>

#include "parents/FenwoAccordionSection.h"
#include "parents/FenwoAccordionSectionStyle.h"
#include "parents/FenwoAccordionSectionView.h"
#include "platform/app/OverlayScrollView.h"

namespace quorvane {

class FenwoAccordionView : public OverlayScrollView {
public:
    static constexpr double CornerRadius = 20.0;
    static constexpr double ResizeSeconds = 0.15;
    static constexpr double StickyHeaderAlpha = 0.95;
    // Dividers are half a point on screens of two pixels a point, else one.
    static constexpr double ThinDivider = 0.5;
    static constexpr double Divider = 1.0;
    // The height of the content shown after a section opens.
    static constexpr double VisibleContentHeight = 100.0;

    static std::shared_ptr<FenwoAccordionView> create(const std::vector<FenwoAccordionSection>& sections,
                                                      std::shared_ptr<FenwoAccordionSectionStyle> style);
    ~FenwoAccordionView() override;

    void addSection(const std::shared_ptr<FenwoAccordionSectionView>& section);
    std::shared_ptr<OverlayView> makeDivider(const std::optional<Color>& color) const;
    const std::vector<std::shared_ptr<FenwoAccordionSectionView>>& getSectionViews() const { return sectionViews; }
    const std::shared_ptr<FenwoAccordionSectionStyle>& getSectionStyle() const { return sectionStyle; }

    void updateViewLayout();
    void recalculateSectionPositionsAndHeight();
    void preventSectionHeaderFromBeingScrolledOutOfViewport();
    void makeSureSomeOfTheExpandedContentIsVisible(FenwoAccordionSectionView& section);

    bool touchesShouldCancelInContentView(OverlayView& view) override;
    void layoutSubviews() override;

private:
    void sectionHeightChanged(FenwoAccordionSectionView& section);

    std::vector<std::shared_ptr<FenwoAccordionSectionView>> sectionViews;
    std::shared_ptr<FenwoAccordionSectionStyle> sectionStyle;
    std::map<FenwoAccordionSectionView*, ObserverToken> heightTokens;
};

} // namespace quorvane
