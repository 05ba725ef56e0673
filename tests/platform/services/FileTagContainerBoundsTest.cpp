// The remote settings' container against sources and saved copies that no
// settings service would send: each is refused as a failed refresh, the game
// goes on with what it had, and the saved copy stays the last good one,
// written compact.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/JsonNesting.h"
#include "platform/services/FileTagContainer.h"
#include "platform/services/RemoteSettingsReader.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using RefreshType = TagContainerReceiver::RefreshType;

// Code is 0 on success; defaulted equality lets tests compare whole lists of notices.
struct Notice {
    RefreshType type;
    bool succeeded;
    int code;
    bool operator==(const Notice&) const = default;
};

// Keeps success and failure notices in the order they arrive; refresh-began calls are ignored.
class RecordingReceiver : public TagContainerReceiver {
public:
    std::vector<Notice> notices;
    void containerRefreshBegan(TagContainer&, RefreshType) override {}
    void containerRefreshSucceeded(TagContainer&, RefreshType type) override { notices.push_back({type, true, 0}); }
    void containerRefreshFailed(TagContainer&, int code, RefreshType type) override
    {
        notices.push_back({type, false, code});
    }
};

// With its top object the text nests levels + 1 deep, so nested(16) is 17 levels, and hintsEnabled
// is true so an accepted source would show.
std::string nested(int levels)
{
    return R"({"hintsEnabled":true,"deep":)" + std::string(static_cast<std::size_t>(levels), '[')
        + std::string(static_cast<std::size_t>(levels), ']') + "}";
}

// Reads the file's bytes unchanged; a file that cannot be opened gives empty text.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileTagContainerBoundsTest : public TestEnvironment {
protected:
    // One launch's refresh with the source: the notices and what the
    // container then holds for "hintsEnabled".
    std::vector<Notice> refresh(const std::optional<std::string>& source, bool* hintsEnabled = nullptr)
    {
        // The receiver is declared before the container, so it is destroyed after it and outlives
        // every call made on it.
        RecordingReceiver receiver;
        FileTagContainer container("GTM-TEST", &receiver, source, std::make_shared<ServiceRecorder>("tag-manager"));
        container.refresh();
        // The notices and the value are read only after runDueJobs, so work the refresh queued has
        // run.
        runDueJobs();
        if (hintsEnabled) {
            *hintsEnabled = container.booleanForKey("hintsEnabled");
        }
        return receiver.notices;
    }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = temporaryDirectory() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    fs::path fifo()
    {
        const fs::path path = temporaryDirectory() / "settings.fifo";
        fs::create_directories(path.parent_path());
        // mkfifo does not replace an existing name, so each FIFO must be made just before its use.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // Sources the container must refuse, each named; made when asked, so
    // a FIFO is fresh for each use.
    std::vector<std::pair<std::string, std::function<std::string()>>> hostileSources()
    {
        return {
            {"nested 50,000 levels", [this] { return write("deep.json", nested(50000)).string(); }},
            {"nested 17 levels", [this] { return write("deep17.json", nested(JsonNesting::kMaxDepth)).string(); }},
            {"over 4 MB",
             [this] {
                 return write("big.json",
                              R"({"hintsEnabled":true,"pad":")" + std::string(JsonNesting::kMaxFileBytes, 'x') + "\"}")
                     .string();
             }},
            {"saved larger than 4 MB",
             [this] {
                 // Each "1e9" is written back as "1000000000.0".
                 std::string numbers = R"({"hintsEnabled":true,"n":[1e9)";
                 // Each 4-byte ",1e9" is saved as the 13-byte ",1000000000.0", so a source of
                 // about half kMaxFileBytes grows to roughly three times the bound when saved.
                 while (numbers.size() < JsonNesting::kMaxFileBytes / 2) {
                     numbers += ",1e9";
                 }
                 return write("numbers.json", numbers + "]}").string();
             }},
            {"not JSON", [this] { return write("text.json", "hintsEnabled: true").string(); }},
            {"a FIFO with no writer", [this] { return fifo().string(); }},
            {"/dev/zero", [] { return std::string("/dev/zero"); }},
            {"a folder",
             [this] {
                 fs::create_directories(temporaryDirectory() / "folder.json");
                 return (temporaryDirectory() / "folder.json").string();
             }},
        };
    }
};

TEST_F(FileTagContainerBoundsTest, AHostileSourceIsAFailedRefreshAndTheSavedCopyStaysAsItWas)
{
    const fs::path good = write("good.json", "{\n  \"hintsEnabled\": false,\n  \"list\": [1, {\"a\": \"b\"}]\n}\n");
    // A first launch has no saved copy, so Saved fails with code 0 and the source succeeds.
    ASSERT_EQ(refresh(good.string()),
              (std::vector<Notice>{{RefreshType::Saved, false, 0}, {RefreshType::Network, true, 0}}));
    const std::string saved = fileText(FileTagContainer::savedCopyPath());
    EXPECT_EQ(saved, R"({"hintsEnabled":false,"list":[1,{"a":"b"}]})") << "saved compact";

    for (const auto& [what, make] : hostileSources()) {
        SCOPED_TRACE(what);
        bool hintsEnabled = true;
        // hintsEnabled starts true, so reading false shows the saved copy's value was really used.
        const std::vector<Notice> notices = refresh(make(), &hintsEnabled);
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0], (Notice{RefreshType::Saved, true, 0}));
        EXPECT_EQ(notices[1].type, RefreshType::Network);
        EXPECT_FALSE(notices[1].succeeded);
        EXPECT_NE(notices[1].code, TagContainerReceiver::kNoSavedContainerFailure)
            << "a failure that lets the first screen go on";
        EXPECT_FALSE(hintsEnabled) << "the saved copy's values stay in force";
        EXPECT_EQ(fileText(FileTagContainer::savedCopyPath()), saved);
    }
}

