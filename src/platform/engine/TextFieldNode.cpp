/*
 * A one-line field that keeps its text and shows it, or the placeholder when the text is empty,
 * through one child label. Every setter and every edit ends in refresh, which recolours the label
 * and takes the label's size as the field's own. Edits from the director pass through applyChange,
 * where the length limit and then the filter may refuse them. The input focus is kept by the
 * director, not by the field.
 */
#include "platform/engine/TextFieldNode.h"

#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<TextFieldNode> TextFieldNode::create(const std::string& placeholder, const std::string& fontName,
                                                     double fontSize)
{
    auto field = std::make_shared<TextFieldNode>();
    field->placeholder = placeholder;
    field->label = Label::create(placeholder, fontName, fontSize);
    field->label->setAnchorPoint(Point{0.0, 0.0});
    field->addChild(field->label);
    field->refresh();
    return field;
}

TextFieldNode::TextFieldNode()
{
    setAnchorPoint(Point{0.5, 0.5});
    setUserInteractionEnabled(true);
}

std::size_t TextFieldNode::utf8Length(const std::string& value)
{
    std::size_t count = 0;
    for (unsigned char ch : value) {
        // Counts every byte that is not a continuation byte (10xxxxxx), so "né", stored in three
        // bytes, counts 2.
        if ((ch & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void TextFieldNode::setString(const std::string& value)
{
    text = value;
    refresh();
}

void TextFieldNode::setPlaceholder(const std::string& value)
{
    placeholder = value;
    refresh();
}

void TextFieldNode::setTextColor(const Color& value)
{
    textColor = value;
    refresh();
}

void TextFieldNode::setPlaceholderColor(const Color& value)
{
    placeholderColor = value;
    refresh();
}

bool TextFieldNode::attachWithIME()
{
    if (!isRunning()) {
        return false;
    }
    Director::getSharedInstance().setTextInputFocus(sharedAs<TextFieldNode>());
    return true;
}

void TextFieldNode::detachWithIME()
{
    Director::getSharedInstance().clearTextInputFocus(this);
}

bool TextFieldNode::isAttachedWithIME() const
{
    return Director::getSharedInstance().getTextInputFocus().get() == this;
}

bool TextFieldNode::applyChange(const std::string& proposed)
{
    // The limit is checked first, so the filter never sees a text that is too long.
    if (maxLength > 0 && utf8Length(proposed) > maxLength) {
        return false;
    }
    if (changeFilter && !changeFilter(text, proposed)) {
        return false;
    }
    text = proposed;
    refresh();
    return true;
}

void TextFieldNode::insertText(const std::string& utf8)
{
    // A lone newline or carriage return is the return key, not text to insert.
    if (utf8 == "\n" || utf8 == "\r") {
        insertReturn();
        return;
    }
    applyChange(text + utf8);
}

void TextFieldNode::deleteBackward()
{
    if (text.empty()) {
        return;
    }
    std::size_t cut = text.size() - 1;
    // Steps back over continuation bytes so that a whole multi-byte character is removed: for "né"
    // the cut moves from 2 to 1, leaving "n".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    applyChange(text.substr(0, cut));
}

void TextFieldNode::insertReturn()
{
    if (returnHandler) {
        returnHandler(*this);
    }
}

void TextFieldNode::onExit()
{
    // The focus is given up before the node leaves, so a field that has left its scene is not left
    // holding it.
    detachWithIME();
    Node::onExit();
}

bool TextFieldNode::touchBegan(Touch&, const TouchEvent&)
{
    attachWithIME();
    return true;
}

void TextFieldNode::refresh()
{
    if (!label) {
        return;
    }
    const bool showPlaceholder = text.empty();
    label->setString(showPlaceholder ? placeholder : text);
    label->setColor(showPlaceholder ? placeholderColor : textColor);
    setContentSize(label->getContentSize());
}

} // namespace quorvane
