#pragma once
// A one-line text entry box: a rounded box, the text or a placeholder, and a
// caret while it has the keyboard focus (a tap takes it). Typing passes
// TextInputRules (no line feeds) before the screen's own filter; backspace
// removes one code point; long text scrolls to keep its end in view. Text
// set by the program does not go through the screen's filter.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/TextBox.h"
#include "platform/engine/LayerColor.h"

namespace quorvane {

class TextField : public TextBox {
public:
    // Asked before an edit: `replacement` is what was typed or pasted (empty
    // for a deletion), `proposed` the whole new text; false refuses it.
    using ShouldChangeHandler =
        std::function<bool(TextField& field, const std::string& replacement, const std::string& proposed)>;
    // The return key was pressed.
    using ShouldReturnHandler = std::function<bool(TextField& field)>;
    enum class BorderStyle { None, RoundedRect };

    static constexpr std::size_t kDefaultMaxCharacters = 256;
    // On a 768-point-high view (scaled with the view).
    static constexpr double kDefaultFontSize = 24.0;
    static constexpr double kTextInset = 10.0;
    static constexpr double kCaretWidth = 2.0;
    static constexpr double kCaretHeightFactor = 1.15;

    static std::shared_ptr<TextField> create(const Size& size, const std::string& placeholder = "");
    TextField();

    const std::string& getPlaceholder() const;
    void setPlaceholder(const std::string& text);
    void setFont(const std::string& fontName, double fontSize);
    void setTextColor(const Color& value);
    void setPlaceholderColor(const Color& value);
    void setBorderStyle(BorderStyle value);
    void setShouldChangeHandler(ShouldChangeHandler handler) { shouldChange = std::move(handler); }
    void setShouldReturnHandler(ShouldReturnHandler handler) { shouldReturn = std::move(handler); }

    // Takes the keyboard focus; false when the field is not on screen.
    bool becomeFirstResponder();

    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

protected:
    void rebuildBackground() override;
    // Places the text, scrolled to keep its end in view, and the caret.
    void placeText() override;

private:
    void attachInput();
    bool acceptsChange(const std::string& current, const std::string& proposed);

    std::shared_ptr<LayerColor> caret;
    BorderStyle borderStyle = BorderStyle::RoundedRect;
    ShouldChangeHandler shouldChange;
    ShouldReturnHandler shouldReturn;
};

} // namespace quorvane
