// An address nothing opens is told to the user, never just dropped: refused,
// not started (no xdg-open), or ended in failure later (xdg-open without a
// mail program or browser). The alert names the address or link and its
// second button copies it. The real launcher is run on stand-in xdg-open
// scripts found through PATH.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/ShareAction.h"
#include "platform/app/WebPageOpener.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Pasteboard.h"
#include "support/EngineTest.h"

namespace quorvane::openernotice {
namespace {

using Launch = WebPageOpener::Launch;

class WebPageOpenerNoticeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        runScene();
        AlertCenter::defaultCenter().resetForTesting();
        // PATH is saved because openerFolder replaces it with a single folder; TearDown restores
        // it only when there was a value to save.
        if (const char* path = std::getenv("PATH")) {
            savedPath = path;
        }
    }

    void TearDown() override
    {
        // The launcher a case installs is cleared, so it does not stay on the shared opener for
        // later tests.
        WebPageOpener::getSharedInstance().setLauncher(nullptr);
        AlertCenter::defaultCenter().resetForTesting();
        if (savedPath) {
            ::setenv("PATH", savedPath->c_str(), 1);
        }
        EngineTest::TearDown();
    }

    static std::vector<AlertCenter::Alert> alerts() { return AlertCenter::defaultCenter().pendingAlerts(); }

    static std::optional<std::string> clipboard()
    {
        return Pasteboard::generalPasteboard()->dataForPasteboardType(ShareAction::kPlainTextType);
    }

    // A folder on PATH alone holding an xdg-open that writes the address it
    // was given to `ran` and exits with the status; none for no opener.
    std::filesystem::path openerFolder(std::optional<int> status)
    {
        // The counter gives each call its own folder, so a "ran" file from an earlier case never
        // counts as this case's run.
        const auto folder = temporaryDirectory() / ("bin-" + std::to_string(++folders));
        std::filesystem::create_directories(folder);
        if (status) {
            const auto script = folder / "xdg-open";
            // The quoted "$1" writes the address as one argument, and printf '%s' adds no newline,
            // so the file holds exactly the address.
            std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder / "ran").string() << "'\nexit "
                                  << *status << "\n";
            // Without the execute bit the script could not be run as xdg-open.
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", folder.c_str(), 1);
        return folder;
    }

    // Turns of the main queue on the game's clock until the opener has run
    // and the watch has heard it end (it asks again while the opener runs),
    // however long a loaded machine takes; at most a minute of wall time.
    void letTheOpenerEnd(const std::filesystem::path& folder)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // This first wait is in wall time only: the script runs as its own process, whatever the
        // game's clock does.
        while (!std::filesystem::exists(folder / "ran") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (MainQueue::getSharedInstance().hasPendingJobs() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Each pass moves the game clock by one check interval, so a check the watch scheduled
            // comes due; the sleep gives the process time to exit between checks.
            advance(WebPageOpener::kEndCheckSeconds);
        }
        // If the deadline passed with jobs still queued, this names the cause instead of leaving
        // only a wrong alert count below.
        EXPECT_FALSE(MainQueue::getSharedInstance().hasPendingJobs()) << "the watch never heard the opener end";
    }

    std::optional<std::string> savedPath;
    int folders = 0;
};

TEST_F(WebPageOpenerNoticeTest, AnAddressNothingOpensIsNamedAndCopied)
{
    // The 300 letters push the link past the 160 characters the message shows. That case checks
    // the cut with "..." while the copied link stays whole.
    const std::string longLink = "https://www.example.org/share?text=" + std::string(300, 'a');
    const struct {
        const char* name;
        std::string url;
        bool started;
        std::string title;
        std::string message;
        std::string copyButton;
        std::string copied;
    } cases[] = {
        {"support mail, no opener", "mailto:help@example.org?subject=&body=Hi%0A%0Athere", false, "No Mail Program",
         "No mail program opened. Please write to help@example.org.", "Copy Address", "help@example.org"},
        {"share mail without recipient", "mailto:?subject=A%20game&body=Try%20it%3A%20https%3A%2F%2Fx.org", false,
         "No Mail Program", "No mail program opened. Copy the message and send it from your own mail.", "Copy Message",
         "A game\n\nTry it: https://x.org"},
        {"privacy page, no opener", "https://www.example.org/privacy", false, "Link Not Opened",
         "No browser opened the page. Copy the link into your browser: https://www.example.org/privacy", "Copy Link",
         "https://www.example.org/privacy"},
        {"a long share link", longLink, false, "Link Not Opened",
         "No browser opened the page. Copy the link into your browser: " + longLink.substr(0, 160) + "...", "Copy Link",
         longLink},
        {"refused: a scheme not opened", "ftp://files.example.org/a", true, "Link Not Opened",
         "No browser opened the page. Copy the link into your browser: ftp://files.example.org/a", "Copy Link",
         "ftp://files.example.org/a"},
    };
    // The launcher returns each case's started flag. The ftp case reports a start, so its failure
    // can only come from the address being refused.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        AlertCenter::defaultCenter().resetForTesting();
        WebPageOpener::getSharedInstance().setLauncher(
            [&entry](const std::vector<std::string>&) { return Launch(entry.started); });
        EXPECT_FALSE(WebPageOpener::getSharedInstance().openURL(entry.url));
        const auto told = alerts();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, entry.title);
        EXPECT_EQ(told[0].message, entry.message);
        EXPECT_EQ(told[0].buttons, (std::vector<std::string>{"OK", entry.copyButton}));
        ASSERT_TRUE(told[0].answered);
        // Button 0 is OK. Its check only works because consecutive cases copy different texts, so
        // the clipboard still holds the previous case's text.
        told[0].answered(0);
        EXPECT_NE(clipboard(), entry.copied) << "OK copies nothing";
        // Button 1 copies the case's text. In the recipient-less mail case that text is decoded,
        // and the subject and body are joined by a blank line.
        told[0].answered(1);
        EXPECT_EQ(clipboard(), entry.copied);
    }
}

TEST_F(WebPageOpenerNoticeTest, AnOpenerThatEndsInFailureIsToldWhenItEnds)
{
    const std::string url = "mailto:help@example.org?subject=&body=Hi";
    const struct {
        const char* name;
        std::optional<int> status;
        bool opened;
        bool told;
    } cases[] = {
        {"no xdg-open on PATH", std::nullopt, false, true},
        {"xdg-open finds no mail program", 3, true, true},
        {"xdg-open hands the draft over", 0, true, false},
    };
    // With no xdg-open, openURL fails and the alert comes at once. Status 3 counts as opened
    // because the process started, and the alert follows only when it ends. Status 0 brings no
    // alert.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        AlertCenter::defaultCenter().resetForTesting();
        const auto folder = openerFolder(entry.status);
        EXPECT_EQ(WebPageOpener::getSharedInstance().openURL(url), entry.opened);
        if (entry.status) {
            // Failure is known only from the exit status, so no alert may exist before the process
            // ends.
            EXPECT_TRUE(alerts().empty()) << "nothing is known before the opener ends";
            letTheOpenerEnd(folder);
            std::ifstream ran(folder / "ran");
            std::string given;
            // getline reads the whole address because the script wrote no newline.
            std::getline(ran, given);
            EXPECT_EQ(given, url) << "the address as one argument";
        }
        const auto told = alerts();
        ASSERT_EQ(told.size(), entry.told ? 1u : 0u);
        if (entry.told) {
            EXPECT_EQ(told[0].message, "No mail program opened. Please write to help@example.org.");
        }
    }
}

} // namespace
} // namespace quorvane::openernotice
