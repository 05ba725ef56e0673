// How the learner list is merged: adding and removing learners against the
// local and shared copies, loading the shared list, and a list that cannot
// be read leaving both stores as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"
#include "configuration/LocalStore.h"
#include "configuration/StudentService.h"
#include "configuration/json/exception.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane::configuration {
namespace {

using Students = std::vector<StudentRecord>;

// Builds a record with the defaults most cases need: inactive, not deleted, grade "1" with grade
// id 1. Expected lists compare every field, so learner("B") stands for an inactive B that is not
// deleted, and learner("A", false, true) for a deleted A.
StudentRecord learner(std::string name, bool active = false, bool deleted = false, std::string grade = "1",
                      std::int32_t gradeId = 1)
{
    // The record takes its fields in a different order from this helper: name, grade, grade id,
    // then the two flags.
    return StudentRecord{std::move(name), std::move(grade), gradeId, active, deleted};
}

// One merge case holds the lists put in the local and shared stores before the call, whether the
// call adds or removes, the record passed to it, and the list both stores must hold afterwards.
struct Merge {
    const char* title;
    Students local;
    Students shared;
    bool add;
    StudentRecord change;
    Students expected;
};

// Lets googletest name a failing case by its title instead of dumping the struct's bytes.
void PrintTo(const Merge& c, std::ostream* out)
{
    *out << c.title;
}

class StudentMerge : public TestEnvironment, public testing::WithParamInterface<Merge> {};

TEST_P(StudentMerge, SavesTheMergedListInBothStores)
{
    const Merge& c = GetParam();
    // An empty local list is not written at all, so those cases run with no local value. The
    // shared list is always written, even when it is empty.
    if (!c.local.empty()) {
        setLocalValue(ConfigurationKeys::students, StudentRecord::listToJson(c.local));
    }
    setGlobalValue(ConfigurationKeys::students, StudentRecord::listToJson(c.shared));

    StudentService& service = StudentService::getInstance();
    // The service prints the list it saved; capturing stdout lets the last check tie that line to
    // the stored local value.
    testing::internal::CaptureStdout();
    if (c.add) {
        service.addOrUpdateStudent(c.change);
    } else {
        service.removeStudent(c.change);
    }
    std::string printed = testing::internal::GetCapturedStdout();

    // Both stores hold the same merged list after either call, so whatever the shared list held
    // before is replaced, as in the case that drops X.
    EXPECT_EQ(service.getLocalStudents(), c.expected);
    EXPECT_EQ(service.getGlobalStudents(), c.expected);
    // The printed text must be exactly the saved local JSON after the prefix, so any change to
    // what is saved shows here too.
    EXPECT_EQ(printed, "updated Students: " + getLocalValue(ConfigurationKeys::students));
}

// These cases trace the merge rules. Adding clears the active flag of every other record, even
// when the added one is inactive (B in AddAppendsAsGiven). It replaces in place each record whose
// name matches ignoring case, and appends otherwise. Removing marks each matching record deleted
// rather than erasing it. If any of them was active, the first record not deleted becomes active
// (C, after the deleted D is skipped). An unknown name still saves the list. A local store with no
// value falls back on the shared list.
INSTANTIATE_TEST_SUITE_P(
    Lists, StudentMerge,
    testing::Values(
        Merge{"AddToNothing", {}, {}, true, learner("A", true, false, "2", 2), {learner("A", true, false, "2", 2)}},
        Merge{
            "AddSecondLearner", {learner("B", true)}, {}, true, learner("A", true), {learner("B"), learner("A", true)}},
        Merge{"AddKnownLearnerWithNewGrade",
              {learner("B"), learner("A", true)},
              {},
              true,
              learner("B", true, false, "3", 3),
              {learner("B", true, false, "3", 3), learner("A")}},
        Merge{"AddRevivesDeletedLearner",
              {learner("A", false, true), learner("B", true)},
              {},
              true,
              learner("A", true, false, "4", 4),
              {learner("A", true, false, "4", 4), learner("B")}},
        // One login, one learner: a name made again in other letters takes
        // the record back, rather than leaving a second one that a removal
        // of one spelling would not reach.
        Merge{"AddTakesTheRecordOfItsLoginInOtherLetters",
              {learner("anna", false, true), learner("B", true)},
              {},
              true,
              learner("Anna", true),
              {learner("Anna", true), learner("B")}},
        Merge{"AddTakesBackEveryRecordOfItsLogin",
              {learner("Kidb", false, true), learner("kida", true), learner("KIDB", false, true)},
              {},
              true,
              learner("kidb", true, false, "2", 2),
              {learner("kidb", true, false, "2", 2), learner("kida"), learner("kidb", true, false, "2", 2)}},
        Merge{"AddTakesLettersBeyondAscii",
              {learner("\xC3\x89lodie", false, true)},
              {},
              true,
              learner("\xC3\xA9lodie", true),
              {learner("\xC3\xA9lodie", true)}},
        // The record is appended as it was given.
        Merge{"AddAppendsAsGiven",
              {learner("B", true)},
              {},
              true,
              learner("C", false, true),
              {learner("B"), learner("C", false, true)}},
        Merge{"AddStartsFromSharedListWhenLocalIsEmpty",
              {},
              {learner("B", true), learner("C")},
              true,
              learner("A", true),
              {learner("B"), learner("C"), learner("A", true)}},
        Merge{"AddIgnoresSharedListWhenLocalHoldsLearners",
              {learner("B", true)},
              {learner("X", true)},
              true,
              learner("A", true),
              {learner("B"), learner("A", true)}},
        Merge{"RemoveActiveLearnerActivatesFirstRemaining",
              {learner("A", true), learner("B")},
              {},
              false,
              learner("A"),
              {learner("A", false, true), learner("B", true)}},
        Merge{"RemoveActiveLearnerSkipsDeletedOnes",
              {learner("D", false, true), learner("A", true), learner("C")},
              {},
              false,
              learner("A"),
              {learner("D", false, true), learner("A", false, true), learner("C", true)}},
        Merge{"RemoveInactiveLearnerChangesNobodyElse",
              {learner("A"), learner("B", true)},
              {},
              false,
              learner("A"),
              {learner("A", false, true), learner("B", true)}},
        Merge{"RemoveLastLearnerLeavesNobodyActive",
              {learner("A", true)},
              {},
              false,
              learner("A"),
              {learner("A", false, true)}},
        Merge{"RemoveUnknownNameSavesListUnchanged",
              {learner("A", true), learner("B")},
              {},
              false,
              learner("X"),
              {learner("A", true), learner("B")}},
        // Records of one login are one learner: any of them active says she
        // was playing, whatever their order.
        Merge{"RemoveRepeatedNameAnyActiveDecides",
              {learner("A", true), learner("A"), learner("B")},
              {},
              false,
              learner("A"),
              {learner("A", false, true), learner("A", false, true), learner("B", true)}},
        Merge{"RemoveMarksEveryRecordOfItsLogin",
              {learner("Kidb"), learner("kida"), learner("kidb", true)},
              {},
              false,
              learner("KIDB"),
              {learner("Kidb", false, true), learner("kida", true), learner("kidb", false, true)}},
        // Saving the empty local list would erase the learners of every app.
        Merge{"RemoveStartsFromSharedListWhenLocalIsEmpty",
              {},
              {learner("A", true), learner("B")},
              false,
              learner("A"),
              {learner("A", false, true), learner("B", true)}}),
    [](const testing::TestParamInfo<Merge>& info) { return std::string(info.param.title); });

// Plain fixture: each test seeds the stores itself through TestEnvironment.
class StudentServiceTest : public TestEnvironment {};

TEST_F(StudentServiceTest, LoadReplacesTheLocalListByTheSharedOne)
{
    StudentService& service = StudentService::getInstance();
    // The local list is set first so the test can show that load overwrites it rather than merging
    // into it.
    setLocalValue(ConfigurationKeys::students, StudentRecord::listToJson({learner("A", true)}));
    setGlobalValue(ConfigurationKeys::students, StudentRecord::listToJson({learner("B", true, false, "\xC3\xA9", 5)}));

    // Stdout is captured so the check below can show that no record's fields were printed.
    testing::internal::CaptureStdout();
    {
        // Log lines are collected only while this object lives, so the block holds just what this
        // load logged.
        test::LogCapture log;
        service.load();
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Students: 1 in the shared learner list"});
    }
    std::string printed = testing::internal::GetCapturedStdout();
    // The grade and grade id come across from the shared record unchanged.
    Students expected{learner("B", true, false, "\xC3\xA9", 5)};
    EXPECT_EQ(service.getLocalStudents(), expected);
    // Printed at every start, a long list buried the rest of the log.
    EXPECT_EQ(printed.find("\"name\""), std::string::npos) << printed;

    // An empty shared list empties the local one too.
    setGlobalValue(ConfigurationKeys::students, "");
    // The shared value is an empty string rather than "[]", yet load does not refuse it as
    // unreadable: the local value becomes the literal "[]".
    service.load();
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), "[]");
}

