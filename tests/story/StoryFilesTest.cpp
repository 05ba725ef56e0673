// Checks of the shipped story files against what plays them: every story
// row has a file that starts with its cast, every frame has an executor and
// waits only when it reports an end, every name, animation, state and word
// it uses is known, the villains do what their powers can, every voice,
// music and sound is built, the lines fit their bubble, and each scene
// before a board tells the child that board's target.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryContentTest.h"
#include "board/SceneStrategyResolver.h"
#include "characters/BaseCharacter.h"
#include "characters/Character.h"
#include "characters/CharacterCommands.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Label.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/Predicate.h"
#include "shell/media/FontUtil.h"
#include "story/frames/ChangeCharacterFrameData.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Every frame type of the story player, and whether its executor reports the
// end of its frame (only those may hold the scene).
const std::map<std::string, bool> kFrameTypes = {
    {"Setup", false},
    {"Conversation", true},
    {"TimeDelay", true},
    {"WaitForTouch", true},
    {"ChangeBackgroundMusic", false},
    {"PlaySound", false},
    {"ChangeCharacter", false},
    {"SendCommand", false},
    {"AddLand", false},
    {"ConsumeCandies", false},
    {"UnlockAchievement", false},
    {"GridMoveAnimation", true},
    {"AppearFromRightAnimation", true},
    {"AppearFromLeftAnimation", true},
    {"DisappearToRightAnimation", true},
    {"DisappearToLeftAnimation", true},
    {"FadeAnimation", true},
    {"CaptureAnimation", true},
    {"RotateAnimation", true},
    {"BlinkAnimation", true},
    {"PositionAnimation", true},
    {"ResizeAnimation", true},
    {"FlipAnimation", true},
    {"NavigatePortalAnimation", true},
    {"PlayAnimation", false},
    {"MoveRandomlyAnimation", false},
    {"FlyRandomlyAnimation", false},
    {"PushAnimation", true},
    {"StingAnimation", true},
    {"ThrowBranchesAnimation", true},
    {"ShockAnimation", true},
    {"HypnotiseAnimation", true},
    {"PortalAnimation", true},
    {"TongueAttackAnimation", true},
    {"PortalDefeatingAnimation", true},
    {"SuperJumpAnimation", true},
    {"VododuzLand", false},
    {"LandFallAnimation", false},
    {"BattleAnimation", true},
    {"CollideAnimation", true},
    {"ShowImpactAnimation", true},
    {"ThrowSingleHammerAnimation", true},
    {"BattleWithZazorareAnimation", true},
    {"BattleOfHammerAndRootAnimation", true},
    {"BattleWithPlatosAnimation", true},
    {"BattleWithDarkFlyAnimation", true},
};

// What a Setup entry registers in the scene data (empty: nothing by name).
const std::map<std::string, std::string> kSetupNames = {
    {"Dovu", "Dovu"},
    {"Dextra", "Dextra"},
    {"TikTok", "TikTok"},
    {"Zazorare", "Zazorare"},
    {"Tentacly", "Tentacly"},
    {"Vododuz", "Vododuz"},
    {"Treevil", "Treevil"},
    {"DarkFly", "DarkFly"},
    {"Hypno", "Hypno"},
    {"Platos", "Platos"},
    {"Darkagon", "Darkagon"},
    {"Shield", "Shield"},
    {"TeleportLight", "TeleportLight"},
    {"DarkMagician", "DarkMagician"},
    {"WhiteMagician", "WhiteMagician"},
    {"SpeechBubbles", "SpeechBubbles"},
    {"ImpactSprite", "ImpactIcon"},
    {"WarHammer", "WarHammer"},
    {"InputPortal", "InputPortal"},
    {"OutputPortal", "OutputPortal"},
    {"InputPortals", ""},
    {"OutputPortals", ""},
};

// What a frame needs in the cast besides the characters it names.
const std::map<std::string, std::vector<std::string>> kNeededCast = {
    {"Conversation", {"SpeechBubbles"}},
    {"ShowImpactAnimation", {"ImpactIcon"}},
    {"BattleWithZazorareAnimation", {"ImpactIcon"}},
    {"BattleWithPlatosAnimation", {"ImpactIcon"}},
    {"BattleWithDarkFlyAnimation", {"ImpactIcon"}},
    {"BattleOfHammerAndRootAnimation", {"ImpactIcon"}},
    {"CollideAnimation", {"Shield"}},
    {"SuperJumpAnimation", {"Dovu"}},
};

