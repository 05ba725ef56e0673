/*
 * Assembles one accordion section and switches it between collapsed and expanded. Each switch
 * records a new height from header view [0] or [1], fades the content, turns the arrow and swaps
 * the hosted header view. setHeight then tells the height observers, which restack the accordion.
 * The section keeps its height as a value and does not set its own frame; clipping hides content
 * below whatever frame its holder gives it. Content size changes come back through a frame
 * observer on the content view.
 */
#include "parents/FenwoAccordionSectionView.h"

#include <algorithm>

#include "platform/app/OverlayAnimation.h"

namespace quorvane {

std::shared_ptr<FenwoAccordionSectionView> FenwoAccordionSectionView::create(
    const std::string&, std::shared_ptr<OverlayView> view, std::shared_ptr<FenwoAccordionSectionStyle> style,
    std::shared_ptr<OverlayGradientView> gradient, std::vector<std::shared_ptr<OverlayView>> headerViews)
{
    auto section = std::make_shared<FenwoAccordionSectionView>();
    // A null style falls back to a default one; the accordion passes its shared style so all its
    // sections read the same object.
    section->sectionStyle = style ? std::move(style) : std::make_shared<FenwoAccordionSectionStyle>();
    section->sectionView = std::move(view);
    section->gradient = std::move(gradient);
    section->headerViews = std::move(headerViews);
    section->setClipsToBounds(true);

    // The header: a plain button hosting header view [0]. With one header
    // view there is nothing to swap, so it takes no taps of its own and only
    // hands them to what it holds (the skill filter's switches).
    const std::weak_ptr<FenwoAccordionSectionView> weak = section;
    section->header = OverlayButton::create();
    // Only a section with two or more header views gets a tap action, and the weak capture keeps
    // the button from owning the section.
    if (section->headerViews.size() >= 2) {
        section->header->setAction([weak](OverlayButton&) {
            if (auto self = weak.lock()) {
                self->toggleButtonPressed();
            }
        });
    }
    if (!section->headerViews.empty()) {
        section->header->setFrame(section->headerViews[0]->getFrame());
        section->header->addSubview(section->headerViews[0]);
    }
    section->addSubview(section->header);

    if (section->headerViews.size() >= 2) {
        // The arrow starts at zero width and layoutHeader places it; a one-view section gets no
        // arrow, so arrowIcon stays null.
        section->arrowIcon = FenwoArrowIcon::create(Rect{0.0, 0.0, 0.0, ArrowHeight});
        section->arrowIcon->setHidden(!section->sectionStyle->arrowVisible);
        section->header->addSubview(section->arrowIcon);
    }

    if (section->sectionView) {
        section->addSubview(section->sectionView);
        section->lastContentSize = section->sectionView->getFrame().size;
        section->contentObserver = section->sectionView->addFrameObserver([weak](OverlayView&) {
            if (auto self = weak.lock()) {
                self->contentResized();
            }
        });
    }

    // No height observer is registered yet, so the setHeight inside this collapse notifies nobody;
    // the accordion reads the recorded height at its next layout.
    section->layoutSubviews();
    section->collapseSectionAnimated(false);
    if (section->gradient) {
        // Index 0 puts the gradient behind the header and the content; the collapse above has
        // already sized it.
        section->insertSubview(section->gradient, 0);
    }
    return section;
}

FenwoAccordionSectionView::~FenwoAccordionSectionView()
{
    if (sectionView) {
        sectionView->removeFrameObserver(contentObserver);
    }
}

void FenwoAccordionSectionView::collapseSectionAnimated(bool animated)
{
    expanded = false;
    // A section with no header views gets height 0. For example, with header views 40 and 120
    // tall, collapsing records 40 and expanding records 120.
    setHeight(headerViews.empty() ? 0.0 : headerViews[0]->getFrame().size.height);
    sectionViewAlpha = 0.0;
    applyContentAlpha(animated);
    if (arrowIcon) {
        arrowIcon->pointDownAnimated(animated);
    }
    if (gradient) {
        Rect frame = gradient->getFrame();
        frame.size.height = height;
        gradient->setFrame(frame);
    }
    showHeaderView(0);
    setNeedsLayout();
}

void FenwoAccordionSectionView::expandSectionAnimated(bool animated)
{
    if (headerViews.size() < 2) {
        return;
    }
    expanded = true;
    setHeight(headerViews[1]->getFrame().size.height);
    sectionViewAlpha = 1.0;
    applyContentAlpha(animated);
    if (arrowIcon) {
        arrowIcon->pointUpAnimated(animated);
    }
    if (gradient) {
        Rect frame = gradient->getFrame();
        frame.size.height = height;
        gradient->setFrame(frame);
    }
    showHeaderView(1);
    setNeedsLayout();
}

void FenwoAccordionSectionView::toggleButtonPressed()
{
    if (headerViews.size() < 2) {
        return;
    }
    if (expanded) {
        collapseSectionAnimated(true);
    } else {
        expandSectionAnimated(true);
    }
    setNeedsLayout();
}

void FenwoAccordionSectionView::showHeaderView(std::size_t index)
{
    // An out-of-range index changes nothing. The chosen view goes in at index 0, below the arrow
    // and any divider. The header then takes its frame, so headerHeight() follows the shown view.
    if (index >= headerViews.size()) {
        return;
    }
    const std::size_t other = index == 0 ? 1 : 0;
    if (other < headerViews.size() && headerViews[other]->getSuperview() == header.get()) {
        headerViews[other]->removeFromSuperview();
    }
    if (headerViews[index]->getSuperview() != header.get()) {
        header->insertSubview(headerViews[index], 0);
    }
    header->setFrame(headerViews[index]->getFrame());
}

void FenwoAccordionSectionView::applyContentAlpha(bool animated)
{
    if (!sectionView) {
        return;
    }
    if (animated) {
        // The view and the alpha are copied so the block applies the value chosen now, not a later
        // sectionViewAlpha.
        const auto view = sectionView;
        const double alpha = sectionViewAlpha;
        OverlayAnimation::animate(FadeSeconds, [view, alpha] { view->setAlpha(alpha); });
    } else {
        sectionView->setAlpha(sectionViewAlpha);
    }
}

double FenwoAccordionSectionView::headerHeight() const
{
    return header->getFrame().size.height;
}

double FenwoAccordionSectionView::expandedHeight() const
{
    // With no content view only the header counts. For example, a fitting height of 200 under a 40
    // header gives 240.
    const double content = sectionView ? sectionView->sizeThatFits(sectionView->getBounds().size).height : 0.0;
    return content + headerHeight();
}

void FenwoAccordionSectionView::setHeight(double value)
{
    height = value;
    // Observers run over a copy so that one of them may add or remove observers mid-pass; the
    // count check skips any observer removed earlier in the same pass.
    const auto observers = heightObservers;
    for (const auto& [token, observer] : observers) {
        if (heightObservers.count(token) != 0) {
            observer(*this);
        }
    }
}

OverlayView::ObserverToken FenwoAccordionSectionView::addHeightObserver(HeightObserver observer)
{
    // Tokens count up from 1, so 0, the value contentObserver starts at, is never issued.
    const ObserverToken token = nextHeightToken++;
    heightObservers.emplace(token, std::move(observer));
    return token;
}

void FenwoAccordionSectionView::removeHeightObserver(ObserverToken token)
{
    heightObservers.erase(token);
}

void FenwoAccordionSectionView::contentResized()
{
    const Size size = sectionView->getFrame().size;
    // layoutSection sets the content frame, which fires this observer again; the size check ends
    // that loop after one pass and ignores frame sets that only move the view.
    if (size == lastContentSize) {
        return;
    }
    lastContentSize = size;
    if (expanded) {
        setHeight(expandedHeight());
    }
    layoutSubviews();
}

void FenwoAccordionSectionView::layoutSubviews()
{
    layoutHeader();
    layoutSection();
}

void FenwoAccordionSectionView::layoutHeader()
{
    Rect frame = header->getFrame();
    frame.size.width = width();
    header->setFrame(frame);
    if (!arrowIcon) {
        return;
    }
    Rect arrow = arrowIcon->getFrame();
    const double headerH = headerHeight();
    // For example, with width 300, header 40 and arrow 0×5, right gives (292, 17.5), left gives
    // (8, 17.5), and bottom gives y = 40 − 5 − 8 = 27 at the header's centre x. Any other style
    // leaves the arrow where it was.
    switch (sectionStyle->headerStyle) {
    case FenwoAccordionSectionStyle::HeaderStyleArrowRight:
        arrow.origin = Point{width() - HeaderInset - arrow.size.width, headerH / 2.0 - arrow.size.height / 2.0};
        break;
    case FenwoAccordionSectionStyle::HeaderStyleArrowLeft:
        arrow.origin = Point{HeaderInset, headerH / 2.0 - arrow.size.height / 2.0};
        break;
    case FenwoAccordionSectionStyle::HeaderStyleArrowBottom:
        arrow.origin = Point{header->getCenter().x - arrow.size.width / 2.0, headerH - arrow.size.height - HeaderInset};
        break;
    default:
        break;
    }
    arrowIcon->setFrame(arrow);
}

void FenwoAccordionSectionView::layoutSection()
{
    if (!sectionView) {
        return;
    }
    const double fitting = sectionView->sizeThatFits(sectionView->getBounds().size).height;
    sectionView->setFrame(Rect{0.0, headerHeight(), width(), fitting});
}

} // namespace quorvane
