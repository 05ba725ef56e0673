// The learner list's JSON form: member rules, the grade id's clamp to the
// 32-bit range, and the shapes that are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <typeindex>
#include <vector>

#include "configuration/StudentRecord.h"
#include "configuration/json/exception.h"

namespace quorvane::configuration {
namespace {

// The clamp limits for grade_id.
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

struct Member {
    std::string json;
    StudentRecord expected;
};

class StudentRecordReading : public testing::TestWithParam<Member> {};

// The member text is wrapped in brackets because listFromJson reads only arrays.
TEST_P(StudentRecordReading, ReadsMembers)
{
    auto records = StudentRecord::listFromJson("[" + GetParam().json + "]");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], GetParam().expected);
}

// An empty object gives the defaults: empty name and grade, grade_id 1, active and deleted false.
// A name or grade may be any scalar, which is stored as its spelling; null gives "null". grade_id
// truncates toward zero, so 2.9 becomes 2 and -2147483647.5 becomes -2147483647. Values past the
// range, even 1e400, clamp to the int32 bounds, and 1e-400 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Members, StudentRecordReading,
    testing::Values(Member{"{}", {"", "", 1, false, false}},
                    Member{R"({"name":"Ann","grade":"2","grade_id":2,"active":true,"deleted":false})",
                           {"Ann", "2", 2, true, false}},
                    Member{R"({"name":5,"grade":true,"deleted":true})", {"5", "true", 1, false, true}},
                    Member{R"({"name":null,"grade":1.50})", {"null", "1.50", 1, false, false}},
                    Member{R"({"grade_id":2.9})", {"", "", 2, false, false}},
                    Member{R"({"grade_id":-2.9})", {"", "", -2, false, false}},
                    Member{R"({"grade_id":3e0})", {"", "", 3, false, false}},
                    Member{R"({"grade_id":1e300})", {"", "", int32Max, false, false}},
                    Member{R"({"grade_id":-1e300})", {"", "", int32Min, false, false}},
                    Member{R"({"grade_id":1e400})", {"", "", int32Max, false, false}},
                    Member{R"({"grade_id":-1e400})", {"", "", int32Min, false, false}},
                    Member{R"({"grade_id":1e-400})", {"", "", 0, false, false}},
                    Member{R"({"grade_id":2147483647.9})", {"", "", int32Max, false, false}},
                    Member{R"({"grade_id":2147483648})", {"", "", int32Max, false, false}},
                    Member{R"({"grade_id":-2147483648.9})", {"", "", int32Min, false, false}},
                    Member{R"({"grade_id":-2147483647.5})", {"", "", -2147483647, false, false}},
                    Member{"{\"name\":\"Zo\\u00eb \xF0\x9F\x98\x80\"}",
                           {"Zo\xC3\xAB \xF0\x9F\x98\x80", "", 1, false, false}}));

TEST(StudentRecord, GradeIdTextsThatAreNoPlainNumberAreSafe)
{
    // Text that is not a number, such as nan, the empty string or abc, gives 0, while infinities
    // clamp to the bounds.
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("nan"), 0);
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("-nan"), 0);
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("inf"), int32Max);
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("-infinity"), int32Min);
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText(""), 0);
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("abc"), 0);
    // Hexadecimal text is accepted, so 0x10 gives 16.
    EXPECT_EQ(StudentRecord::gradeIdFromNumberText("0x10"), 16);
}

