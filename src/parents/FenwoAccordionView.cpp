/*
 * Stacks section views top to bottom and keeps its own height equal to the sum of their recorded
 * heights. Each added section gets a height observer. Any height set re-sums the heights, animates
 * the frame to the total and lays the sections out again. Layout places sections without gaps and
 * sets the scroll content size; with sticky headers it also pins each header to the viewport top
 * within its own section. Newly opened content is brought into view with scrollRectToVisible.
 */
#include "parents/FenwoAccordionView.h"

#include <algorithm>

#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayButton.h"
#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<FenwoAccordionView> FenwoAccordionView::create(const std::vector<FenwoAccordionSection>& sections,
                                                               std::shared_ptr<FenwoAccordionSectionStyle> style)
{
    auto accordion = std::make_shared<FenwoAccordionView>();
    accordion->sectionStyle = style ? std::move(style) : std::make_shared<FenwoAccordionSectionStyle>();
    for (const FenwoAccordionSection& section : sections) {
        // All sections share the accordion's style object, which is a default one when none was
        // given.
        accordion->addSection(FenwoAccordionSectionView::create(section.title, section.view, accordion->sectionStyle,
                                                                section.gradient, section.headerViews));
    }
    accordion->setCornerRadius(CornerRadius);
    accordion->setScrollEnabled(false);
    return accordion;
}

FenwoAccordionView::~FenwoAccordionView()
{
    for (const auto& section : sectionViews) {
        section->removeHeightObserver(heightTokens[section.get()]);
    }
}

void FenwoAccordionView::addSection(const std::shared_ptr<FenwoAccordionSectionView>& section)
{
    addSubview(section);
    const std::weak_ptr<FenwoAccordionView> weak = weakAs<FenwoAccordionView>();
    // Tokens are kept per section so the destructor can unregister them; the weak capture keeps
    // the sections from owning the accordion.
    heightTokens[section.get()] = section->addHeightObserver([weak](FenwoAccordionSectionView& changed) {
        if (auto self = weak.lock()) {
            self->sectionHeightChanged(changed);
        }
    });
    sectionViews.push_back(section);
    // Every section but the first gets a divider on its header.
    if (sectionViews.size() > 1) {
        section->getHeader()->addSubview(makeDivider(sectionStyle->dividerColor));
    }
}

std::shared_ptr<OverlayView> FenwoAccordionView::makeDivider(const std::optional<Color>& color) const
{
    // The divider is half a point only at a scale factor of exactly 2.0, otherwise one point. Its
    // width is the accordion's width at the time of the call; autoresizing widens it later.
    const double thickness = Director::getSharedInstance().getContentScaleFactor() == 2.0 ? ThinDivider : Divider;
    auto divider = OverlayView::create(Rect{0.0, 0.0, getFrame().size.width, thickness});
    divider->setBackgroundColor(color.value_or(Color::black()));
    divider->setAutoresizesWidth(true);
    divider->setUserInteractionEnabled(false);
    return divider;
}

void FenwoAccordionView::sectionHeightChanged(FenwoAccordionSectionView& section)
{
    // The sum reads recorded heights, not frames, so a section's new height counts before its
    // frame moves.
    double total = 0.0;
    for (const auto& view : sectionViews) {
        total += view->getHeight();
    }
    const std::weak_ptr<FenwoAccordionView> weak = weakAs<FenwoAccordionView>();
    OverlayAnimation::animate(
        ResizeSeconds,
        [this, total] {
            Rect frame = getFrame();
            frame.size.height = total;
            setFrame(frame);
            updateViewLayout();
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                self->flashScrollIndicators();
            }
        });
    // Only an opened section asks for its content to be scrolled into view.
    if (section.isExpanded()) {
        makeSureSomeOfTheExpandedContentIsVisible(section);
    }
}

void FenwoAccordionView::layoutSubviews()
{
    updateViewLayout();
}

void FenwoAccordionView::updateViewLayout()
{
    recalculateSectionPositionsAndHeight();
    if (sectionStyle->stickyHeaders) {
        preventSectionHeaderFromBeingScrolledOutOfViewport();
    }
}

void FenwoAccordionView::recalculateSectionPositionsAndHeight()
{
    const double width = getFrame().size.width;
    double y = 0.0;
    for (const auto& section : sectionViews) {
        // For example, heights 40, 200 and 40 give origins 0, 40 and 240 and a content size 280
        // tall. Frames already in place are not set again.
        const Rect frame{0.0, y, width, section->getHeight()};
        const Rect& current = section->getFrame();
        if (!(current.origin == frame.origin && current.size == frame.size)) {
            section->setFrame(frame);
        }
        y += section->getHeight();
    }
    setScrollContentSize(Size{width, y});
}

void FenwoAccordionView::preventSectionHeaderFromBeingScrolledOutOfViewport()
{
    for (const auto& section : sectionViews) {
        // This is the header's top within its section, clamped so the header stays inside it. For
        // example, with a section at y 200, height 300, header 40 and inset 0: offset 250 gives
        // 50, so the header sits at the viewport top; offset 600 gives 400, clamped to 260, the
        // section's bottom; offset 100 clamps to 0.
        const double offset = getContentOffset().y - section->getFrame().origin.y + getContentInsetTop();
        const auto& header = section->getHeader();
        const double top =
            std::clamp(offset, 0.0, std::max(0.0, section->getHeight() - header->getFrame().size.height));
        const Rect frame = header->getFrame();
        header->setFrame(Rect{0.0, top, frame.size.width, frame.size.height});
        header->setAlpha(StickyHeaderAlpha);
        section->bringSubviewToFront(*header);
    }
}

void FenwoAccordionView::makeSureSomeOfTheExpandedContentIsVisible(FenwoAccordionSectionView& section)
{
    if (!section.getSectionView()) {
        return;
    }
    const Rect content =
        section.getSectionView()->convertRect(Rect{Point{}, section.getSectionView()->getFrame().size}, this);
    // Content at or above the accordion's top (y ≤ 0) is left alone. Otherwise a full-width strip
    // VisibleContentHeight tall, starting at the content's top, is scrolled to.
    if (content.origin.y > 0.0) {
        scrollRectToVisible(Rect{content.origin.x, content.origin.y, getFrame().size.width, VisibleContentHeight},
                            true);
    }
}

bool FenwoAccordionView::touchesShouldCancelInContentView(OverlayView& view)
{
    // Any OverlayButton, section headers included, answers true; every other view gets the base
    // class's answer.
    if (dynamic_cast<OverlayButton*>(&view) != nullptr) {
        return true;
    }
    return OverlayScrollView::touchesShouldCancelInContentView(view);
}

} // namespace quorvane
