/*
 * Tests for the managed-record layer. Each test starts a seeded store and creates records in one
 * shared context, then checks what fetches, counts, aggregates and id allocation see of saved and
 * unsaved rows. Some tests call restartStore to show that values survive a reopen. One test covers
 * the skill-type family, where a fetch through the abstract parent returns every kind and a fetch
 * through a kind returns only that kind.
 */
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/GameLog.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeDivision.h"
#include "data/model/SkillTypePrime.h"
#include "data/model/Student.h"
#include "data/model/User.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

class ManagedRecordTest : public StoreTestFixture {
protected:
    // The base setup runs first, and the seed is built before startStore, so the context this
    // fixture keeps opens onto the seeded store.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed();
        context = startStore();
    }

    // Makes an unsaved Student in the fixture's context and gives back the same pointer, so tests
    // can compare it by identity against fetch results. The caller must save for saved-row queries
    // to see it.
    std::shared_ptr<Student> student(std::int32_t entityId, const std::string& name)
    {
        auto record = Student::createManagedObjectInContext(context);
        record->setEntityId(entityId);
        // The login is the lowercased name, which lets findByLogin match a query typed in another
        // case.
        record->setLogin(Student::lowercaseLogin(name));
        record->setFirstname(name);
        record->setLastname(name);
        record->setTotalCandies(0);
        return record;
    }

    // Set by SetUp from startStore. The skill-type test replaces it with the context returned by
    // restartStore.
    std::shared_ptr<ManagedObjectContext> context;
};

// nextEntityId counts saved rows only. An empty table gives 1, and saved ids 3, 41 and 7 give 41 +
// 1 = 42, whatever order they were made in.
TEST_F(ManagedRecordTest, NextEntityIdIsOneMoreThanTheLargestSavedId)
{
    EXPECT_EQ(Student::nextEntityId(), 1);
    for (const int id : {3, 41, 7}) {
        student(id, "s" + std::to_string(id));
    }
    EXPECT_EQ(Student::nextEntityId(), 1) << "unsaved rows are not seen";
    ASSERT_TRUE(context->save());
    EXPECT_EQ(Student::nextEntityId(), 42);
    EXPECT_EQ(Student::nextEntityIdInManagedObjectContext(context), 42);
    EXPECT_EQ(User::nextEntityId(), 1) << "each entity counts its own rows";
}

// Object fetches and counts include the pending insert, so they see 2 rows. The count, max and
// projection expressions read only the saved row, so they give 1, 1 and the single login "maya".
TEST_F(ManagedRecordTest, UnsavedInsertsAreFetchedButNotAggregated)
{
    student(1, "Maya");
    ASSERT_TRUE(context->save());
    auto pending = student(2, "Omar");

    EXPECT_EQ(Student::findByEntityId(2), pending);
    EXPECT_EQ(Student::fetchWithPredicate(std::nullopt, 0).size(), 2u);
    EXPECT_EQ(Student::countOfEntities(), 2u);
    EXPECT_EQ(
        Student::fetchAggrigatedValue(Expression::count(key(Student::kEntityIdAttribute).path()), std::nullopt, context)
            ->integerValue(),
        1);
    EXPECT_EQ(
        Student::fetchAggrigatedValue(Expression::max(key(Student::kEntityIdAttribute).path()), std::nullopt, context)
            ->integerValue(),
        1);
    const auto projected = Student::fetchProjectedValue(Expression::keyPath(key(Student::Attributes::login).path()),
                                                        std::nullopt, context);
    ASSERT_EQ(projected.size(), 1u);
    EXPECT_EQ(projected[0].stringValue(), "maya");
    // No saved row has an id above 5, so the aggregate comes back empty rather than as a zero
    // value.
    EXPECT_FALSE(Student::fetchAggrigatedValue(Expression::max(key(Student::kEntityIdAttribute).path()),
                                               key(Student::kEntityIdAttribute) > 5, context));
}

// A limit of 0 means no limit, and 3 caps the result. Sorting ids below 4 descending with a limit
// of 1 leaves only id 3. An unknown key yields an empty result, not an error.
TEST_F(ManagedRecordTest, UniqueAndLimitedFetches)
{
    EXPECT_EQ(User::fetchUniqueWithPredicate(std::nullopt), nullptr);
    auto parent = User::createManagedObjectInContext(context);
    parent->setEntityId(1);
    for (int id = 1; id <= 4; ++id) {
        student(id, "s" + std::to_string(id));
    }
    ASSERT_TRUE(context->save());

    EXPECT_EQ(User::fetchUniqueWithPredicate(std::nullopt), parent);
    EXPECT_EQ(Student::fetchWithPredicate(std::nullopt, 0).size(), 4u);
    EXPECT_EQ(Student::fetchWithPredicate(std::nullopt, 3).size(), 3u);
    const auto newest = Student::fetchWithPredicate(
        key(Student::kEntityIdAttribute) < 4, SortDescriptor(key(Student::kEntityIdAttribute), false), context, 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0]->entityId(), 3);
    EXPECT_TRUE(Student::fetchWithPredicate(key("nickname") == "x", 0).empty()) << "an unknown key fails the fetch";
    EXPECT_EQ(Student::findByEntityId(99), nullptr);
}

