// Checks of the shipped story files against what plays them: every story
// row has a file that starts with its cast, every frame has an executor and
// waits only when it reports an end, every name, animation, state and word
// it uses is known, the villains do what their powers can, every voice,
// music and sound is built, the lines fit their bubble, each scene before
// a board tells the child that board's target, and along the road every
// board asks for more candies than the one before and every fight a scene
// promises is the board that follows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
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
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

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
    // replace_extension swaps only the last extension and keeps any folders in the name, so
    // "story/Meet/03.aac" under folder gives folder/story/Meet/03.ogg, and a bare "zap" just gains
    // ".ogg".
    return folder / fs::path(name).replace_extension(".ogg");
}

// Puts each fault on its own indented line after a newline, so a gtest failure message starts its
// list on a fresh line; an empty vector gives an empty string.
std::string describe(const std::vector<std::string>& faults)
{
    std::ostringstream text;
    for (const auto& fault : faults) {
        text << "\n  " << fault;
    }
    return text.str();
}

// Counts runs of non-blank characters, so punctuation counts with its word: "Collect 20 candies!"
// is 3 words, and a lone "-" between spaces is one more.
int wordCount(const std::string& line)
{
    std::istringstream words(line);
    int count = 0;
    for (std::string word; words >> word;) {
        ++count;
    }
    return count;
}

std::string lowered(std::string text)
{
    // The cast to unsigned char keeps std::tolower away from negative char values, which it does
    // not accept; letters outside ASCII pass through by the C locale's rules.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return text;
}

// The ways a line may write a villain's class name: as it is ("DarkFly")
// and as words ("Dark Magician").
std::vector<std::string> writtenNames(const std::string& villain)
{
    // A space goes before an uppercase letter only when a lowercase letter precedes it:
    // "DarkMagician" becomes "Dark Magician", "TikTok" becomes "Tik Tok". A one-word name like
    // "Hypno" comes back twice, identical, which roadFaults tolerates because it stops at the
    // first spelling that faults.
    std::string words;
    for (std::size_t i = 0; i < villain.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(villain[i]))
            && std::islower(static_cast<unsigned char>(villain[i - 1]))) {
            words += ' ';
        }
        words += villain[i];
    }
    return {villain, words};
}

// One stop of the story road in the scene list's order: a board with the
// candy target and villain of its level, or a scene with its lines.
struct RoadStop {
    std::string name;
    std::string type;
    // Zero for every stop that is not a board; only boards are compared by target.
    int target = 0;
    // Empty when the stop is not a board or its level names no villain, so no promised fight can
    // match it.
    std::string villain;
    // The spoken lines of a story scene in file order; empty for boards and maps.
    std::vector<std::string> lines;
};

// Row types as the scene list writes them; a map stop is skipped when looking for the board after
// a scene.
constexpr const char* kBoardType = "VortleScene";
constexpr const char* kMapType = "MapScene";

