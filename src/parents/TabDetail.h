#pragma once
// One tab of a tab strip: its picture, its caption (also the name it is
// selected by), the gap before it and what a press of it does. Plain record;
// the strip's buttons hold it as their user object.
#include <functional>
#include <string>

namespace quorvane {

class Button;

class TabDetail {
public:
    using TouchSelector = std::function<void(Button& button)>;

    TabDetail(std::string normalImage, std::string text, double margin, double selectedTopMargin,
              TouchSelector touchSelector);

    const std::string& getNormalImage() const { return normalImage; }
    const std::string& getText() const { return text; }
    double getMargin() const { return margin; }
    // Kept with the tab; the strip does not read it.
    double getSelectedTopMargin() const { return selectedTopMargin; }
    const TouchSelector& getTouchSelector() const { return touchSelector; }
    // The picture of the selected tab, beside the normal one: "tab.png" gives "tab-selected.png".
    std::string getSelectedImage() const;

private:
    std::string normalImage;
    std::string text;
    double margin = 0.0;
    double selectedTopMargin = 0.0;
    TouchSelector touchSelector;
};

} // namespace quorvane
