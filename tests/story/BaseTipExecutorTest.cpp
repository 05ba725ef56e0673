/*
 * Checks how BaseTipExecutor, once run over a story level with game parameters and a student's
 * candy total, turns a frame's voice list into audio file names and fills markers in tip text.
 * Each test builds a fresh executor through runTip on the TipTest board, then reads getVoices or
 * getFormattedText. The tests expect that a level parameter wins over a game parameter of the same
 * key, that an "Unknown" act trims long voice lists, and that an executor runs only once and drops
 * its parameters when the scene exits.
 */
#include "story/tips/BaseTipExecutor.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TipTest.h"
#include "configuration/json/reader.h"
#include "story/frames/ConversationFrameData.h"

namespace quorvane {

class BaseTipExecutorTest : public TipTest {
protected:
    using VoiceList = BaseTipExecutor::VoiceList;

    // A tip run on the board with the game parameters, over the level.
    std::shared_ptr<BaseTipExecutor> runTip(const TipExecutionStatus::Parameters& parameters,
                                            const DefaultSceneStrategy::Definition& definition = storyLevel(),
                                            std::int64_t totalCandies = 0)
    {
        // Each call makes a new executor, because a run executor no longer passes isValidFor (see
        // the last test), so cases must not share one.
        auto tip = std::make_shared<BaseTipExecutor>();
        // totalCandies is what the student has collected; the remaining count voiced and shown is
        // the level's target minus this.
        tip->executeFor(*board, level(definition), parameters, TipStudent{FakeTipScene::kStudentId, totalCandies});
        return tip;
    }