// What a child would find wrong on the road. A board's target counts the
// learner's candies, not the round's, so a board that asks for no more than
// the board before is over as it starts. A line that promises a board ("Collect
// 20 candies", "defeat Treevil") must be followed, past the maps, by a board
// of that target and against that villain: not by another scene, nor by the
// end marker, which is never played.
std::vector<std::string> roadFaults(const std::vector<RoadStop>& road, const std::vector<std::string>& villains)
{
    // Matched against the lowered line, so "Collect" and "collect" both count; the captured digits
    // are compared as text with std::to_string of the target, so "Collect 020 candies" would not
    // match a target of 20.
    static const std::regex kCandyPromise{R"(collect (\d+) candies)"};
    std::vector<std::string> faults;
    // Points into road, which this function never changes, so the pointer stays valid across
    // iterations.
    const RoadStop* previousBoard = nullptr;
    for (std::size_t i = 0; i < road.size(); ++i) {
        const RoadStop& stop = road[i];
        if (stop.type == kBoardType) {
            // An equal target also faults: boards of 18 then 18 give one fault, as the "as big as
            // the one before" case expects. The first board has nothing to compare with.
            if (previousBoard && stop.target <= previousBoard->target) {
                faults.push_back(stop.name + " asks for " + std::to_string(stop.target) + " candies after "
                                 + previousBoard->name + " asked for " + std::to_string(previousBoard->target));
            }
            previousBoard = &stop;
            // A board's own lines are not read; only scenes can make promises.
            continue;
        }
        // Maps between a scene and its board are passed over, so "Meet, Map, Treevil board" still
        // pairs Meet with the Treevil board.
        std::size_t next = i + 1;
        while (next < road.size() && road[next].type == kMapType) {
            ++next;
        }
        // The end marker counts as no board at all, so any candy or fight promise made just before
        // it faults.
        const RoadStop* board =
            next < road.size() && road[next].type == kBoardType && road[next].name != StoryController::StoryEndSceneName
            ? &road[next]
            : nullptr;
        // Used only in messages, to say what followed the scene.
        const std::string after = board ? board->name : "no board";
        for (const std::string& line : stop.lines) {
            const std::string words = lowered(line);
            std::smatch promise;
            // A promise faults when no board follows or when its number differs: "collect 25
            // candies" before a 30-candy board is one fault.
            if (std::regex_search(words, promise, kCandyPromise)
                && (!board || std::to_string(board->target) != promise[1].str())) {
                faults.push_back(stop.name + " says \"" + line + "\" before " + after
                                 + (board ? " (" + std::to_string(board->target) + " candies)" : ""));
            }
            // Every villain of the level table is tried against every line, in both written forms,
            // so a line may fault once for candies and once for each villain it names.
            for (const std::string& villain : villains) {
                for (const std::string& name : writtenNames(villain)) {
                    const std::string named = lowered(name);
                    // Plain substring search on lowered text: "defeat the dark magician!" matches
                    // the spaced form of "DarkMagician".
                    const bool promisesFight = words.find("defeat " + named) != std::string::npos
                        || words.find("defeat the " + named) != std::string::npos;
                    if (promisesFight && (!board || board->villain != villain)) {
                        faults.push_back(stop.name + " says \"" + line + "\" before " + after
                                         + (board ? " (against " + board->villain + ")" : ""));
                        // Stops after the first faulting spelling so a single-word villain, whose
                        // two forms are the same, is not reported twice.
                        break;
                    }
                }
            }
        }
    }
    return faults;
}

// Fixture for the story files: the scene names are read once per test, and animation lists are
// cached per character class for the life of one test.
class StoryFilesTest : public StoryContentTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, as storySceneNames comes from StoryContentTest.
        StoryContentTest::SetUp();
        scenes = storySceneNames();
        // An empty list would let every eachFrame test pass with nothing checked, so the test
        // stops here instead.
        ASSERT_FALSE(scenes.empty());
    }

    // Each problem found, as "<scene> frame <n> (<type>): <what>".
    template <class Check>
    std::vector<std::string> eachFrame(Check check) const
    {
        // The check gets the whole frame list and an index, not one frame, so it can look back at
        // earlier frames, as the cast test does.
        std::vector<std::string> faults;
        for (const std::string& scene : scenes) {
            // The frames are loaded again for each call; nothing is kept between tests.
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
        // Returns the cached set, including empty sets for classes that failed to build or had no
        // skeleton file, so each class is looked up only once.
        if (const auto found = animations.find(characterClass); found != animations.end()) {
            return found->second;
        }
        std::set<std::string> names;
        // A class the factory cannot build, or that is not a BaseCharacter, gives an empty set,
        // and then every animation named for it faults.
        const auto character = std::dynamic_pointer_cast<BaseCharacter>(CharacterFactory::create(characterClass));
        if (character) {
            // The skeleton folder and file are named after the built character's getName(), which
            // need not be the class name.
            const std::string skeleton = character->getName();
            const auto text =
                FileLocations::readFile(builtBundle() / "Assets/skeletons" / skeleton / (skeleton + ".json"));
            if (text) {
                const json::value file = json::parse(*text);
                for (const json::value& animation : file.get_object().at("animations").get_array()) {
                    // A name that is not a string becomes "", which no frame uses as an animation.
                    names.insert(FrameValue::toString(animation.get_object().at("name")).value_or(""));
                }
            }
        }
        // Stores the set in the cache and returns a copy of it.
        return animations[characterClass] = names;
    }

    // The level the game plays for a row, found as the board finds it:
    // through a learner's row of that scene.
    static std::shared_ptr<const SceneStrategy> levelOf(const std::string& sceneName)
    {
        // Looks up at most one Scene row by name; zero matches gives nullptr, which the callers
        // assert against.
        auto context = CoreDataStore::mainQueueContext();
        const auto found = Scene::fetchWithPredicate(
            Predicate::comparison("name", Predicate::Operator::Equal, StoreValue(sceneName)), std::nullopt, context, 1);
        if (found.size() != 1) {
            return nullptr;
        }
        // A learner row is made in the same context and tied to the scene, because the resolver
        // finds a level from a learner's row and not from the scene alone.
        auto row = StudentScene::createManagedObjectInContext(context);
        row->setScene(found.front());
        return SceneStrategyResolver::getSharedInstance().findStrategyFor(row.get());
    }

    static std::vector<std::string> linesOf(const std::string& sceneName)
    {
        std::vector<std::string> lines;
        for (const FrameData& frame : framesOf(sceneName)) {
            // Only spoken Conversation frames count; a Conversation with a command such as Hide
            // carries no line. File order is kept, since the target test reads the last line.
            if (frame.getType() == "Conversation" && !frame.getCommand()) {
                lines.push_back(text(frame, "text"));
            }
        }
        return lines;
    }

    // Every villain a board of the level table can play against.
    static std::vector<std::string> villains()
    {
        // A set drops villains shared by several levels and sorts them; levels with no villain add
        // nothing.
        std::set<std::string> names;
        const auto& resolver = SceneStrategyResolver::getSharedInstance();
        for (const auto& level : resolver.strategies()) {
            if (const auto villain = level->getRuveduzCharacter()) {
                names.insert(*villain);
            }
        }
        return {names.begin(), names.end()};
    }

    // Filled in SetUp; every eachFrame test walks these names.
    std::vector<std::string> scenes;
    // Cache used by animationsOf; it starts empty in each test.
    std::map<std::string, std::set<std::string>> animations;
};

