#pragma once
// What the one-line TextField and the wrapped TextView share: the text node
// that takes typing, the text rules a program's text must pass too, the
// keyboard focus, the box drawn behind the text and the clipping to it.
// Subclasses place the text and decide when the box has a border. Anchor:
// bottom-left corner; content size: the box.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextFieldNode.h"

namespace quorvane {

class TextBox : public Node {
public:
    static constexpr double kCornerRadius = 8.0;
    static constexpr double kBorderWidth = 1.5;

    const std::string& getText() const;
    // Text set by the program follows the same rules as typing; false, text
    // unchanged, when it breaks them.
    bool setText(const std::string& text);
    std::size_t getMaxLength() const { return maxLength; }
    // At least one character.
    void setMaxLength(std::size_t characters);
    // Clear for none.
    void setBackgroundColor(const Color& value);

    void resignFirstResponder();
    bool isFirstResponder() const;

    void setContentSize(const Size& value) override;
    // Places the text for the current text, size and focus, then draws
    // clipped to the box.
    void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
               const Color& parentColor) override;

protected:
    // `kind` names the box in log lines ("field", "view").
    TextBox(std::string kind, double fontSize, std::size_t maxLength, bool allowsLineFeeds,
            const Color& backgroundColor);

    // Makes the text node (at z 2) with the shared look; touches stay the
    // box's, so a tap anywhere in it reaches the subclass.
    void attachTextNode();
    // Whether the text passes the box's rules.
    bool acceptsText(const std::string& text) const;
    // Builds the box again for the current size and settings.
    virtual void rebuildBackground() = 0;
    // Replaces the box: a rounded border of that colour when `bordered`, and
    // inside it a fill of `fillColor` when one is given.
    void rebuildBackground(bool bordered, const Color& borderColor, const std::optional<Color>& fillColor);
    virtual void placeText() = 0;

    std::shared_ptr<TextFieldNode> input;
    std::shared_ptr<Sprite> border;
    Color backgroundColor;
    double fontSize;

private:
    std::string kind;
    std::size_t maxLength;
    bool allowsLineFeeds;
    std::shared_ptr<Sprite> fill;
};

} // namespace quorvane