// Three names of a megabyte used to be copied into the settings (written
// whole with every setting) and imported: they are left out, in one line.
TEST_F(StudentServiceTest, LoadLeavesOutRecordsNoLearnerHasInOneLine)
{
    StudentService& service = StudentService::getInstance();
    // Mia and Bo are ordinary learners placed around three records of a million bytes each.
    Students shared{learner("Mia", true)};
    for (const char letter : {'a', 'b', 'c'}) {
        shared.push_back(learner(std::string(1000000, letter)));
    }
    shared.push_back(learner("Bo"));
    setGlobalValue(ConfigurationKeys::students, StudentRecord::listToJson(shared));

    testing::internal::CaptureStdout();
    {
        test::LogCapture log;
        service.load();
        const auto lines = log.lines();
        // Exactly two lines: the count, then one summary of everything left out, however many
        // records that covers.
        ASSERT_EQ(lines.size(), 2u);
        // The count covers only the kept records, 2 of the 5.
        EXPECT_EQ(lines[0], "Students: 2 in the shared learner list");
        EXPECT_NE(lines[1].find("3 records with a name longer than 64 bytes"), std::string::npos) << lines[1];
    }
    // Captured only to keep the output out of the test log; its text is not checked.
    testing::internal::GetCapturedStdout();
    // The kept records keep their order and their flags.
    EXPECT_EQ(service.getLocalStudents(), (Students{learner("Mia", true), learner("Bo")}));
    // The saved JSON stays under 256 bytes, so none of the long names was written.
    EXPECT_LT(getLocalValue(ConfigurationKeys::students).size(), 256u);
}