// Apostrophes, double quotes, non-ASCII letters and SQL-like text are saved, reread after a
// restart, and found by a query in a different case.
TEST_F(ManagedRecordTest, NamesWithQuotesAndAnyLettersRoundTripAndAreFoundInAnyCase)
{
    const std::vector<std::pair<std::string, std::string>> names = {
        {"O'Connor", "o'connor"},
        {"Zoë", "ZOË"},
        {"Élodie \"Ellie\"", "élodie \"ellie\""},
        {"ŁUKASZ", "łukasz"},
        {"Ünal; DROP TABLE \"Student\"", "ünal; drop table \"student\""},
        {"日本", "日本"},
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        student(static_cast<std::int32_t>(i + 1), names[i].first);
    }
    ASSERT_TRUE(context->save());

    restartStore();
    EXPECT_EQ(Student::countOfEntities(), names.size());
    for (const auto& [typed, query] : names) {
        auto found = Student::findByLogin(query);
        ASSERT_TRUE(found) << typed;
        EXPECT_EQ(found->firstname(), typed);
        EXPECT_EQ(found->login(), Student::lowercaseLogin(typed));
    }
    EXPECT_EQ(Student::lowercaseLogin("ÀÉÎÕÜ Ωμέγα"), "àéîõü ωμέγα");
    // Only letters are lowered, so the byte that is not valid UTF-8 passes through unchanged
    // between 'a' and 'b'.
    EXPECT_EQ(Student::lowercaseLogin(std::string("A\xff"
                                                  "B")),
              std::string("a\xff"
                          "b"))
        << "stray bytes stay";
}

// Four records of three kinds. The addition lists the division and the prime as its parallels, so
// the prime's inverse side holds exactly one.
TEST_F(ManagedRecordTest, AFetchOfSkillTypeReturnsEveryKindAFetchOfAKindOnlyThatKind)
{
    auto addition = SkillTypeAddition::createManagedObjectInContext(context);
    addition->setEntityId(1);
    addition->setIsWithCarry(true);
    auto division = SkillTypeDivision::createManagedObjectInContext(context);
    division->setEntityId(2);
    division->setCorrectDivisor(3);
    auto prime = SkillTypePrime::createManagedObjectInContext(context);
    prime->setEntityId(3);
    auto second = SkillTypeAddition::createManagedObjectInContext(context);
    second->setEntityId(4);
    addition->addMyParallelSkillTypesObject(division);
    addition->addMyParallelSkillTypesObject(prime);
    EXPECT_EQ(SkillType::createManagedObjectInContext(context), nullptr) << "the parent is abstract";

    // The same checks run twice: first against unsaved records in memory, then after a save and
    // restart, when the records come from the store.
    for (const bool saved : {false, true}) {
        if (saved) {
            ASSERT_TRUE(context->save());
            context = restartStore();
        }
        EXPECT_EQ(SkillType::findAll().size(), 4u) << saved;
        EXPECT_EQ(SkillTypeAddition::findAll().size(), 2u) << saved;
        auto found = SkillType::findByEntityId(2);
        // A fetch through the parent must return the concrete subclass, so the cast succeeds and
        // the divisor is readable.
        ASSERT_TRUE(std::dynamic_pointer_cast<SkillTypeDivision>(found)) << saved;
        EXPECT_EQ(std::dynamic_pointer_cast<SkillTypeDivision>(found)->correctDivisor(), 3);
        EXPECT_EQ(SkillTypeDivision::findByEntityId(1), nullptr) << saved;
        EXPECT_EQ(SkillTypeAddition::findByEntityId(1)->isWithCarry(), true);
        EXPECT_EQ(SkillTypeAddition::findByEntityId(1)->myParallelSkillTypes().size(), 2u);
        EXPECT_EQ(SkillType::findByEntityId(3)->otherParallelSkillTypes().size(), 1u);
    }
}

// updateRemoteId writes and saves in one step. The context is left with no changes, and the value
// is there after a restart.
TEST_F(ManagedRecordTest, UpdateRemoteIdSavesAtOnce)
{
    student(5, "Maya");
    ASSERT_TRUE(context->save());
    Student::updateRemoteId("remote-5", 5);
    EXPECT_FALSE(context->hasChanges());
    restartStore();
    EXPECT_EQ(Student::findByEntityId(5)->remoteId(), "remote-5");
}

// The deletion shows in the context's count at once. nextEntityId still reads the saved maximum of
// 4 and so returns 5.
TEST_F(ManagedRecordTest, DeleteAllMatchingPredicateDeletesWithoutSaving)
{
    for (int id = 1; id <= 4; ++id) {
        student(id, "s" + std::to_string(id));
    }
    ASSERT_TRUE(context->save());
    Student::deleteAllMatchingPredicate(key(Student::kEntityIdAttribute) >= 3);
    EXPECT_EQ(Student::countOfEntities(), 2u);
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(Student::nextEntityId(), 5) << "the deletion is not saved yet";
}

