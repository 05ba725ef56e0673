// Checks of the board's tips file and of the voices it and the tips ask for,
// against the voice lines and sound recipes the audio builder turns into files.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "board/SceneStrategyResolver.h"
#include "board/TipEvent.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "story/StoryRegistration.h"
#include "story/frames/FrameValue.h"
#include "story/tips/BaseTipExecutor.h"
#include "story/tips/TipDataBuilder.h"
#include "story/tips/TipExecutorRegistry.h"

namespace quorvane {

namespace {
// Two directories above the fixtures directory is the source root, where the voice lines, sound
// recipes and tips file live.
const std::filesystem::path kSourceRoot = std::filesystem::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path();
constexpr const char* kVoiceExtension = ".aac";

// Every voice name the audio builder makes: the voice lines, and the sound
// recipes under voiceOvers/.
std::set<std::string> builtVoices()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kSourceRoot / "content/voices")) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto bar = line.find('|');
            // Empty lines, lines starting with '#' and lines without a '|' name no voice.
            if (line.empty() || line[0] == '#' || bar == std::string::npos) {
                continue;
            }
            std::string name = line.substr(0, bar);
            // Trailing spaces and tabs are trimmed, so "Hello  |..." gives "Hello"; a name of only
            // blanks becomes empty, since npos + 1 is 0.
            name.erase(name.find_last_not_of(" \t") + 1);
            names.insert(name);
        }
    }
    const auto recipes = kSourceRoot / "content/sounds/voiceOvers";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(recipes)) {
        // A recipe's name is its path under voiceOvers/ without the extension, in forward-slash
        // form, e.g. "monsters/Zazorare.sox" gives "monsters/Zazorare".
        if (entry.path().extension() == ".sox") {
            names.insert(std::filesystem::relative(entry.path(), recipes).replace_extension().generic_string());
        }
    }
    return names;
}

bool isMarker(const std::string& voice)
{
    // A marker is checked as a name in its own right, not looked up among the built files.
    for (const char* marker : {BaseTipExecutor::AnswerVoiceMarker, BaseTipExecutor::CandiesRemainingVoiceMarker,
                               BaseTipExecutor::MonsterVoiceMarker, BaseTipExecutor::PauseVoiceMarker,
                               BaseTipExecutor::ResultTypeVoiceMarker, BaseTipExecutor::PurposeVoiceMarker}) {
        if (voice == marker) {
            return true;
        }
    }
    return false;
}

// The voice file a tip names, without its extension.
std::string voiceName(const std::string& voice)
{
    const std::string extension = kVoiceExtension;
    // Only a name longer than ".aac" loses it, so "one.aac" gives "one" while ".aac" on its own
    // stays as it is.
    if (voice.size() > extension.size() && voice.ends_with(extension)) {
        return voice.substr(0, voice.size() - extension.size());
    }
    return voice;
}

json::value readTips()
{
    std::ifstream file(kSourceRoot / "bundle/Assets/json/gameSceneTips/VortleScene.json");
    // Reads the whole file into one string before parsing it.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return json::parse(text);
}
} // namespace

