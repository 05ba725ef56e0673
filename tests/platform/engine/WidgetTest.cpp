// Buttons, menus, text fields, scroll views and render textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Menu.h"
#include "platform/engine/MenuItemLabel.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/TextFieldNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class WidgetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    Point view(double x, double y) { return director().convertToUI(Point{x, y}); }

    // A plain white frame; a button made from it takes the frame's size as its content size.
    static std::shared_ptr<SpriteFrame> picture(int width, int height)
    {
        return SpriteFrame::create(Texture2D::create(Image(width, height, Color::white())));
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(WidgetTest, ButtonFiresWhenATouchEndsOnIt)
{
    int presses = 0;
    auto button = Button::create("", picture(100, 50));
    button->setCallback([&](Button&) { ++presses; });
    button->setPosition(Point{200, 200}); // covers 150..250 x 175..225
    scene->addChild(button);

    // The highlight follows whether the finger is inside: on at begin, off once moved to x 300.
    // Ending there fires nothing.
    touches().touchBegan(1, view(200, 200));
    EXPECT_TRUE(button->isHighlighted());
    touches().touchMoved(1, view(300, 200));
    EXPECT_FALSE(button->isHighlighted());
    touches().touchEnded(1, view(300, 200));
    EXPECT_EQ(presses, 0);

    // (240, 220) is still inside, near the top-right corner, so this tap presses.
    touches().touchBegan(2, view(240, 220));
    touches().touchEnded(2, view(240, 220));
    EXPECT_EQ(presses, 1);

    button->setEnabled(false);
    touches().touchBegan(3, view(200, 200));
    touches().touchEnded(3, view(200, 200));
    EXPECT_EQ(presses, 1);
}

// A word under a button's picture, a sibling drawn over it, names the
// button: a tap on it presses the button while it shows, and only then.
TEST_F(WidgetTest, AButtonsCaptionAnswersAsTheButtonWhileItShows)
{
    // Each case gives what to do to the word, whether it is linked as the caption, and how many
    // presses a tap on the word should give.
    const struct {
        const char* what;
        std::function<void(Label&)> change;
        bool linked;
        int presses;
    } cases[] = {
        {"a caption", [](Label&) {}, true, 1},
        {"a word not named as the caption", [](Label&) {}, false, 0},
        {"a cleared caption", [](Label& word) { word.setOpacity(0.0); }, true, 0},
        {"a hidden caption", [](Label& word) { word.setVisible(false); }, true, 0},
    };
    // Every touch takes a fresh id, so no id is reused across cases.
    std::int64_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0;
        auto button = Button::create("", picture(100, 50));
        button->setCallback([&](Button&) { ++presses; });
        button->setPosition(Point{200, 200}); // covers 150..250 x 175..225
        scene->addChild(button);
        auto word = Label::create("Credits", "", 20);
        // y 150 is below the picture's 175..225, so a tap there can only reach the button through
        // the word.
        word->setPosition(Point{200, 150});
        scene->addChild(word);
        if (c.linked) {
            button->setCaption(word);
        }
        c.change(*word);
        ++id;
        touches().touchBegan(id, view(200, 150));
        touches().touchEnded(id, view(200, 150));
        EXPECT_EQ(presses, c.presses);
        // Off both, nothing; on the picture, as ever.
        ++id;
        touches().touchBegan(id, view(200, 120));
        touches().touchEnded(id, view(200, 120));
        ++id;
        touches().touchBegan(id, view(200, 200));
        touches().touchEnded(id, view(200, 200));
        // The tap on the picture always presses, so each case ends one above its count from the
        // word.
        EXPECT_EQ(presses, c.presses + 1);
        // Both leave the scene, so the next case's button and word are the only nodes at these
        // points.
        button->removeFromParent();
        word->removeFromParent();
    }
}

TEST_F(WidgetTest, ButtonLayoutKeepsThePicturesAspectAndACallersTitlePosition)
{
    auto button = Button::create("Go!", picture(200, 100));
    EXPECT_EQ(button->getContentSize(), (Size{200, 100}));
    button->setPreferredSize(Size{10, 40});
    // The height 40 is kept and the width follows the picture's 2:1 aspect, 40 * 2 = 80, rather
    // than the preferred 10.
    EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
    button->setLabelPosition(Point{0.2, 0.7});
    button->setHorizontalPadding(3);
    // The label position is a fraction of the content size, here (16, 28). The padding set after
    // it does not move it.
    EXPECT_EQ(button->getLabel()->getPosition(), (Point{0.2 * 80, 0.7 * 40}));
    EXPECT_EQ(button->getBackground()->getBoundingBox(), (Rect{0, 0, 80, 40}));
}

TEST_F(WidgetTest, MenuSelectionFollowsTheFingerAndActivatesWhereItIsLifted)
{
    std::vector<std::string> chosen;
    auto first = MenuItemLabel::create(Label::create("First", "", 30), [&](MenuItem&) { chosen.push_back("first"); });
    auto second =
        MenuItemLabel::create(Label::create("Second", "", 30), [&](MenuItem&) { chosen.push_back("second"); });
    auto menu = Menu::create({first, second});
    menu->alignItemsVertically(20);
    menu->setPosition(Point{512, 384});
    scene->addChild(menu);

    // Each item's anchor point in world space; alignItemsVertically stacks the first item above
    // the second.
    const Point a = first->convertToWorldSpaceAR(Point{});
    const Point b = second->convertToWorldSpaceAR(Point{});
    EXPECT_GT(a.y, b.y);
    touches().touchBegan(1, view(a.x, a.y));
    EXPECT_TRUE(first->isSelected());
    // Selection moves with the finger, and lifting activates only the item under it, not the one
    // touched first.
    touches().touchMoved(1, view(b.x, b.y));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    touches().touchEnded(1, view(b.x, b.y));
    EXPECT_EQ(chosen, (std::vector<std::string>{"second"}));

    // A touch off every item is not the menu's.
    touches().touchBegan(2, view(10, 10));
    EXPECT_EQ(touches().getClaimingNode(2), nullptr);
}

