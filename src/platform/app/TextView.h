#pragma once
// A block of wrapped text on top of TextFieldNode: captions and links (an
// underline and a tap handler) and, when editable, a multi-line entry whose
// return key starts a new line (typing passes TextInputRules, line feeds
// allowed). Text starts at the top and is clipped to the view. Anchor:
// bottom-left corner; content size: the view.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/LayerColor.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAlignment.h"
#include "platform/engine/TextFieldNode.h"

namespace quorvane {

class TextView : public Node {
public:
    using TapHandler = std::function<void(TextView& view)>;

    static constexpr std::size_t kDefaultMaxCharacters = 2000;
    // On a 768-point-high view (scaled with the view).
    static constexpr double kDefaultFontSize = 22.0;
    static constexpr double kTextInset = 8.0;
    static constexpr double kCornerRadius = 8.0;
    static constexpr double kBorderWidth = 1.5;
    // The underline's thickness relative to the font size.
    static constexpr double kUnderlineFraction = 1.0 / 14.0;

    static std::shared_ptr<TextView> create(const Size& size, const std::string& text = "");
    TextView();

    const std::string& getText() const;
    // Text set by the program follows the same rules as typing; false, text
    // unchanged, when it breaks them.
    bool setText(const std::string& text);
    void setFont(const std::string& fontName, double fontSize);
    void setTextColor(const Color& value);
    // Clear (the default) for none.
    void setBackgroundColor(const Color& value);
    void setTextAlignment(TextAlignment value);
    // A line under the text, as links have (under the last line of a wrapped text).
    void setUnderlined(bool value);
    bool isEditable() const { return editable; }
    // An editable view takes the focus when tapped and shows a border.
    void setEditable(bool value);
    std::size_t getMaxLength() const { return maxLength; }
    // At least one character.
    void setMaxLength(std::size_t characters);
    // Called for a tap on a view that is not editable; without a handler
    // such a view lets touches through.
    void setTapHandler(TapHandler handler) { tapHandler = std::move(handler); }

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    // Places the text for its current size, then draws clipped to the view.
    void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
               const Color& parentColor) override;

private:
    void attachInput();
    void insertLineBreak();
    void rebuildBackground();
    void placeText();

    std::shared_ptr<TextFieldNode> input;
    std::shared_ptr<Sprite> border;
    std::shared_ptr<Sprite> fill;
    std::shared_ptr<LayerColor> underline;
    Color backgroundColor = Color::clear();
    TextAlignment alignment = TextAlignment::Left;
    double fontSize = kDefaultFontSize;
    std::size_t maxLength = kDefaultMaxCharacters;
    bool editable = false;
    bool underlined = false;
    TapHandler tapHandler;
    // The text the wrapping was last chosen for.
    std::optional<std::string> laidOutText;
};

} // namespace quorvane
