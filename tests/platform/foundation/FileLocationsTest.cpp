/*
 * Checks where FileLocations puts its folders and how it reads and writes files. Default folders
 * come from $HOME and $XDG_DATA_HOME, the bundle root sits beside the running executable, and
 * folders set on it win until resetForTesting. Writes are atomic and create their folders, a
 * failed write keeps the old file, and reads run across block boundaries. On a full disk, only a
 * write of learner data raises the full-disk alert. ScopedVariable sets an environment variable
 * for one scope and puts the earlier value back afterwards, so each case starts from a known
 * state.
 */
#include "platform/foundation/FileLocations.h"

#include "platform/foundation/DiskSpace.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The fixture adds nothing to TestEnvironment. Test SetFoldersWinOverTheDefaultsUntilReset expects
// FileLocations to report the environment's documents, shared and temporary folders at the start
// of each test.
class FileLocationsTest : public TestEnvironment {};

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // Copies the old value into a std::string before any setenv or unsetenv, because the pointer
    // getenv returns may be overwritten by those calls. A null value unsets the variable instead
    // of setting it to empty.
    ScopedVariable(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // If the variable was set before, even to an empty string, it is set back. Otherwise it is
    // unset. Nested instances are destroyed in reverse order, so an outer instance's value comes
    // back last.
    ~ScopedVariable()
    {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the caller's pointer is kept. Every caller here passes a string literal, which outlives
    // the object.
    const char* name;
    // Empty only when the variable was unset at construction. A value that was set but empty is
    // kept as "".
    std::optional<std::string> previous;
};

TEST_F(FileLocationsTest, DefaultFoldersFollowXdgDataHome)
{
    // Only an absolute XDG_DATA_HOME is used. If it is unset, empty or relative, the base falls
    // back to $HOME/.local/share. For example, "/data" gives "/data/quorvane" and
    // "/data/quorvane-shared".
    struct Case {
        const char* dataHome;
        fs::path expectedBase;
    };
    ScopedVariable home("HOME", "/home/learner");
    const Case cases[] = {
        {"/data", "/data"},
        {nullptr, "/home/learner/.local/share"},
        {"", "/home/learner/.local/share"},
        {"relative/path", "/home/learner/.local/share"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case puts XDG_DATA_HOME back before the next case sets
        // it.
        ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(FileLocations::defaultDocumentsDirectory(), c.expectedBase / "quorvane");
        EXPECT_EQ(FileLocations::defaultSharedDirectory(), c.expectedBase / "quorvane-shared");
    }
}

TEST_F(FileLocationsTest, TheBundleRootIsBesideTheExecutable)
{
    // /proc/self/exe is the Linux link to the running binary, so this test needs procfs.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(FileLocations::defaultBundleRoot(), executable.parent_path() / "bundle");
}

TEST_F(FileLocationsTest, SetFoldersWinOverTheDefaultsUntilReset)
{
    EXPECT_EQ(FileLocations::documentsDirectory(), documentsDirectory());
    EXPECT_EQ(FileLocations::sharedDirectory(), sharedDirectory());
    EXPECT_EQ(FileLocations::temporaryDirectory(), temporaryDirectory());
    // After the reset, no set folder is left. Each getter then gives the same path as its
    // default*Directory counterpart.
    FileLocations::resetForTesting();
    EXPECT_EQ(FileLocations::documentsDirectory(), FileLocations::defaultDocumentsDirectory());
    EXPECT_EQ(FileLocations::bundleRoot(), FileLocations::defaultBundleRoot());
}

// The library folder is the game's data folder wherever that is: given by
// --data-dir (which start-up hands to setDocumentsDirectory), else under
// $XDG_DATA_HOME, never the shared or temporary folder.
TEST_F(FileLocationsTest, TheLibraryFolderIsTheDataFolder)
{
    struct Case {
        const char* name;
        const char* dataHome;
        // nullopt stands for a start-up without --data-dir, so setDocumentsDirectory is not
        // called.
        std::optional<fs::path> dataDir;
        fs::path expected;
    };
    ScopedVariable home("HOME", "/home/learner");
    const Case cases[] = {
        {"XDG_DATA_HOME", "/data", std::nullopt, "/data/quorvane"},
        {"no XDG_DATA_HOME", nullptr, std::nullopt, "/home/learner/.local/share/quorvane"},
        {"a relative XDG_DATA_HOME is ignored", "relative", std::nullopt, "/home/learner/.local/share/quorvane"},
        {"--data-dir wins over XDG_DATA_HOME", "/data", fs::path("/srv/learners"), "/srv/learners"},
        {"--data-dir without XDG_DATA_HOME", nullptr, fs::path("/srv/learners"), "/srv/learners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        // The reset drops the previous case's documents folder. Shared and temporary are then
        // pointed back at the fixture's folders, so only the documents folder falls to its
        // default.
        FileLocations::resetForTesting();
        FileLocations::setSharedDirectory(sharedDirectory());
        FileLocations::setTemporaryDirectory(temporaryDirectory());
        if (c.dataDir) {
            FileLocations::setDocumentsDirectory(*c.dataDir);
        }
        EXPECT_EQ(FileLocations::appLibraryDirectory(), c.expected);
        // Holds in every case, including the ones where the documents folder is only the default.
        EXPECT_EQ(FileLocations::appLibraryDirectory(), FileLocations::documentsDirectory());
    }
}

TEST_F(FileLocationsTest, TemporaryNamesAreUniqueAndStayInTheTemporaryFolder)
{
    std::set<fs::path> names;
    for (int i = 0; i < 100; ++i) {
        // Odd i asks for "copy" and even i for "../escape/x". The parent must still be exactly the
        // temporary folder, so the ".." and the subfolder in the hint are not carried into the
        // path.
        const fs::path name = FileLocations::temporaryFileName(i % 2 ? "copy" : "../escape/x");
        EXPECT_EQ(name.parent_path(), temporaryDirectory());
        names.insert(name);
    }
    // 100 distinct paths, although each hint is asked for 50 times.
    EXPECT_EQ(names.size(), 100u);
}

TEST_F(FileLocationsTest, AtomicWritesReplaceWholeFilesAndCreateTheirFolder)
{
    const fs::path file = documentsDirectory() / "deep" / "folder" / "data.bin";
    // The explicit length 12 keeps the embedded NUL and what follows. Built from the literal
    // alone, the string would stop at "binary".
    const std::string bytes("binary\0data\n", 12);
    ASSERT_TRUE(FileLocations::writeFileAtomically(file, bytes));
    EXPECT_EQ(FileLocations::readFile(file), bytes);
    // The second content (5 bytes) is shorter than the first (12 bytes). The read must show no
    // tail left from the old file.
    ASSERT_TRUE(FileLocations::writeFileAtomically(file, "short"));
    EXPECT_EQ(FileLocations::readFile(file), "short");

    // Nothing but the file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    EXPECT_EQ(FileLocations::readFile(documentsDirectory() / "missing"), std::nullopt);
    // Both a missing path and a directory give nullopt, not an empty string.
    EXPECT_EQ(FileLocations::readFile(documentsDirectory()), std::nullopt);
}

// Files are read in blocks: every byte comes back, at and around the
// block's size and across several blocks, NULs included.
TEST_F(FileLocationsTest, WholeFilesAreReadAcrossBlockBoundaries)
{
    constexpr std::size_t kBlock = FileLocations::kReadBlockBytes;
    // The sizes cover an empty file, one byte, one byte short of a block, exactly one block, one
    // byte over a block, and 3 * kBlock + 7, which ends 7 bytes into a fourth block.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 7}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The bytes depend on both position and size, so a block that is repeated, dropped or
            // shifted shows up. The bytes include NUL wherever (i * 131 + size) % 256 is 0.
            bytes[i] = static_cast<char>((i * 131 + size) % 256);
        }
        const fs::path file = documentsDirectory() / ("read-" + std::to_string(size) + ".bin");
        ASSERT_TRUE(FileLocations::writeFileAtomically(file, bytes));
        const std::optional<std::string> read = FileLocations::readFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        // Written as == inside EXPECT_TRUE, so a failure does not print both large strings.
        EXPECT_TRUE(*read == bytes);
    }
}

TEST_F(FileLocationsTest, AFailedWriteKeepsTheOldFile)
{
    const fs::path file = documentsDirectory() / "kept.txt";
    ASSERT_TRUE(FileLocations::writeFileAtomically(file, "old"));
    // A file where the folder should be.
    EXPECT_FALSE(FileLocations::writeFileAtomically(file / "child.txt", "new"));
    // A regular file already holds the path, so creating a folder there fails, as the child write
    // just did.
    EXPECT_FALSE(FileLocations::ensureDirectory(file));
    EXPECT_EQ(FileLocations::readFile(file), "old");
}

// The full-disk alert is the learner's: a copy the game can do without
// fails on its own line and tells the child nothing, while the learner's
// data on the same full disk is told once, as ever.
TEST_F(FileLocationsTest, OnlyTheLearnersDataOnAFullDiskIsToldToTheChild)
{
    struct Case {
        const char* name;
        // Replaceable marks a copy the game can do without. LearnerData marks the learner's own
        // data.
        FileLocations::Holds holds;
        bool told;
    };
    const Case cases[] = {
        {"the remote settings' copy", FileLocations::Holds::Replaceable, false},
        {"the settings", FileLocations::Holds::LearnerData, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears DiskSpace's full flag left by the previous case, so isFull reflects this case
        // only.
        DiskSpace::resetForTesting();
        std::vector<std::filesystem::path> alerts;
        DiskSpace::setFullDiskListener([&alerts](const fs::path& folder) { alerts.push_back(folder); });
        // Every path written reports ENOSPC, so the write fails as if the disk were full.
        DiskSpace::setWriteFaultForTesting([](const fs::path&) { return ENOSPC; });
        const fs::path file = documentsDirectory() / "copy.json";
        // "%l %v" starts each captured line with the level name, which lets the loop below drop
        // debug lines by prefix.
        test::LogCapture log("%l %v");
        EXPECT_FALSE(FileLocations::writeFileAtomically(file, std::string(4096, 'x'), c.holds));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(DiskSpace::isFull(), c.told);
        EXPECT_EQ(alerts.size(), c.told ? 1u : 0u);
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 is a prefix test. Lines that start with "debug" are skipped.
            if (line.rfind("debug", 0) != 0) {
                lines.push_back(line);
            }
        }
        ASSERT_EQ(lines.size(), 1u) << "one line a failure";
        const std::string& said = lines.front();
        EXPECT_EQ(said.find("progress cannot be saved") != std::string::npos, c.told) << said;
        EXPECT_NE(said.find(c.told ? "error" : "warning"), std::string::npos) << said;
        EXPECT_NE(said.find(c.told ? "is full" : "copy.json"), std::string::npos) << said;
    }
    // Leaves DiskSpace reset for later tests. The last case's listener refers to a vector local to
    // the loop body.
    DiskSpace::resetForTesting();
}

} // namespace
} // namespace quorvane
