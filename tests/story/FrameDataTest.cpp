/*
 * Checks that scene frames parsed from JSON are read correctly by the typed reader classes, and
 * that FrameDataBuilder turns a scene file into an ordered list of frames. frameOf parses text
 * into a FrameData, and each reader wraps that FrameData to give typed values. A table-driven test
 * runs every reader over small frames and compares the result as a double. The fixture points the
 * bundle root at a folder inside the test's temporary directory. writeScene can then drop scene
 * files exactly where the builder looks for them. Every file-level failure is expected to give an
 * empty list rather than an error.
 */
#include "story/frames/FrameData.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "characters/Speech.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "story/frames/AnimationFrameData.h"
#include "story/frames/BattleFrameData.h"
#include "story/frames/ChangeCharacterFrameData.h"
#include "story/frames/ConversationFrameData.h"
#include "story/frames/FrameDataBuilder.h"
#include "story/frames/MoveFrameData.h"
#include "story/frames/PlayFrameData.h"
#include "story/frames/SoundFrameData.h"
#include "story/frames/TimeDelayFrameData.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// Parses the text and passes its top-level value to FrameData::fromObject; since the result is
// read with get_object, every text used here is written as an object literal.
FrameData frameOf(const std::string& text)
{
    return FrameData::fromObject(json::parse(text).get_object());
}

class FrameDataTest : public TestEnvironment {
protected:
    // The bundle root is set only after the base SetUp, so it can sit inside the temporary
    // directory that the base provides; writeScene and the builder then share that root.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        FileLocations::setBundleRoot(temporaryDirectory() / "bundle");
    }

    // Writes to the same path that the builder computes from the scene name, creating the parent
    // folders first so the stream can open the file.
    void writeScene(const std::string& name, const std::string& content)
    {
        const std::filesystem::path file = FileLocations::bundleRoot() / FrameDataBuilder::scenePath(name);
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any builder read.
        std::ofstream(file) << content;
    }
};

