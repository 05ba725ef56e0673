/*
 * Checks how FullAppStrategy picks what a learner is tested on: the skill type, the prompt, the
 * current scene and the candy rule, along with the wrong-answer text and the last play's smallest
 * answer. SetUp seeds the store through the fixture's helpers with two domains, three topics, two
 * result types and four skill types. Each test then adds learner rows, calls save() and queries
 * the code under test. Random choices are asked for many times, and the set of ids drawn is
 * compared, so a test passes only when every allowed id turns up and no other does.
 */
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EquationStoreFixture.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/Scene.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/StudentScene.h"
#include "equations/FullAppStrategy.h"
#include "equations/GamePlaySkillAnalysis.h"
#include "equations/generators/EquationGenerationError.h"
#include "equations/generators/EquationGeneratorResponse.h"

namespace quorvane {
namespace {

// Skill types 11 to 13 of domain 1 and 21 of domain 2, with prompts of two
// result types for topic 1 and none for topic 3.
class AppStrategyTest : public EquationStoreFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because every helper below writes into the context it
        // prepares.
        EquationStoreFixture::SetUp();
        const auto first = domain(1);
        const auto second = domain(2);
        const auto addition = topic(1, first, "ADD", "A");
        const auto other = topic(2, second, "ADD", "A");
        // Topic 3 is given no prompt, so a skill type on it has nothing to offer; the last check
        // of the prompt test depends on this.
        topic(3, first, "ADD", "A");
        equal = resultType(1, "EQ");
        compare = resultType(2, "CMP");
        prompt(1, addition, resultSubType(1, 1, equal), "Equal To");
        prompt(2, addition, resultSubType(2, 5, compare), "Less Than");
        // Prompt 3 reuses result sub type 1 on topic 2, so the same sub type belongs to two
        // topics.
        prompt(3, other, ResultSubType::findByEntityId(1, context), "Equal To");
        // Skill types 11 to 13 take their own id as the last argument, while 21 takes 1, so it
        // ties with nothing on topic 1.
        for (int id : {11, 12, 13}) {
            skillType<SkillTypeAddition>(id, skill(id, addition), id);
        }
        skillType<SkillTypeAddition>(21, skill(21, other), 1);
    }

    std::shared_ptr<SkillType> byId(int id) { return SkillType::findByEntityId(id, context); }

    // Draws 60 times from one strategy and collects the ids. The strategy has to return a skill
    // type for this learner, because the result is dereferenced. An id-less skill type shows up as
    // 0, which makes the set comparison fail.
    std::set<int> drawnSkillTypes(int studentId)
    {
        std::set<int> drawn;
        FullAppStrategy strategy;
        for (int i = 0; i < 60; ++i) {
            drawn.insert(strategy.findSkillTypeToBeTested(studentId)->entityId().value_or(0));
        }
        return drawn;
    }

    std::shared_ptr<ResultType> equal;
    std::shared_ptr<ResultType> compare;
};

// Status: 13 keeps the helper's default, 12 is in progress and 11 is completed. The expected 12
// shows that completed rows are skipped and that 12 beats 13, which is also unfinished.
TEST_F(AppStrategyTest, TheUnfinishedSkillTypeOfLowestSequenceIsTested)
{
    const auto maya = student(1);
    summary(maya, byId(13));
    summary(maya, byId(12), RecordStatus::IN_PROGRESS);
    summary(maya, byId(11), RecordStatus::COMPLETED);
    save();
    EXPECT_EQ(FullAppStrategy().findSkillTypeToBeTested(1)->entityId(), 12);
}

