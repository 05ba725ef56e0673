// Every file the foundation writes in the data folder, met with something
// that is not a file at its name: a link to a file outside the folder, or a
// FIFO nobody writes to. The writer must go on with a file of its own (no
// waiting), set the item aside, and leave the file outside as it was.
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ProcessLock.h"

#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

std::string bytesIn(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileWritersTest : public TestEnvironment {
protected:
    void TearDown() override
    {
        // Later tests must not write into this test's deleted folder.
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
        DiskSpace::resetForTesting();
        TestEnvironment::TearDown();
    }
};

TEST_F(FileWritersTest, AWriterMeetingALinkOrAFifoWritesAFileOfItsOwn)
{
    const fs::path outside = environment().rootDirectory() / "someone-elses.txt";
    std::ofstream(outside) << "theirs\n";
    fs::last_write_time(outside, fs::last_write_time(outside) - std::chrono::hours(1));
    const auto outsideWritten = fs::last_write_time(outside);

    ProcessLock lock;
    struct Writer {
        const char* name;
        const char* file;
        // Writes in the folder; whether it succeeded.
        std::function<bool(const fs::path& folder)> write;
    };
    const Writer writers[] = {
        {"the log", Logging::kFileName,
         [](const fs::path& folder) {
             const bool opened = Logging::setUp(folder);
             spdlog::info("a line of the game's");
             spdlog::default_logger()->flush();
             return opened && bytesIn(folder / Logging::kFileName).find("a line of the game's") != std::string::npos;
         }},
        {"the folder lock", ProcessLock::kFileName,
         [&lock](const fs::path& folder) { return lock.acquire(folder) == ProcessLock::Result::Acquired; }},
        {"the store's room", ".store.room",
         [](const fs::path& folder) {
             return DiskSpace::holdRoom(folder / ".store.room", DiskSpace::kSaveRoomBytes)
                 && fs::file_size(folder / ".store.room") == DiskSpace::kSaveRoomBytes;
         }},
        {"the settings", "UserDefaults.json",
         [](const fs::path& folder) { return FileLocations::writeFileAtomically(folder / "UserDefaults.json", "{}"); }},
    };
    enum class Item { Link, Fifo };
    int round = 0;
    for (const Writer& writer : writers) {
        for (const Item item : {Item::Link, Item::Fifo}) {
            SCOPED_TRACE(std::string(writer.name) + (item == Item::Link ? " at a link" : " at a FIFO"));
            const fs::path folder = documentsDirectory() / std::to_string(++round);
            fs::create_directories(folder);
            const fs::path path = folder / writer.file;
            if (item == Item::Link) {
                fs::create_symlink(outside, path);
            } else {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            }

            EXPECT_TRUE(writer.write(folder));
            lock.release();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "a file of the folder now";
            EXPECT_EQ(bytesIn(outside), "theirs\n");
            EXPECT_EQ(fs::last_write_time(outside), outsideWritten);
        }
    }
}

TEST_F(FileWritersTest, AWriteThatKeepsFailingTheSameWayIsSaidOnce)
{
    const fs::path file = documentsDirectory() / "UserDefaults.json";
    int fault = EACCES;
    DiskSpace::setWriteFaultForTesting([&](const fs::path&) { return fault; });
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(FileLocations::writeFileAtomically(file, "{}"));
    }
    fault = EIO;
    EXPECT_FALSE(FileLocations::writeFileAtomically(file, "{}"));
    fault = 0;
    EXPECT_TRUE(FileLocations::writeFileAtomically(file, "{}"));
    fault = EIO;
    EXPECT_FALSE(FileLocations::writeFileAtomically(file, "{}"));

    // Once per new reason, and again after a write that went through; each
    // naming the file meant, not the temporary one.
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("cannot write " + file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Permission denied"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Input/output error"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Input/output error"), std::string::npos) << lines[2];
}

} // namespace
} // namespace quorvane