TEST_F(FrameDataTest, ReadersCoerceValuesAndApplyTheirDefaults)
{
    // Each case pairs a frame with one reader, and all results are compared as doubles, so
    // booleans, enum codes, ints and coordinates can share one table.
    struct Case {
        const char* what;
        const char* frame;
        std::function<double(const FrameData&)> read;
        double expected;
    };
    // Booleans are mapped to 1.0 or 0.0 so they fit the double comparison.
    const auto blocking = [](const FrameData& f) { return f.isBlocking() ? 1.0 : 0.0; };
    const auto direction = [](const FrameData& f) { return ConversationFrameData(f).getDirection(); };
    const auto state = [](const FrameData& f) { return ChangeCharacterFrameData(f).getState(); };
    const auto life = [](const FrameData& f) { return BattleFrameData(f).getLifeStatus(); };
    const auto weapon = [](const FrameData& f) { return BattleFrameData(f).getEventTypeFromWeapon(); };
    const auto moveX = [](const FrameData& f) { return MoveFrameData(f).getPosition().x; };
    const auto moveY = [](const FrameData& f) { return MoveFrameData(f).getPosition().y; };
    const auto animationX = [](const FrameData& f) { return AnimationFrameData(f).getPosition().x; };
    const auto maxWidth = [](const FrameData& f) { return ConversationFrameData(f).getMaxWidth(); };
    const auto delay = [](const FrameData& f) { return TimeDelayFrameData(f).duration(); };
    const auto offsetY = [](const FrameData& f) { return MoveFrameData(f).getOffsetY(); };
    const auto blinks = [](const FrameData& f) { return AnimationFrameData(f).blinks(); };
    const auto looped = [](const FrameData& f) { return AnimationFrameData(f).isAnimationLooped() ? 1.0 : 0.0; };
    const auto xDirection = [](const FrameData& f) { return AnimationFrameData(f).getIsXDirection() ? 1.0 : 0.0; };

    // isBlocking accepts numbers, booleans and strings such as "1" or "YES", and is false when
    // absent. Names for direction, state and weapon match case-sensitively; an unknown,
    // lower-cased or absent name falls back to 0, -1 and 14 here. MoveFrameData truncates toward
    // zero (2.7 to 2, "-2.7" to -2), while AnimationFrameData keeps 2.7. inSeconds reads a leading
    // decimal from a string (" 3.5s" gives 3.5) but gives 0 for hex, overflow or a list. blinks
    // clamps ±1e12 to the int range.
    const Case cases[] = {
        {"isBlocking absent", R"({"type":"TimeDelay"})", blocking, 0},
        {"isBlocking 1", R"({"isBlocking":1})", blocking, 1},
        {"isBlocking \"1\"", R"({"isBlocking":"1"})", blocking, 1},
        {"isBlocking true", R"({"isBlocking":true})", blocking, 1},
        {"isBlocking \"0\"", R"({"isBlocking":"0"})", blocking, 0},
        {"isBlocking \"YES\"", R"({"isBlocking":"YES"})", blocking, 1},
        {"isBlocking \"no\"", R"({"isBlocking":"no"})", blocking, 0},
        {"isBlocking 0.0", R"({"isBlocking":0.0})", blocking, 0},
        {"direction Left-Down", R"({"direction":"Left-Down"})", direction, 1},
        {"direction Right-Side", R"({"direction":"Right-Side"})", direction, 6},
        {"direction lower case", R"({"direction":"left-down"})", direction, 0},
        {"direction absent", R"({})", direction, 0},
        {"direction a number", R"({"direction":3})", direction, 0},
        {"state Sad", R"({"state":"Sad"})", state, 0},
        {"state Happy", R"({"state":"Happy"})", state, 0},
        {"state Determined", R"({"state":"Determined"})", state, 7},
        {"state ProtectedDry", R"({"state":"ProtectedDry"})", state, 6},
        {"state Unknown", R"({"state":"Unknown"})", state, -1},
        {"state absent", R"({})", state, -1},
        {"life 30", R"({"life":30})", life, 0},
        {"life \"60\"", R"({"life":"60"})", life, 1},
        {"life 45", R"({"life":45})", life, 2},
        {"life absent", R"({})", life, 2},
        {"weapon absent", R"({})", weapon, 14},
        {"weapon Maul", R"({"weapon":"Maul"})", weapon, 15},
        {"weapon WarHammer", R"({"weapon":"WarHammer"})", weapon, 16},
        {"weapon SingleWarHammer", R"({"weapon":"SingleWarHammer"})", weapon, 18},
        {"weapon lower case", R"({"weapon":"maul"})", weapon, 14},
        {"move cuts 2.7", R"({"positionX":2.7})", moveX, 2},
        {"move cuts \"-2.7\" toward zero", R"({"positionY":"-2.7"})", moveY, -2},
        {"animation keeps 2.7", R"({"positionX":2.7})", animationX, 2.7},
        {"maxWidth absent", R"({})", maxWidth, -1.0},
        {"maxWidth 40", R"({"maxWidth":40})", maxWidth, 40.0},
        {"inSeconds \"2.5\"", R"({"inSeconds":"2.5"})", delay, 2.5},
        {"inSeconds leading number", R"({"inSeconds":" 3.5s"})", delay, 3.5},
        {"inSeconds not a number", R"({"inSeconds":"soon"})", delay, 0.0},
        {"inSeconds hex is not read", R"({"inSeconds":"0x10"})", delay, 0.0},
        {"inSeconds too large", R"({"inSeconds":1e999})", delay, 0.0},
        {"inSeconds a list", R"({"inSeconds":[2]})", delay, 0.0},
        {"offsetY absent", R"({})", offsetY, 0.0},
        {"blinks held inside int", R"({"blinks":1e12})", blinks, INT_MAX},
        {"blinks below int", R"({"blinks":"-1e12"})", blinks, INT_MIN},
        {"loop absent", R"({})", looped, 0},
        {"loop \"true\"", R"({"loop":"true"})", looped, 1},
        {"direction X", R"({"direction":"X"})", xDirection, 1},
        {"direction x", R"({"direction":"x"})", xDirection, 0},
    };
    // SCOPED_TRACE labels a failure with the case name, and EXPECT rather than ASSERT lets the
    // loop report every failing row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.read(frameOf(c.frame)), c.expected);
    }
}

