// The game binary with values in the sibling apps' shared files that no
// sibling writes: learner names of a megabyte, an address of three. They
// live outside the data folder, so clearing it did not help: every launch
// took 15 to 22 s and wrote 15 to 25 MB (the settings, with the values in
// them, written whole at each change), the learner chooser 20 s more. Each
// value is refused by what it can be, named in one log line, and a file
// that stays refused is an error once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane::sharedvaluebounds {
namespace {

namespace fs = std::filesystem;
using flows::GameProcess;
using flows::GameRun;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kAddressName = "com.quorvane.user.email";
// What a short launch writes with ordinary shared files is about 1 MB.
constexpr std::int64_t kMaxBytesWritten = 6 * 1024 * 1024;
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

std::size_t linesWith(const std::string& log, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

class SharedValueBoundsLaunchTest : public TestEnvironment {
protected:
    fs::path data() const { return documentsDirectory() / folder; }
    fs::path shared() const { return temporaryDirectory() / "home" / "quorvane-shared"; }

    void shareAddress(const std::string& bytes) const
    {
        fs::create_directories(shared());
        std::ofstream(shared() / (std::string(kAddressName) + ".pasteboard"))
            << R"({"name":")" << kAddressName << R"(","persistent":true,"items":{")" << kAddressName << R"(":")"
            << Base64::encode(bytes) << R"("}})";
    }

    GameRun launch(int seconds = 4) const
    {
        GameProcess game(data(), {"--seconds", std::to_string(seconds)}, shared().parent_path(), {"TZ=Asia/Kolkata"});
        const GameRun run = game.wait(240.0);
        std::printf("%.1f s, %.1f s of CPU, %lld bytes written\n", run.seconds, run.cpuSeconds,
                    static_cast<long long>(run.bytesWritten));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(fs::file_size(data() / "UserDefaults.json"), kMaxSettingsBytes);
        if (run.bytesWritten >= 0) {
            EXPECT_LT(run.bytesWritten, kMaxBytesWritten);
        }
        return run;
    }

    Rows logins() const { return flows::queryStore(data(), "SELECT login FROM Student ORDER BY login"); }

    // A value of this app's settings, as its text; empty when it is not there.
    std::string setting(const std::string& key) const
    {
        std::ifstream in(data() / "UserDefaults.json");
        const nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
        return values.is_object() && values.contains(key) && values[key].is_string() ? values[key].get<std::string>()
                                                                                     : std::string();
    }

    std::string folder = "game";
};

// Mia and Bo, nobody active, so the chooser opens at once, and three
// records whose names are a megabyte each: no learner has such a name.
TEST_F(SharedValueBoundsLaunchTest, MegabyteNamesAreLeftOutAndTheChooserOpensWithTheLearners)
{
    std::string list = R"([{"name":"Mia","grade":"G1","active":false,"deleted":false},)"
                       R"({"name":"Bo","grade":"G1","active":false,"deleted":false})";
    for (const char letter : {'a', 'b', 'c'}) {
        list += R"(,{"name":")" + std::string(1000000, letter) + R"(","grade":"G1","active":false,"deleted":false})";
    }
    flows::shareLearners(shared(), list + "]");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const GameRun launched = launch();
        EXPECT_EQ(flows::errorLines(launched.log), std::vector<std::string>{});
        EXPECT_EQ(linesWith(launched.log, "3 records with a name longer than 64 bytes"), 1u);
        const auto screens = flows::screensEntered(launched.log);
        EXPECT_NE(std::find(screens.begin(), screens.end(), "SelectUserLayer"), screens.end());
        EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
    }
}

// A three-megabyte address, and values that are not UTF-8 text: each is
// named once a launch, however often the game reads it.
TEST_F(SharedValueBoundsLaunchTest, AValueNoAddressOrNoTextIsNamedOnceALaunch)
{
    flows::shareLearners(shared());
    struct Case {
        const char* title;
        std::string address;
        const char* said;
    };
    const Case cases[] = {
        {"three megabytes", std::string(3000000, 'a') + "@example.com", "more than 16724 its values may take"},
        {"not UTF-8",
         "par\xFF"
         "ent@example.com",
         "is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        folder = c.title;
        shareAddress(c.address);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            const GameRun launched = launch();
            EXPECT_EQ(flows::errorLines(launched.log), std::vector<std::string>{});
            EXPECT_EQ(linesWith(launched.log, c.said), 1u);
            EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
        }
    }
}

