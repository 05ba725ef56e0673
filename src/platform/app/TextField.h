#pragma once
// A one-line text entry box on top of TextFieldNode: a rounded box, the text
// or a placeholder, and a caret while it has the keyboard focus (a tap takes
// it). Typing passes TextInputRules before the screen's own filter; backspace
// removes one code point; long text scrolls to keep its end in view. Anchor:
// bottom-left corner; content size: the box.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/LayerColor.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextFieldNode.h"

namespace quorvane {

class TextField : public Node {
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
    static constexpr double kCornerRadius = 8.0;
    static constexpr double kBorderWidth = 1.5;
    static constexpr double kCaretWidth = 2.0;
    static constexpr double kCaretHeightFactor = 1.15;

    static std::shared_ptr<TextField> create(const Size& size, const std::string& placeholder = "");
    TextField();

    const std::string& getText() const;
    // Text set by the program follows the same rules as typing (the screen's
    // filter is not asked); false, text unchanged, when it breaks them.
    bool setText(const std::string& text);
    const std::string& getPlaceholder() const;
    void setPlaceholder(const std::string& text);
    void setFont(const std::string& fontName, double fontSize);
    void setTextColor(const Color& value);
    void setPlaceholderColor(const Color& value);
    // Clear for none.
    void setBackgroundColor(const Color& value);
    void setBorderStyle(BorderStyle value);
    std::size_t getMaxLength() const { return maxLength; }
    // At least one character.
    void setMaxLength(std::size_t characters);
    void setShouldChangeHandler(ShouldChangeHandler handler) { shouldChange = std::move(handler); }
    void setShouldReturnHandler(ShouldReturnHandler handler) { shouldReturn = std::move(handler); }

    // Takes the keyboard focus; false when the field is not on screen.
    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    // Places the text and caret for the current text and focus, then draws clipped to the box.
    void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
               const Color& parentColor) override;

private:
    void attachInput();
    bool acceptsChange(const std::string& current, const std::string& proposed);
    void rebuildBackground();
    void placeText();

    std::shared_ptr<TextFieldNode> input;
    std::shared_ptr<Sprite> border;
    std::shared_ptr<Sprite> fill;
    std::shared_ptr<LayerColor> caret;
    Color backgroundColor = Color::white();
    BorderStyle borderStyle = BorderStyle::RoundedRect;
    double fontSize = kDefaultFontSize;
    std::size_t maxLength = kDefaultMaxCharacters;
    ShouldChangeHandler shouldChange;
    ShouldReturnHandler shouldReturn;
};

} // namespace quorvane
