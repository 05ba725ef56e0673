/*
 * Drives an icon-with-caption widget through the real touch dispatcher and checks which callbacks
 * fire and whether a touch falls through. A full-screen Catcher behind the widget counts touches
 * the widget lets through. A table of gestures covers taps, drags off the widget, captions that
 * cannot be seen, transparency, disabling, a lost target and a sliding parent. Other tests check
 * the hit box and its widening, scale memory, icon loading from files or sprite frames, and the
 * overlay figure's size.
 */
#include "shell/widgets/IconWithText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Touch.h"
#include "shell/widgets/OverlayFigure.h"
#include "shell/widgets/SlidingContainer.h"

namespace quorvane {
namespace {

// The icon name given to create fills the %@ slot; with "%@" alone, the frame test below resolves
// the name from the sprite frame cache.
constexpr const char* kIconPath = "Assets/image/quorvane/buttons/%@.webp";
// The icon is 192 x 96 around kIcon; the label stands above it.
const Point kIcon{300, 300};
// Label centre, 120 points above the icon centre; makeWidget passes this difference as the label
// offset.
const Point kLabel{300, 420};
// Outside both the icon box (x 204 to 396, y 252 to 348) and the label.
const Point kOff{700, 600};

// Takes every touch the widget passes on.
struct Catcher : Node {
    int began = 0;
    Catcher()
    {
        setUserInteractionEnabled(true);
        setContentSize(Size{1024, 768});
    }
    // Claims every touch it is offered; a count above zero means the widget passed the touch on.
    bool touchBegan(Touch&, const TouchEvent&) override
    {
        ++began;
        return true;
    }
};

// Makes the parent a SlidingContainer, so the widget is inside a sliding layer, where a touch that
// moves is not taken as a tap.
struct Slider : Node, SlidingContainer {};

class IconWithTextTest : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = runScene();
        catcher = std::make_shared<Catcher>();
        scene->addChild(catcher, -1);
        // Widgets hold this only as their target; resetting it leaves them with no live target.
        target = std::make_shared<int>(0);
    }

    std::shared_ptr<IconWithText> makeWidget(Node& parent)
    {
        // The tag is 7, the colour white and the icon turquoise_blue; the label offset is 120
        // points straight up.
        auto widget = IconWithText::create("Go", FontUtil::headerFont(), 30, kIcon, 7, Color::white(), "turquoise_blue",
                                           kIconPath, Point{0, kLabel.y - kIcon.y});
        widget->addToParent(parent, 1);
        return widget;
    }
    // Each tap records "tap " plus the argument, so a tap with argument "arg" appends "tap arg" to
    // calls.
    void withTap(IconWithText& widget)
    {
        widget.setTouchSelectorTarget(target);
        widget.setTouchSelector(
            [this](const std::any& argument) { calls.push_back("tap " + std::any_cast<std::string>(argument)); });
        widget.setArgument(std::string("arg"));
    }
    // Each call records the state passed, so a press and release appear as "toggle 1" and "toggle
    // 0".
    void withToggle(IconWithText& widget)
    {
        widget.setTouchSelectorTarget(target);
        widget.setTouchToggleSelector(
            [this](const std::any&, int state) { calls.push_back("toggle " + std::to_string(state)); });
    }

