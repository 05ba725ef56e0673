// Text fields and text views on the engine's text input: what typing may
// put in them, backspace by code point, the screen's filter and return key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/TextField.h"
#include "platform/app/TextView.h"
#include "platform/foundation/Utf8.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class TextInputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    // The field is added to the scene and focused, so the director's typed text reaches it; a
    // failed focus is reported but the field is still returned.
    std::shared_ptr<TextField> focusedField(std::size_t maxLength)
    {
        auto field = TextField::create(Size{600, 60}, "New Player's Name");
        field->setMaxLength(maxLength);
        scene->addChild(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        return field;
    }

    // Both helpers go through the director, so input reaches whichever view holds the focus.
    void type(const std::string& text) { director().insertText(text); }
    void backspace() { director().deleteBackward(); }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(TextInputTest, TypingStopsAtTheLimitInCharactersNotBytes)
{
    auto field = focusedField(12);
    // "Zoë" is 3 characters, "Ünal-Ç" 6 and "édé" 3, so the field sits exactly at its 12-character
    // limit while holding more than 12 bytes.
    type("Zoë");
    type("Ünal-Ç");
    type("édé");
    EXPECT_EQ(Utf8::length(field->getText()), 12u);
    type("x");
    EXPECT_EQ(field->getText(), "ZoëÜnal-Çédé");
    // A paste that would pass the limit is refused whole.
    backspace();
    backspace();
    // Two backspaces leave 10 characters; "abc" would make 13, so none of it is added, not even
    // the "ab" that would fit.
    type("abc");
    EXPECT_EQ(field->getText(), "ZoëÜnal-Çé");
}

TEST_F(TextInputTest, BackspaceRemovesWholeCodePoints)
{
    auto field = focusedField(20);
    type("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, é, €, 😀
    backspace();
    EXPECT_EQ(field->getText(), "a\xC3\xA9\xE2\x82\xAC");
    backspace();
    EXPECT_EQ(field->getText(), "a\xC3\xA9");
    // The a and é take two backspaces; the third runs on an empty field and must leave it empty
    // and valid.
    backspace();
    backspace();
    backspace();
    EXPECT_EQ(field->getText(), "");
    EXPECT_TRUE(Utf8::isValid(field->getText()));
}

TEST_F(TextInputTest, InvalidOrControlInputIsRefused)
{
    auto field = focusedField(40);
    type("ok");
    // Each entry is typed on its own after "ok" and must leave the text unchanged; the last one
    // keeps its NUL through the explicit length of 3.
    const std::vector<std::string> refused = {
        "\xC3", // cut sequence
        "\x80", // stray continuation byte
        "\xC0\xAF", // overlong '/'
        "\xED\xA0\x80", // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "a\tb", // tab
        "line\nbreak", // pasted line feed
        "\x1B[2J", // escape sequence
        "\xC2\x85", // C1 next line
        std::string("a\0b", 3),
    };
    for (const auto& input : refused) {
        type(input);
        EXPECT_EQ(field->getText(), "ok") << Utf8::forLog(input);
    }
    // setText applies the same check and reports the refusal, and the stored text stays "ok".
    EXPECT_FALSE(field->setText("bad\xFF"));
    EXPECT_EQ(field->getText(), "ok");
    EXPECT_TRUE(field->setText("Sam"));
}

TEST_F(TextInputTest, ScreenFilterSeesTheTypedTextAndReturnKeyReachesTheScreen)
{
    auto field = focusedField(12);
    std::vector<std::string> replacements;
    // The learner name filter: letters and digits only.
    field->setShouldChangeHandler([&](TextField&, const std::string& replacement, const std::string&) {
        replacements.push_back(replacement);
        // Returning false for any replacement with a space drops "a b" whole. The filter is called
        // once per typed chunk, which gives the three recorded replacements and the text "Sam2".
        return replacement.find(' ') == std::string::npos;
    });
    int returns = 0;
    field->setShouldReturnHandler([&](TextField& returned) {
        EXPECT_EQ(returned.getText(), "Sam2");
        ++returns;
        return true;
    });

    type("Sam");
    type("a b");
    type("2");
    // On a single-line field, return reaches the return handler with "Sam2" and adds no line
    // break.
    director().insertReturn();
    EXPECT_EQ(field->getText(), "Sam2");
    EXPECT_EQ(replacements, (std::vector<std::string>{"Sam", "a b", "2"}));
    EXPECT_EQ(returns, 1);
}

TEST_F(TextInputTest, TapOnTheBoxTakesTheFocus)
{
    auto first = TextField::create(Size{300, 50});
    first->setPosition(Point{100, 500});
    auto second = TextField::create(Size{300, 50});
    second->setPosition(Point{100, 300});
    scene->addChild(first);
    scene->addChild(second);
    // Focus starts on the first field, so the tap has to move the focus from one field to the
    // other.
    ASSERT_TRUE(first->becomeFirstResponder());

    // Near the right end of the empty box, far from the text.
    const Point at = director().convertToUI(Point{390, 325});
    director().getTouchDispatcher().touchBegan(1, at);
    director().getTouchDispatcher().touchEnded(1, at);
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_TRUE(second->isFirstResponder());
}

TEST_F(TextInputTest, EditableTextViewTakesLineBreaksReadOnlyViewTakesNothing)
{
    auto view = TextView::create(Size{500, 200});
    view->setEditable(true);
    view->setMaxLength(8);
    scene->addChild(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    type("one");
    director().insertReturn();
    type("two");
    // "one", a return and "two" make 7 characters; "\nsix" would bring it to 11, over the limit of
    // 8, so it is refused whole.
    type("\nsix");
    EXPECT_EQ(view->getText(), "one\ntwo");
    backspace();
    EXPECT_EQ(view->getText(), "one\ntw");

    auto caption = TextView::create(Size{500, 100}, "Student Grade");
    scene->addChild(caption);
    // A view that is not set editable refuses the focus, so the editable view keeps it.
    EXPECT_FALSE(caption->becomeFirstResponder());
    EXPECT_TRUE(view->isFirstResponder());
}

} // namespace
} // namespace quorvane
