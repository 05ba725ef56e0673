/*
 * Exercises Pasteboard, a named store of one typed value kept as a file in the shared directory,
 * so that separate handles, standing for separate processes, read what another handle wrote. The
 * tests write with one handle and read with another, and they overwrite the file directly between
 * reads. Bad, oversized, half-written or foreign files must read as empty and be left unmoved and
 * unchanged, and the next good write must be read again. A bounded read caps the decoded size for
 * one type and logs its refusal once per version of the file. Every name maps to a distinct file
 * name inside the shared directory.
 */
#include "platform/foundation/Pasteboard.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileLocations.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <fstream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class PasteboardTest : public TestEnvironment {
protected:
    // Lists the file names currently in the shared directory, so a test can check that a write
    // made exactly one file and nothing else.
    std::set<std::string> sharedFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(sharedDirectory())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(PasteboardTest, AMissingPasteboardReadsAsEmpty)
{
    // Without the create flag, a name that has no file yet gives no pasteboard. An empty name
    // gives none even with the flag set.
    EXPECT_EQ(Pasteboard::pasteboardWithName("com.quorvane.students", false), nullptr);
    EXPECT_EQ(Pasteboard::pasteboardWithName("", true), nullptr);

    auto created = Pasteboard::pasteboardWithName("com.quorvane.students", true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name(), "com.quorvane.students");
    EXPECT_EQ(created->dataForPasteboardType("com.quorvane.students"), std::nullopt);
    EXPECT_NE(Pasteboard::pasteboardWithName("com.quorvane.students", false), nullptr);

    // Removed behind our back (another app, the user).
    fs::remove(created->filePath());
    // A file deleted under an open handle reads as empty through that handle rather than failing.
    EXPECT_EQ(created->dataForPasteboardType("com.quorvane.students"), std::nullopt);
}

TEST_F(PasteboardTest, ValuesRoundTripThroughTheFileByteForByte)
{
    // The last value is built with an explicit length of 12 bytes, because it holds an embedded
    // NUL and two bytes that are not UTF-8. Without the length, the string would stop at the NUL.
    const std::string values[] = {"", "[{\"name\":\"Zoë\",\"grade\":\"2\"}]", "日本語 and emoji 🍭",
                                  std::string("nul\0inside\xff\xfe", 12)};
    for (const std::string& value : values) {
        // The same name is reopened for each value, so every write replaces the one before it in
        // the same file.
        auto writer = Pasteboard::pasteboardWithName("com.quorvane.user.email", true);
        writer->setPersistent(true);
        writer->setValue(value, "com.quorvane.user.email");

        // A second handle stands for another process reading the same file.
        auto reader = Pasteboard::pasteboardWithName("com.quorvane.user.email", false);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->dataForPasteboardType("com.quorvane.user.email"), value);
        // Asking for a type other than the stored one gives nothing, even though the file is
        // valid.
        EXPECT_EQ(reader->dataForPasteboardType("other type"), std::nullopt);
    }
    // Four writes under one name leave a single file, named after the pasteboard with a
    // .pasteboard ending.
    EXPECT_EQ(sharedFiles(), std::set<std::string>{"com.quorvane.user.email.pasteboard"});
}

TEST_F(PasteboardTest, SettingAValueReplacesWhatWasThere)
{
    auto pasteboard = Pasteboard::pasteboardWithName("board", true);
    pasteboard->setValue("one", "first");
    pasteboard->setValue("two", "second");
    // A pasteboard holds one item at a time, so writing "second" dropped "first".
    EXPECT_EQ(pasteboard->dataForPasteboardType("first"), std::nullopt);
    EXPECT_EQ(pasteboard->dataForPasteboardType("second"), "two");
}

TEST_F(PasteboardTest, AnUndecodableFileReadsAsEmpty)
{
    const std::string contents[] = {
        "",
        "not json at all",
        "[1,2]",
        "{\"name\":\"board\"}",
        "{\"items\":[]}",
        "{\"items\":{\"text\":42}}",
        "{\"items\":{\"text\":\"not base64!\"}}",
        "{\"items\":{\"text\":\"QUJD\"",
        std::string("\x89PNG\0\0", 6),
    };
    auto pasteboard = Pasteboard::pasteboardWithName("board", true);
    for (const std::string& bytes : contents) {
        // The file is overwritten directly, behind the handle's back, before each read.
        std::ofstream(pasteboard->filePath(), std::ios::binary | std::ios::trunc) << bytes;
        // Each of these files fails for a different reason: it is not JSON, it has the wrong
        // top-level shape, items is missing or not an object, the value is not a string, the value
        // is not base64, the file is cut short, or the content is binary.
        EXPECT_EQ(pasteboard->dataForPasteboardType("text"), std::nullopt) << bytes;
    }
    // The file is ours again after the next write.
    pasteboard->setValue("ABC", "text");
    // The write replaces whatever garbage was left in the file, so the handle reads normally
    // again.
    EXPECT_EQ(pasteboard->dataForPasteboardType("text"), "ABC");
}