TEST(TipsFileTest, MomentsTypesAndBlockingAreKnownAndEveryVoiceIsBuilt)
{
    // The executors must be registered before the registry can confirm each type name.
    StoryRegistration::registerTipExecutors();
    const json::value tips = readTips();
    ASSERT_EQ(tips.get_kind(), json::kind::object);
    const std::set<std::string> voices = builtVoices();
    const std::set<std::string> moments(TipEvent::All.begin(), TipEvent::All.end());
    std::size_t frames = 0;
    for (const auto& [moment, list] : tips.get_object()) {
        SCOPED_TRACE(moment);
        // Each top-level key must be one of the known tip moments.
        EXPECT_TRUE(moments.contains(moment));
        ASSERT_EQ(list.get_kind(), json::kind::array);
        for (const json::value& frame : list.get_array()) {
            ASSERT_EQ(frame.get_kind(), json::kind::object);
            const json::object& object = frame.get_object();
            ++frames;
            // A frame without a type gets an empty name, which the registry check below then
            // rejects.
            const std::string type = object.contains("type") ? object.at("type").get_text() : "";
            SCOPED_TRACE(type);
            EXPECT_TRUE(TipExecutorRegistry::registry.contains(type));
            // The values go through FrameValue, so a frame's flags and numbers are read the same
            // way here as by the tip builder.
            const bool blocking = object.contains("isBlocking") && FrameValue::toBool(object.at("isBlocking"));
            const int delay = object.contains("inSeconds") ? FrameValue::toInt(object.at("inSeconds")) : 0;
            if (blocking && delay > 0) {
                EXPECT_EQ(type, "WaitForMessageSync") << "only the wait may block timed: nothing ends other timed tips";
            }
            if (object.contains("mode")) {
                for (const json::value& mode : object.at("mode").get_array()) {
                    // Each mode number must lie between 0 and 3.
                    EXPECT_GE(FrameValue::toInt(mode), 0);
                    EXPECT_LE(FrameValue::toInt(mode), 3);
                }
            }
            if (!object.contains("voices")) {
                continue;
            }
            for (const json::value& voice : object.at("voices").get_array()) {
                const std::string name = voice.get_text();
                EXPECT_TRUE(isMarker(name) || voices.contains(voiceName(name))) << name;
            }
        }
    }
    std::size_t built = 0;
    // Building the same JSON must yield one tip per frame counted above; a frame the builder
    // dropped would lower the total.
    for (const auto& [moment, list] : TipDataBuilder::getSharedInstance().buildFromJson(tips)) {
        built += list.size();
    }
    EXPECT_EQ(built, frames) << "every frame became a tip";
}

TEST(TipsFileTest, TheVoicesTheMarkersAndTheLevelsAskForAreBuilt)
{
    const std::set<std::string> voices = builtVoices();
    std::set<std::string> wanted;
    // The number voices are asked for one by one from 0 to 99.
    for (int n = 0; n < 100; ++n) {
        wanted.insert(voiceName(BaseTipExecutor::numberVoice(n)));
    }
    // The step is 100 below 1000 and 1000 from there on, giving 100 to 900 and 1000 to 9000, nine
    // of each.
    for (int n = 100; n < 10000; n += n < 1000 ? 100 : 1000) {
        wanted.insert(voiceName(BaseTipExecutor::numberVoice(n)));
    }
    for (const char* word :
         {"Pause", "ToDefeat", "Candies", "Candy", "ToBreakTheShield", "ToGoToTheWorldOfMagic", "EqualTo", "NotEqualTo",
          "LessThan", "GreaterThan", "MultiplesOf", "FactorsOf", "SelectAllPrimes", "SelectAllComposite"}) {
        wanted.insert(std::string("instructions/") + word);
    }
    const auto& resolver = SceneStrategyResolver::getSharedInstance();
    for (const auto& level : resolver.strategies()) {
        // Both character names of each level are optional, and only those that are set are added.
        for (const auto& name : {level->getRuveduzCharacter(), level->getOtherCharacterName()}) {
            if (name) {
                wanted.insert("monsters/" + *name);
            }
        }
        // A level's purpose voice comes from its "##purpose##" parameter, without the extension.
        if (const auto purpose = level->getParameters().find("##purpose##"); purpose != level->getParameters().end()) {
            wanted.insert(voiceName(purpose->second));
        }
    }
    // The set holds distinct names: 100 + 9 + 9 numbers, 14 instruction words and 10 names from
    // the levels, 142 in all.
    EXPECT_EQ(wanted.size(), 100u + 9 + 9 + 14 + 10);
    for (const std::string& name : wanted) {
        EXPECT_TRUE(voices.contains(name)) << name;
    }
}

} // namespace quorvane