TEST(StudentRecord, RefusesOtherShapes)
{
    // A top-level object, a non-object element, a null element, a container as name or grade, a
    // non-number grade_id and a non-boolean active or deleted each throw invalid_type_cast.
    for (const std::string text :
         {R"({"name":"A"})", R"(["A"])", R"([{"name":{}}])", R"([{"grade":[]}])", R"([{"grade_id":"3"}])",
          R"([{"grade_id":true}])", R"([{"active":"true"}])", R"([{"deleted":1}])", R"([{"name":"A"},null])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StudentRecord::listFromJson(text), json::invalid_type_cast);
    }
    // Syntax errors come through as the reader's own exceptions.
    EXPECT_THROW(StudentRecord::listFromJson("[{\"name\":\"A\""), json::brace_expected);
    EXPECT_THROW(StudentRecord::listFromJson(""), json::invalid_number);
}

// A record is no learner's when its name or grade is longer than any
// learner's: it is left out, counted, and the others keep their order.
TEST(StudentRecord, RecordsBeyondTheNameAndGradeBoundsAreLeftOut)
{
    // Names and grades exactly at their byte bounds must be kept, and one byte more must be
    // refused.
    const std::string atName(StudentRecord::kMaxNameBytes, 'n');
    const std::string atGrade(StudentRecord::kMaxGradeBytes, 'g');
    // Twelve four-byte letters make 48 bytes, which the row below expects to be kept.
    std::string fourByteLetters;
    for (int i = 0; i < 12; ++i) {
        fourByteLetters += "\xF0\x9D\x90\x80"; // U+1D400, a letter
    }
    struct Case {
        const char* title;
        StudentRecord record;
        bool kept;
    };
    // The deleted row shows that the deleted flag does not exempt an oversized name.
    const Case cases[] = {
        {"a name at the bound", {atName, "G1", 1, false, false}, true},
        {"a grade at the bound", {"Mia", atGrade, 1, false, false}, true},
        {"twelve letters of four bytes", {fourByteLetters, "G1", 1, false, false}, true},
        {"a name a byte longer", {atName + "n", "G1", 1, true, false}, false},
        {"a grade a byte longer", {"Bo", atGrade + "g", 1, false, false}, false},
        {"a deleted record's megabyte name", {std::string(1000000, 'a'), "G1", 1, false, true}, false},
    };
    std::vector<StudentRecord> list;
    std::vector<StudentRecord> kept;
    for (const Case& c : cases) {
        list.push_back(c.record);
        if (c.kept) {
            kept.push_back(c.record);
        }
    }
    // Starting at 99 shows that listFromJson sets the count rather than adding to it.
    std::size_t refused = 99;
    // Writing the list and reading it back drops the three refused rows and keeps the rest in
    // their original order.
    EXPECT_EQ(StudentRecord::listFromJson(StudentRecord::listToJson(list), &refused), kept);
    EXPECT_EQ(refused, 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        refused = 99;
        EXPECT_EQ(StudentRecord::listFromJson(StudentRecord::listToJson({c.record}), &refused).size(),
                  c.kept ? 1u : 0u);
        EXPECT_EQ(refused, c.kept ? 0u : 1u);
    }
}

// A name or grade with a control character in it, as a sibling's list
// spells it in JSON, is no learner's either: one row per kind, each left out
// and counted with the others, the learners beside them kept in order.
TEST(StudentRecord, RecordsWithControlCharactersAreLeftOut)
{
    struct Case {
        const char* title;
        const char* name;
        const char* grade;
        bool kept;
    };
    // The names are JSON escapes inside raw strings, so the reader decodes them before the check.
    // The zero-width joiner is kept while the isolates and the override are refused.
    const Case cases[] = {
        {"NUL", R"(nul\u0000kid)", "G1", false},
        {"line feed", R"(two\nlines)", "G1", false},
        {"escape", R"(\u001b[31mred)", "G1", false},
        {"DEL", R"(del\u007f)", "G1", false},
        {"C1 next line", R"(next\u0085line)", "G1", false},
        {"line separator", R"(a\u2028b)", "G1", false},
        {"right-to-left override", R"(\u202eevil)", "G1", false},
        {"isolate", R"(\u2066iso\u2069)", "G1", false},
        {"a control character in the grade", "Zoe", R"(G1\r)", false},
        {"a name in another script", R"(\u0938\u093e\u0930\u093e)", "G1", true},
        {"a joiner a script needs", R"(\u0915\u094d\u200d)", "G1", true},
        {"a plain name", "Mia", "G1", true},
    };
    std::string list = "[";
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Builds one record as JSON text so that the escapes reach the reader undecoded.
        const std::string record = std::string(R"({"name":")") + c.name + R"(","grade":")" + c.grade + R"("})";
        std::size_t refused = 99;
        EXPECT_EQ(StudentRecord::listFromJson("[" + record + "]", &refused).size(), c.kept ? 1u : 0u);
        EXPECT_EQ(refused, c.kept ? 0u : 1u);
        // The list starts as "[", so a comma goes before every record except the first.
        list += (list.size() > 1 ? "," : "") + record;
        if (c.kept) {
            // The expected names come from reading each record alone, so they compare as decoded
            // text.
            kept.push_back(StudentRecord::listFromJson("[" + record + "]").at(0).name);
        }
    }
    std::size_t refused = 0;
    const std::vector<StudentRecord> read = StudentRecord::listFromJson(list + "]", &refused);
    // Nine of the twelve rows have a control character.
    EXPECT_EQ(refused, 9u);
    std::vector<std::string> names;
    for (const StudentRecord& record : read) {
        names.push_back(record.name);
    }
    EXPECT_EQ(names, kept);
}

TEST(StudentRecord, ListsRoundTrip)
{
    std::vector<StudentRecord> records{
        {"Ann", "2", 2, false, true},
        {"B\xC3\xA9"
         "a \"Q\"",
         "K", int32Min, true, false},
        {"", "", int32Max, false, false},
    };
    // Writing keeps UTF-8 bytes unescaped and adds no white space outside strings.
    std::string text = StudentRecord::listToJson(records);
    // UTF-8 stays as it is; no white space outside strings.
    EXPECT_NE(text.find("B\xC3\xA9"
                        "a"),
              std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    // int32Min is written as a plain integer, and ListsRoundTrip checks that it reads back
    // unchanged.
    EXPECT_NE(text.find("\"grade_id\":-2147483648"), std::string::npos);
    EXPECT_EQ(StudentRecord::listFromJson(text), records);
    EXPECT_EQ(StudentRecord::listToJson({}), "[]");
}

} // namespace
} // namespace quorvane::configuration