TEST_F(PasteboardTest, AnOversizedFileIsNotRead)
{
    auto pasteboard = Pasteboard::pasteboardWithName("board", true);
    pasteboard->setValue("small", "text");
    // The file is grown to one byte past kMaxFileBytes, and the read then refuses it by size,
    // whatever the content.
    fs::resize_file(pasteboard->filePath(), Pasteboard::kMaxFileBytes + 1);
    EXPECT_EQ(pasteboard->dataForPasteboardType("text"), std::nullopt);
}

// The files are every sibling app's: one caught half-written used to be
// renamed away, the sibling finished writing into the renamed file, and the
// list was gone for every app.
TEST_F(PasteboardTest, UnusableFilesAreLeftAsTheyAreAndReadAgainLater)
{
    auto pasteboard = Pasteboard::pasteboardWithName("board", true);
    pasteboard->setValue("ABC", "text");
    // The bytes of a valid file holding "ABC" are kept so each case can restore them afterwards,
    // standing for a sibling that finishes its write.
    const std::string whole = *FileLocations::readFile(pasteboard->filePath());
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"half-written by a sibling", whole.substr(0, whole.size() / 2)},
        {"empty, just created by a sibling", ""},
        {"nested 100,000 deep", "{\"items\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"50 MB", "{\"items\": {\"text\": \"" + std::string(50u * 1024u * 1024u, 'Q') + "\"}}"},
        {"not a pasteboard", "[\"items\"]"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::ofstream(pasteboard->filePath(), std::ios::binary | std::ios::trunc) << file.bytes;
        EXPECT_EQ(pasteboard->dataForPasteboardType("text"), std::nullopt);
        // read gives a status as well as bytes, so an unusable file is told apart from a missing
        // type: it reports Unreadable here.
        EXPECT_EQ(pasteboard->read("text").status, Pasteboard::ReadStatus::Unreadable);
        // The size is compared with what was written, to show the read neither truncated nor
        // rewrote the file.
        EXPECT_EQ(fs::file_size(pasteboard->filePath()), file.bytes.size()) << "left as it was";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sharedDirectory())) {
            names.push_back(entry.path().filename().string());
        }
        // The shared directory must hold only the pasteboard's own file: nothing was renamed or
        // copied aside.
        EXPECT_EQ(names, std::vector<std::string>{pasteboard->filePath().filename().string()}) << "nothing renamed";

        // The sibling finishes writing: the next read sees its value.
        std::ofstream(pasteboard->filePath(), std::ios::binary | std::ios::trunc) << whole;
        // Once valid content is back at the same path, the next read returns it, with no repair
        // step needed.
        EXPECT_EQ(pasteboard->dataForPasteboardType("text"), "ABC");
    }
}

