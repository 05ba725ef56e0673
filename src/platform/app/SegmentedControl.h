#pragma once
// A row of equal segments with titles, at most one selected: the grade
// selector. The selected segment is drawn as a box (in the indicator
// colour unless given its own) with a stripe in the indicator colour along
// its bottom edge. A tap on another segment selects it
// and reports the change; selecting from the program reports nothing. The
// anchor is the bottom-left corner; the content size is the whole control.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class SegmentedControl : public Node {
public:
    using ValueChangedHandler = std::function<void(SegmentedControl& control)>;

    static constexpr int kNoSegment = -1;
    // On a 768-point-high view (scaled with the view).
    static constexpr double kDefaultFontSize = 20.0;
    static constexpr double kDefaultCornerRadius = 10.0;
    static constexpr double kDefaultBorderWidth = 2.0;
    static constexpr double kBoxOpacity = 0.3;
    static constexpr double kStripeHeight = 5.0;
    static constexpr double kTitleMargin = 6.0;

    static std::shared_ptr<SegmentedControl> create(std::vector<std::string> titles, const Size& size);
    SegmentedControl();

    int getNumberOfSegments() const { return static_cast<int>(titles.size()); }
    // Empty for an index out of range.
    std::string getTitleForSegmentAtIndex(int index) const;
    int getSelectedSegmentIndex() const { return selectedIndex; }
    // An index out of range selects nothing; reports nothing.
    void setSelectedSegmentIndex(int index);

    void setBackgroundColor(const Color& value);
    void setSelectionIndicatorColor(const Color& value);
    // The selected segment's box, under its title: a colour the title reads
    // on. Until set, the indicator colour.
    void setSelectionBoxColor(const Color& value);
    void setTitleColor(const Color& value);
    void setBorderColor(const Color& value);
    void setBorderWidth(double points);
    void setCornerRadius(double points);
    void setTitleFont(const std::string& fontName, double fontSize);
    // Called after a tap selected another segment.
    void setValueChangedHandler(ValueChangedHandler handler) { valueChanged = std::move(handler); }

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

private:
    void rebuild();
    void refresh();
    double segmentWidth() const;
    int segmentAt(const Point& local) const;

    std::vector<std::string> titles;
    std::vector<std::shared_ptr<Label>> labels;
    std::shared_ptr<Sprite> border;
    std::shared_ptr<Sprite> background;
    std::shared_ptr<Sprite> box;
    std::shared_ptr<Sprite> stripe;
    Color backgroundColor;
    Color indicatorColor;
    std::optional<Color> boxColor;
    Color titleColor = Color::white();
    Color borderColor;
    std::string fontName;
    double fontSize = kDefaultFontSize;
    double cornerRadius = kDefaultCornerRadius;
    double borderWidth = kDefaultBorderWidth;
    ValueChangedHandler valueChanged;
    int selectedIndex = kNoSegment;
};

} // namespace quorvane
