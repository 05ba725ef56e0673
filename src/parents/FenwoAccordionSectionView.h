#pragma once
// The view of one accordion section: a header button showing header view [0]
// while collapsed and [1] while expanded, an arrow when there are two header
// views, the content view below the header (faded in while expanded) and the
// gradient behind it all. Its height follows the header it shows; height
// observers (the accordion) hear of every set. Owned by the accordion.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "parents/FenwoAccordionSectionStyle.h"
#include "parents/FenwoArrowIcon.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayGradientView.h"
#include "platform/app/OverlayView.h"

namespace quorvane {

class FenwoAccordionSectionView : public OverlayView {
public:
    using HeightObserver = std::function<void(FenwoAccordionSectionView& section)>;

    static constexpr double HeaderInset = 8.0;
    static constexpr double FadeSeconds = 0.5;
    // The arrow's frame before layout places it.
    static constexpr double ArrowHeight = 5.0;

    // The title is accepted and dropped, as it is never shown.
    static std::shared_ptr<FenwoAccordionSectionView> create(const std::string& title,
                                                             std::shared_ptr<OverlayView> view,
                                                             std::shared_ptr<FenwoAccordionSectionStyle> style,
                                                             std::shared_ptr<OverlayGradientView> gradient,
                                                             std::vector<std::shared_ptr<OverlayView>> headerViews);
    ~FenwoAccordionSectionView() override;

    void collapseSectionAnimated(bool animated);
    void expandSectionAnimated(bool animated);
    // The header's tap: a two-view section flips between its states.
    void toggleButtonPressed();

    double headerHeight() const;
    // The content's fitting height plus the header's.
    double expandedHeight() const;
    double collapsedHeight() const { return headerHeight(); }
    double width() const { return getFrame().size.width; }
    bool isExpanded() const { return expanded; }

    double getHeight() const { return height; }
    // Tells every height observer, also when the value stays.
    void setHeight(double value);
    ObserverToken addHeightObserver(HeightObserver observer);
    void removeHeightObserver(ObserverToken token);

    const std::shared_ptr<OverlayView>& getSectionView() const { return sectionView; }
    const std::shared_ptr<OverlayGradientView>& getGradient() const { return gradient; }
    const std::vector<std::shared_ptr<OverlayView>>& getHeaderViews() const { return headerViews; }
    const std::shared_ptr<OverlayButton>& getHeader() const { return header; }
    const std::shared_ptr<FenwoArrowIcon>& getArrowIcon() const { return arrowIcon; }
    double getSectionViewAlpha() const { return sectionViewAlpha; }

    void layoutSubviews() override;

private:
    void layoutHeader();
    void layoutSection();
    void applyContentAlpha(bool animated);
    void showHeaderView(std::size_t index);
    void contentResized();

    std::shared_ptr<FenwoAccordionSectionStyle> sectionStyle;
    std::shared_ptr<OverlayView> sectionView;
    std::shared_ptr<OverlayGradientView> gradient;
    std::vector<std::shared_ptr<OverlayView>> headerViews;
    std::shared_ptr<OverlayButton> header;
    std::shared_ptr<FenwoArrowIcon> arrowIcon;
    bool expanded = false;
    double sectionViewAlpha = 0.0;
    double height = 0.0;
    std::map<ObserverToken, HeightObserver> heightObservers;
    ObserverToken nextHeightToken = 1;
    ObserverToken contentObserver = 0;
    Size lastContentSize;
};

} // namespace quorvane
