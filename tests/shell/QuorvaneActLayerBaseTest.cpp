/*
 * Tests the shared act-layer base in several areas: its flash message and "Tap to Continue" label,
 * which a new flash replaces and which go away after 5 s or on removeFlashMessage; split-screen
 * flashes copying the turned background; popups with a mask that close on a tap outside; label
 * scaling; the clean-up on exit; and texture trimming at game init. FlashingLayer supplies the
 * flash message, since the base makes none, and it records dismiss clicks instead of acting on
 * them. Each test starts with the layer already added to a running scene.
 */
#include "shell/screens/QuorvaneActLayerBase.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/TextureCache.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {
namespace {

// Makes flash messages as the board does.
class FlashingLayer : public QuorvaneActLayerBase {
public:
    // Sender of each dismiss-button click, in order, so a test can count the clicks and tell which
    // button made them.
    std::vector<Node*> dismissedBy;

    std::shared_ptr<IconWithText> createFlashMessage() override
    {
        const Size view = getWinSize();
        // Centred on the view and tagged FlashMessageTag, with the icon raised by a fourteenth of
        // the view height.
        auto message =
            IconWithText::create("blank", FontUtil::headerFont(), FontUtil::largeFontSize() + 20,
                                 Point{view.width / 2, view.height / 2}, static_cast<int>(FlashMessageTag),
                                 Color::white(), "flash", "Assets/image/quorvane/%@.webp", Point{0, view.height / 14});
        // Scales the icon so its height fills the view. For a 768-point view and a 96-point icon
        // the factor is 8.
        message->updateIconScale(view.height / message->getIconSprite()->getContentSize().height, 1.0);
        return message;
    }
    // Records the click rather than dismissing anything, so taps can be checked one by one.
    void _dismissButtonClicked_(Node* sender) override { dismissedBy.push_back(sender); }
};

class QuorvaneActLayerBaseTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = runScene();
        layer = std::make_shared<FlashingLayer>();
        // The layer has to sit in a running scene so that its flashes have a parent and scheduled
        // removals run as time advances.
        scene->addChild(layer);
    }

    // Flash nodes on screen, in the layer or its scene.
    std::size_t flashNodesShown() const
    {
        std::size_t count = 0;
        // Both the layer and the scene are scanned, because in split-screen mode the flash nodes
        // are added to the scene instead of the layer.
        for (const Node* parent : {static_cast<const Node*>(layer.get()), static_cast<const Node*>(scene.get())}) {
            for (const auto& child : parent->getChildren()) {
                count += child->getZOrder() == QuorvaneActLayerBase::FlashMessageZ
                        || child->getZOrder() == QuorvaneActLayerBase::TapLabelZ
                    ? 1
                    : 0;
            }
        }
        return count;
    }

    void tapAt(Point at)
    {
        // Each tap gets a new touch id, so a tap never reuses the touch of the one before.
        static std::int64_t id = 0;
        ++id;
        // Touch begins and ends on the same spot, making a tap. The dispatcher works in UI
        // coordinates, so the point is converted first.
        director().getTouchDispatcher().touchBegan(id, director().convertToUI(at));
        director().getTouchDispatcher().touchEnded(id, director().convertToUI(at));
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<FlashingLayer> layer;
};

TEST_F(QuorvaneActLayerBaseTest, FlashLifecycleOverThreeFlashesAndTaps)
{
    layer->flashMsg("7 + 5 is not 13", 0, "mistake1");
    // Two sprites: the message first, then the tap label.
    ASSERT_EQ(layer->getFlashSprites().size(), 2u);
    auto first = layer->getFlashMessage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLabel()->getString(), "7 + 5 is not 13");
    EXPECT_EQ(first->getParent(), layer.get());
    EXPECT_EQ(first->getZOrder(), QuorvaneActLayerBase::FlashMessageZ);
    auto tap = std::dynamic_pointer_cast<Label>(layer->getFlashSprites()[1]);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->getString(), "Tap to Continue");
    EXPECT_EQ(tap->getZOrder(), QuorvaneActLayerBase::TapLabelZ);
    // Whole, on a plate: it reads over the card and the board alike.
    EXPECT_DOUBLE_EQ(tap->getOpacity(), 1.0);
    EXPECT_NE(tap->getChildByTag(TextPlate::Tag), nullptr);
    // Six tenths of the message size, 58 × 0.6 = 34.8.
    EXPECT_DOUBLE_EQ(tap->getFontSize(), (38 + 20) * 0.6);
    EXPECT_EQ(tap->getPosition(), (Point{512, 256}));

    // A second flash replaces the first, message and tap label, and restarts the 5 s.
    advance(3.0);
    layer->flashMsg("4 x 2 is not 9", 0, "mistake2");
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(tap->getParent(), nullptr);
    EXPECT_EQ(layer->getFlashSprites().size(), 2u);
    EXPECT_EQ(flashNodesShown(), 2u);
    advance(4.9);
    EXPECT_EQ(flashNodesShown(), 2u);
    advance(0.2);
    EXPECT_TRUE(layer->getFlashSprites().empty());
    EXPECT_EQ(layer->getFlashMessage(), nullptr);
    EXPECT_EQ(flashNodesShown(), 0u);

    // Three flashes at once, then the child's tap: nothing is left behind.
    layer->flashMsg("a", 0, "");
    layer->flashMsg("b", 0, "");
    layer->flashMsg("c", 0, "");
    // Three quick flashes still leave only one message and one tap label on screen.
    EXPECT_EQ(flashNodesShown(), 2u);
    layer->removeFlashMessage();
    EXPECT_TRUE(layer->getFlashSprites().empty());
    EXPECT_EQ(flashNodesShown(), 0u);
    // A second removal with nothing shown has no effect, and the layer has nothing left pending on
    // the run loop.
    layer->removeFlashMessage();
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(layer), 0u) << "the timed removal went with it";
    // Going past 5 s proves no leftover timer brings anything back.
    advance(6.0);
    EXPECT_EQ(flashNodesShown(), 0u);
}