// A speaker with fixed font values, so the test can tell whether the conversation reader fell back
// to the speaker or to the caller's default.
class FixedSpeaker : public Speech {
public:
    std::string fontName() const override { return "SpeakerFont"; }
    double fontSize() const override { return 30.0; }
    std::shared_ptr<Node> getRootNode() const override { return nullptr; }
};

TEST_F(FrameDataTest, ConversationTakesTheFrameFontThenTheSpeakerThenTheDefault)
{
    const FixedSpeaker speaker;
    // Font and fontSize given in the frame win over the speaker, and a fontSize of "18" as a
    // string is read as 18.
    const ConversationFrameData given(frameOf(R"({"font":"Given","fontSize":"18"})"));
    EXPECT_EQ(given.getFontFor(&speaker, "Default"), "Given");
    EXPECT_DOUBLE_EQ(given.getFontSizeFor(&speaker, 12.0), 18.0);
    // Without those keys the speaker's values are used; with a null speaker, the caller's defaults
    // ("Default", 12) come back.
    const ConversationFrameData absent(frameOf(R"({"text":"Hi","command":"Hide"})"));
    EXPECT_EQ(absent.getFontFor(&speaker, "Default"), "SpeakerFont");
    EXPECT_DOUBLE_EQ(absent.getFontSizeFor(&speaker, 12.0), 30.0);
    EXPECT_EQ(absent.getFontFor(nullptr, "Default"), "Default");
    EXPECT_DOUBLE_EQ(absent.getFontSizeFor(nullptr, 12.0), 12.0);
    EXPECT_EQ(absent.getText(), "Hi");
    // The command Hide marks the conversation to be hidden; a frame without that command is not
    // hidden.
    EXPECT_TRUE(absent.isConversationToBeHidden());
    EXPECT_FALSE(given.isConversationToBeHidden());
}

TEST_F(FrameDataTest, VoicesKeepTheirOrderAndNullEntries)
{
    // Non-string entries, both the null and the 7, are kept as empty slots in place, so later
    // voices keep their index.
    const ConversationFrameData listed(frameOf(R"({"voices":["numbers/3.aac",null,7,"monsters/Dovu.aac"]})"));
    const auto voices = listed.getVoices();
    ASSERT_TRUE(voices.has_value());
    const VoicesData::VoiceList expected{"numbers/3.aac", std::nullopt, std::nullopt, "monsters/Dovu.aac"};
    EXPECT_EQ(*voices, expected);
    // An absent key or a non-list value gives no list at all, while an empty list gives a present
    // but empty list.
    EXPECT_FALSE(ConversationFrameData(frameOf(R"({})")).getVoices().has_value());
    EXPECT_FALSE(ConversationFrameData(frameOf(R"({"voices":"a.aac"})")).getVoices().has_value());
    const auto empty = ConversationFrameData(frameOf(R"({"voices":[]})")).getVoices();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(FrameDataTest, NamesCommandsAndFilesAreReadAsStrings)
{
    // One frame carries every string key, so each reader is shown reading the same shared data.
    const FrameData frame = frameOf(R"({"type":"BattleAnimation","command":"Stop","character":"Dovu",
        "ruveduzCharacter":"Zazorare","with":"hammer","file":"boom.wav","animationName":"idle",
        "portalPositions":[[1,2]]})");
    EXPECT_EQ(frame.getType(), "BattleAnimation");
    EXPECT_EQ(frame.getCommand(), "Stop");
    const AnimationFrameData reader(frame);
    EXPECT_EQ(reader.getCharacterName(), "Dovu");
    EXPECT_EQ(reader.getRuveduzCharacterName(), "Zazorare");
    EXPECT_EQ(reader.getWithName(), "hammer");
    EXPECT_EQ(reader.getAnimationName(), "idle");
    ASSERT_TRUE(reader.getPortalPositions().has_value());
    EXPECT_EQ(reader.getPortalPositions()->get_array().size(), 1u);
    EXPECT_TRUE(reader.isCommandEqualTo("Stop"));
    // Command comparison is case-sensitive.
    EXPECT_FALSE(reader.isCommandEqualTo("stop"));
    EXPECT_TRUE(PlayFrameData(frame).isAnimationToBeStopped());
    const SoundFrameData sound(frame);
    // The sound reader joins the file name under a music or a sounds folder; without a file key it
    // gives no value.
    EXPECT_EQ(sound.absoluteMusicFileName(), "Assets/audio/music/boom.wav");
    EXPECT_EQ(sound.absoluteSoundFileName(), "Assets/audio/sounds/boom.wav");
    EXPECT_FALSE(SoundFrameData(frameOf("{}")).absoluteSoundFileName().has_value());

    // Keys with the wrong JSON type read as absent: type gives an empty string, the others give no
    // value, and a command held in a list does not count as Stop.
    const FrameData untyped = frameOf(R"({"type":5,"command":["Stop"]})");
    EXPECT_EQ(untyped.getType(), "");
    EXPECT_FALSE(untyped.getCommand().has_value());
    EXPECT_FALSE(PlayFrameData(untyped).isAnimationToBeStopped());
    EXPECT_FALSE(BattleFrameData(untyped).getCharacterName().has_value());
}

