/*
 * Exercises the process-wide QuorvaneRandom instance: draws over a range given in either order,
 * draws that leave out one value or a list of values, the answer when every value is left out,
 * repeatable draws after seeding, passwords, UUIDs and board entry points for the current device
 * profile. Each test starts from the same seed, so every run sees the same draws. Tests that
 * switch the device profile rely on TearDown to restore the tablet.
 */
#include "data/util/QuorvaneRandom.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"

namespace quorvane {
namespace {

// With this many draws every value of the small ranges used here turns up. The sets are compared
// whole, so a value that is absent or extra fails.
constexpr int Draws = 400;

class QuorvaneRandomTest : public ::testing::Test {
protected:
    // The instance is shared between tests, so reseeding here keeps one test's draws from shifting
    // another's.
    void SetUp() override { random().seed(20240611); }
    // The device profile is global, and the entry-point test switches it to a phone.
    void TearDown() override { DeviceProfile::setCurrent(DeviceProfile::tablet()); }

    QuorvaneRandom& random() { return QuorvaneRandom::getSharedInstance(); }

    // Returns the distinct results of Draws calls to draw.
    template <class Draw>
    std::set<int> drawn(Draw draw)
    {
        std::set<int> values;
        for (int i = 0; i < Draws; ++i) {
            values.insert(draw());
        }
        return values;
    }
};

TEST_F(QuorvaneRandomTest, DrawsEveryValueOfTheRangeInEitherOrder)
{
    struct Case {
        int first;
        int other;
        std::set<int> values;
    };
    // The expected sets show negative bounds acting as 0: -3..4 yields 0 to 4, and -5..-1 yields
    // only 0.
    const Case cases[] = {
        {2, 5, {2, 3, 4, 5}}, {5, 2, {2, 3, 4, 5}}, {-3, 4, {0, 1, 2, 3, 4}}, {7, 7, {7}}, {-5, -1, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn([&] { return random().randomBetween(c.first, c.other); }), c.values)
            << c.first << ", " << c.other;
    }
}

TEST_F(QuorvaneRandomTest, LeavesOutExcludedValues)
{
    // Leaving 1 out of 1..2 leaves only 2. A nullopt or out-of-range exclusion (-1) leaves the
    // whole range, and 9 in the list for 0..5 is ignored.
    EXPECT_EQ(drawn([&] { return random().randomIntBetween(1, 2, 1); }), std::set<int>{2});
    EXPECT_EQ(drawn([&] { return random().randomBetweenAndExcluding(3, 0, std::nullopt); }),
              (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(drawn([&] { return random().randomBetweenAndExcluding(0, 3, -1); }), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(drawn([&] {
                  return random().randomBetweenAndExcludingNumbers(0, 5, {0, 2, 4, 9});
              }),
              (std::set<int>{1, 3, 5}));
    EXPECT_EQ(drawn([&] { return random().randomBetweenAndExcludingNumbers(0, 3, {}); }), (std::set<int>{0, 1, 2, 3}));
}

TEST_F(QuorvaneRandomTest, AnswersTheLowerBoundWhenEverythingIsExcluded)
{
    // The bounds arrive swapped, and 3 comes back even though it is excluded. The duplicate 6 does
    // no harm.
    EXPECT_EQ(random().randomBetweenAndExcludingNumbers(6, 3, {3, 4, 5, 6, 6}), 3);
    EXPECT_EQ(random().randomIntBetween(4, 4, 4), 4);
    // The answer 0 agrees with the negative bound being read as 0.
    EXPECT_EQ(random().randomBetweenAndExcludingNumbers(-2, 1, {0, 1}), 0);
}

TEST_F(QuorvaneRandomTest, SeedingRepeatsTheDraws)
{
    random().seed(7);
    const int first = random().randomBetween(0, 1000000);
    // The UUID comes from the same seeded state, so it repeats too.
    const auto uuid = random().generateUUID();
    random().seed(7);
    EXPECT_EQ(random().randomBetween(0, 1000000), first);
    EXPECT_EQ(random().generateUUID(), uuid);
}

TEST_F(QuorvaneRandomTest, PasswordsAreLettersAndDigits)
{
    const auto password = random().generatePassword(8);
    EXPECT_EQ(password.size(), 8u);
    EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](unsigned char c) { return std::isalnum(c) != 0; }));
    EXPECT_EQ(random().generatePassword(0), "");
    EXPECT_EQ(random().generatePassword(-3), "");
    // Checks 3000 characters against the published alphabet itself, not just isalnum.
    EXPECT_EQ(random().generatePassword(3000).find_first_not_of(QuorvaneRandom::PasswordAlphabet), std::string::npos);
}

TEST_F(QuorvaneRandomTest, UUIDsHaveTheStandardUpperCaseForm)
{
    // Upper-case hex only, with version nibble 4 and variant 8, 9, A or B.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const auto uuid = random().generateUUID();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 50u);
}

// p[0], p[1] are a cell inside the board and p[2], p[3] the cell beyond its edge. Boards are 4
// cells wide on a phone and 6 on a tablet.
TEST_F(QuorvaneRandomTest, EntryPointsLieOnTheEdgeWithTheOutsideBeyondIt)
{
    for (const auto& [device, size] : {std::pair{DeviceProfile::phone(), 4}, std::pair{DeviceProfile::tablet(), 6}}) {
        DeviceProfile::setCurrent(device);
        std::set<std::array<double, 4>> seen;
        for (int i = 0; i < Draws; ++i) {
            const auto p = random().randomInitialPosition();
            seen.insert(p);
            // Equal first coordinates mean the step leaves through the second one, either from 0
            // to -1 or from size-1 to size.
            const bool alongRow = p[0] == p[2];
            if (alongRow) {
                EXPECT_TRUE((p[1] == 0 && p[3] == -1) || (p[1] == size - 1 && p[3] == size));
            } else {
                EXPECT_EQ(p[1], p[3]);
                EXPECT_TRUE((p[0] == 0 && p[2] == -1) || (p[0] == size - 1 && p[2] == size));
            }
            for (int k = 0; k < 2; ++k) {
                EXPECT_TRUE(p[k] >= 0 && p[k] < size);
            }
        }
        // Each of the four edges has size cells. A corner appears once per edge with a different
        // outside cell, so a phone gives 4 × 4 = 16 distinct entries.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(4 * size)) << size;
    }
}

} // namespace
} // namespace quorvane
