// The skill filters played by touch through the game binary from the menu:
// the review after a login, the grown-ups' "Curriculum" tab and the
// summary over a practice board. What each changed is read from the store,
// the analytics log and the game's log afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FlowTest.h"

namespace quorvane {
namespace {

using flows::FlowTest;
using flows::GameRun;
using flows::queryStore;
using flows::screensEntered;

class SkillFilterFlowsTest : public FlowTest {
protected:
    GameRun play(const std::string& fixture, int seconds) { return FlowTest::play(fixture, 7, seconds); }

    // Each of the learner's skills whose name starts so, with whether all
    // its skill types are switched on.
    Rows skillsOf(const std::string& learner, const std::string& prefix) const
    {
        return queryStore(dataFolder(),
                          "SELECT k.name, MIN(s.isEnabled) FROM StudentSkillSummary s"
                          " JOIN SkillType t ON s.skillType = t.pk JOIN Skill k ON t.skill = k.pk"
                          " JOIN Student st ON s.student = st.pk WHERE st.firstname = '"
                              + learner + "' AND k.name LIKE '" + prefix + "%' GROUP BY k.name ORDER BY k.entityId");
    }

    // The web-analytics actions of one category, in order.
    std::vector<std::string> analyticsActions(const std::string& category) const
    {
        std::vector<std::string> actions;
        std::ifstream log(dataFolder() / "services" / "web-analytics.log");
        for (std::string line; std::getline(log, line);) {
            if (line.find(R"("tracker":"Numblewick",)") != std::string::npos
                && line.find(R"("category":")" + category + '"') != std::string::npos) {
                const auto at = line.find(R"("action":")");
                if (at != std::string::npos) {
                    const auto from = at + 10;
                    actions.push_back(line.substr(from, line.find('"', from) - from));
                }
            }
        }
        return actions;
    }
};

// Bo logs in from the menu's chooser, the review of his grade and skills
// opens, a finger switches "Add within 100" on, and "Go!" goes back to the
// menu with the switch stored.
TEST_F(SkillFilterFlowsTest, TheLoginReviewStoresASwitchedSkillAndGoReturnsToTheMenu)
{
    const GameRun run = play("login-review.taps", 8);
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "SelectUserLayer", "SkillFilterStudentLoginView", "Home"}));
    EXPECT_EQ(skillsOf("Bo", "Add within"),
              (Rows{{"Add within 5", "0"},
                    {"Add within 10", "1"},
                    {"Add within 20", "1"},
                    {"Add within 100", "1"},
                    {"Add within 1000", "0"}}));
    EXPECT_EQ(skillsOf("Mia", "Add within 100").front(), (std::vector<std::string>{"Add within 100", "0"}))
        << "only Bo's rows";
    EXPECT_EQ(analyticsActions("Student"), std::vector<std::string>{"LoginSkillFilter"});
    EXPECT_EQ(analyticsActions("Parent").back(), "SkillSwitchOperatred");
}

// The grown-ups' "Curriculum" tab: the topic switch of "Addition" turns
// every addition skill of Mia's off, and the back arrow leaves.
TEST_F(SkillFilterFlowsTest, TheCurriculumTabSwitchesATopicOffByTouch)
{
    const GameRun run = play("curriculum-switch.taps", 8);
    EXPECT_EQ(screensEntered(run.log), (std::vector<std::string>{"Home", "ParentScene", "Home"}));
    for (const auto& row : skillsOf("Mia", "Add within")) {
        SCOPED_TRACE(row.front());
        EXPECT_EQ(row.back(), "0");
    }
    EXPECT_EQ(skillsOf("Mia", "Subtract within 10").front(), (std::vector<std::string>{"Subtract within 10", "1"}))
        << "other topics stay";
    const auto actions = analyticsActions("Parent");
    EXPECT_NE(std::find(actions.begin(), actions.end(), "SkillFiltering"), actions.end());
}

// Practice opens the summary over the board and "Start" closes it; the
// settings button opens it again, "Customise" the child's skills screen,
// whose back arrow brings a new summary; switching the "Arithmetic" domain
// off there and pressing "Start" restarts the level, which the log shows as
// a new board after the summary's restart line.
TEST_F(SkillFilterFlowsTest, TheSettingsButtonsSummaryRestartsThePracticeLevelAfterASwitch)
{
    const GameRun run = play("summary-restart.taps", 11);
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "VortleScene", "SkillFilterStudentView", "VortleScene"}));
    const auto restart = run.log.find("The skill summary restarts the level");
    ASSERT_NE(restart, std::string::npos);
    EXPECT_NE(run.log.find("ENTERING the scene: VortleScene", restart), std::string::npos);
    EXPECT_EQ(queryStore(dataFolder(),
                         "SELECT d.name, sd.isEnabled FROM StudentDomain sd"
                         " JOIN Domain d ON sd.domain = d.pk JOIN Student s ON sd.student = s.pk"
                         " WHERE s.firstname = 'Mia' ORDER BY d.entityId"),
              (Rows{{"Arithmetic", "0"}, {"Number Properties", "1"}}));
    const auto parent = analyticsActions("Parent");
    EXPECT_EQ(std::count(parent.begin(), parent.end(), "SkillFilterSummary"), 3) << "three summaries shown";
    EXPECT_EQ(analyticsActions("Student"), std::vector<std::string>{"SkillFiltering"});
}

} // namespace
} // namespace quorvane