TEST_F(QuorvaneActLayerBaseTest, TheBaseMakesNoFlashMessage)
{
    auto plain = std::make_shared<QuorvaneActLayerBase>();
    scene->addChild(plain);
    // The base createFlashMessage gives nothing, so flashMsg adds no sprite and no child.
    plain->flashMsg("nothing", 0, "");
    EXPECT_TRUE(plain->getFlashSprites().empty());
    EXPECT_EQ(plain->getChildrenCount(), 0u);
}

TEST_F(QuorvaneActLayerBaseTest, SplitScreenFlashesFollowTheTurnedBackground)
{
    // The background is turned 90°, scaled 0.5 by 0.25 and placed at (256, 384). The split-screen
    // flash copies these: icon scale 0.5 × 8 = 4, rotation 90, the background's position, label
    // scaleY 0.25, and a tap label 76.8 points left of the label.
    layer->setupBackground("Assets/image/quorvane/backgrounds/wide.webp", 1);
    auto background = layer->getBackground();
    background->setRotation(90);
    background->setScaleX(0.5);
    background->setScaleY(0.25);
    background->setPosition(Point{256, 384});

    layer->flashMsg("split", QuorvaneActLayerBase::SplitScreenMode, "");
    auto message = layer->getFlashMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getParent(), scene.get());
    const auto& icon = *message->getIconSprite();
    EXPECT_DOUBLE_EQ(icon.getScaleX(), 0.5 * 768 / 96);
    EXPECT_DOUBLE_EQ(icon.getRotation(), 90);
    EXPECT_EQ(icon.getPosition(), (Point{256, 384}));
    const auto& label = *message->getLabel();
    EXPECT_DOUBLE_EQ(label.getScaleY(), 0.25);
    auto tap = layer->getFlashSprites()[1];
    EXPECT_EQ(tap->getParent(), scene.get());
    EXPECT_EQ(tap->getZOrder(), QuorvaneActLayerBase::TapLabelZ);
    EXPECT_DOUBLE_EQ(tap->getPosition().x, label.getPosition().x - 768.0 / 10);
    EXPECT_DOUBLE_EQ(tap->getRotation(), 90);
}

