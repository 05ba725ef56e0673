/*
 * Tests RegularFile's guards on paths the game writes and reads in its documents folder. kindAt
 * classifies a path without following links, and openForWriting and clearForFile move a link, FIFO
 * or socket found at the path aside under a suffixed name and log it. openForReading refuses
 * anything that is not a regular file, rather than blocking on it. The fixture keeps a backdated
 * file outside that folder, so a write through a link would show in its content or its time.
 * Clearing repeated across launches keeps only the newest set-aside item for each name and leaves
 * other entries alone.
 */
#include "platform/foundation/RegularFile.h"

#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Kind = RegularFile::Kind;

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names set aside beside `path`.
std::vector<fs::path> setAsideBeside(const fs::path& path)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        // Matching on the name followed by kSetAsideSuffix as a prefix finds any item set aside
        // for this path, whatever timestamp or counter follows.
        if (entry.path().filename().string().starts_with(path.filename().string() + RegularFile::kSetAsideSuffix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class RegularFileTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // The outside file is in the root directory, apart from the documents folder the tests
        // write in.
        outside = environment().rootDirectory() / "someone-elses.txt";
        std::ofstream(outside) << "theirs\n";
        // Moving its time an hour back means any write through a link, which would stamp the
        // current time, shows up as a changed time.
        fs::last_write_time(outside, fs::last_write_time(outside) - std::chrono::hours(1));
        outsideWritten = fs::last_write_time(outside);
    }

    void expectOutsideUntouched() const
    {
        EXPECT_EQ(contentOf(outside), "theirs\n");
        EXPECT_EQ(fs::last_write_time(outside), outsideWritten);
    }

    // Each item is made at the path before a write or a clear, along with the kind kindAt must
    // report for it.
    struct Item {
        const char* name;
        Kind kind;
        std::function<void(const fs::path&)> make;
        // Set aside to free the name; a folder stays and the name is taken.
        bool setAside;
    };

    std::vector<Item> items() const
    {
        return {
            {"nothing", Kind::Missing, [](const fs::path&) {}, false},
            {"a regular file", Kind::File, [](const fs::path& path) { std::ofstream(path) << "ours"; }, false},
            {"a folder", Kind::Folder, [](const fs::path& path) { fs::create_directory(path); }, false},
            {"a link to a file outside", Kind::Link,
             [this](const fs::path& path) { fs::create_symlink(outside, path); }, true},
            {"a link to nowhere", Kind::Link,
             [this](const fs::path& path) { fs::create_symlink(outside.string() + ".missing", path); }, true},
            {"a FIFO nobody writes to", Kind::Other,
             [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
            {"a socket", Kind::Other,
             [](const fs::path& path) {
                 const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 sockaddr_un address{};
                 address.sun_family = AF_UNIX;
                 // sun_path has a fixed size, so a longer path could not be bound, and the test
                 // stops here instead of copying past the end.
                 ASSERT_LT(path.string().size(), sizeof address.sun_path);
                 std::strcpy(address.sun_path, path.c_str());
                 // Binding a Unix socket creates a socket entry in the file system at the path,
                 // and that entry is the item under test.
                 ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                 ::close(listener);
             },
             true},
        };
    }

    fs::path outside;
    fs::file_time_type outsideWritten;
};

TEST_F(RegularFileTest, WritingNeverGoesThroughALinkNorWaitsOnAFifo)
{
    int round = 0;
    for (const Item& item : items()) {
        SCOPED_TRACE(item.name);
        // Each item gets its own numbered folder, so items set aside by earlier items are not
        // counted again.
        const fs::path folder = documentsDirectory() / std::to_string(++round);
        fs::create_directories(folder);
        const fs::path path = folder / "game.log";
        item.make(path);
        EXPECT_EQ(RegularFile::kindAt(path), item.kind);

        test::LogCapture log;
        const int fd = RegularFile::openForWriting(path, O_WRONLY | O_CREAT | O_APPEND);
        if (item.kind == Kind::Folder) {
            // A folder is refused with EISDIR and left in place, and the caller is the one
            // expected to log it.
            EXPECT_LT(fd, 0);
            EXPECT_EQ(errno, EISDIR);
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(path))) << "a folder is left where it is";
            EXPECT_TRUE(log.lines().empty()) << "the caller says what it cannot do";
            continue;
        }
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::write(fd, "line\n", 5), 5);
        ::close(fd);

        EXPECT_EQ(RegularFile::kindAt(path), Kind::File);
        // Only a regular file already at the path is appended to. A link, FIFO or socket was moved
        // aside first, so the new file holds just the written line.
        EXPECT_EQ(contentOf(path), item.kind == Kind::File ? "oursline\n" : "line\n");
        const auto aside = setAsideBeside(path);
        // A missing path is simply created, with nothing set aside.
        EXPECT_EQ(aside.size(), item.setAside ? 1u : 0u);
        if (item.setAside && aside.size() == 1) {
            EXPECT_EQ(RegularFile::kindAt(aside[0]), item.kind) << "kept as it was";
            ASSERT_EQ(log.lines().size(), 1u);
            // The log line names the path and its kind, then the name it was set aside as.
            EXPECT_NE(log.lines()[0].find(path.string() + " is a "), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find("set aside as " + aside[0].filename().string()), std::string::npos)
                << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        expectOutsideUntouched();
    }
}