TEST_F(AppStrategyTest, WithNothingLeftToLearnASkillTypeIsDrawnAtRandom)
{
    // Everything completed: any enabled skill type.
    const auto maya = student(1);
    for (int id : {11, 12, 13}) {
        summary(maya, byId(id), RecordStatus::COMPLETED);
    }
    // The trailing false switches 21 off, so it must not show up among maya's draws even though it
    // is completed like the rest.
    summary(maya, byId(21), RecordStatus::COMPLETED, false);
    // Everything switched off: any of them all the same.
    const auto leo = student(2);
    for (int id : {11, 12}) {
        // Both of leo's rows are off, yet both are still drawn, so being switched off only narrows
        // the draw when something else is left.
        summary(leo, byId(id), RecordStatus::NOT_STARTED, false);
    }
    // Unfinished only in a switched-off domain: any enabled summary.
    const auto ada = student(3);
    summary(ada, byId(11), RecordStatus::COMPLETED);
    summary(ada, byId(21), RecordStatus::NOT_STARTED);
    // Ada's only unfinished skill type, 21, sits in the domain switched off for her, so she falls
    // back to the random draw, and both her summaries are expected.
    domainSwitch(ada, Domain::findByEntityId(1, context), true);
    domainSwitch(ada, Domain::findByEntityId(2, context), false);
    // Learner 4 has no summaries at all, so the strategy is expected to return nullptr rather than
    // draw.
    student(4);
    save();
    EXPECT_EQ(drawnSkillTypes(1), (std::set<int>{11, 12, 13}));
    EXPECT_EQ(drawnSkillTypes(2), (std::set<int>{11, 12}));
    EXPECT_EQ(drawnSkillTypes(3), (std::set<int>{11, 21}));
    EXPECT_EQ(FullAppStrategy().findSkillTypeToBeTested(4), nullptr);
}

TEST_F(AppStrategyTest, ThePromptComesFromTheLearnersEnabledResultTypes)
{
    const auto maya = student(1);
    // Maya keeps only the equality type, so for topic 1 only prompt 1 fits. Prompt 3 is also
    // "Equal To" but belongs to topic 2.
    resultTypeSwitch(maya, equal, true);
    resultTypeSwitch(maya, compare, false);
    const auto leo = student(2);
    // With every result type off for leo, both topic 1 prompts must still come up across 40 draws.
    resultTypeSwitch(leo, equal, false);
    resultTypeSwitch(leo, compare, false);
    // Skill type 31 sits on topic 3, which has no prompt, and this drives the throw checked below.
    skillType<SkillTypeAddition>(31, skill(31, Topic::findByEntityId(3, context)), 31);
    save();
    FullAppStrategy strategy;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(strategy.findTopicResultSubTypeFor(1, byId(11))->entityId(), 1);
    }
    std::set<int> anyPrompt;
    for (int i = 0; i < 40; ++i) {
        anyPrompt.insert(strategy.findTopicResultSubTypeFor(2, byId(11))->entityId().value_or(0));
    }
    EXPECT_EQ(anyPrompt, (std::set<int>{1, 2}));
    // Learner data answers none for topic 3; the play's set-up needs the
    // typed error that the board catches.
    EXPECT_THROW(strategy.findTopicResultSubTypeFor(1, byId(31)), EquationGenerationError);
}

TEST_F(AppStrategyTest, CandiesAlwaysCountAndTheCurrentSceneIsTheFirstUnfinished)
{
    const auto maya = student(1);
    for (int i = 1; i <= 3; ++i) {
        auto scene = Scene::createManagedObjectInContext(context);
        scene->setEntityId(i);
        // Scenes get sequences 10, 20 and 30, and only scene 1 is completed, so scene 2 is the
        // first unfinished one.
        scene->setSequence(i * 10);
        auto row = StudentScene::createManagedObjectInContext(context);
        row->setEntityId(i);
        row->setScene(scene);
        row->setStudent(maya);
        row->setStatus(std::string(i == 1 ? RecordStatus::COMPLETED : RecordStatus::NOT_STARTED));
    }
    save();
    FullAppStrategy strategy;
    EXPECT_EQ(strategy.getCurrentSceneFor(1)->entityId(), 2);
    // Learner 9 has no scene rows, which gives nullptr. The candy checks below expect true even
    // for this unknown learner, with or without a context.
    EXPECT_EQ(strategy.getCurrentSceneFor(9), nullptr);
    EXPECT_TRUE(strategy.shouldUpdateCandyCountFor(1));
    EXPECT_TRUE(strategy.shouldUpdateCandyCountFor(9, context));
}

