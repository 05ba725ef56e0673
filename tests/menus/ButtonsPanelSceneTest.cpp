/*
 * Tests ButtonsPanelScene in its pause, settings and backdrop modes. SetUp writes a picture for
 * every button before any panel is built. showPanel wires each callback to append its name and
 * sender to `pressed`, then runs the panel in a fresh scene. The tests read back button and
 * caption positions by tag, tap captions through the touch dispatcher, flip the music toggle, and
 * measure caption contrast over flat colours drawn on a headless backend.
 */
#include "menus/ButtonsPanelScene.h"

#include <gtest/gtest.h>

#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/ShellTest.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

class ButtonsPanelSceneTest : public ShellTest {
protected:
    // Pictures 64 points high, so the buttons scale to H/6 = 128.
    static constexpr int kPictureSide = 64;
    // The smallest contrast of a caption to what is behind it that reads well.
    static constexpr double kReadableContrast = 4.5;

    // The pictures go to the paths the scene's format strings give. Plain buttons get one square
    // picture each, and toggles get an on and an off picture. The off picture is half as high and
    // grey, so a wrong pick shows up in size.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The base SetUp runs first, before any picture is written.
        for (const char* plain : {"button_resume", "button_restart", "button_quit", "button_credits", "button_stars"}) {
            writeWebp(picture(ButtonsPanelScene::PlainImageFormat, plain), kPictureSide, kPictureSide);
        }
        for (const char* toggle : {"button_music", "button_sound", "button_hints"}) {
            writeWebp(picture(ButtonsPanelScene::OnImageFormat, toggle), kPictureSide, kPictureSide);
            writeWebp(picture(ButtonsPanelScene::OffImageFormat, toggle), kPictureSide, kPictureSide / 2,
                      Color::fromBytes(120, 120, 120));
        }
    }

    static std::string picture(const char* format, const std::string& prefix)
    {
        // Only the first "%@" is replaced; for a format "a_%@.webp" and prefix "button_quit" the
        // path is "a_button_quit.webp". A format without "%@" makes find return npos, and replace
        // then throws std::out_of_range.
        std::string path = format;
        path.replace(path.find("%@"), 2, prefix);
        return path;
    }

    std::shared_ptr<ButtonsPanelScene> showPanel(int mode)
    {
        auto panel = std::make_shared<ButtonsPanelScene>();
        // The name is a string literal, so the pointer each callback captures stays valid for as
        // long as the callback lives.
        auto record = [this](const char* name) {
            return [this, name](Node* sender) { pressed.emplace_back(name, sender); };
        };
        // Settings mode takes the quit setup with its six callbacks; every other mode, backdrop
        // included, goes through the resume setup.
        if (mode == ButtonsPanelScene::SettingsMode) {
            panel->setupCallbackForQuit(record("quit"), record("sound"), record("music"), record("hints"),
                                        record("credits"), record("rateUs"), mode);
        } else {
            panel->setupCallbackForResume(record("resume"), record("quit"), record("restart"), record("sound"),
                                          record("music"), record("hints"), mode);
        }
        auto scene = SceneNode::create();
        scene->addChild(panel, ButtonsPanelScene::PanelZ);
        director().runWithScene(scene);
        // Applies the scene change at once, so the panel is already on the running scene when the
        // caller reads positions or sends touches.
        director().applyPendingSceneChange();
        return panel;
    }

    static std::shared_ptr<Button> buttonOf(const ButtonsPanelScene& panel, std::int64_t tag)
    {
        // Returns null when the button container is missing, the tag is absent, or the child is
        // not a Button.
        auto buttons = panel.getChildByTag(ButtonsPanelScene::ButtonNodeTag);
        return buttons ? std::dynamic_pointer_cast<Button>(buttons->getChildByTag(tag)) : nullptr;
    }

    // A flat colour standing for what the panel is frosted over.
    struct Backdrop {
        const char* name;
        Color color;
    };

    // Opens the panel in the mode over each backdrop in turn, drawn where the
    // frosted picture goes (under the buttons), and expects every listed
    // caption to read at a contrast of at least 4.5 to 1 against it.
    void expectCaptionsReadOn(int mode, const std::vector<Backdrop>& backdrops, const std::vector<std::int64_t>& tags)
    {
        // A 1024 by 768 headless backend gives labelContrast real frame pixels to measure the
        // caption against.
        auto backend = HeadlessBackend::create(1024, 768);
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
        for (const Backdrop& backdrop : backdrops) {
            SCOPED_TRACE(backdrop.name);
            // A new panel and scene for each backdrop, so colours laid by earlier backdrops never
            // stack up.
            auto panel = showPanel(mode);
            // At ButtonNodeZ - 1 the flat colour lies just under the buttons' node, where the
            // frosted picture would be.
            panel->addChild(LayerColor::create(backdrop.color, director().getWinSize()),
                            ButtonsPanelScene::ButtonNodeZ - 1);
            auto buttons = panel->getChildByTag(ButtonsPanelScene::ButtonNodeTag);
            ASSERT_TRUE(buttons);
            for (const std::int64_t tag : tags) {
                // Each caption sits in the buttons' node under its button's tag plus
                // CaptionTagOffset.
                auto caption =
                    std::dynamic_pointer_cast<Label>(buttons->getChildByTag(tag + ButtonsPanelScene::CaptionTagOffset));
                ASSERT_TRUE(caption) << tag;
                SCOPED_TRACE(caption->getString());
                const auto ratio = test::labelContrast(director(), *caption);
                ASSERT_TRUE(ratio);
                EXPECT_GE(*ratio, kReadableContrast);
            }
        }
    }

    // Holds every relayed press in order, with its callback name and sender. gtest builds a new
    // fixture for each test, so it starts empty in each one.
    std::vector<std::pair<std::string, Node*>> pressed;
};