TEST_F(RegularFileTest, ALineForALogNotOpenYetIsHandedBackAndReadingRefusesWhatIsNotAFile)
{
    const fs::path fifo = documentsDirectory() / "quorvane.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Read without waiting, and refused.
    EXPECT_LT(RegularFile::openForReading(fifo), 0);
    EXPECT_EQ(errno, EINVAL);

    test::LogCapture log;
    std::string note;
    // Given a note pointer, clearForFile logs nothing and writes its message into the note
    // instead.
    EXPECT_TRUE(RegularFile::clearForFile(fifo, &note));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NE(note.find(fifo.string() + " is a FIFO, not a file; it is set aside as quorvane.log.not-a-file-"),
              std::string::npos)
        << note;

    // A second item the same second gets a name of its own, never the
    // first one's; the first then goes (the newest per name is kept).
    fs::create_symlink(outside, fifo);
    EXPECT_TRUE(RegularFile::clearForFile(fifo, &note));
    const auto aside = setAsideBeside(fifo);
    ASSERT_EQ(aside.size(), 1u);
    // The link set aside in the same second as the FIFO is given a ".1" ending, and the FIFO's
    // aside is then removed, so one item is left.
    EXPECT_TRUE(aside[0].filename().string().ends_with(".1")) << aside[0];
    EXPECT_EQ(RegularFile::kindAt(aside[0]), Kind::Link);

    std::ofstream(fifo) << "ours";
    const int fd = RegularFile::openForReading(fifo);
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);
    ::close(fd);
}

TEST_F(RegularFileTest, WhatIsPutBackAtEachLaunchLeavesOneItemPerNameAndNothingElseGoes)
{
    const fs::path wal = documentsDirectory() / "quorvane-model.sqlite-wal";
    const fs::path shm = documentsDirectory() / "quorvane-model.sqlite-shm";
    // What is not the game's to remove: a person's file and folder under
    // such a name, and an item set aside under a longer name.
    const fs::path theirFile = wal.string() + RegularFile::kSetAsideSuffix + "20200101-000000";
    const fs::path theirFolder = wal.string() + RegularFile::kSetAsideSuffix + "20200101-000001";
    const fs::path longerName = documentsDirectory() / "quorvane-model.sqlite-wal.owner.not-a-file-20200101-000000";
    std::ofstream(theirFile) << "theirs";
    fs::create_directory(theirFolder);
    ASSERT_EQ(::mkfifo(longerName.c_str(), 0600), 0);

    for (int launch = 0; launch < 8; ++launch) {
        SCOPED_TRACE(launch);
        for (const fs::path& name : {wal, shm}) {
            if (launch % 2 == 0) {
                ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
            } else {
                fs::create_symlink(outside, name);
            }
            test::LogCapture log;
            EXPECT_TRUE(RegularFile::clearForFile(name));
            ASSERT_EQ(log.lines().size(), 1u) << "one line a launch";
            // From the second launch on, each clear also reports that an older item set aside
            // under that name was removed.
            EXPECT_EQ(log.lines()[0].find("set aside before under that name removed") != std::string::npos, launch > 0)
                << log.lines()[0];
        }
        std::size_t items = 0;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const Kind kind = RegularFile::kindAt(entry.path());
            items += kind == Kind::Link || kind == Kind::Other;
        }
        // The three are the newest item set aside for the wal path, the one for the shm path, and
        // the FIFO under the longer name. A regular file and a folder of the suffixed shape are
        // not counted, and not removed either.
        EXPECT_EQ(items, 3u) << "the newest per name, and the one of the longer name";
    }
    const auto aside = setAsideBeside(shm);
    ASSERT_EQ(aside.size(), 1u);
    // The last launch made links, so the link is the one kept.
    EXPECT_EQ(RegularFile::kindAt(aside[0]), Kind::Link) << "the newest is the one kept";
    EXPECT_EQ(contentOf(theirFile), "theirs");
    EXPECT_TRUE(fs::is_directory(theirFolder));
    EXPECT_EQ(RegularFile::kindAt(longerName), Kind::Other);
    expectOutsideUntouched();
}

} // namespace
} // namespace quorvane
