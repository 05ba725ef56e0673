/*
 * Draws one sprite dot per page from a shared round texture, placed by dotCentreX inside the
 * content size; rebuild recreates the dots when the count or size changes, and refresh recolours
 * them when the page or tints change. A tap steps one page toward its side of the current dot and
 * calls the handler.
 */
#include "platform/app/PageControl.h"

#include <algorithm>

#include "platform/app/WidgetShapes.h"
#include "platform/engine/Touch.h"

namespace quorvane {
std::shared_ptr<PageControl> PageControl::create(int numberOfPages, const Size& size)
{
    auto control = std::make_shared<PageControl>();
    // An empty size keeps the constructor's default of 64 by 27 points.
    if (!size.isEmpty()) {
        control->Node::setContentSize(size);
    }
    control->setNumberOfPages(numberOfPages);
    return control;
}

PageControl::PageControl()
{
    setAnchorPoint(Point{0.0, 0.0});
    setUserInteractionEnabled(true);
    Node::setContentSize(Size{kDotSpacing * 4.0, kDotDiameter * 3.0});
}

void PageControl::setNumberOfPages(int value)
{
    numberOfPages = std::clamp(value, 0, kMaxPages);
    // With zero pages the current page stays 0.
    currentPage = std::clamp(currentPage, 0, std::max(0, numberOfPages - 1));
    rebuild();
}

void PageControl::setCurrentPage(int value)
{
    currentPage = std::clamp(value, 0, std::max(0, numberOfPages - 1));
    refresh();
}

void PageControl::setPageIndicatorTintColor(const Color& value)
{
    pageTint = value;
    refresh();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& value)
{
    currentPageTint = value;
    refresh();
}

void PageControl::setContentSize(const Size& value)
{
    Node::setContentSize(value);
    rebuild();
}

bool PageControl::touchBegan(Touch&, const TouchEvent&)
{
    // With one page or none there is nowhere to move, so the touch is not taken.
    return numberOfPages > 1;
}

void PageControl::touchEnded(Touch& touch, const TouchEvent&)
{
    // Acts only if the finger is lifted over the control.
    if (!hitTestWithWorldPos(touch.getLocation())) {
        return;
    }
    const double x = convertToNodeSpace(touch.getLocation()).x;
    const int step = x > dotCentreX(currentPage) ? 1 : -1;
    const int page = std::clamp(currentPage + step, 0, std::max(0, numberOfPages - 1));
    if (page == currentPage) {
        return;
    }
    currentPage = page;
    refresh();
    if (valueChanged) {
        // The control and a copy of the handler are held for the call, so the handler may drop the
        // control or replace itself.
        const auto keep = sharedAs<PageControl>();
        const auto call = valueChanged;
        call(*this);
    }
}

double PageControl::dotCentreX(int page) const
{
    const double width = getContentSize().width;
    // Dots closer together when they would not fit.
    const double spacing =
        numberOfPages > 1 ? std::min(kDotSpacing, std::max(0.0, width - kDotDiameter) / (numberOfPages - 1)) : 0.0;
    const double rowWidth = spacing * std::max(0, numberOfPages - 1);
    return (width - rowWidth) / 2.0 + spacing * page;
}

void PageControl::rebuild()
{
    for (const auto& dot : dots) {
        dot->removeFromParent();
    }
    dots.clear();
    // One texture serves every dot; colour and opacity come from refresh.
    const auto picture = WidgetShapes::roundedRect(Size{kDotDiameter, kDotDiameter}, kDotDiameter / 2.0);
    for (int page = 0; page < numberOfPages; ++page) {
        auto dot = Sprite::createWithTexture(picture);
        dot->setAnchorPoint(Point{0.5, 0.5});
        dot->setPosition(Point{dotCentreX(page), getContentSize().height / 2.0});
        addChild(dot);
        dots.push_back(dot);
    }
    refresh();
}

void PageControl::refresh()
{
    for (int page = 0; page < static_cast<int>(dots.size()); ++page) {
        const bool current = page == currentPage;
        dots[static_cast<std::size_t>(page)]->setColor(current ? currentPageTint : pageTint);
        dots[static_cast<std::size_t>(page)]->setOpacity(current ? 1.0 : kOtherPageOpacity);
    }
}

} // namespace quorvane