TEST_F(QuorvaneActLayerBaseTest, APopupClosesOnATapOutsideAndItsButtonsCallTheHook)
{
    auto control = Label::create("Pick one", FontUtil::buttonFont(), 20);
    layer->addChild(control, 1002);
    auto card = Sprite::create("Assets/image/quorvane/panel/pause_panel.webp");
    // The card comes back to the caller. The popup list holds the mask first, then the given
    // controls, then the card.
    auto returned = layer->addPopupContainerCtrls({control}, Point{512, 384}, Point{600, 500}, card);
    EXPECT_EQ(returned, card);
    EXPECT_EQ(card->getZOrder(), QuorvaneActLayerBase::PopupBackgroundZ);
    EXPECT_EQ(card->getPosition(), (Point{512, 384}));
    ASSERT_EQ(layer->getPopupCtrls().size(), 3u);
    EXPECT_EQ(layer->getPopupCtrls()[0]->getZOrder(), QuorvaneActLayerBase::PopupMaskZ);
    EXPECT_EQ(layer->getPopupCtrls()[1], control);
    EXPECT_EQ(layer->getPopupCtrls()[2], card);

    // The icon scale is 768 × 0.125 / 96 = 1.0. The label is scaled no larger than 1 and drawn at
    // 0.7 opacity.
    auto ok = layer->setupOkButton(Point{512, 300});
    EXPECT_EQ(ok->getTag(), QuorvaneActLayerBase::OkButtonTag);
    EXPECT_EQ(ok->getZOrder(), QuorvaneActLayerBase::OkButtonZ);
    EXPECT_EQ(ok->getString(), "Go!");
    EXPECT_DOUBLE_EQ(ok->getIconSprite()->getScale(), 768 * 0.125 / 96);
    EXPECT_LE(ok->getLabel()->getScale(), 1.0);
    EXPECT_DOUBLE_EQ(ok->getLabel()->getOpacity(), 0.7);

    // A tap on the Go! button and a tap at the second point given to the popup each call the
    // dismiss hook once. Neither closes the popup.
    tapAt(Point{512, 300});
    tapAt(Point{600, 500});
    ASSERT_EQ(layer->dismissedBy.size(), 2u) << "the Go! button and the close button";
    EXPECT_EQ(layer->dismissedBy[0], ok.get());
    EXPECT_FALSE(layer->getPopupCtrls().empty());

    // A tap outside the card closes the popup: the list is emptied and the card and the control
    // are detached.
    tapAt(Point{50, 700});
    EXPECT_TRUE(layer->getPopupCtrls().empty());
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_EQ(control->getParent(), nullptr);
}

TEST_F(QuorvaneActLayerBaseTest, LabelScaleNeverExceedsOneAndCopesWithAnEmptyLabel)
{
    const auto widget = [](const std::string& text) {
        return IconWithText::create(text, FontUtil::headerFont(), 40, Point{}, 0, Color::black(), "turquoise_blue",
                                    "Assets/image/quorvane/buttons/%@.webp");
    };
    auto longLabel = widget("A very long label indeed");
    // The long label gets 192 × 0.9 = 172.8 divided by its width, which is below 1. A short label
    // and an empty one both get exactly 1.0.
    EXPECT_NEAR(layer->computeLabelScale(*longLabel), 192 * 0.9 / longLabel->getLabel()->getContentSize().width, 1e-9);
    EXPECT_LT(layer->computeLabelScale(*longLabel), 1.0);
    EXPECT_DOUBLE_EQ(layer->computeLabelScale(*widget("Go")), 1.0);
    EXPECT_DOUBLE_EQ(layer->computeLabelScale(*widget("")), 1.0);
}

TEST_F(QuorvaneActLayerBaseTest, ExitEmptiesEveryListAndCancelsTheFlashRemoval)
{
    auto floating = Sprite::create();
    layer->addChild(floating);
    layer->getFloatingSprites().push_back(floating);
    layer->flashMsg("bye", 0, "");
    layer->addPopupContainerCtrls({}, Point{512, 384}, Point{600, 500}, Sprite::create());

    // Leaving the scene empties the floating, flash and popup lists and drops the pending flash
    // removal. The 6 s advance then shows nothing fires later.
    scene->removeChild(layer);
    EXPECT_TRUE(layer->getFloatingSprites().empty());
    EXPECT_TRUE(layer->getFlashSprites().empty());
    EXPECT_TRUE(layer->getPopupCtrls().empty());
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(layer), 0u);
    advance(6.0);
}

TEST_F(QuorvaneActLayerBaseTest, GameInitDropsUnusedTexturesAndFloatingSpritesClear)
{
    TextureCache::getSharedInstance().addImage("Assets/image/quorvane/layermask.webp");
    auto kept = Sprite::create("Assets/image/quorvane/flash.webp");
    // Two cached textures: the mask, used by nothing, and the flash texture held by the kept
    // sprite.
    ASSERT_EQ(TextureCache::getSharedInstance().getTextureCount(), 2u);
    // Within the idle budget the unused one stays for the next board; a
    // machine with no room for idle textures gets it back at once.
    layer->callGameInit4FirstTime();
    EXPECT_EQ(TextureCache::getSharedInstance().getTextureCount(), 2u);
    // With a zero idle budget the unused mask is released, leaving only the texture still in use.
    TextureCache::getSharedInstance().setIdleBudgetBytes(0);
    layer->callGameInit4FirstTime();
    EXPECT_EQ(TextureCache::getSharedInstance().getTextureCount(), 1u);

    layer->addChild(kept);
    layer->getFloatingSprites().push_back(kept);
    // Clearing detaches each floating sprite from its parent and empties the list.
    layer->clearFloatingSprites();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_TRUE(layer->getFloatingSprites().empty());
}

} // namespace
} // namespace quorvane