// The villain whose powers a frame type needs, and the key naming it.
struct VillainRole {
    const char* type;
    const char* key;
    const char* villain;
};
const std::vector<VillainRole> kVillainRoles = {
    {"ShockAnimation", "ruveduzCharacter", "TikTok"},
    {"PushAnimation", "ruveduzCharacter", "Zazorare"},
    {"BattleWithZazorareAnimation", "ruveduzCharacter", "Zazorare"},
    {"StingAnimation", "ruveduzCharacter", "Tentacly"},
    {"ThrowBranchesAnimation", "character", "Treevil"},
    {"BattleOfHammerAndRootAnimation", "ruveduzCharacter", "Treevil"},
    {"HypnotiseAnimation", "ruveduzCharacter", "Hypno"},
    {"FlyRandomlyAnimation", "character", "DarkFly"},
    {"BattleWithDarkFlyAnimation", "ruveduzCharacter", "DarkFly"},
    {"TongueAttackAnimation", "ruveduzCharacter", "Darkagon"},
    {"PortalAnimation", "ruveduzCharacter", "Platos"},
    {"PortalDefeatingAnimation", "ruveduzCharacter", "Platos"},
    {"BattleWithPlatosAnimation", "ruveduzCharacter", "Platos"},
    {"CollideAnimation", "character", "Dovu"},
};

// The land break needs Vododuz on stage.
const std::set<std::string> kVododuzFrames = {"VododuzLand", "LandFallAnimation"};

// Sounds the executors play themselves, under Assets/audio/sounds/.
const std::map<std::string, std::string> kExecutorSounds = {
    {"ShockAnimation", "zap"},
    {"StingAnimation", "zap"},
    {"TongueAttackAnimation", "zap"},
    {"ShowImpactAnimation", "thud"},
    {"BattleWithZazorareAnimation", "thud"},
    {"BattleWithPlatosAnimation", "thud"},
    {"BattleWithDarkFlyAnimation", "thud"},
    {"LandFallAnimation", "thump"},
};

// The command words each type understands (SendCommand: a character command).
const std::map<std::string, std::set<std::string>> kCommands = {
    {"Setup", {"Terminate"}},           {"Conversation", {"Hide"}},  {"MoveRandomlyAnimation", {"Stop"}},
    {"FlyRandomlyAnimation", {"Stop"}}, {"PlayAnimation", {"Stop"}}, {"NavigatePortalAnimation", {"Exit"}},
};

const std::set<std::string> kChangeableCharacters = {"Dextra", "Dovu", "WhiteMagician", "DarkMagician", "DarkFly"};
const std::set<std::string> kWeapons = {"Hammer", "Maul", "WarHammer", "SingleWarHammer"};
const std::set<std::string> kFlipDirections = {"X", "Y"};

// A file of the bundle the game names with another extension (.aac, .m4a,
// .mp3) and plays as the .ogg of the same name.
fs::path builtSound(const fs::path& folder, const std::string& name)
{
    return folder / fs::path(name).replace_extension(".ogg");
}

std::string describe(const std::vector<std::string>& faults)
{
    std::ostringstream text;
    for (const auto& fault : faults) {
        text << "\n  " << fault;
    }
    return text.str();
}

int wordCount(const std::string& line)
{
    std::istringstream words(line);
    int count = 0;
    for (std::string word; words >> word;) {
        ++count;
    }
    return count;
}

class StoryFilesTest : public StoryContentTest {
protected:
    void SetUp() override
    {
        StoryContentTest::SetUp();
        scenes = storySceneNames();
        ASSERT_FALSE(scenes.empty());
    }

    // Each problem found, as "<scene> frame <n> (<type>): <what>".
    template <class Check>
    std::vector<std::string> eachFrame(Check check) const
    {
        std::vector<std::string> faults;
        for (const std::string& scene : scenes) {
            const auto frames = framesOf(scene);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                for (const std::string& fault : check(scene, frames, i)) {
                    faults.push_back(scene + " frame " + std::to_string(i) + " (" + frames[i].getType()
                                     + "): " + fault);
                }
            }
        }
        return faults;
    }

    // The skeleton animation names of a roster class.
    std::set<std::string> animationsOf(const std::string& characterClass)
    {
        if (const auto found = animations.find(characterClass); found != animations.end()) {
            return found->second;
        }
        std::set<std::string> names;
        const auto character =
            std::dynamic_pointer_cast<BaseCharacter>(CharacterFactory::getSharedInstance().create(characterClass));
        if (character) {
            const std::string skeleton = character->getName();
            const auto text =
                FileLocations::readFile(builtBundle() / "Assets/skeletons" / skeleton / (skeleton + ".json"));
            if (text) {
                const json::value file = json::parse(*text);
                for (const json::value& animation : file.get_object().at("animations").get_array()) {
                    names.insert(FrameValue::toString(animation.get_object().at("name")).value_or(""));
                }
            }
        }
        return animations[characterClass] = names;
    }

    std::vector<std::string> scenes;
    std::map<std::string, std::set<std::string>> animations;
};