TEST_F(StoryFilesTest, EveryStoryRowHasAFileStartingWithItsCastAndNoOtherRowHasOne)
{
    // The built bundle, not the source tree: a file missing from the build fails here even if it
    // exists in the sources.
    const fs::path folder = builtBundle() / "Assets/json/storyScenes";
    std::set<std::string> storyRows;
    for (const auto& row : sceneRows()) {
        SCOPED_TRACE(row.name);
        const bool hasFile = fs::exists(folder / (row.name + ".json"));
        // A board or map row must not have a frame file, since nothing would play it.
        if (row.type != kStorySceneType) {
            EXPECT_FALSE(hasFile) << "a " << row.type << " row plays no frames";
            continue;
        }
        storyRows.insert(row.name);
        // ASSERT ends the test at the first missing file, so later rows are not checked on that
        // run.
        ASSERT_TRUE(hasFile);
        const auto frames = framesOf(row.name);
        ASSERT_FALSE(frames.empty()) << "the file does not load to frames";
        EXPECT_EQ(frames.front().getType(), "Setup");
        // A Setup without a command starts a new cast; the cast test relies on the first frame
        // being one.
        EXPECT_FALSE(frames.front().getCommand().has_value()) << "the first Setup builds the cast";
    }
    // The number of story rows and the two named rows are fixed expectations; adding a story scene
    // means changing 25 here.
    EXPECT_EQ(storyRows.size(), 25u);
    EXPECT_TRUE(storyRows.count("DextraCaptureScene") && storyRows.count("DovuSavesDextraScene"));
    EXPECT_FALSE(fs::exists(folder / "ShowWorldsToChooseScene.json"));
    EXPECT_FALSE(fs::exists(folder / (std::string(StoryController::StoryEndSceneName) + ".json")));
    // No file that no row plays.
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Compares file stems with row names, so a file of any extension passes if its stem is a
        // story row.
        EXPECT_TRUE(storyRows.count(entry.path().stem().string())) << entry.path().filename() << " belongs to no row";
    }
}