TEST_F(WidgetTest, TextFieldTakesTypedTextThroughItsFilter)
{
    auto field = TextFieldNode::create("Name", "", 24);
    // The limit counts characters, not bytes: "Anaé" is four characters in five bytes.
    field->setMaxLength(5);
    // Receives the current and proposed text and returns false to refuse; here it refuses any text
    // holding a space.
    field->setChangeFilter(
        [](const std::string&, const std::string& proposed) { return proposed.find(' ') == std::string::npos; });
    int returns = 0;
    field->setReturnHandler([&](TextFieldNode&) { ++returns; });
    scene->addChild(field);

    director().insertText("ignored"); // no field has the focus
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    director().insertText("Ana");
    director().insertText(" B"); // refused by the filter
    director().insertText("é"); // one character of two bytes
    director().insertText("xyz"); // would make six characters
    // "xyz" is refused whole rather than cut to fit, since the text stays "Anaé".
    EXPECT_EQ(field->getString(), "Anaé");
    // Deleting backward removes the whole two-byte é, not one byte of it.
    director().deleteBackward();
    EXPECT_EQ(field->getString(), "Ana");
    director().insertReturn();
    EXPECT_EQ(returns, 1);

    // Escape ends the editing: the text stays, nothing is submitted, and
    // typing goes nowhere until the field is tapped again.
    director().endTextEditing();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(returns, 1);
    director().insertText("x");
    EXPECT_EQ(field->getString(), "Ana");
    ASSERT_TRUE(field->attachWithIME());

    // Leaving the scene detaches the field, so typing no longer reaches it.
    field->removeFromParent();
    EXPECT_FALSE(field->isAttachedWithIME());
    director().insertText("x");
    EXPECT_EQ(field->getString(), "Ana");
}

TEST_F(WidgetTest, ScrollViewDragsWithinItsBoundsAndSnapsToPages)
{
    auto scroll = ScrollView::create(Size{400, 300});
    scroll->setVerticalScrollEnabled(false);
    scroll->setPagingEnabled(true);
    // Content 1200 wide in a 400-wide view gives three pages, at offsets 0, -400 and -800.
    scroll->setContentContainerSize(Size{1200, 300});
    scroll->setPosition(Point{100, 100});
    int reports = 0;
    scroll->setScrollListener([&](ScrollView&) { ++reports; });
    scene->addChild(scroll);

    touches().touchBegan(1, view(400, 200));
    touches().touchMoved(1, view(150, 250));
    // Dragging from x 400 to 150 moves the content by -250. The 50-point vertical move is dropped
    // because vertical scrolling is off.
    EXPECT_EQ(scroll->getContentOffset(), (Point{-250, 0}));
    touches().touchEnded(1, view(150, 250));
    // After release the offset animates to a page. -250 is past half of 400, so it settles on page
    // 1 at -400, reporting several times on the way.
    step(0.5);
    EXPECT_EQ(scroll->getCurrentPage(), 1);
    EXPECT_NEAR(scroll->getContentOffset().x, -400, 1e-9);
    EXPECT_GT(reports, 1);

    // Never past either end.
    touches().touchBegan(2, view(450, 200));
    touches().touchMoved(2, view(-2000, 200));
    // The drag far to the left stops at -800; a direct offset of 300 is likewise held to 0.
    EXPECT_EQ(scroll->getContentOffset(), (Point{-800, 0}));
    touches().touchEnded(2, view(-2000, 200));
    scroll->setContentOffset(Point{300, 0});
    EXPECT_EQ(scroll->getContentOffset(), (Point{0, 0}));
}

TEST_F(WidgetTest, RenderTextureDrawsNodesOffScreen)
{
    director().setBackend(HeadlessBackend::create(1024, 768));
    auto target = RenderTexture::create(64, 32);
    auto patch = LayerColor::create(Color::red(), Size{16, 32});
    // The patch covers x 8..24 of the 64 columns at full height, so pixel 10 is red and pixel 40
    // keeps the blue clear colour.
    patch->setPosition(Point{8, 0});
    ASSERT_TRUE(target->beginWithClear(Color::blue()));
    target->visitNode(*patch);
    target->end();
    auto image = target->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 64);
    EXPECT_EQ(image->getPixel(10, 16), Color::red());
    EXPECT_EQ(image->getPixel(40, 16), Color::blue());

    // begin() keeps what is there.
    patch->setPosition(Point{40, 0});
    // Without a clear, the earlier red at 10 stays, the patch now at 40..56 adds red at 45, and 60
    // is still blue.
    ASSERT_TRUE(target->begin());
    target->visitNode(*patch);
    target->end();
    image = target->newImage();
    EXPECT_EQ(image->getPixel(10, 16), Color::red());
    EXPECT_EQ(image->getPixel(45, 16), Color::red());
    EXPECT_EQ(image->getPixel(60, 16), Color::blue());
}

} // namespace
} // namespace quorvane
