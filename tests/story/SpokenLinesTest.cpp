// The words a child hears are the words the child reads. Every bubble the
// coach shows with voices, at every level of the story, with one candy or
// several left and with every prompt of the curriculum, and every line of
// the story, against the text the voice builder hands the speech engine (the build
// tree's tools/audio/voices/, one text file a voice). Case and punctuation
// are not heard, so only the words are compared.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TipTest.h"
#include "board/SceneStrategyResolver.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "story/frames/ConversationFrameData.h"
#include "story/frames/FrameData.h"
#include "story/frames/FrameValue.h"
#include "story/tips/BaseTipExecutor.h"
#include "story/tips/TipData.h"

namespace quorvane {

namespace {
namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path();
const fs::path kVoiceTexts = fs::path(QUORVANE_TEST_BUNDLE).parent_path() / "tools/audio/voices";
constexpr const char* kVoiceExtension = ".aac";
// Candies left: one (the singular) and several.
constexpr std::int64_t kCandiesLeft[] = {1, 7};
constexpr const char* kAnswer = "7";

std::string fileText(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

json::value readJson(const fs::path& path)
{
    return json::parse(fileText(path));
}

// The words of a text, lower case, one space apart.
std::string words(const std::string& text)
{
    std::string joined;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            joined += (joined.empty() ? "" : " ") + word;
            word.clear();
        }
    }
    return joined;
}

// What the speech engine is given for a voice file the game asks for.
std::string spokenText(const std::string& voice)
{
    std::string name = voice;
    if (name.ends_with(kVoiceExtension)) {
        name.resize(name.size() - std::string(kVoiceExtension).size());
    }
    const fs::path text = kVoiceTexts / (name + ".txt");
    if (!fs::exists(text)) {
        return "<no voice text " + text.string() + ">";
    }
    return fileText(text);
}

std::string heard(const BaseTipExecutor::VoiceList& voices)
{
    std::string spoken;
    for (const auto& voice : voices) {
        if (voice) {
            spoken += spokenText(*voice) + " ";
        }
    }
    return words(spoken);
}

// The prompts of the curriculum, as the board shows them before the answer.
std::set<std::string> promptPrefixes()
{
    std::set<std::string> prefixes;
    const json::value rows = readJson(kSourceRoot / "bundle/Assets/json/referenceData/seed/topicResultSubType.json");
    for (const json::value& row : rows.get_array()) {
        prefixes.insert(row.get_object().at("promptPrefix").get_text());
    }
    return prefixes;
}
} // namespace

class SpokenLinesTest : public TipTest {};

TEST_F(SpokenLinesTest, EveryCoachBubbleSaysWhatItShowsAtEveryLevelAndPrompt)
{
    const json::value tips = readJson(kSourceRoot / "bundle/Assets/json/gameSceneTips/VortleScene.json");
    ASSERT_EQ(tips.get_kind(), json::kind::object);
    const std::set<std::string> prefixes = promptPrefixes();
    ASSERT_GE(prefixes.size(), 8u);
    std::set<std::string> faults;
    int compared = 0;
    for (const auto& [moment, list] : tips.get_object()) {
        for (const json::value& object : list.get_array()) {
            const FrameData frame = FrameData::fromObject(object.get_object());
            const ConversationFrameData conversation(frame);
            const auto text = conversation.getText();
            if (!text || !object.get_object().contains("voices")) {
                continue;
            }
            const auto& fields = object.get_object();
            const bool firstBoardOnly = fields.contains("only") && FrameValue::toInt(fields.at("only")) == 0;
            for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
                const std::int64_t target = level->getTotalCandiesToCollect();
                // The last act's level keeps only the end of a long voice list,
                // made for its target; no learner meets it on a first board.
                if (target <= 0 || (firstBoardOnly && level->act() == BaseTipExecutor::UnknownAct)) {
                    continue;
                }
                for (const std::int64_t left : kCandiesLeft) {
                    for (const std::string& prefix : prefixes) {
                        auto tip = std::make_shared<BaseTipExecutor>();
                        tip->setTipData(TipData(frame));
                        tip->executeFor(*board, level, {{"#answer#", kAnswer}, {"#resultType#", prefix}},
                                        TipStudent{FakeTipScene::kStudentId, target - left});
                        // The conversation tip fills its text in; the pointing tips show it as written.
                        const std::string shown =
                            frame.getType() == "GameConversation" ? tip->getFormattedText(*text) : *text;
                        const std::string spoken =
                            heard(tip->getVoices(conversation).value_or(BaseTipExecutor::VoiceList{}));
                        ++compared;
                        if (words(shown) != spoken) {
                            faults.insert(moment + " " + frame.getType() + " at " + level->act().value_or("?")
                                          + ":\n  shown: " + shown + "\n  heard: " + spoken);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    std::ostringstream report;
    for (const std::string& fault : faults) {
        report << fault << "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " bubbles say other words than they show:\n" << report.str();
}

TEST_F(SpokenLinesTest, EveryStoryLineIsSpokenAsItIsShown)
{
    int lines = 0;
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "bundle/Assets/json/storyScenes")) {
        SCOPED_TRACE(entry.path().filename().string());
        const json::value frames = readJson(entry.path());
        for (const json::value& object : frames.get_array()) {
            const FrameData frame = FrameData::fromObject(object.get_object());
            const ConversationFrameData conversation(frame);
            const auto text = conversation.getText();
            const auto voices = conversation.getVoices();
            if (frame.getType() != "Conversation" || !text) {
                continue;
            }
            ASSERT_TRUE(voices && voices->size() == 1 && voices->front()) << *text;
            EXPECT_EQ(words(spokenText(*voices->front())), words(*text)) << *voices->front();
            ++lines;
        }
    }
    EXPECT_GT(lines, 90);
}

} // namespace quorvane