TEST_F(AppStrategyTest, WrongAnswerMessagesFollowThePromptsPrefix)
{
    // The message table itself is tested with TopicResultSubType; the board
    // asks the play's response, which uses the prompt and the first answer.
    const auto row = [&](const std::string& prefix) {
        auto made = TopicResultSubType::createManagedObjectInContext(context);
        made->setPromptPrefix(prefix);
        return made;
    };
    // The answers are 10 and 4, with 10 first. For 12 the message adds the line "12 > 10", but for
    // 10 it leaves that line out, since 10 is equal to 10 rather than greater. A response with no
    // prompt gives the plain fallback text.
    EquationGeneratorResponse response(row("Less Than"));
    response.addAnswers({10, 4});
    EXPECT_EQ(response.getErrorMessage("7+5", 12), "7+5 = 12 \n 12 > 10 \n Choose candies < 10");
    EXPECT_EQ(response.getErrorMessage("7+3", 10), "7+3 = 10 \n Choose candies < 10");
    EXPECT_EQ(EquationGeneratorResponse().getErrorMessage("7+5", 12), "Wrong Answer");
}

TEST_F(AppStrategyTest, TheReferenceIsTheSmallestAnswerOfTheLastEndedPlay)
{
    int playId = 0;
    int equationId = 0;
    // playId and equationId are shared across learners, so every play and equation gets a unique
    // entity id.
    const auto play = [&](const std::shared_ptr<Student>& of, const char* status, std::vector<std::string> answers) {
        auto row = GamePlay::createManagedObjectInContext(context);
        row->setEntityId(++playId);
        row->setStudent(of);
        row->setStatus(std::string(status));
        for (const auto& answer : answers) {
            auto equation = GamePlayEquation::createManagedObjectInContext(context);
            equation->setEntityId(++equationId);
            equation->setGamePlay(row);
            equation->setDesiredAnswer(answer);
        }
    };
    // Each learner's last ended play holds the answers; an older ended play
    // and a newer unfinished one must not count. Answers compare as numbers
    // and blank candies ("-1") are no answer.
    const struct {
        std::vector<std::string> answers;
        std::optional<int> expected;
    } cases[] = {
        {{"9", "12", "15"}, 9}, {{"9", "12", "15", "-1"}, 9}, {{"7", "12"}, 7}, {{"-1", "-1"}, std::nullopt},
        {{"0", "3"}, 0},
    };
    int studentId = 0;
    for (const auto& row : cases) {
        const auto learner = student(++studentId);
        // For each learner, an older ended play with answers 1 and 2 and a newer in-progress play
        // with answer 1 frame the play under test. Either one would give 1 if it were picked.
        play(learner, RecordStatus::PLAY_ENDED, {"1", "2"});
        play(learner, RecordStatus::PLAY_ENDED, row.answers);
        play(learner, RecordStatus::IN_PROGRESS, {"1"});
    }
    // Cases take learner ids 1 to 5, so this learner is 6 and has no plays.
    const int withoutPlays = ++studentId;
    student(withoutPlays);
    save();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Case i belongs to learner i+1, because studentId starts at 0 and is incremented before
        // each use.
        EXPECT_EQ(GamePlaySkillAnalysis::findLastGamePlaySkillAnalysisFor(byId(11), static_cast<int>(i) + 1)
                      .lastSessionMinAnswer(),
                  cases[i].expected)
            << "case " << i;
    }
    EXPECT_EQ(GamePlaySkillAnalysis::findLastGamePlaySkillAnalysisFor(byId(11), withoutPlays).lastSessionMinAnswer(),
              std::nullopt);
}

} // namespace
} // namespace quorvane