// Names with control characters are left out in the same one line as the
// names too long for a learner.
TEST_F(StudentServiceTest, LoadLeavesOutNamesWithControlCharactersInTheSameLine)
{
    StudentService& service = StudentService::getInstance();
    // Five of these seven records are left out: the name holding a NUL, the one with a newline,
    // the one starting with an escape byte, the one starting with a three-byte sequence, and the
    // 100-byte name, which fails only on length. The NUL name gets an explicit length of 7 because
    // a plain literal would end at the NUL. The literal before "evil" is split so the hex escape
    // does not take the following e as another hex digit.
    const Students shared{learner("Mia", true),
                          learner(std::string("nul\0kid", 7)),
                          learner("two\nlines"),
                          learner("\x1B[2Jesc"),
                          learner("\xE2\x80\xAE"
                                  "evil"),
                          learner(std::string(100, 'a')),
                          learner("Bo")};
    setGlobalValue(ConfigurationKeys::students, StudentRecord::listToJson(shared));

    testing::internal::CaptureStdout();
    {
        test::LogCapture log;
        service.load();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Students: 2 in the shared learner list");
        // The message names the grade limit too, though every grade here is "1".
        EXPECT_NE(lines[1].find("5 records with a name longer than 64 bytes or a grade longer than 16, or a control "
                                "character in either"),
                  std::string::npos)
            << lines[1];
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(service.getLocalStudents(), (Students{learner("Mia", true), learner("Bo")}));
}

TEST_F(StudentServiceTest, UnreadableListsLeaveTheStoresAsTheyWere)
{
    StudentService& service = StudentService::getInstance();
    // The local value is kept as text so each check compares the exact string left in the store.
    const std::string local = StudentRecord::listToJson({learner("A", true)});
    setLocalValue(ConfigurationKeys::students, local);

    // "active" holds a string, not a boolean, so reading the record fails on the type.
    setGlobalValue(ConfigurationKeys::students, R"([{"name":"B","active":"true"}])");
    EXPECT_THROW(service.load(), json::invalid_type_cast);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);

    // The text stops right after a key; the parser reports it as an invalid number.
    setGlobalValue(ConfigurationKeys::students, "[{\"name\":");
    EXPECT_THROW(service.load(), json::invalid_number);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);

    // A pasteboard file caught half-written is not an empty list: saving an
    // empty list would erase the learners of every app.
    const auto file = FileLocations::sharedDirectory() / Pasteboard::fileNameForName(ConfigurationKeys::students);
    const std::string whole = *FileLocations::readFile(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    EXPECT_THROW(service.load(), json::source_unreadable);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);
    // The whole file is put back so the next step starts from a readable shared list.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;

    // Nor is a list that is not UTF-8 (a sibling writing another encoding).
    Pasteboard::pasteboardWithName(ConfigurationKeys::students, true)
        ->setValue("[{\"name\":\"B\xE9\"}]", ConfigurationKeys::students);
    EXPECT_THROW(service.load(), json::source_unreadable);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);
    // The same restore follows the invalid bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;

    // One record over the limit is enough for the list to be refused.
    Students tooMany(StudentRecord::kMaxLearners + 1, learner("A"));
    setGlobalValue(ConfigurationKeys::students, StudentRecord::listToJson(tooMany));
    EXPECT_THROW(service.load(), json::too_many_elements);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);
    // Nor is such a list ever written.
    service.saveStudents(tooMany);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), local);
    // The shared value is set to known unreadable text so the last check can show that neither the
    // add nor the remove below wrote it.
    setGlobalValue(ConfigurationKeys::students, "[{\"name\":");

    // The local value is a JSON object, not a list, so both calls fail while reading it, before
    // anything is saved.
    setLocalValue(ConfigurationKeys::students, "{\"name\":\"A\"}");
    EXPECT_THROW(service.addOrUpdateStudent(learner("C", true)), json::invalid_type_cast);
    EXPECT_THROW(service.removeStudent(learner("A")), json::invalid_type_cast);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), "{\"name\":\"A\"}");
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::students), "[{\"name\":");
}

} // namespace
} // namespace quorvane::configuration