    enum class Phase { Began, Moved, Ended };
    void touch(Phase phase, Point at)
    {
        TouchDispatcher& touches = director().getTouchDispatcher();
        // Points are given in scene coordinates and converted to view coordinates first, as a real
        // touch would arrive. Every phase uses touch id 1, so one gesture is one touch.
        const Point view = director().convertToUI(at);
        switch (phase) {
        case Phase::Began:
            touches.touchBegan(1, view);
            break;
        case Phase::Moved:
            touches.touchMoved(1, view);
            break;
        case Phase::Ended:
            touches.touchEnded(1, view);
            break;
        }
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<Catcher> catcher;
    std::shared_ptr<int> target;
    std::vector<std::string> calls;
};

TEST_F(IconWithTextTest, TouchTable)
{
    using Gesture = std::vector<std::pair<Phase, Point>>;
    const Gesture tapIcon{{Phase::Began, kIcon}, {Phase::Ended, kIcon}};
    const Gesture tapLabel{{Phase::Began, kLabel}, {Phase::Ended, kLabel}};
    struct Case {
        const char* name;
        std::function<void(IconWithTextTest&, IconWithText&)> configure;
        bool insideSlider;
        Gesture gesture;
        std::vector<std::string> calls;
        // Whether the Catcher must see the touch begin.
        bool passedOn;
    };
    const std::vector<Case> cases{
        {"a tap on the icon", [](auto& t, auto& w) { t.withTap(w); }, false, tapIcon, {"tap arg"}, false},
        {"a touch that leaves the icon",
         [](auto& t, auto& w) { t.withTap(w); },
         false,
         {{Phase::Began, kIcon}, {Phase::Moved, kOff}, {Phase::Ended, kOff}},
         {},
         false},
        {"a tap on the label, its caption",
         [](auto& t, auto& w) { t.withTap(w); },
         false,
         tapLabel,
         {"tap arg"},
         false},
        {"a touch beginning on the label, ending on the icon",
         [](auto& t, auto& w) { t.withTap(w); },
         false,
         {{Phase::Began, kLabel}, {Phase::Ended, kIcon}},
         {"tap arg"},
         false},
        {"a touch from the label off the widget",
         [](auto& t, auto& w) { t.withTap(w); },
         false,
         {{Phase::Began, kLabel}, {Phase::Moved, kOff}, {Phase::Ended, kOff}},
         {},
         false},
        {"toggle: down and up on the label",
         [](auto& t, auto& w) { t.withToggle(w); },
         false,
         tapLabel,
         {"toggle 1", "toggle 0"},
         false},
        {"a cleared label is no caption",
         [](auto& t, auto& w) {
             t.withTap(w);
             w.getLabel()->setOpacity(0.0);
         },
         false,
         tapLabel,
         {},
         true},
        {"a hidden label is no caption",
         [](auto& t, auto& w) {
             t.withTap(w);
             w.getLabel()->setVisible(false);
         },
         false,
         tapLabel,
         {},
         true},
        {"toggle: down, two moves off the icon, up",
         [](auto& t, auto& w) { t.withToggle(w); },
         false,
         {{Phase::Began, kIcon}, {Phase::Moved, kOff}, {Phase::Moved, kOff}, {Phase::Ended, kOff}},
         {"toggle 1", "toggle 0", "toggle 0", "toggle 0"},
         false},
        {"toggle: up on the icon",
         [](auto& t, auto& w) { t.withToggle(w); },
         false,
         tapIcon,
         {"toggle 1", "toggle 0"},
         false},
        {"fully transparent",
         [](auto& t, auto& w) {
             t.withTap(w);
             w.updateIconOpacity(0, 0);
         },
         false,
         tapIcon,
         {},
         true},
        {"disabled, on the icon",
         [](auto& t, auto& w) {
             t.withTap(w);
             w.setEnabled(false);
         },
         false,
         tapIcon,
         {},
         false},
        {"disabled, transparent",
         [](auto& t, auto& w) {
             t.withToggle(w);
             w.updateIconOpacity(0, 0);
             w.setEnabled(false);
         },
         false,
         tapIcon,
         {},
         false},
        {"target gone",
         [](auto& t, auto& w) {
             t.withTap(w);
             t.target.reset();
         },
         false,
         tapIcon,
         {},
         true},
        {"no target or selector", [](auto&, auto&) {}, false, tapIcon, {}, true},
        {"in a sliding layer, moved",
         [](auto& t, auto& w) { t.withTap(w); },
         true,
         {{Phase::Began, kIcon}, {Phase::Moved, kIcon}, {Phase::Ended, kIcon}},
         {},
         false},
        {"in a sliding layer, still", [](auto& t, auto& w) { t.withTap(w); }, true, tapIcon, {"tap arg"}, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        catcher->began = 0;
        // A fresh target each case, since the "target gone" case resets the shared one.
        target = std::make_shared<int>(0);
        // A new parent per case, a Slider only where the case asks for a sliding layer.
        std::shared_ptr<Node> parent = c.insideSlider ? std::make_shared<Slider>() : Node::create();
        scene->addChild(parent, 1);
        auto widget = makeWidget(*parent);
        c.configure(*this, *widget);
        for (const auto& [phase, at] : c.gesture) {
            touch(phase, at);
        }
        EXPECT_EQ(calls, c.calls) << c.name;
        // Only whether Catcher saw any touch begin is compared, not how many.
        EXPECT_EQ(catcher->began > 0, c.passedOn) << c.name;
        // Removing the parent removes its widget too, so no earlier widget can take the next
        // case's touches.
        parent->removeFromParent();
    }
}

TEST_F(IconWithTextTest, TheIconBoxIsWidenedEquallyOnEverySide)
{
    auto widget = makeWidget(*scene);
    // Corner of the 192 x 96 box: 395 is inside the right edge at 396, 347 inside the top at 348.
    EXPECT_TRUE(widget->doesTouchIconAt(Point{395, 347}));
    EXPECT_FALSE(widget->doesTouchIconAt(Point{401, 300}));
    // Widens the box by 10 on every side: right edge 406, top 358, left 194, bottom 242.
    widget->setHitAreaExpansion(10);
    EXPECT_TRUE(widget->doesTouchIconAt(Point{401, 300})) << "right edge";
    EXPECT_TRUE(widget->doesTouchIconAt(Point{300, 355})) << "top edge";
    EXPECT_TRUE(widget->doesTouchIconAt(Point{199, 245})) << "bottom left";
    EXPECT_FALSE(widget->doesTouchIconAt(Point{411, 300}));
}

TEST_F(IconWithTextTest, ScalingUpAndDownAndBackToTheRememberedScales)
{
    auto widget = makeWidget(*scene);
    widget->updateIconScale(0.5, 0.8);
    // Multiplies the remembered scales (0.5 icon, 0.8 label), giving 1.0 and 1.6; the label's
    // offset doubles from 120 to 240.
    widget->scaleUpBy(2.0);
    EXPECT_DOUBLE_EQ(widget->getIconSprite()->getScale(), 1.0);
    EXPECT_DOUBLE_EQ(widget->getLabel()->getScale(), 1.6);
    EXPECT_EQ(widget->getLabel()->getPosition(), (Point{300, 300 + 2 * 120}));
    widget->scaleDownBy(2.0);
    EXPECT_DOUBLE_EQ(widget->getIconSprite()->getScale(), 0.5);
    EXPECT_EQ(widget->getLabel()->getPosition(), kLabel);

    widget->scaleUpBy(3.0);
    widget->scaleUpBy(1.5);
    // Restores the scales set by updateIconScale, however many scaleUpBy calls came before.
    widget->scaleDownToOriginalScale();
    EXPECT_DOUBLE_EQ(widget->getIconSprite()->getScale(), 0.5);
    EXPECT_DOUBLE_EQ(widget->getLabel()->getScale(), 0.8);
    EXPECT_EQ(widget->getLabel()->getPosition(), kLabel);

    // Moving the widget moves its parts; the node itself stays put.
    widget->setPosition(Point{100, 50});
    EXPECT_EQ(widget->getPosition(), (Point{100, 50}));
    // The label keeps its 120-point offset from the new position.
    EXPECT_EQ(widget->getLabel()->getPosition(), (Point{100, 170}));
    EXPECT_EQ(widget->getBoundingBox().origin, (Point{0, 0}));
}

TEST_F(IconWithTextTest, IconsLoadAsFilesOrSpriteFramesAndWidgetsUpdate)
{
    auto file = makeWidget(*scene);
    // The file icon keeps the image's own size of 192 x 96.
    EXPECT_EQ(file->getIconSprite()->getContentSize(), (Size{192, 96}));

    // A 10 x 20 red texture registered as frame "candy", so the widget named "candy" must use this
    // texture.
    auto frameTexture = Texture2D::create(Image(10, 20, Color::red()));
    SpriteFrameCache::getSharedInstance().addSpriteFrame(SpriteFrame::create(frameTexture, Rect{0, 0, 10, 20}),
                                                         "candy");
    auto frame = IconWithText::create("5", FontUtil::numberFont(), 20, kIcon, 3, Color::black(), "candy", "%@");
    EXPECT_EQ(frame->getIconSprite()->getTexture(), frameTexture);
    // The tag passed to create goes to both the widget and its icon sprite.
    EXPECT_EQ(frame->getTag(), 3);
    EXPECT_EQ(frame->getIconSprite()->getTag(), 3);
    // The widget's own content size stays empty.
    EXPECT_EQ(frame->getContentSize(), (Size{}));

    // Sets the label text and tag; with false the icon sprite is hidden.
    frame->update("6", 9, false);
    EXPECT_EQ(frame->getString(), "6");
    EXPECT_EQ(frame->getLabel()->getString(), "6");
    EXPECT_EQ(frame->getLabel()->getTag(), 9);
    EXPECT_FALSE(frame->getIconSprite()->isVisible());

    auto disabled = Sprite::create();
    frame->setDisabledIconSprite(disabled);
    frame->setEnabled(false);
    // The disabled sprite shows only while the widget is disabled.
    EXPECT_TRUE(disabled->isVisible());
    frame->setEnabled(true);
    EXPECT_FALSE(disabled->isVisible());
}

// A minimal overlay: its root is 200 x 100, so the scale the widget gives it can be read from the
// root's box. Leaving removes the root.
struct Figure : OverlayFigure {
    std::shared_ptr<Node> root = Node::create();
    bool exited = false;
    Figure() { root->setContentSize(Size{200, 100}); }
    std::shared_ptr<Node> getRootNode() override { return root; }
    void setPosition(const Point& point) override { root->setPosition(point); }
    void onBeforeExit() override
    {
        exited = true;
        root->removeFromParent();
    }
};

TEST_F(IconWithTextTest, AnOverlayFigureIsAFifteenthOfTheViewWide)
{
    auto widget = makeWidget(*scene);
    auto figure = std::make_shared<Figure>();
    widget->addOverlayCharacter(figure);
    // The root is scaled to 1024 / 15, about 68.27 points wide, a scale of about 0.341 for its
    // 200-point width.
    EXPECT_NEAR(figure->root->getBoundingBox().size.width, 1024.0 / 15.0, 1e-9);
    // The overlay root takes the widget's tag (7) and sits on the icon centre.
    EXPECT_EQ(figure->root->getTag(), 7);
    EXPECT_EQ(figure->root->getPosition(), kIcon);
    widget->scaleUpBy(2.0);
    widget->scaleDownToOriginalScale();
    // After a scale up, returning to the original scale restores the overlay's own remembered
    // scale too.
    EXPECT_DOUBLE_EQ(figure->root->getScale(), widget->getOriginalOverlayImageScale());

    // Removal calls the figure's onBeforeExit and leaves the widget without an overlay.
    widget->removeOverlayImage();
    EXPECT_TRUE(figure->exited);
    EXPECT_EQ(widget->getOverlayImage(), nullptr);
}

} // namespace
} // namespace quorvane