TEST_F(ButtonsPanelSceneTest, BothModesPlaceTheirButtonsAndCaptions)
{
    // On the 1024-wide view the columns are at 0.175, 0.5 and 0.825 of the width (179.2, 512,
    // 844.8). The rows at 512 and 256 are two thirds and one third of the 768 height.
    const double left = 179.2;
    const double right = 844.8;
    struct Case {
        int mode;
        std::int64_t tag;
        Point position;
    };
    const std::vector<Case> cases = {
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::RestartTag, {left, 512.0}},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::ResumeTag, {512.0, 512.0}},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::ExitTag, {right, 512.0}},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::HintsTag, {left, 256.0}},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::MusicTag, {512.0, 256.0}},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::SoundTag, {right, 256.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::SoundTag, {left, 512.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::MusicTag, {512.0, 512.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::ExitTag, {right, 512.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::HintsTag, {left, 256.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::RateUsTag, {512.0, 256.0}},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::CreditsTag, {right, 256.0}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << entry.mode << " tag " << entry.tag);
        auto panel = showPanel(entry.mode);
        auto button = buttonOf(*panel, entry.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(button->getPosition().x, entry.position.x, 1e-9);
        EXPECT_NEAR(button->getPosition().y, entry.position.y, 1e-9);
        auto caption = panel->getChildByTag(ButtonsPanelScene::ButtonNodeTag)
                           ->getChildByTag(entry.tag + ButtonsPanelScene::CaptionTagOffset);
        ASSERT_NE(caption, nullptr);
        // Each caption sits 128 points under its button's centre, the button height that the
        // 64-point pictures scale to.
        EXPECT_NEAR(caption->getPosition().y, entry.position.y - 128.0, 1e-9);
        EXPECT_DOUBLE_EQ(caption->getOpacity(), ButtonsPanelScene::CaptionOpacity);
    }
}

// Each word under a button names it: a tap on the word's middle, through the
// touch dispatcher, runs that button's own function, in both modes.
TEST_F(ButtonsPanelSceneTest, EveryCaptionPressesItsButton)
{
    const struct {
        int mode;
        std::int64_t tag;
        const char* function;
    } cases[] = {
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::ResumeTag, "resume"},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::RestartTag, "restart"},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::ExitTag, "quit"},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::HintsTag, "hints"},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::MusicTag, "music"},
        {ButtonsPanelScene::PauseMode, ButtonsPanelScene::SoundTag, "sound"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::SoundTag, "sound"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::MusicTag, "music"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::ExitTag, "quit"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::HintsTag, "hints"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::RateUsTag, "rateUs"},
        {ButtonsPanelScene::SettingsMode, ButtonsPanelScene::CreditsTag, "credits"},
    };
    // Each touch takes a new id above 500, so no tap reuses an id from an earlier begin or end.
    std::int64_t touch = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        pressed.clear();
        auto panel = showPanel(c.mode);
        auto caption = panel->getChildByTag(ButtonsPanelScene::ButtonNodeTag)
                           ->getChildByTag(c.tag + ButtonsPanelScene::CaptionTagOffset);
        ASSERT_NE(caption, nullptr);
        const Rect word = caption->getBoundingBox();
        // Taps a quarter of the caption's height above and below its middle, so the whole word,
        // not just its centre line, must hit. Both taps must press, but only the first press's
        // name and sender are checked.
        for (const double rise : {-0.25, 0.25}) {
            // The caption's bounding-box point goes through convertToUI into the coordinates the
            // dispatcher takes.
            const Point at = director().convertToUI(Point{word.getMidX(), word.getMidY() + rise * word.size.height});
            ++touch;
            director().getTouchDispatcher().touchBegan(touch, at);
            director().getTouchDispatcher().touchEnded(touch, at);
        }
        ASSERT_EQ(pressed.size(), 2U);
        EXPECT_EQ(pressed[0].first, c.function);
        EXPECT_EQ(pressed[0].second, buttonOf(*panel, c.tag).get());
    }
}

