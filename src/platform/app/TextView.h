#pragma once
// A block of wrapped text: captions and links (an underline and a tap
// handler) and, when editable, a multi-line entry whose return key starts a
// new line (typing passes TextInputRules, line feeds allowed). Text starts
// at the top and is clipped to the view.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/TextBox.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/TextAlignment.h"

namespace quorvane {

class TextView : public TextBox {
public:
    using TapHandler = std::function<void(TextView& view)>;

    static constexpr std::size_t kDefaultMaxCharacters = 2000;
    // On a 768-point-high view (scaled with the view).
    static constexpr double kDefaultFontSize = 22.0;
    static constexpr double kTextInset = 8.0;
    // The underline's thickness relative to the font size.
    static constexpr double kUnderlineFraction = 1.0 / 14.0;

    static std::shared_ptr<TextView> create(const Size& size, const std::string& text = "");
    TextView();

    void setFont(const std::string& fontName, double fontSize);
    void setTextColor(const Color& value);
    const Color& getTextColor() const;
    void setTextAlignment(TextAlignment value);
    TextAlignment getTextAlignment() const { return alignment; }
    // A line under the text, as links have (under the last line of a wrapped text).
    void setUnderlined(bool value);
    bool isUnderlined() const { return underlined; }
    bool isEditable() const { return editable; }
    // An editable view takes the focus when tapped and shows a border.
    void setEditable(bool value);
    // Called for a tap on a view that is not editable; without a handler
    // such a view lets touches through.
    void setTapHandler(TapHandler handler) { tapHandler = std::move(handler); }

    bool becomeFirstResponder();

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

protected:
    // A border while editable; the background clear (the default) gives none.
    void rebuildBackground() override;
    // Wraps the text to the view's width and places it from the top.
    void placeText() override;

private:
    void attachInput();
    void insertLineBreak();

    std::shared_ptr<LayerColor> underline;
    TextAlignment alignment = TextAlignment::Left;
    bool editable = false;
    bool underlined = false;
    TapHandler tapHandler;
    // The text the wrapping was last chosen for.
    std::optional<std::string> laidOutText;
};

} // namespace quorvane