TEST_F(StoryFilesTest, EveryStoryRowHasAFileStartingWithItsCastAndNoOtherRowHasOne)
{
    const fs::path folder = builtBundle() / "Assets/json/storyScenes";
    std::set<std::string> storyRows;
    for (const auto& row : sceneRows()) {
        SCOPED_TRACE(row.name);
        const bool hasFile = fs::exists(folder / (row.name + ".json"));
        if (row.type != kStorySceneType) {
            EXPECT_FALSE(hasFile) << "a " << row.type << " row plays no frames";
            continue;
        }
        storyRows.insert(row.name);
        ASSERT_TRUE(hasFile);
        const auto frames = framesOf(row.name);
        ASSERT_FALSE(frames.empty()) << "the file does not load to frames";
        EXPECT_EQ(frames.front().getType(), "Setup");
        EXPECT_FALSE(frames.front().getCommand().has_value()) << "the first Setup builds the cast";
    }
    EXPECT_EQ(storyRows.size(), 25u);
    EXPECT_TRUE(storyRows.count("DextraCaptureScene") && storyRows.count("DovuSavesDextraScene"));
    EXPECT_FALSE(fs::exists(folder / "ShowWorldsToChooseScene.json"));
    EXPECT_FALSE(fs::exists(folder / (std::string(StoryController::StoryEndSceneName) + ".json")));
    // No file that no row plays.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_TRUE(storyRows.count(entry.path().stem().string())) << entry.path().filename() << " belongs to no row";
    }
}