    static ConversationFrameData framed(const std::string& voices)
    {
        // Wraps the given JSON as the value of "voices", so a non-list such as "7" gives a frame
        // whose voice list is absent.
        return ConversationFrameData(FrameData::fromObject(json::parse(R"({"voices": )" + voices + "}").get_object()));
    }
};

// A number is split into thousands, hundreds and the rest, with zero parts left out: 1999 gives
// 1000, 900 and 99, and 2300 gives 2000 and 300. A negative answer is voiced as it stands, while
// text that is not a number, one too large to parse, or a missing answer gives numbers/0.aac.
TEST_F(BaseTipExecutorTest, TheAnswerIsSpokenAsThousandsHundredsAndTheRest)
{
    struct Case {
        std::optional<std::string> answer;
        VoiceList voices;
    };
    const Case cases[] = {
        {"7", {"numbers/7.aac"}},
        {"100", {"numbers/100.aac"}},
        {"1000", {"numbers/1000.aac"}},
        {"1999", {"numbers/1000.aac", "numbers/900.aac", "numbers/99.aac"}},
        {"2045", {"numbers/2000.aac", "numbers/45.aac"}},
        {"2300", {"numbers/2000.aac", "numbers/300.aac"}},
        {"345", {"numbers/300.aac", "numbers/45.aac"}},
        {"-5", {"numbers/-5.aac"}},
        {"seven", {"numbers/0.aac"}},
        {"99999999999999999999999", {"numbers/0.aac"}},
        {std::nullopt, {"numbers/0.aac"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(missing)"));
        TipExecutionStatus::Parameters parameters;
        // The key is left out entirely for the missing case, rather than set to an empty string.
        if (c.answer) {
            parameters["#answer#"] = *c.answer;
        }
        EXPECT_EQ(runTip(parameters)->getVoices(framed(R"(["##answer##"])")), c.voices);
    }
}

TEST_F(BaseTipExecutorTest, MarkersKeepTheirPlaceAndOtherEntriesStay)
{
    auto tip = runTip({{"#answer#", "345"}, {"#resultType#", "Equal To"}});
    // Only double-hash markers expand. "##answer##" becomes two entries and pushes the later
    // entries along, while null, a single-hash "#answer#" and "" pass through unchanged. "Equal
    // To" loses its space to name instructions/EqualTo.aac.
    EXPECT_EQ(tip->getVoices(framed(R"(["a.aac", "##answer##", null, "#answer#", "##resultType##", "##pause##", ""])")),
              (VoiceList{"a.aac", "numbers/300.aac", "numbers/45.aac", std::nullopt, "#answer#",
                         "instructions/EqualTo.aac", "instructions/Pause.aac", ""}));
    // With no candies collected, the remaining count is voiced as numbers/10.aac.
    EXPECT_EQ(tip->getVoices(framed(R"(["##monster##", "##candiesremaining##"])")),
              (VoiceList{"monsters/Zazorare.aac", "numbers/10.aac"}));
    EXPECT_EQ(tip->getVoices(framed("7")), std::nullopt) << "a frame without a voice list has none";
}

TEST_F(BaseTipExecutorTest, TheUnknownActKeepsOnlyWhatFollowsTheFirstFourOfALongList)
{
    auto definition = storyLevel();
    definition.act = "Unknown";
    auto tip = runTip({}, definition);
    // Five entries keep only the fifth, three stay whole, and exactly four leave an empty list.
    EXPECT_EQ(tip->getVoices(framed(R"(["a", "b", "c", "d", "e"])")), (VoiceList{"e"}));
    EXPECT_EQ(tip->getVoices(framed(R"(["a", "b", "c"])")), (VoiceList{"a", "b", "c"}));
    EXPECT_EQ(tip->getVoices(framed(R"(["a", "b", "c", "d"])")), VoiceList{});
}

TEST_F(BaseTipExecutorTest, OneCandyLeftIsSingularInVoiceAndText)
{
    auto definition = storyLevel();
    // With a target of 9, a student total of 8 leaves 1 and 7 leaves 2.
    definition.totalCandiesToCollect = 9;
    struct Case {
        std::int64_t total;
        const char* third;
        const char* text;
    };
    const Case cases[] = {
        {8, "instructions/Candy.aac", "Only 1 more candy to defeat Zazorare"},
        {7, "instructions/Candies.aac", "Only 2 more candies to defeat Zazorare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto tip = runTip({}, definition, c.total);
        EXPECT_EQ(tip->getVoices(framed(R"(["x", "##candiesremaining##", "instructions/Candies.aac"])")),
                  (VoiceList{"x", "numbers/" + std::to_string(9 - c.total) + ".aac", c.third}));
        // The text is made singular as well: "candies" becomes "candy" when one is left.
        EXPECT_EQ(tip->getFormattedText("Only #candies# more candies to defeat #ruveduz1#"), c.text);
    }
    // The singular swap looks only at the third entry, so Candies.aac in first place is kept.
    auto tip = runTip({}, definition, 8);
    EXPECT_EQ(tip->getVoices(framed(R"(["instructions/Candies.aac", "x", "y"])")),
              (VoiceList{"instructions/Candies.aac", "x", "y"}))
        << "only the third entry";
}

TEST_F(BaseTipExecutorTest, TextMarkupFillsTheLevelMessageThenTheCandiesAndTheVillain)
{
    auto definition = storyLevel();
    // The level message itself holds #candies# and #ruveduz1#, so those are filled after the
    // message is inserted: 4 collected gives 6.
    definition.parameters = {{"#defeatTargetMessage#", "You need only #candies# more candies to defeat #ruveduz1#"},
                             {"#answer#", "from the level"}};
    // The level's #answer# ("from the level") replaces the game's "12".
    auto tip = runTip({{"#answer#", "12"}, {"#resultType#", "Less Than"}}, definition, 4);
    EXPECT_EQ(tip->getFormattedText("#defeatTargetMessage#! #resultType# #answer#"),
              "You need only 6 more candies to defeat Zazorare! Less Than from the level")
        << "a level key replaces the game's";
}

TEST_F(BaseTipExecutorTest, PurposeIsTheLevelsVoiceElseToDefeatItsTarget)
{
    struct Case {
        const char* name;
        std::optional<std::string> purpose;
        std::optional<std::string> other;
        VoiceList voices;
    };
    const Case cases[] = {
        {"the level's purpose",
         "instructions/ToBreakTheShield.aac",
         "DarkMagician",
         {"instructions/ToBreakTheShield.aac"}},
        {"the other character",
         std::nullopt,
         "DarkMagician",
         {"instructions/ToDefeat.aac", "monsters/DarkMagician.aac"}},
        {"an empty other character", std::nullopt, "", {"instructions/ToDefeat.aac", "monsters/Zazorare.aac"}},
        {"no other character", std::nullopt, std::nullopt, {"instructions/ToDefeat.aac", "monsters/Zazorare.aac"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = storyLevel();
        definition.otherCharacter = c.other;
        if (c.purpose) {
            definition.parameters["##purpose##"] = *c.purpose;
        }
        auto tip = runTip({{"##purpose##", "instructions/FromTheGame.aac"}}, definition);
        // A purpose set on the level wins over the game's; without one, the game's
        // instructions/FromTheGame.aac is used.
        const VoiceList expected = c.purpose ? c.voices : VoiceList{"instructions/FromTheGame.aac"};
        EXPECT_EQ(tip->getVoices(framed(R"(["##purpose##"])")), expected) << "a level key wins over the game's";
        // With no purpose from either source, the fallback is ToDefeat followed by the other
        // character, or Zazorare when that is empty or absent.
        auto plain = runTip({}, definition);
        EXPECT_EQ(plain->getVoices(framed(R"(["##purpose##"])")), c.voices);
    }
}

TEST_F(BaseTipExecutorTest, ATipRunsOnceAndLeavingDropsItsParameters)
{
    auto tip = std::make_shared<BaseTipExecutor>();
    // {"only": 1} limits the tip to the first occurrence: it is valid at count 1, not at 2, and
    // not at all once executed.
    tip->setTipData(TipData(FrameData::fromObject(json::parse(R"({"only": 1})").get_object())));
    const auto sceneStrategy = level(storyLevel());
    EXPECT_TRUE(tip->isValidFor(*board, sceneStrategy, 1, 0, {}));
    EXPECT_FALSE(tip->isValidFor(*board, sceneStrategy, 2, 0, {}));
    tip->executeFor(*board, sceneStrategy, {{"#answer#", "3"}}, {});
    EXPECT_FALSE(tip->isValidFor(*board, sceneStrategy, 1, 0, {}));
    // Leaving clears the parameters handed in by executeFor.
    tip->onBeforeExit();
    EXPECT_TRUE(tip->getParameters().empty());
}

} // namespace quorvane