TEST_F(FrameDataTest, TheBuilderKeepsFileOrderAndACopyOfEachFrame)
{
    // The file is a JSON list, and frames come back in list order.
    writeScene("DextraCaptureScene", R"([
        {"type":"Setup","command":"Terminate","characters":[]},
        {"type":"Conversation","isBlocking":"1","text":"Hello"},
        {"type":"TimeDelay","inSeconds":0.5}
    ])");
    const auto frames = FrameDataBuilder::getSharedInstance().buildForSceneName("DextraCaptureScene");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].getType(), "Setup");
    EXPECT_EQ(frames[0].getCommand(), "Terminate");
    EXPECT_FALSE(frames[0].isBlocking());
    // Keys beyond the common ones stay reachable through getData.
    EXPECT_TRUE(frames[0].getData().contains("characters"));
    EXPECT_EQ(frames[1].getType(), "Conversation");
    EXPECT_TRUE(frames[1].isBlocking());
    EXPECT_TRUE(frames[1].getData().contains("type")) << "the data keeps the common keys too";
    EXPECT_EQ(ConversationFrameData(frames[1]).getText(), "Hello");
    // inSeconds given as the number 0.5 is read unchanged.
    EXPECT_DOUBLE_EQ(TimeDelayFrameData(frames[2]).duration(), 0.5);
}

TEST_F(FrameDataTest, FilesThatAreNotListsOfFramesGiveNoFrames)
{
    struct Case {
        const char* what;
        const char* sceneName;
        const char* content;
    };
    // Every case must give no frames: malformed JSON, a top-level object, a list with a non-object
    // entry, an empty file, a missing file, names that leave or enter a folder, and an empty name.
    const Case cases[] = {
        {"bad JSON", "Broken", R"([{"type":"Setup"},)"},
        {"an object at the top", "Object", R"({"type":"Setup"})"},
        {"a list holding a number", "Mixed", R"([{"type":"Setup"}, 3])"},
        {"an empty file", "Empty", ""},
        {"no file", "Missing", nullptr},
        {"a name leaving the folder", "../storyScenes/Good", nullptr},
        {"a name with a folder", "../Good", nullptr},
        {"no name", "", nullptr},
    };
    // A valid Good scene is written and shown to load first, so the path-based cases fail because
    // of how the name is written, not because the target is missing.
    writeScene("Good", R"([{"type":"Setup"}])");
    ASSERT_EQ(FrameDataBuilder::getSharedInstance().buildForSceneName("Good").size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases with null content write no file at all.
        if (c.content) {
            writeScene(c.sceneName, c.content);
        }
        EXPECT_TRUE(FrameDataBuilder::getSharedInstance().buildForSceneName(c.sceneName).empty());
    }
    // A valid empty list also gives no frames, so an empty result alone cannot tell a failed read
    // from an empty scene.
    writeScene("Empty", "[]");
    EXPECT_TRUE(FrameDataBuilder::getSharedInstance().buildForSceneName("Empty").empty());
}

} // namespace
} // namespace quorvane