TEST_F(StoryFilesTest, EveryFrameHasAnExecutorAndWaitsOnlyWhenItsExecutorReportsAnEnd)
{
    const auto& executors = SceneFrameExecutorBuilder::getSharedInstance();
    const auto faults = eachFrame([&](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        const auto known = kFrameTypes.find(frame.getType());
        if (known == kFrameTypes.end()) {
            return std::vector<std::string>{"not a frame type"};
        }
        if (!executors.hasExecutor(frame.getType() + "Executor")) {
            found.push_back("no executor is registered");
        }
        const bool hides = frame.getType() == "Conversation" && frame.getCommand() == "Hide";
        const bool reports = known->second && !hides;
        if (frame.isBlocking() != reports) {
            found.push_back(reports ? "reports an end but does not wait for it"
                                    : "waits but its executor never reports an end");
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, EveryNameAFrameUsesIsInItsScenesCastBeforeIt)
{
    const auto faults = eachFrame([](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::set<std::string> cast;
        std::vector<std::string> found;
        for (std::size_t j = 0; j < i; ++j) {
            if (frames[j].getType() != "Setup") {
                continue;
            }
            if (!frames[j].getCommand()) {
                cast.clear();
            }
            const json::value* entries = frames[j].find("characters");
            if (!entries || entries->get_kind() != json::kind::array) {
                continue;
            }
            for (const json::value& entry : entries->get_array()) {
                const auto name = entry.get_kind() == json::kind::object && entry.get_object().contains("name")
                    ? FrameValue::toString(entry.get_object().at("name"))
                    : std::nullopt;
                const auto registered = name ? kSetupNames.find(*name) : kSetupNames.end();
                if (registered != kSetupNames.end() && !registered->second.empty()) {
                    cast.insert(registered->second);
                }
            }
        }
        const FrameData& frame = frames[i];
        if (frame.getType() == "Setup") {
            const json::value* entries = frame.find("characters");
            for (const json::value& entry : entries ? entries->get_array() : json::array{}) {
                const auto name = FrameValue::toString(entry.get_object().at("name")).value_or("");
                if (!kSetupNames.count(name)) {
                    found.push_back("no set-up for \"" + name + "\"");
                }
            }
            return found;
        }
        for (const char* key : {"character", "ruveduzCharacter", "with"}) {
            const json::value* value = frame.find(key);
            const std::string name = value ? FrameValue::toString(*value).value_or("") : "";
            if (value && !cast.count(name)) {
                found.push_back(std::string(key) + " \"" + name + "\" is not set up before");
            }
        }
        const bool hides = frame.getType() == "Conversation" && frame.getCommand() == "Hide";
        if (const auto needed = kNeededCast.find(frame.getType()); needed != kNeededCast.end() && !hides) {
            for (const std::string& name : needed->second) {
                if (!cast.count(name)) {
                    found.push_back("needs \"" + name + "\" in the cast");
                }
            }
        }
        if (kVododuzFrames.count(frame.getType()) && !cast.count("Vododuz")) {
            found.push_back("the ground breaks only where Vododuz is");
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, EveryAnimationStateDirectionWeaponAndCommandIsKnown)
{
    const auto faults = eachFrame([this](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        const std::string type = frame.getType();
        const std::string character = text(frame, "character");
        if (frame.find("animationName")) {
            const std::string animation = text(frame, "animationName");
            if (!animationsOf(character).count(animation)) {
                found.push_back("\"" + character + "\" has no animation \"" + animation + "\"");
            }
        }
        if (type == "ChangeCharacter") {
            if (!kChangeableCharacters.count(character)) {
                found.push_back("\"" + character + "\" cannot be changed");
            }
            if (ChangeCharacterFrameData(frame).getState() < 0) {
                found.push_back("unknown state \"" + text(frame, "state") + "\"");
            }
        }
        if (type == "Conversation" && !frame.getCommand()) {
            const int direction = ConversationFrameData(frame).getDirection();
            if (frame.find("character") && direction == SpeechDirectionNarrate) {
                found.push_back("a speaker's line needs a direction");
            }
            if (!frame.find("character") && frame.find("direction")) {
                found.push_back("narration points at nobody");
            }
            if (text(frame, "text").empty()) {
                found.push_back("a line without words");
            }
        }
        if (frame.find("weapon") && !kWeapons.count(text(frame, "weapon"))) {
            found.push_back("unknown weapon \"" + text(frame, "weapon") + "\"");
        }
        if (type == "FlipAnimation" && !kFlipDirections.count(text(frame, "direction"))) {
            found.push_back("a flip is along \"X\" or \"Y\"");
        }
        if (const auto& command = frame.getCommand()) {
            const auto words = kCommands.find(type);
            const bool known = type == "SendCommand" ? CharacterCommands::getSharedInstance().hasCommand(*command)
                                                     : words != kCommands.end() && words->second.count(*command);
            if (!known) {
                found.push_back("unknown command \"" + *command + "\"");
            }
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, EveryTypeIsUsedAndEachPowerFrameNamesTheVillainWithThatPower)
{
    std::set<std::string> used;
    const auto faults = eachFrame([&used](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        used.insert(frames[i].getType());
        for (const VillainRole& role : kVillainRoles) {
            if (frames[i].getType() == role.type && text(frames[i], role.key) != role.villain) {
                found.push_back(std::string(role.key) + " must be " + role.villain);
            }
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
    for (const auto& [type, reports] : kFrameTypes) {
        EXPECT_TRUE(used.count(type)) << type << " is used by no scene";
    }
}

TEST_F(StoryFilesTest, EveryVoiceMusicAndSoundIsBuiltAndEachVoiceLastsAsLongAsItsLine)
{
    const fs::path sounds = builtBundle() / "Assets/audio/sounds";
    const fs::path music = builtBundle() / "Assets/audio/music";
    std::map<std::string, int> linesInScene;
    // Lengths as the game's own audio layer reads them.
    SilentAudioBackend audio;
    const auto faults = eachFrame([&](const std::string& scene, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        const std::string type = frame.getType();
        auto needFile = [&found](const fs::path& file) {
            if (!fs::exists(file)) {
                found.push_back(file.string() + " is not built");
            }
        };
        if (type == "ChangeBackgroundMusic") {
            needFile(builtSound(music, text(frame, "file")));
        }
        if (type == "PlaySound") {
            needFile(builtSound(sounds, text(frame, "file")));
        }
        if (const auto own = kExecutorSounds.find(type); own != kExecutorSounds.end()) {
            needFile(builtSound(sounds, own->second));
        }
        if (type != "Conversation" || frame.getCommand()) {
            return found;
        }
        const auto voices = ConversationFrameData(frame).getVoices();
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d", ++linesInScene[scene]);
        const std::string name = "story/" + scene + "/" + expected + ".aac";
        if (!voices || voices->size() != 1 || voices->front() != name) {
            found.push_back("the line's one voice must be " + name);
            return found;
        }
        const fs::path voice = builtSound(sounds / "voiceOvers", name);
        needFile(voice);
        // espeak-ng speaks 110 to 175 words a minute, with pauses at stops.
        const auto seconds = audio.durationOf(voice);
        const int words = wordCount(text(frame, "text"));
        if (!seconds || *seconds < 0.15 * words || *seconds > 0.9 * words + 1.0) {
            found.push_back(voice.filename().string() + " lasts " + (seconds ? std::to_string(*seconds) : "?")
                            + " s for " + std::to_string(words) + " words");
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
    // Every scene sets its own music.
    for (const std::string& scene : scenes) {
        const auto frames = framesOf(scene);
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const FrameData& frame) {
            return frame.getType() == "ChangeBackgroundMusic";
        })) << scene;
    }
}

TEST_F(StoryFilesTest, EveryLineFitsTwoLinesOfItsBubble)
{
    // The bubble wraps its text an eighth of the view inside half the view.
    const double view = director().getWinSize().width;
    const double wrapWidth = view * 0.5 - view / 8.0;
    const std::string narratorFont = FontUtil::headerFont();
    const double narratorSize = std::trunc(QuorvaneUtil::getSharedInstance().unitToFontSize(0.25));
    std::map<std::string, std::shared_ptr<Character>> speakers;
    const auto faults = eachFrame([&](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        if (frame.getType() != "Conversation" || frame.getCommand()) {
            return found;
        }
        std::string font = narratorFont;
        double size = narratorSize;
        if (const std::string name = text(frame, "character"); !name.empty()) {
            auto& speaker = speakers[name];
            if (!speaker) {
                speaker = CharacterFactory::getSharedInstance().create(name);
            }
            if (!speaker) {
                return std::vector<std::string>{"no speaker " + name};
            }
            font = speaker->fontName();
            size = speaker->fontSize();
        }
        const std::string line = text(frame, "text");
        const double lineHeight = Label::measure("Ag", font, size).height;
        const Size measured = Label::measure(line, font, size, wrapWidth);
        if (lineHeight <= 0.0 || measured.height > 2.5 * lineHeight) {
            found.push_back("\"" + line + "\" takes " + std::to_string(measured.height / lineHeight) + " lines");
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, EverySceneBeforeABoardEndsWithThatBoardsTarget)
{
    // The rows in order; a cut-scene whose next row (past the maps) is a
    // board must end by telling the child that board's target.
    const auto rows = sceneRows();
    auto context = CoreDataStore::mainQueueContext();
    const auto& resolver = SceneStrategyResolver::getSharedInstance();
    int checked = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type != kStorySceneType) {
            continue;
        }
        std::size_t next = i + 1;
        while (next < rows.size() && rows[next].type == "MapScene") {
            ++next;
        }
        if (next == rows.size() || rows[next].type != "VortleScene"
            || rows[next].name == StoryController::StoryEndSceneName) {
            continue;
        }
        SCOPED_TRACE(rows[i].name + " before " + rows[next].name);
        const auto board = Scene::fetchWithPredicate(
            Predicate::comparison("name", Predicate::Operator::Equal, StoreValue(rows[next].name)), std::nullopt,
            context, 1);
        ASSERT_EQ(board.size(), 1u);
        auto row = StudentScene::createManagedObjectInContext(context);
        row->setScene(board.front());
        const auto level = resolver.findStrategyFor(row.get());
        ASSERT_TRUE(level);
        std::string lastLine;
        for (const FrameData& frame : framesOf(rows[i].name)) {
            if (frame.getType() == "Conversation" && !frame.getCommand()) {
                lastLine = text(frame, "text");
            }
        }
        const std::string target = "Collect " + std::to_string(level->getTotalCandiesToCollect()) + " candies to ";
        EXPECT_EQ(lastLine.rfind(target, 0), 0u) << "last line: " << lastLine << "\nexpected: " << target << "...";
        if (const auto villain = level->getRuveduzCharacter();
            villain && rows[next].name.find("ToDefeat" + *villain) != std::string::npos) {
            EXPECT_NE(lastLine.find("defeat " + *villain), std::string::npos) << lastLine;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

} // namespace
} // namespace quorvane