// A learner list the sibling must mend: an error at the first launch that
// finds it, a plain line at the next.
TEST_F(SharedValueBoundsLaunchTest, ARefusedLearnerListIsAnErrorOnce)
{
    flows::shareLearners(shared());
    launch(1);
    flows::shareLearners(shared(), R"({"name":"Mia"})");
    const GameRun first = launch(1);
    EXPECT_EQ(flows::errorLines(first.log).size(), 1u);
    EXPECT_EQ(linesWith(first.log, "is JSON but not a list of learners"), 1u);
    const GameRun next = launch(1);
    EXPECT_EQ(flows::errorLines(next.log), std::vector<std::string>{});
    EXPECT_EQ(linesWith(next.log, "is still the one refused before"), 1u);
    EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
}

// A list a sibling wrote in another encoding is unreadable, not empty:
// this app's copy in the settings keeps the learners.
TEST_F(SharedValueBoundsLaunchTest, AListThatIsNotUtf8LeavesThisAppsCopy)
{
    flows::shareLearners(shared());
    launch(1);
    const std::string copy = setting("com.quorvane.students");
    ASSERT_NE(copy.find("\"Mia\""), std::string::npos) << copy;
    flows::shareLearners(shared(), "[{\"name\":\"Zo\xEB\",\"grade\":\"G1\",\"active\":true,\"deleted\":false}]");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const GameRun launched = launch(1);
        EXPECT_EQ(linesWith(launched.log, "is not UTF-8 text"), 1u);
        EXPECT_EQ(setting("com.quorvane.students"), copy);
        EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
    }
}

// Names and an address with a character no name or address holds, one row
// per kind: none becomes a learner or this app's address, and the names
// are counted in the one line that counts names too long.
TEST_F(SharedValueBoundsLaunchTest, NamesAndAddressesWithControlCharactersAreRefused)
{
    struct Case {
        const char* title;
        // As JSON spells it, and as the bytes of an address.
        const char* jsonName;
        std::string address;
    };
    const Case cases[] = {
        {"NUL", R"(nul\u0000kid)", std::string("nul\0kid@example.org", 20)},
        {"line feed", R"(two\nlines)", "kid@example.org\nBcc: x@example.org"},
        {"escape", R"(\u001b[2Jesc)", "\x1B[2Jkid@example.org"},
        {"DEL", R"(del\u007f)", "del\x7F@example.org"},
        {"C1 next line", R"(next\u0085line)", "kid@example.org\xC2\x85"},
        {"line separator", R"(line\u2028sep)", "kid@example.org\xE2\x80\xA8"},
        {"right-to-left override", R"(\u202eevil)", "\xE2\x80\xAEgro.elpmaxe@dik"},
        {"isolate", R"(\u2067iso\u2069)", "\xE2\x81\xA7kid@example.org"},
    };
    std::string list = R"([{"name":"Mia","grade":"G1","active":false,"deleted":false},)"
                       R"({"name":"Bo","grade":"G1","active":false,"deleted":false})";
    for (const Case& c : cases) {
        list += std::string(R"(,{"name":")") + c.jsonName + R"(","grade":"G1","active":true,"deleted":false})";
    }
    flows::shareLearners(shared(), list + "]");
    const GameRun names = launch(1);
    EXPECT_EQ(linesWith(names.log,
                        "8 records with a name longer than 64 bytes or a grade longer than 16, or a "
                        "control character in either"),
              1u)
        << names.log;
    EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
    const std::string copy = setting("com.quorvane.students");
    EXPECT_NE(copy.find("\"Bo\""), std::string::npos) << copy;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shareAddress(c.address);
        const GameRun launched = launch(1);
        EXPECT_EQ(linesWith(launched.log, "holds a control character"), 1u);
        EXPECT_EQ(setting("com.quorvane.user.email"), "");
        EXPECT_EQ(logins(), (Rows{{"bo"}, {"mia"}}));
    }
}

} // namespace
} // namespace quorvane::sharedvaluebounds
