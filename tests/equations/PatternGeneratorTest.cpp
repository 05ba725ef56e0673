/*
 * Checks how board patterns are loaded from JSON and chosen by level. A PatternDetail is a grid of
 * rows of six entries in which only a 1 marks a candy. fillPatterns parses a file's text into
 * groups, each with a minLevel and patterns, and drops whatever does not fit the row count.
 * PatternGenerator reads the 4-row and 6-row files from the bundle root, which PatternFilesTest
 * points at a test folder before any generator is built. choosePatternGroupForLevel takes the
 * level that levelForMode derives from the game mode.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "equations/generators/PatternGenerator.h"
#include "platform/foundation/FileLocations.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// Only the first and last patterns of the first group are meant to load. The others have a row of
// five, only three rows, or a string entry. Of the groups, only the first and last are kept: the
// others have empty patterns, no patterns key or no minLevel, or are not objects.
constexpr const char* FourRowGroups = R"([
  {"minLevel": 0, "patterns": [
    [[1,0,1,0,1,0],[0,1,0,1,0,1],[1,1,0,0,1,1],[0,0,0,0,0,0]],
    [[1,1,1,1,1],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],
    [[1,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],
    [[1,0,0,0,0,"1"],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],
    [[2,0,0,0,0,1],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]
  ]},
  {"minLevel": 1, "patterns": []},
  {"minLevel": 2},
  {"patterns": [[[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]]]},
  "not a group",
  {"minLevel": 3, "patterns": [[[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]]]}
])";

TEST(PatternDetailTest, CountsOnesAndReadsRowMajorByColumnThenRow)
{
    const PatternDetail pattern({{1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1}, {1, 1, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}});
    // 3 + 3 + 4 + 0 ones gives 10.
    EXPECT_EQ(pattern.totalEquations(), 10);
    // The board asks with (column, row).
    EXPECT_TRUE(pattern.hasEquationAt(1, 2));
    EXPECT_FALSE(pattern.hasEquationAt(0, 3));
    EXPECT_TRUE(pattern.hasEquationAt(5, 1));
    EXPECT_FALSE(pattern.hasEquationAt(1, 0));
    // Any column or row outside the 6 × 4 grid gives false.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {6, 0}, {0, 4}, {99, 99}}) {
        EXPECT_FALSE(pattern.hasEquationAt(column, row)) << column << "," << row;
    }

    // Only entries of exactly 1 count; a 2 is neither counted nor found.
    const PatternDetail twos({{2, 1, 2, 0, 0, 0}});
    EXPECT_EQ(twos.totalEquations(), 1);
    EXPECT_FALSE(twos.hasEquationAt(0, 0));
}

TEST(PatternGeneratorTest, BadPatternsAndEmptyGroupsAreDroppedOnLoad)
{
    const auto groups = PatternGenerator::fillPatterns(FourRowGroups, 4, "board_patterns~4");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].minLevel(), 0);
    // Kept: the first pattern and the one with an entry of 2.
    ASSERT_EQ(groups[0].patterns().size(), 2u);
    EXPECT_EQ(groups[0].patterns()[0].totalEquations(), 10);
    EXPECT_EQ(groups[0].patterns()[1].totalEquations(), 1);
    EXPECT_EQ(groups[1].minLevel(), 3);
    EXPECT_EQ(groups[1].patterns()[0].totalEquations(), 24);

    // The same patterns are four rows short of a 6-row board.
    EXPECT_TRUE(PatternGenerator::fillPatterns(FourRowGroups, 6, "board_patterns~6").empty());
    // Text that is not JSON, or JSON that is not an array, gives no groups.
    EXPECT_TRUE(PatternGenerator::fillPatterns("{not json", 4, "broken").empty());
    EXPECT_TRUE(PatternGenerator::fillPatterns(R"({"minLevel": 0})", 4, "an object").empty());
}

class PatternFilesTest : public TestEnvironment {
protected:
    // Writes both pattern files under the test root and points the bundle root there; the tests
    // build their generator after this call.
    void writeBundle(const std::string& fourRows, const std::string& sixRows)
    {
        const auto folder = environment().rootDirectory() / "bundle" / "Assets" / "json";
        ASSERT_TRUE(FileLocations::writeFileAtomically(folder / "board_patterns~4.json", fourRows));
        ASSERT_TRUE(FileLocations::writeFileAtomically(folder / "board_patterns~6.json", sixRows));
        FileLocations::setBundleRoot(environment().rootDirectory() / "bundle");
    }

    // Returns the groups as JSON text in the shape fillPatterns reads: one group per level, each
    // with a single pattern of the given row count.
    static std::string groupsAt(const std::vector<int>& levels, int rows)
    {
        nlohmann::json groups = nlohmann::json::array();
        for (const int level : levels) {
            // A pattern whose first row holds `level + 1` candies names its group.
            std::vector<std::vector<int>> pattern(static_cast<std::size_t>(rows), std::vector<int>(6, 0));
            for (int column = 0; column <= level && column < 6; ++column) {
                pattern[0][static_cast<std::size_t>(column)] = 1;
            }
            groups.push_back({{"minLevel", level}, {"patterns", {pattern}}});
        }
        return groups.dump();
    }
};

TEST_F(PatternFilesTest, StoryBoardsStayAtLevelThreeAndOthersStartAtFour)
{
    // The 4-row groups start at 0, 3 and 5; the 6-row file has one group, at 1.
    writeBundle(groupsAt({0, 3, 5}, 4), groupsAt({1}, 6));
    const PatternGenerator generator;
    struct Case {
        int level;
        int mode;
        int group;
    };
    // The expected group is the one with the highest minLevel not above the derived level. Story
    // level 7 is held to 3 and story 0 stays at 0. Other modes give group 3 for levels 2 and 4, so
    // 2 is raised to at least 4, and give group 5 for levels 5 and 9.
    const std::vector<Case> cases{
        {7, PatternGenerator::StoryMode, 3},    {2, PatternGenerator::PracticeMode, 3},
        {5, PatternGenerator::PracticeMode, 5}, {9, PatternGenerator::SplitScreenMode, 5},
        {0, PatternGenerator::StoryMode, 0},    {4, PatternGenerator::TwoDevicesMode, 3},
    };
    for (const auto& c : cases) {
        const auto* group = generator.choosePatternGroupForLevel(PatternGenerator::levelForMode(c.level, c.mode), 4);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->minLevel(), c.group) << "level " << c.level << " mode " << c.mode;
    }
    // Any row count but 4 reads the 6-row file, whose first group starts at 1.
    EXPECT_EQ(&generator.getPatternDetailsFor(6), &generator.patternDetails6());
    EXPECT_EQ(&generator.getPatternDetailsFor(5), &generator.patternDetails6());
    // Level 0 finds no 6-row group, since the only one starts at 1.
    EXPECT_EQ(generator.choosePatternGroupForLevel(0, 6), nullptr);
    EXPECT_NE(generator.choosePatternGroupForLevel(PatternGenerator::levelForMode(0, 1), 6), nullptr);
}

TEST_F(PatternFilesTest, AMissingFileLeavesNoPattern)
{
    // Nothing is written under this root, so both files are missing.
    FileLocations::setBundleRoot(environment().rootDirectory() / "empty-bundle");
    const PatternGenerator generator;
    EXPECT_TRUE(generator.patternDetails4().empty());
    EXPECT_EQ(generator.choosePatternGroupForLevel(3, 4), nullptr);
}

// The pattern files the game ships.
TEST_F(PatternFilesTest, ShippedFilesGrowFromSparseToFullBoards)
{
    const PatternGenerator generator;
    for (const int rows : {PatternGenerator::FourRows, PatternGenerator::SixRows}) {
        SCOPED_TRACE(rows);
        const auto path = FileLocations::bundleRoot()
            / PatternGenerator::patternPath(rows == 4 ? PatternGenerator::FourRowPatternsName
                                                      : PatternGenerator::SixRowPatternsName);
        const auto text = FileLocations::readFile(path);
        ASSERT_TRUE(text) << path;
        const auto& groups = generator.getPatternDetailsFor(rows);
        const auto listed = nlohmann::json::parse(*text);
        // Nothing was dropped.
        ASSERT_EQ(groups.size(), listed.size());
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ(groups.front().minLevel(), 0);
        double previousAverage = 0;
        int previousLevel = -1;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const auto& group = groups[i];
            EXPECT_EQ(group.patterns().size(), listed[i]["patterns"].size());
            EXPECT_GT(group.minLevel(), previousLevel);
            double total = 0;
            for (const auto& pattern : group.patterns()) {
                total += pattern.totalEquations();
            }
            // Groups with no patterns are dropped on load, and the count check above shows none
            // was dropped, so this divides by at least one.
            const double average = total / static_cast<double>(group.patterns().size());
            // Both minLevel and the average candies per pattern must rise strictly from group to
            // group.
            EXPECT_GT(average, previousAverage) << "group " << group.minLevel();
            previousAverage = average;
            previousLevel = group.minLevel();
        }
        // Story boards (levels 0 to 3) reach at least two groups, the others
        // the rest, up to a full board.
        EXPECT_NE(generator.choosePatternGroupForLevel(PatternGenerator::HighestStoryLevel, rows), &groups.front());
        int fullest = 0;
        for (const auto& pattern : groups.back().patterns()) {
            fullest = std::max(fullest, pattern.totalEquations());
        }
        // The last group holds at least one full board of rows × BoardColumns candies.
        EXPECT_EQ(fullest, rows * PatternGenerator::BoardColumns);
    }
}

} // namespace
} // namespace quorvane
