// The Report tab of the parents' area, reached from the menu and played by
// touch through the game binary: opened for the logged-in learner, its
// learner button opens the chooser "Change Learner", and the learner chosen
// there is the one whose report then shows. A learner deleted on that
// chooser gives way to the learner logged in, or, with nobody logged in,
// to the chooser again; never to the "Unknown Error" alert.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::queryStore;
using flows::runGame;

// Two learners of a sibling app, Mia the active one, so the game logs her in.
constexpr const char* kReportFlowLearners = R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                                            R"({"name":"Bo","grade":"G1","active":false,"deleted":false}])";
constexpr const char* kReportFlowListName = "com.quorvane.students";

class ReportFlowTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        const auto folder = dataHome() / "quorvane-shared";
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / (std::string(kReportFlowListName) + ".pasteboard"));
        out << R"({"name":")" << kReportFlowListName << R"(","persistent":true,"items":{")" << kReportFlowListName
            << R"(":")" << Base64::encode(kReportFlowLearners) << R"("}})";
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    GameRun play(const std::string& fixture, int seconds, const std::string& screenshot)
    {
        return runGame(dataFolder(),
                       {"--seed", "5", "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds),
                        "--screenshot", (temporaryDirectory() / screenshot).string()},
                       dataHome());
    }

    std::vector<std::vector<std::string>> learners() const
    {
        return queryStore(dataFolder(), "SELECT login FROM Student ORDER BY login");
    }

    // The report and chooser lines of the log, in order.
    static std::vector<std::string> reportLines(const GameRun& run)
    {
        std::vector<std::string> found;
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);) {
            for (const char* marker :
                 {"Showing the report of the learner ", "ENTERING the scene: SelectUserLayer", "Showing the alert "}) {
                if (const auto at = line.find(marker); at != std::string::npos) {
                    found.push_back(line.substr(at));
                }
            }
        }
        return found;
    }
};

TEST_F(ReportFlowTest, TheLearnerButtonChangesTheLearnerReported)
{
    const GameRun run = runGame(dataFolder(),
                                {"--seed", "5", "--taps", flowFixture("report-change-learner.taps"), "--seconds", "7",
                                 "--screenshot", (temporaryDirectory() / "report.png").string()},
                                dataHome());
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
    EXPECT_EQ(reportLines(run),
              (std::vector<std::string>{
                  "Showing the report of the learner mia",
                  "ENTERING the scene: SelectUserLayer with name: ", "Showing the report of the learner bo"}))
        << run.log;
}

TEST_F(ReportFlowTest, ALearnerDeletedOnTheChooserGivesWayToTheLearnerLoggedIn)
{
    const GameRun run = play("report-delete-learner-shown.taps", 16, "deleted-shown.png");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
    EXPECT_EQ(learners(), (std::vector<std::vector<std::string>>{{"mia"}})) << run.log;
    EXPECT_EQ(reportLines(run),
              (std::vector<std::string>{
                  "Showing the report of the learner mia",
                  "ENTERING the scene: SelectUserLayer with name: ", "Showing the report of the learner bo",
                  "ENTERING the scene: SelectUserLayer with name: ", "Showing the alert \"Delete \"bo\"\"",
                  "Showing the report of the learner mia"}))
        << run.log;
}

TEST_F(ReportFlowTest, TheLearnerLoggedInDeletedOnTheChooserBringsTheChooserBack)
{
    const GameRun run = play("report-delete-learner-logged-in.taps", 15, "deleted-logged-in.png");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
    EXPECT_EQ(learners(), (std::vector<std::vector<std::string>>{{"bo"}})) << run.log;
    EXPECT_EQ(reportLines(run),
              (std::vector<std::string>{
                  "Showing the report of the learner mia",
                  "ENTERING the scene: SelectUserLayer with name: ", "Showing the alert \"Delete \"mia\"\"",
                  "ENTERING the scene: SelectUserLayer with name: ", "Showing the report of the learner bo"}))
        << run.log;
}

} // namespace
} // namespace quorvane