TEST_F(ButtonsPanelSceneTest, OtherModesShowNoButton)
{
    // The panel is wired through the resume setup and still builds the button container, but adds
    // nothing to it.
    auto panel = showPanel(ButtonsPanelScene::BackdropMode);
    auto buttons = panel->getChildByTag(ButtonsPanelScene::ButtonNodeTag);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getChildrenCount(), 0U);
}

TEST_F(ButtonsPanelSceneTest, MusicOffStartsSelectedAndAPressFlipsItAndRelaysTheButton)
{
    // Music state lives in a shared instance that outlives one test, so it is forced off before
    // the panel reads it. Off shows as selected.
    QuorvaneCocosUtil& util = QuorvaneCocosUtil::getSharedInstance();
    if (util.isMusicEnabled()) {
        util.toggleMusicEnabled(std::nullopt);
    }
    auto panel = showPanel(ButtonsPanelScene::SettingsMode);
    auto music = buttonOf(*panel, ButtonsPanelScene::MusicTag);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isSelected());

    // triggerAction flips the selection and also relays the press, so both the state and `pressed`
    // change after one call.
    music->triggerAction();
    EXPECT_FALSE(music->isSelected());
    ASSERT_EQ(pressed.size(), 1U);
    EXPECT_EQ(pressed[0].first, "music");
    EXPECT_EQ(pressed[0].second, music.get());
}

TEST_F(ButtonsPanelSceneTest, AMissingTagRelaysNothingAndSmallButtonsGetAFullHitArea)
{
    auto panel = showPanel(ButtonsPanelScene::SettingsMode);
    // No button has tag 4242; the callback still runs once, and its sender is null.
    panel->performWrappedSelector(4242, [this](Node* sender) { pressed.emplace_back("missing", sender); });
    ASSERT_EQ(pressed.size(), 1U);
    EXPECT_EQ(pressed[0].second, nullptr);

    // 128 points high: no widening needed.
    auto exit = buttonOf(*panel, ButtonsPanelScene::ExitTag);
    ASSERT_NE(exit, nullptr);
    // An expansion of zero means the hit area stays the button's own size.
    EXPECT_DOUBLE_EQ(exit->getHitAreaExpansion(), 0.0);
}

TEST_F(ButtonsPanelSceneTest, CaptionsReadOnTheBlurredBoardBehindThePanel)
{
    // Colours of the frosted board behind the captions: the blurred grass and
    // soil of the rows, and the sky behind the top row.
    expectCaptionsReadOn(ButtonsPanelScene::PauseMode,
                         {{"grass", Color::fromBytes(62, 85, 38)},
                          {"soil", Color::fromBytes(84, 80, 66)},
                          {"sky", Color::fromBytes(38, 92, 119)}},
                         {ButtonsPanelScene::ResumeTag, ButtonsPanelScene::RestartTag, ButtonsPanelScene::ExitTag,
                          ButtonsPanelScene::HintsTag, ButtonsPanelScene::MusicTag, ButtonsPanelScene::SoundTag});
}

TEST_F(ButtonsPanelSceneTest, SettingsCaptionsReadOnTheFrostedHomeAndOnAnEmptyFrame)
{
    // The settings panel opens over the frosted home screen: its blurred sky
    // and hills, or the near-black frame of a screen with nothing drawn yet.
    expectCaptionsReadOn(ButtonsPanelScene::SettingsMode,
                         {{"empty frame", Color::fromBytes(28, 28, 28)},
                          {"home sky", Color::fromBytes(126, 196, 236)},
                          {"home hills", Color::fromBytes(92, 176, 84)}},
                         {ButtonsPanelScene::SoundTag, ButtonsPanelScene::MusicTag, ButtonsPanelScene::ExitTag,
                          ButtonsPanelScene::HintsTag, ButtonsPanelScene::RateUsTag, ButtonsPanelScene::CreditsTag});
}

} // namespace
} // namespace quorvane
