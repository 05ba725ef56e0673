#pragma once
// A one-line text field drawn by the engine: it shows its text (or a
// placeholder), takes typed text while it has the input focus (SDL text
// input in the window back end; Director::insertText in tests) and asks a
// filter before each change, as the learner name field does.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace quorvane {

class TextFieldNode : public Node {
public:
    // Answers whether `proposed` may replace `current`.
    using ChangeFilter = std::function<bool(const std::string& current, const std::string& proposed)>;

    static std::shared_ptr<TextFieldNode> create(const std::string& placeholder, const std::string& fontName,
                                                 double fontSize);
    TextFieldNode();

    const std::string& getString() const { return text; }
    void setString(const std::string& value);
    const std::string& getPlaceholder() const { return placeholder; }
    void setPlaceholder(const std::string& value);
    // In UTF-8 characters; 0 means no limit.
    void setMaxLength(std::size_t characters) { maxLength = characters; }
    std::size_t getMaxLength() const { return maxLength; }
    void setChangeFilter(ChangeFilter filter) { changeFilter = std::move(filter); }
    // Called when the return key is pressed while the field has focus.
    void setReturnHandler(std::function<void(TextFieldNode&)> handler) { returnHandler = std::move(handler); }
    void setTextColor(const Color& value);
    const Color& getTextColor() const { return textColor; }
    void setPlaceholderColor(const Color& value);
    std::shared_ptr<Label> getLabel() const { return label; }

    // Takes the input focus (the keyboard opens); false when not running.
    bool attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const;

    // From the director while this field has focus.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void insertReturn();
    // Told when another field took the focus away.
    virtual void didDetachWithIME() {}

    void onExit() override;
    // A tap on the field takes the focus.
    bool touchBegan(Touch& touch, const TouchEvent& event) override;

    static std::size_t utf8Length(const std::string& text);

private:
    void refresh();
    bool applyChange(const std::string& proposed);

    std::string text;
    std::string placeholder;
    std::size_t maxLength = 0;
    ChangeFilter changeFilter;
    std::function<void(TextFieldNode&)> returnHandler;
    std::shared_ptr<Label> label;
    Color textColor = Color::white();
    Color placeholderColor{0.7, 0.7, 0.7, 1.0};
};

} // namespace quorvane