// Results are id % 2, so ids 1 to 5 give 1, 0, 1, 0, 1, which is three right answers. No
// play-skill has id 2, so that count is 0.
TEST_F(ManagedRecordTest, AnswerCountsCountSavedRowsOfThePlay)
{
    auto skill = GamePlaySkill::createManagedObjectInContext(context);
    skill->setEntityId(1);
    for (int id = 1; id <= 5; ++id) {
        auto log = GameLog::createManagedObjectInContext(context);
        log->setEntityId(id);
        log->setResult(id % 2);
        log->setGamePlaySkill(skill);
    }
    ASSERT_TRUE(context->save());
    EXPECT_EQ(GameLog::fetchCountOfAnswersWithPredicate(
                  key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 1
                      && key(GameLog::Attributes::result) == 1,
                  context),
              3);
    EXPECT_EQ(GameLog::fetchCountOfAnswersWithPredicate(
                  key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 2, context),
              0);
}

TEST_F(ManagedRecordTest, NewestMatchesAreTheSortedLimitedFetchWhateverTheWindowAndUnsavedChanges)
{
    // Answers of two play-skills, saved, then changed, deleted and added in
    // memory: the newest-first reading must give the rows of the plain
    // sorted, limited fetch, through its window or past it.
    std::mt19937 random(7);
    // With the fixed seed of 7 the shuffle is the same on every run. below(n) gives 0 to n - 1.
    const auto below = [&random](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
    std::shared_ptr<GamePlaySkill> skills[2];
    for (int i = 0; i < 2; ++i) {
        skills[i] = GamePlaySkill::createManagedObjectInContext(context);
        skills[i]->setEntityId(i + 1);
    }
    constexpr int SavedAnswers = 60;
    constexpr int UnsavedAnswers = 10;
    std::vector<std::shared_ptr<GameLog>> answers;
    const auto addAnswer = [&](int id) {
        auto made = GameLog::createManagedObjectInContext(context);
        made->setEntityId(id);
        made->setResult(below(2));
        // About one answer in four goes to the second play-skill, which makes it the rare one in
        // the cases below.
        made->setGamePlaySkill(skills[below(4) == 0 ? 1 : 0]);
        answers.push_back(made);
    };
    for (int id = 1; id <= SavedAnswers; ++id) {
        addAnswer(id);
    }
    ASSERT_TRUE(context->save());
    // Ten random saved answers (60 / 6) are either flipped or deleted in memory, so the
    // newest-first reading must reflect unsaved edits and deletions of saved rows.
    for (int i = 0; i < SavedAnswers / 6; ++i) {
        const auto& row = answers[static_cast<std::size_t>(below(SavedAnswers))];
        if (below(2) == 0) {
            // result is optional, so an unset value counts as 0 before the flip.
            row->setResult(1 - row->result().value_or(0));
        } else {
            context->deleteObject(row);
        }
    }
    // Ids 61 to 70 are added without saving. As the highest ids, they are the first rows a
    // newest-first reading meets.
    for (int id = SavedAnswers + 1; id <= SavedAnswers + UnsavedAnswers; ++id) {
        addAnswer(id);
    }

    // `within`: rows that hold every match, whose newest rows are read first.
    struct Case {
        const char* name;
        Predicate predicate;
        std::optional<Predicate> within;
    };
    // Play-skills are matched both by the related entity id and by the object itself. The third
    // case matches nothing, so both fetches must be empty.
    const Case cases[] = {
        {"right answers of the common play-skill",
         key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 1
             && key(GameLog::Attributes::result) == 1,
         std::nullopt},
        {"wrong answers of the rare play-skill",
         key(GameLog::Relationships::gamePlaySkill) == skills[1] && key(GameLog::Attributes::result) == 0,
         std::nullopt},
        {"answers of no play-skill", key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 3,
         std::nullopt},
        {"wrong answers among the rare play-skill's",
         key(GameLog::Relationships::gamePlaySkill) == skills[1] && key(GameLog::Attributes::result) == 0,
         key(GameLog::Relationships::gamePlaySkill) == skills[1]},
        {"right answers among the common play-skill's",
         key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::kEntityIdAttribute) == 1
             && key(GameLog::Attributes::result) == 1,
         key(GameLog::Relationships::gamePlaySkill) == skills[0]},
    };
    const SortDescriptor newestFirst(key(GameLog::kEntityIdAttribute), false);
    for (const Case& c : cases) {
        // A count of 100 exceeds the 70 answers ever made, so that case compares whole match sets.
        // Window factors from 1 to 16 vary how far the newest-first reading looks at a time.
        for (std::size_t count : {1u, 2u, 5u, 100u}) {
            for (std::size_t window : {1u, 2u, 3u, 16u}) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " in a window factor of "
                             + std::to_string(window));
                // The vectors hold shared pointers, so the two fetches must return the same
                // objects in the same order.
                EXPECT_EQ(GameLog::fetchNewestWithPredicate(c.predicate, count, context, window, c.within),
                          GameLog::fetchWithPredicate(c.predicate, newestFirst, context, count));
            }
        }
    }
}

} // namespace
} // namespace quorvane
