/*
 * Sets up each play recorder test over a seeded equation store and reports what the code under
 * test produced. SetUp runs the base setup first, then installs a recording analytics sink and a
 * level table for the test's duration, subscribes to the raise-event notification, and writes and
 * saves the curriculum and learner rows. Tests build equations and generation results with the
 * helpers, drive the shared Log, and then look rows up with the fetch helpers. TearDown clears
 * both slots and the Log's window factor before the base teardown runs.
 */
#pragma once
// Base fixture of the play recorder's tests: a small curriculum (topic "T1"
// with the prompt of result subtype 3; skill "S1" with skill type 11 and
// skill "S2" with skill type 12), learner 1 with both skill summaries, a
// board scene "Level 1" as current scene and a level row, and learner 2
// with neither scene nor level. A level table asks `levelTarget` candies.
// It records what the end of play reports: analytics events and
// "RaiseEvent" notifications.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Scene.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/names/EventNames.h"
#include "data/services/LevelTable.h"
#include "equations/Equation.h"
#include "equations/EquationStoreFixture.h"
#include "equations/EquationSummary.h"
#include "equations/Log.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/RecordingAnalyticsSink.h"

namespace quorvane {

// Every test reads and writes through the inherited context, so the ids below are entity ids of
// rows made in SetUp.
class LogFixture : public EquationStoreFixture {
protected:
    static constexpr int Learner = 1;
    static constexpr int OtherLearner = 2;
    // Skill type ids name both the rows made in SetUp and the key that skillTypeRow, playSkill and
    // summaryOf look them up by.
    static constexpr int Addition = 11;
    static constexpr int Subtraction = 12;
    // The value 3 a begin message carries to pick the prompt, while 47 is the entity id of that
    // result subtype row that a started play points at.
    static constexpr int PromptSubTypeValue = 3;
    static constexpr int ResultSubTypeId = 5;

    // Reports no strategy and the level target, reading it through the pointer at each call so
    // that a test changing levelTarget after SetUp is seen on the next lookup.
    class FixedLevelTable : public LevelTable {
    public:
        explicit FixedLevelTable(const std::int32_t* target) : target(target) {}
        Level findStrategyFor(const StudentScene&) const override { return {std::nullopt, *target}; }

    private:
        // Not owned: it points at the fixture's levelTarget, which is why TearDown uninstalls the
        // table before the fixture goes away.
        const std::int32_t* target;
    };

    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        AnalyticsSink::slot.install(analytics);
        LevelTable::slot.install(std::make_shared<FixedLevelTable>(&levelTarget));
        // A notification without an object still adds an empty NotificationObject, so the vector
        // gets one entry per notification, in the order they were posted.
        NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [this](const Notification& n) {
            notifications.push_back(n.object.value_or(NotificationObject{}));
        });

        auto inTopic = topic(1, domain(1), "C", "S");
        auto first = skill(1, inTopic);
        // The two skills differ only in minimum accuracy, 80 for the first against 100 for the
        // second; both need one correct answer and consider 0 last answers.
        first->setMinAccuracy(80.0);
        first->setMinCorrectAnswers(1);
        first->setLastNAnswerToConsider(0);
        auto second = skill(2, inTopic);
        second->setMinAccuracy(100.0);
        second->setMinCorrectAnswers(1);
        second->setLastNAnswerToConsider(0);
        // Each skill type is bound to one skill: 11 to the first and 12 to the second.
        skillType<SkillTypeAddition>(Addition, first, 1);
        skillType<SkillTypeSubtraction>(Subtraction, second, 1);
        // The prompt has entity id 1, which response() looks up; its result subtype has entity id
        // 5 and value 3.
        prompt(1, inTopic, resultSubType(ResultSubTypeId, PromptSubTypeValue, resultType(1, "RT")), "Find");

