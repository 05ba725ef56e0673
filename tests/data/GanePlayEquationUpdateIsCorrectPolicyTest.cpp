/*
 * Tests a migration policy that derives the isCorrect flag of GamePlayEquation rows. It checks the
 * text comparison first, then the effect on a version 6 store, where only a policy built for
 * version 6 writes the flag.
 */
#include <gtest/gtest.h>

#include "data/migrations/GanePlayEquationUpdateIsCorrectPolicy.h"
#include "data/model/QuorvaneModel.h"
#include "platform/store/PersistentStore.h"

namespace quorvane {
namespace {

TEST(GanePlayEquationUpdateIsCorrectPolicyTest, CorrectOnlyWhenBothTextsArePresentAndEqual)
{
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> desired;
        bool expected;
    };
    // The comparison is exact text, with no trimming and no numeric sameness. Two empty strings
    // count as correct, and a missing side never does.
    const std::vector<Case> cases = {
        {"12", "12", true},
        {"12", "12.0", false},
        {std::nullopt, "12", false},
        {"12", std::nullopt, false},
        {std::nullopt, std::nullopt, false},
        {"", "", true},
        {" 12", "12", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GanePlayEquationUpdateIsCorrectPolicy::isCorrect(test.answer, test.desired), test.expected)
            << test.answer.value_or("nil") << " / " << test.desired.value_or("nil");
    }
}

TEST(GanePlayEquationUpdateIsCorrectPolicyTest, OnlyTheVersion6MappingDerivesTheFlag)
{
    auto store = PersistentStore::openEmptyInMemory(QuorvaneModel::model(6));
    ASSERT_TRUE(store);
    SqliteDatabase& database = store->database();
    ASSERT_TRUE(database.execute("INSERT INTO \"GamePlayEquation\" (\"pk\", \"answer\", \"desiredAnswer\", \"num1\") "
                                 "VALUES (1, '5', '5', 2), (2, '5', '6', 3), (3, NULL, '6', NULL)"));
    // Each row is read as isCorrect/num1 in pk order, so the check covers both the flag and a
    // column the policy must leave alone.
    auto flags = [&database] {
        std::vector<std::string> values;
        SqliteStatement rows =
            database.prepare("SELECT \"isCorrect\", \"num1\" FROM \"GamePlayEquation\" ORDER BY \"pk\"");
        while (rows.step() == SqliteStatement::StepResult::Row) {
            values.push_back(rows.columnValue(0).description() + "/" + rows.columnValue(1).description());
        }
        return values;
    };

    // No version, 5 and 7 all succeed but write nothing: the flag stays nil and num1 keeps 2, 3
    // and nil.
    for (const std::optional<int> version : {std::optional<int>(), std::optional<int>(5), std::optional<int>(7)}) {
        ASSERT_TRUE(GanePlayEquationUpdateIsCorrectPolicy(version).createDestinationInstances(database));
        EXPECT_EQ(flags(), (std::vector<std::string>{"nil/2", "nil/3", "nil/nil"}));
    }
    std::string error;
    ASSERT_TRUE(GanePlayEquationUpdateIsCorrectPolicy(6).createDestinationInstances(database, &error)) << error;
    // Row 1 (5 vs 5) gets 1. Row 2 (5 vs 6) and row 3, whose answer is NULL, get 0.
    EXPECT_EQ(flags(), (std::vector<std::string>{"1/2", "0/3", "0/nil"}));
}

} // namespace
} // namespace quorvane