// A type that holds a short value (an address of 254 bytes) is bounded
// before anything is decoded: a 3 MB file cost every launch seconds. The
// refusal is named once for a file read again and again, and again once a
// sibling writes it anew.
TEST_F(PasteboardTest, AShortTypesValueIsBoundedBeforeItIsDecoded)
{
    // A bounded read passes this as its second argument: the most decoded bytes the value may
    // have.
    constexpr std::uintmax_t kMax = 254;
    auto pasteboard = Pasteboard::pasteboardWithName("address", true);
    const auto fileWith = [&pasteboard](const std::string& items) {
        std::ofstream(pasteboard->filePath(), std::ios::binary | std::ios::trunc)
            << R"({"name":"address","persistent":true,"items":{)" << items << "}}";
    };
    // Builds one items entry for type "text" whose value is the base64 of the given number of 'a'
    // bytes. For example, 254 bytes encode to 4 × 85 = 340 base64 characters, and 257 bytes to 4 ×
    // 86 = 344.
    const auto value = [](std::size_t bytes) { return R"("text":")" + Base64::encode(std::string(bytes, 'a')) + "\""; };
    struct Case {
        const char* title;
        std::string items;
        bool found;
        const char* said;
    };
    // A 255-byte value still encodes to 340 characters, the same as 254 bytes, so that case can
    // only be refused after decoding. The case three bytes longer, at 344 characters, can be
    // refused before any decoding.
    const Case cases[] = {
        {"a value at the bound", value(kMax), true, ""},
        {"a value a byte longer", value(kMax + 1), false, "holds 255 bytes, more than a value of at most 254"},
        {"base64 longer than the bound's", value(kMax + 3), false, "takes 344 bytes of base64"},
        {"a file longer than such a value needs", value(3000000), false, "more than 16724 its values may take"},
        {"another type's long value beside it", value(kMax) + R"(,"other":")" + std::string(20000, 'Q') + "\"", false,
         "more than 16724 its values may take"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fileWith(c.items);
        test::LogCapture log;
        for (int read = 0; read < 3; ++read) {
            const Pasteboard::Reading reading = pasteboard->read("text", kMax);
            EXPECT_EQ(reading.status, c.found ? Pasteboard::ReadStatus::Found : Pasteboard::ReadStatus::Unreadable);
            // A refused read returns empty bytes, not a prefix of the value.
            EXPECT_EQ(reading.bytes, c.found ? std::string(kMax, 'a') : std::string());
        }
        const auto lines = log.lines();
        // Three reads of the same unchanged file produce one log line, not three.
        ASSERT_EQ(lines.size(), c.found ? 0u : 1u) << "named once for three reads";
        if (!c.found) {
            EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        }
        // Without the bound the same file is read as ever.
        EXPECT_EQ(pasteboard->read("text").status, Pasteboard::ReadStatus::Found);
    }
    // The same file written anew (a sibling's next write) is named again.
    fileWith(value(kMax + 1));
    test::LogCapture log;
    for (int write = 0; write < 2; ++write) {
        // The modification time is moved forward one second to stand for a sibling's rewrite. Each
        // such change earns one new log line, though two reads follow it.
        fs::last_write_time(pasteboard->filePath(),
                            fs::last_write_time(pasteboard->filePath()) + std::chrono::seconds(1));
        EXPECT_EQ(pasteboard->read("text", kMax).status, Pasteboard::ReadStatus::Unreadable);
        EXPECT_EQ(pasteboard->read("text", kMax).status, Pasteboard::ReadStatus::Unreadable);
    }
    // Two rewrites, each read twice, give two lines in all.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PasteboardTest, NoNameLeavesTheSharedFolderOrSharesAFile)
{
    // The names include path separators, dot names, an absolute path, an encoded slash, an
    // embedded NUL and two over-long names that differ only in their last byte. Each must still
    // map to its own file.
    const std::string names[] = {"../x",
                                 "..",
                                 ".",
                                 "/etc/passwd",
                                 "a/b",
                                 "a%2Fb",
                                 ".hidden",
                                 std::string("nul\0name", 8),
                                 "spaces and ünïcode",
                                 std::string(600, 'n'),
                                 std::string(600, 'n') + "x"};
    std::set<std::string> files;
    for (const std::string& name : names) {
        auto pasteboard = Pasteboard::pasteboardWithName(name, true);
        ASSERT_NE(pasteboard, nullptr) << name;
        pasteboard->setValue(name, "t");
        // Each file lands directly in the shared directory, never below it and never above it.
        EXPECT_EQ(pasteboard->filePath().parent_path(), sharedDirectory()) << name;
        const std::string fileName = pasteboard->filePath().filename().string();
        // A leading dot is never kept, so no pasteboard file is hidden.
        EXPECT_NE(fileName.front(), '.') << name;
        // 255 bytes is a common limit for one file name, so the two 600-byte names must be
        // shortened and still stay apart.
        EXPECT_LE(fileName.size(), 255u) << name;
        files.insert(fileName);
    }
    // As many distinct files as names shows that no two names share a file.
    EXPECT_EQ(files.size(), std::size(names));
    EXPECT_EQ(sharedFiles(), files);
    // The folder above the shared directory must hold only folders, showing that no name wrote a
    // file there.
    for (const auto& entry : fs::directory_iterator(sharedDirectory().parent_path())) {
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " was written outside the shared folder";
    }

    for (const std::string& name : names) {
        // Each name reopened without create finds its own value, so the mapping from name to file
        // is the same every time.
        EXPECT_EQ(Pasteboard::pasteboardWithName(name, false)->dataForPasteboardType("t"), name);
    }
}

TEST_F(PasteboardTest, TheGeneralPasteboardIsTheOneNamedGeneral)
{
    // The general pasteboard is reached here through its own accessor, and read back through the
    // name "general".
    Pasteboard::generalPasteboard()->setValue("copied", "public.utf8-plain-text");
    auto named = Pasteboard::pasteboardWithName("general", false);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->dataForPasteboardType("public.utf8-plain-text"), "copied");
}

} // namespace
} // namespace quorvane