TEST_F(FileTagContainerBoundsTest, AHostileSavedCopyIsSetAsideAndTheNextGoodSourceSavedInItsPlace)
{
    const fs::path path = FileTagContainer::savedCopyPath();
    const fs::path aside = path.string() + FileTagContainer::kRefusedSuffix;
    // Each entry puts a bad saved copy in place: deep, too large, not JSON, or a FIFO that would
    // block a reader.
    const std::vector<std::pair<std::string, std::function<void()>>> copies = {
        {"nested 50,000 levels", [&] { std::ofstream(path) << nested(50000); }},
        {"over 4 MB",
         [&] { std::ofstream(path) << R"({"a":")" << std::string(JsonNesting::kMaxFileBytes, 'x') << "\"}"; }},
        {"not JSON", [&] { std::ofstream(path) << "\x01\x02[[[[[[[[[[[[[[[[[[[["; }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    const fs::path good = write("good.json", R"({"hintsEnabled": false})");
    for (const auto& [what, make] : copies) {
        SCOPED_TRACE(what);
        fs::remove_all(aside);
        fs::remove_all(path);
        fs::create_directories(path.parent_path());
        make();
        bool hintsEnabled = true;
        // With no source and a bad copy, both fail with their own codes, and nothing is read.
        EXPECT_EQ(refresh(std::nullopt, &hintsEnabled),
                  (std::vector<Notice>{{RefreshType::Saved, false, FileTagContainer::kSavedCopyUnreadable},
                                       {RefreshType::Network, false, FileTagContainer::kSourceUnreadable}}));
        EXPECT_FALSE(hintsEnabled) << "nothing read";
        // symlink_status also sees a FIFO or a link, so any kind of file left at the path would
        // fail the check.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << "kept to be looked at";

        // Saved fails with code 0 as on a first launch, because the bad copy was moved away.
        EXPECT_EQ(refresh(good.string()),
                  (std::vector<Notice>{{RefreshType::Saved, false, 0}, {RefreshType::Network, true, 0}}));
        EXPECT_EQ(fileText(path), R"({"hintsEnabled":false})");
    }
}

// A full disk that refuses only the new copy: the refresh's values serve this
// launch, the last copy stays for the next, and the child hears nothing of
// it (the learner's data still saves).
TEST_F(FileTagContainerBoundsTest, ACopyThatDoesNotFitOnAFullDiskRaisesNoAlert)
{
    ASSERT_EQ(refresh(write("old.json", R"({"hintsEnabled": false})").string()).size(), 2u);
    const fs::path saved = FileTagContainer::savedCopyPath();
    int alerts = 0;
    DiskSpace::setFullDiskListener([&alerts](const fs::path&) { ++alerts; });
    // ENOSPC is returned only for the saved copy's path, so every other write behaves normally.
    DiskSpace::setWriteFaultForTesting([saved](const fs::path& path) { return path == saved ? ENOSPC : 0; });

    bool hintsEnabled = false;
    // The old copy loads, and the refresh still succeeds although its own copy could not be
    // written.
    EXPECT_EQ(refresh(write("new.json", R"({"hintsEnabled": true})").string(), &hintsEnabled),
              (std::vector<Notice>{{RefreshType::Saved, true, 0}, {RefreshType::Network, true, 0}}));
    EXPECT_TRUE(hintsEnabled);
    EXPECT_EQ(fileText(saved), R"({"hintsEnabled":false})");
    EXPECT_EQ(alerts, 0);
    EXPECT_FALSE(DiskSpace::isFull());
}

TEST_F(FileTagContainerBoundsTest, EachRefusalSaysItsTrueReason)
{
    // An arbitrary byte string that is not JSON.
    const std::string random = "\x8f{\x12[\xff[[[[[[[[[[[[[[[[[[[\"\x01";
    // The last row is kMaxFileBytes + 1 spaces, so its message reports both sizes;
    // nested(kMaxDepth - 1) is exactly at the bound and parses with an empty reason.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {nested(50000), "nests deeper than 16 levels"},
        {nested(JsonNesting::kMaxDepth - 1), ""},
        {random, "is not JSON"},
        {"[1, 2]", "is JSON but not an object"},
        {std::string(JsonNesting::kMaxFileBytes + 1, ' '), "holds 4194305 bytes, more than 4194304"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        const RemoteSettingsReader::Result read = RemoteSettingsReader::parse(text);
        EXPECT_EQ(read.reason, reason);
        // An empty reason and a parsed object always come together.
        EXPECT_EQ(read.object.has_value(), reason.empty());
    }
}

} // namespace
} // namespace quorvane
