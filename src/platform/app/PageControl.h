#pragma once
// A row of dots, one per page, the current page's dot brighter: the page
// indicator under a paged list. A tap right of the current dot moves to the
// next page, left of it to the previous one, and reports the change (as
// the platform's page indicator does); setting the page from a scroll
// reports nothing. The dots are centred in the node's content size; the
// anchor is the bottom-left corner.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class PageControl : public Node {
public:
    using ValueChangedHandler = std::function<void(PageControl& control)>;

    static constexpr double kDotDiameter = 9.0;
    static constexpr double kDotSpacing = 16.0;
    // Dots of the other pages are this much fainter than the current one.
    static constexpr double kOtherPageOpacity = 0.35;
    // More pages than this are not drawn as dots (a list never has so many).
    static constexpr int kMaxPages = 200;

    static std::shared_ptr<PageControl> create(int numberOfPages = 0, const Size& size = {});
    PageControl();

    int getNumberOfPages() const { return numberOfPages; }
    // Limited to 0..kMaxPages; the current page follows into range.
    void setNumberOfPages(int value);
    int getCurrentPage() const { return currentPage; }
    // Limited to the pages there are; reports nothing.
    void setCurrentPage(int value);
    void setPageIndicatorTintColor(const Color& value);
    void setCurrentPageIndicatorTintColor(const Color& value);
    // Called after a tap changed the page.
    void setValueChangedHandler(ValueChangedHandler handler) { valueChanged = std::move(handler); }

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

private:
    void rebuild();
    void refresh();
    double dotCentreX(int page) const;

    std::vector<std::shared_ptr<Sprite>> dots;
    Color pageTint{1.0, 1.0, 1.0, 1.0};
    Color currentPageTint{1.0, 1.0, 1.0, 1.0};
    ValueChangedHandler valueChanged;
    int numberOfPages = 0;
    int currentPage = 0;
};

} // namespace quorvane