        auto learner = student(Learner);
        // The learner holds 5 candies before any play, which lets a test tell collected candies
        // from earlier ones.
        learner->setTotalCandies(5);
        // The other learner gets no skill summaries, scene or level rows.
        student(OtherLearner);
        summary(learner, skillTypeRow(Addition));
        summary(learner, skillTypeRow(Subtraction));
        auto scene = Scene::createManagedObjectInContext(context);
        scene->setEntityId(1);
        scene->setName("Level 1");
        scene->setType(StudentScene::kBoardSceneType);
        scene->setSequence(1);
        auto sceneRow = StudentScene::createManagedObjectInContext(context);
        sceneRow->setEntityId(1);
        sceneRow->setScene(scene);
        sceneRow->setStudent(learner);
        // The learner's scene row starts not started with 0 attempts.
        sceneRow->setStatus(std::string(RecordStatus::NOT_STARTED));
        sceneRow->setAttempts(0);
        auto level = StudentLevel::createManagedObjectInContext(context);
        level->setEntityId(1);
        level->setStudent(learner);
        level->setCurrentLevel(1);
        // Saving here puts the seeded rows in the store before any Log call, so a test starts with
        // no pending changes.
        save();
    }

    void TearDown() override
    {
        // Both slots are emptied so that a later test never sees this fixture's sink or a level
        // table pointing into a destroyed fixture.
        LevelTable::slot.install(nullptr);
        AnalyticsSink::slot.install(nullptr);
        // Log is one shared instance, so a factor a test changes would otherwise carry over into
        // later tests.
        log().setNewestWindowFactor(Log::DefaultNewestWindowFactor);
        EquationStoreFixture::TearDown();
    }

    std::shared_ptr<SkillType> skillTypeRow(int id) { return SkillType::findByEntityId(id, context); }

    // An equation of the skill type as a generator makes it; a num1 of -1
    // makes a blank candy.
    std::shared_ptr<Equation> equation(int skillTypeId, int num1, int num2, bool correct, int answer = 7)
    {
        // A negative num1 gives the blank operator and "-1" for both answers; otherwise the
        // operator is addition even for the subtraction skill type, and the correct answer is
        // always "7". For example, equation(Subtraction, 9, 5, false, 4) has answer "4" and
        // correct answer "7".
        auto made = std::make_shared<Equation>();
        made->setSkillType(skillTypeRow(skillTypeId));
        made->setNum1(num1);
        made->setNum2(num2);
        made->setOp(num1 < 0 ? Equation::BlankOperator : Equation::AdditionOperator);
        made->setAnswer(num1 < 0 ? "-1" : std::to_string(answer));
        made->setCorrectAnswer(num1 < 0 ? "-1" : "7");
        made->setIsCorrect(correct);
        // Set last, so the value describes the fields above.
        made->setValue(made->description());
        return made;
    }

    // A generation result with the prompt of the fixture, the equations and
    // one summary per given skill type (with made-up totals the end of play
    // recounts).
    std::shared_ptr<EquationGeneratorResponse> response(const std::vector<std::shared_ptr<Equation>>& equations,
                                                        const std::vector<int>& skillTypeIds)
    {
        auto made = std::make_shared<EquationGeneratorResponse>(TopicResultSubType::findByEntityId(1, context));
        // One answer, "7", matching the correct answer of every non-blank equation.
        made->answers().push_back("7");
        made->equations() = equations;
        for (int id : skillTypeIds) {
            // Each summary holds {7} as chosen and all answers, no generator, and totals of 9 and
            // 9.
            made->equationsSummaries().push_back(std::make_shared<EquationSummary>(
                skillTypeRow(id), std::vector<int>{7}, std::vector<int>{7}, nullptr, 9, 9));
        }
        return made;
    }

    std::shared_ptr<GamePlay> openPlayOf(int studentId)
    {
        // Expects at most one in-progress play per student, which is what the start is checked to
        // keep.
        return GamePlay::fetchUniqueWithPredicate(
            key(GamePlay::Attributes::status) == RecordStatus::IN_PROGRESS
                && key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == studentId,
            context);
    }

    std::shared_ptr<GamePlaySkill> playSkill(const std::shared_ptr<GamePlay>& play, int skillTypeId)
    {
        // The skill row of the given play for that skill type, so answers can be matched to the
        // play they belong to.
        return GamePlaySkill::fetchUniqueWithPredicate(
            key(GamePlaySkill::Relationships::gamePlay) == play
                && key(GamePlaySkill::Relationships::skillType, SkillType::kEntityIdAttribute) == skillTypeId,
            context);
    }

    std::shared_ptr<StudentSkillSummary> summaryOf(int studentId, int skillTypeId)
    {
        return StudentSkillSummary::fetchUniqueWithPredicate(
            key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                && key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute) == skillTypeId,
            context);
    }

    // The same instance across all tests, which is why TearDown resets its state.
    Log& log() { return Log::getSharedInstance(); }

    // Defaults to 1000 candies per level; FixedLevelTable reads it through its pointer.
    std::int32_t levelTarget = 1000;
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();
    std::vector<NotificationObject> notifications;
};

} // namespace quorvane