TEST_F(StoryFilesTest, EveryFrameHasAnExecutorAndWaitsOnlyWhenItsExecutorReportsAnEnd)
{
    // Executors are looked up by frame type plus "Executor", e.g. "TimeDelayExecutor".
    const auto& executors = SceneFrameExecutorBuilder::registry;
    const auto faults = eachFrame([&](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        const auto known = kFrameTypes.find(frame.getType());
        if (known == kFrameTypes.end()) {
            // An unknown type returns at once, so the executor and blocking checks run only for
            // known types.
            return std::vector<std::string>{"not a frame type"};
        }
        if (!executors.contains(frame.getType() + "Executor")) {
            found.push_back("no executor is registered");
        }
        // A Conversation that only hides its bubble reports no end, so it must not block even
        // though spoken Conversations must.
        const bool hides = frame.getType() == "Conversation" && frame.getCommand() == "Hide";
        const bool reports = known->second && !hides;
        // Blocking must match exactly: a frame that reports an end but does not block faults, as
        // does one that blocks and never reports.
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
        // The cast is rebuilt for every frame from the frames before it, so each check sees the
        // cast as it stands at that point of the scene.
        std::set<std::string> cast;
        std::vector<std::string> found;
        for (std::size_t j = 0; j < i; ++j) {
            if (frames[j].getType() != "Setup") {
                continue;
            }
            if (!frames[j].getCommand()) {
                // A commandless Setup replaces the cast; a Setup with a command only adds to it.
                cast.clear();
            }
            const json::value* entries = frames[j].find("characters");
            // A Setup with no characters array adds nothing and is skipped rather than faulting
            // here.
            if (!entries || entries->get_kind() != json::kind::array) {
                continue;
            }
            for (const json::value& entry : entries->get_array()) {
                const auto name = entry.get_kind() == json::kind::object && entry.get_object().contains("name")
                    ? FrameValue::toString(entry.get_object().at("name"))
                    : std::nullopt;
                const auto registered = name ? kSetupNames.find(*name) : kSetupNames.end();
                // Entries mapped to "" (InputPortals, OutputPortals) are allowed but register no
                // name, and ImpactSprite registers as ImpactIcon.
                if (registered != kSetupNames.end() && !registered->second.empty()) {
                    cast.insert(registered->second);
                }
            }
        }
        const FrameData& frame = frames[i];
        // A Setup frame is checked only for names that have a set-up, not against the cast.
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
        // Each of these keys is checked only when the frame has it; its value must already be in
        // the cast.
        for (const char* key : {"character", "ruveduzCharacter", "with"}) {
            const json::value* value = frame.find(key);
            const std::string name = value ? FrameValue::toString(*value).value_or("") : "";
            if (value && !cast.count(name)) {
                found.push_back(std::string(key) + " \"" + name + "\" is not set up before");
            }
        }
        // A hiding Conversation does not need SpeechBubbles, as it speaks no line.
        const bool hides = frame.getType() == "Conversation" && frame.getCommand() == "Hide";
        if (const auto needed = kNeededCast.find(frame.getType()); needed != kNeededCast.end() && !hides) {
            for (const std::string& name : needed->second) {
                if (!cast.count(name)) {
                    found.push_back("needs \"" + name + "\" in the cast");
                }
            }
        }
        // Both land frames fault unless Vododuz was set up earlier in the scene.
        if (kVododuzFrames.count(frame.getType()) && !cast.count("Vododuz")) {
            found.push_back("the ground breaks only where Vododuz is");
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, EveryAnimationStateDirectionWeaponAndCommandIsKnown)
{
    // Captures this to use the animation cache across all frames of the test.
    const auto faults = eachFrame([this](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        const std::string type = frame.getType();
        const std::string character = text(frame, "character");
        // The animation is looked up in the skeleton of the frame's character field, so a frame
        // naming an animation needs the character that owns it.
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
            // A negative state from ChangeCharacterFrameData marks a state name it does not know.
            if (ChangeCharacterFrameData(frame).getState() < 0) {
                found.push_back("unknown state \"" + text(frame, "state") + "\"");
            }
        }
        if (type == "Conversation" && !frame.getCommand()) {
            const int direction = ConversationFrameData(frame).getDirection();
            // A speaker's line must point its bubble somewhere; only narration may use the narrate
            // direction.
            if (frame.find("character") && direction == SpeechDirectionNarrate) {
                found.push_back("a speaker's line needs a direction");
            }
            // Narration has no speaker, so any direction on it faults.
            if (!frame.find("character") && frame.find("direction")) {
                found.push_back("narration points at nobody");
            }
            if (text(frame, "text").empty()) {
                found.push_back("a line without words");
            }
        }
        // Weapon values are checked on any frame type that has the field.
        if (frame.find("weapon") && !kWeapons.count(text(frame, "weapon"))) {
            found.push_back("unknown weapon \"" + text(frame, "weapon") + "\"");
        }
        if (type == "FlipAnimation" && !kFlipDirections.count(text(frame, "direction"))) {
            found.push_back("a flip is along \"X\" or \"Y\"");
        }
        if (const auto& command = frame.getCommand()) {
            const auto words = kCommands.find(type);
            // SendCommand words come from the character command registry; other types must be
            // listed in kCommands, so a command on an unlisted type such as TimeDelay always
            // faults.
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
    // Collects every type seen, known or not; unknown types are reported by the executor test
    // instead.
    std::set<std::string> used;
    const auto faults = eachFrame([&used](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        used.insert(frames[i].getType());
        for (const VillainRole& role : kVillainRoles) {
            // Every role matching the frame type is checked; each type appears once in
            // kVillainRoles, so each power frame has one required value.
            if (frames[i].getType() == role.type && text(frames[i], role.key) != role.villain) {
                found.push_back(std::string(role.key) + " must be " + role.villain);
            }
        }
        return found;
    });
    EXPECT_TRUE(faults.empty()) << describe(faults);
    // Each known frame type must appear in some scene, so a type no longer used must also leave
    // kFrameTypes.
    for (const auto& [type, reports] : kFrameTypes) {
        EXPECT_TRUE(used.count(type)) << type << " is used by no scene";
    }
}

TEST_F(StoryFilesTest, EveryVoiceMusicAndSoundIsBuiltAndEachVoiceLastsAsLongAsItsLine)
{
    const fs::path sounds = builtBundle() / "Assets/audio/sounds";
    const fs::path music = builtBundle() / "Assets/audio/music";
    // Counts spoken lines per scene as eachFrame walks frames in order, giving each line its
    // number.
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
            // Music and sound names are given with the extension the game names, and checked as
            // the built .ogg.
            needFile(builtSound(music, text(frame, "file")));
        }
        if (type == "PlaySound") {
            needFile(builtSound(sounds, text(frame, "file")));
        }
        if (const auto own = kExecutorSounds.find(type); own != kExecutorSounds.end()) {
            needFile(builtSound(sounds, own->second));
        }
        // Non-Conversation frames and command Conversations have no voice, so their check ends
        // after the files above.
        if (type != "Conversation" || frame.getCommand()) {
            return found;
        }
        const auto voices = ConversationFrameData(frame).getVoices();
        // Line numbers start at 1 and are padded to two digits: the third line of "Meet" must be
        // "story/Meet/03.aac", the twelfth "story/Meet/12.aac".
        const int line = ++linesInScene[scene];
        const std::string expected = (line < 10 ? "0" : "") + std::to_string(line);
        const std::string name = "story/" + scene + "/" + expected + ".aac";
        // Exactly one voice, with exactly that name; a second voice or another order faults.
        if (!voices || voices->size() != 1 || voices->front() != name) {
            found.push_back("the line's one voice must be " + name);
            // Returns early so a wrong name is not also reported as a missing file or a bad
            // length.
            return found;
        }
        // The voice is checked as voiceOvers/story/Meet/03.ogg in the built sounds folder.
        const fs::path voice = builtSound(sounds / "voiceOvers", name);
        needFile(voice);
        // The voices take about 0.25 to 0.6 s a word, pauses at stops included.
        const auto seconds = audio.durationOf(voice);
        const int words = wordCount(text(frame, "text"));
        // For 10 words the voice must last from 1.5 s to 10.0 s; a line of no words may last up to
        // 1.0 s; a missing duration always faults.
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
    // On a view 1024 wide the text wraps at 512 - 128 = 384.
    const double wrapWidth = view * 0.5 - view / 8.0;
    const std::string narratorFont = FontUtil::headerFont();
    // Narration uses the header font at a size truncated to a whole number.
    const double narratorSize = std::trunc(QuorvaneUtil::getSharedInstance().unitToFontSize(0.25));
    // Speakers are built once per name and reused; a name the factory cannot build stays null and
    // faults on each of its lines.
    std::map<std::string, std::shared_ptr<Character>> speakers;
    const auto faults = eachFrame([&](const std::string&, const std::vector<FrameData>& frames, std::size_t i) {
        std::vector<std::string> found;
        const FrameData& frame = frames[i];
        if (frame.getType() != "Conversation" || frame.getCommand()) {
            return found;
        }
        std::string font = narratorFont;
        double size = narratorSize;
        // A line with a character uses that character's font and size; without one it is
        // narration.
        if (const std::string name = text(frame, "character"); !name.empty()) {
            auto& speaker = speakers[name];
            if (!speaker) {
                speaker = CharacterFactory::create(name);
            }
            if (!speaker) {
                return std::vector<std::string>{"no speaker " + name};
            }
            font = speaker->fontName();
            size = speaker->fontSize();
        }
        const std::string line = text(frame, "text");
        // The height of "Ag" stands for one line, covering both tall and low letters.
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
    // Counts the scene and board pairs checked, so a change in the road shows up in the final
    // count.
    int checked = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type != kStorySceneType) {
            continue;
        }
        std::size_t next = i + 1;
        // Maps between a scene and its board are passed over.
        while (next < rows.size() && rows[next].type == "MapScene") {
            ++next;
        }
        // Scenes at the end, scenes followed by another scene, and scenes before the end marker
        // are not checked.
        if (next == rows.size() || rows[next].type != "VortleScene"
            || rows[next].name == StoryController::StoryEndSceneName) {
            continue;
        }
        SCOPED_TRACE(rows[i].name + " before " + rows[next].name);
        const auto level = levelOf(rows[next].name);
        // A board the level table cannot resolve stops the test, since no target can be known.
        ASSERT_TRUE(level);
        const auto lines = linesOf(rows[i].name);
        const std::string lastLine = lines.empty() ? "" : lines.back();
        // For a target of 20 the last spoken line must begin "Collect 20 candies to ".
        const std::string target = "Collect " + std::to_string(level->getTotalCandiesToCollect()) + " candies to ";
        // rfind from position 0 tests only for the prefix; a scene with no spoken lines compares
        // "" and faults.
        EXPECT_EQ(lastLine.rfind(target, 0), 0u) << "last line: " << lastLine << "\nexpected: " << target << "...";
        // Only a board whose name holds "ToDefeat" plus the villain's class name needs the fight
        // named, and then with the class name as written, case and all.
        if (const auto villain = level->getRuveduzCharacter();
            villain && rows[next].name.find("ToDefeat" + *villain) != std::string::npos) {
            EXPECT_NE(lastLine.find("defeat " + *villain), std::string::npos) << lastLine;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST_F(StoryFilesTest, AlongTheRoadEveryBoardAsksForMoreCandiesAndEveryPromisedFightIsTheNextBoard)
{
    std::vector<RoadStop> road;
    std::size_t boards = 0;
    for (const auto& row : sceneRows()) {
        // Every row becomes a stop in list order, maps and other types included, so roadFaults can
        // see what stands between a scene and its board.
        RoadStop stop{row.name, row.type, 0, "", {}};
        if (row.type == kBoardType) {
            const auto level = levelOf(row.name);
            // ASSERT ends the test at the first board with no level.
            ASSERT_TRUE(level) << row.name;
            stop.target = level->getTotalCandiesToCollect();
            stop.villain = level->getRuveduzCharacter().value_or("");
            ++boards;
        } else if (row.type == kStorySceneType) {
            stop.lines = linesOf(row.name);
        }
        road.push_back(std::move(stop));
    }
    // With fewer than two boards the rising-target check would have no pair to compare.
    ASSERT_GE(boards, 2u);
    const auto faults = roadFaults(road, villains());
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(StoryFilesTest, TheRoadCheckFindsFlatTargetsAndBrokenPromises)
{
    // Three villains stand in for the level table, so the cases do not depend on the shipped
    // levels.
    const std::vector<std::string> cast = {"DarkMagician", "Hypno", "Treevil"};
    auto board = [](const char* name, int target, const char* villain) {
        return RoadStop{name, kBoardType, target, villain, {}};
    };
    auto scene = [](const char* name, std::vector<std::string> lines) {
        return RoadStop{name, kStorySceneType, 0, "", std::move(lines)};
    };
    const RoadStop map{"Map", kMapType, 0, "", {}};
    struct Case {
        const char* what;
        std::vector<RoadStop> road;
        std::size_t faults;
    };
    // In the first case both promises are kept: Meet pairs with the 20 Treevil board past the map,
    // Won makes no promise before Lair, and "the Dark Magician" matches DarkMagician in words; the
    // targets rise from 20 to 40.
    const std::vector<Case> cases = {
        {"promises kept past a map",
         {scene("Meet", {"Collect 20 candies to defeat Treevil!"}), map, board("Treevil", 20, "Treevil"),
          scene("Won", {"Bye, Treevil!"}), scene("Lair", {"Collect 40 candies to defeat the Dark Magician!"}),
          board("Magician", 40, "DarkMagician")},
         0},
        {"a board as big as the one before", {board("Lair", 18, "DarkMagician"), board("Shield", 18, "TikTok")}, 1},
        {"a smaller board after a scene",
         {board("Hypno", 25, "Hypno"), scene("Won", {}), board("Treevil", 20, "Treevil")},
         1},
        {"candies promised, a scene follows",
         {scene("Shield", {"Collect 20 candies to go on!"}), scene("Light", {}), board("Treevil", 25, "Treevil")},
         1},
        {"another target than promised",
         {scene("Meet", {"Collect 25 candies to defeat Hypno!"}), board("Hypno", 30, "Hypno")},
         1},
        {"another villain than promised",
         {scene("Meet", {"Now defeat Treevil!"}), map, board("Hypno", 25, "Hypno")},
         1},
        {"a villain written as words", {scene("Meet", {"Defeat the Dark Magician!"}), board("Hypno", 25, "Hypno")}, 1},
        {"a fight promised before the end marker",
         {scene("Last", {"Collect 100000 candies to defeat Treevil!"}),
          board(StoryController::StoryEndSceneName, 100000, "Treevil")},
         2},
    };
    // Each case is run alone, and only its count of faults is compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = roadFaults(c.road, cast);
        EXPECT_EQ(faults.size(), c.faults) << describe(faults);
    }
}

// Two levels above the fixtures folder, then "bundle": a fixtures path of x/y/z gives x/bundle.
const fs::path kSceneListSourceBundle = fs::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path() / "bundle";

// What the log says about a scene list that is not the game's: every shape
// it can take is named in one line, and the game's own list in none.
class SceneListFileTest : public TestEnvironment {};

TEST_F(SceneListFileTest, AListOfTheWrongShapeIsNamedInOneLogLine)
{
    // The list is read from the source bundle, and the test then switches the bundle root.
    const auto shipped = FileLocations::readFile(kSceneListSourceBundle / "Assets/json/sceneList.json");
    ASSERT_TRUE(shipped);
    // Each case gives the file text (none for a missing file), the rows expected back and a phrase
    // the single log line must contain.
    const struct {
        const char* name;
        std::optional<std::string> text;
        std::size_t rows;
        // What the one line says; nothing is logged when empty.
        std::string said;
    } lists[] = {
        {"the game's own list", *shipped, 0, ""},
        {"an object, not a list", R"({"name":"intro","type":"VortleScene"})", 0, "is not a list of scenes"},
        {"entries that are not scenes",
         R"([1, {"name":"a"}, {"name":"b","type":"VortleScene"}, {"name":["c"],"type":"VortleScene"}])", 1,
         "3 of the 4 entries"},
        {"cut off", R"([{"name": )", 0, "does not parse"},
        {"missing", std::nullopt, 0, "cannot be read"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        // Each case gets its own folder named after it, so a file written by one case is never
        // read by another.
        const fs::path bundle = temporaryDirectory() / list.name;
        fs::create_directories(bundle / "Assets/json");
        // The missing-file case writes nothing, so the read finds no list.
        if (list.text) {
            ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets/json/sceneList.json", *list.text));
        }
        // Reads now come from this case's folder.
        FileLocations::setBundleRoot(bundle);
        // The capture is made before the read so that every line the read logs is caught.
        test::LogCapture log;
        const auto rows = StoryRegistration::readSceneListRows();
        const auto lines = log.lines();
        if (list.said.empty()) {
            EXPECT_GT(rows.size(), 20u);
            // The message after << is built only when the expectation fails, that is when lines is
            // not empty, so front() is never called on an empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        EXPECT_EQ(rows.size(), list.rows);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(list.said), std::string::npos) << lines[0];
        // The line must name sceneList.json, so whoever reads the log can tell which file was
        // wrong.
        EXPECT_NE(lines[0].find("sceneList.json"), std::string::npos) << "the parent can find the file";
    }
}

} // namespace
} // namespace quorvane
