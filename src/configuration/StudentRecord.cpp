/*
 * Converts between the learner list's JSON text and StudentRecord values, and checks each record
 * against the size and control-character bounds. listFromJson parses the text and refuses the
 * whole array above kMaxLearners. It then builds each record through recordFromJson and drops,
 * while counting, those that fail isWithinBounds. listToJson does the reverse through recordToJson
 * and the compact writer. grade_id texts are read under a C numeric locale, so the process locale
 * cannot change how a decimal point is parsed.
 */
#include "configuration/StudentRecord.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <utility>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "configuration/json/writer.h"
#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {
namespace {

constexpr char nameMember[] = "name";
constexpr char gradeMember[] = "grade";
constexpr char gradeIdMember[] = "grade_id";
constexpr char activeMember[] = "active";
constexpr char deletedMember[] = "deleted";

// A number, boolean or null member is taken as its text.
std::string textMember(const json::object& members, const std::string& key)
{
    // An absent member gives the empty string rather than an invalid_index error from at().
    return members.contains(key) ? members.at(key).get_text() : std::string();
}

bool booleanMember(const json::object& members, const std::string& key)
{
    // Short-circuits, so an absent member reads as false without being looked up by key.
    return members.contains(key) && members.at(key).get_boolean();
}

StudentRecord recordFromJson(const json::value& element)
{
    const json::object& members = element.get_object();
    StudentRecord record;
    record.name = textMember(members, nameMember);
    record.grade = textMember(members, gradeMember);
    // Only a present grade_id replaces defaultGradeId. Its number text goes through
    // gradeIdFromNumberText to become an int32.
    if (members.contains(gradeIdMember)) {
        record.grade_id = StudentRecord::gradeIdFromNumberText(members.at(gradeIdMember).get_number());
    }
    record.active = booleanMember(members, activeMember);
    record.deleted = booleanMember(members, deletedMember);
    return record;
}

json::value recordToJson(const StudentRecord& record)
{
    json::object members;
    members.insert(nameMember, json::value(json::kind::string, record.name));
    members.insert(gradeMember, json::value(json::kind::string, record.grade));
    // grade_id is written as its decimal text (3 becomes 3), and the flags as the literals true
    // and false, which is what recordFromJson reads back.
    members.insert(gradeIdMember, json::value(json::kind::number, std::to_string(record.grade_id)));
    members.insert(activeMember, json::value(json::kind::boolean, record.active ? "true" : "false"));
    members.insert(deletedMember, json::value(json::kind::boolean, record.deleted ? "true" : "false"));
    return json::value(std::move(members));
}

// Number texts use a decimal point whatever the process's locale says.
locale_t numericLocale()
{
    // Created once and cached. If newlocale fails it stays null, and gradeIdFromNumberText falls
    // back to plain strtod under the process locale.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

} // namespace

std::vector<StudentRecord> StudentRecord::listFromJson(const std::string& text, std::size_t* refused)
{
    json::value root = json::parse(text);
    const json::array& elements = root.get_array();
    // The raw element count is checked before any record is built or filtered. A list of 12001
    // elements is therefore refused even if many of them would later be dropped.
    if (elements.size() > kMaxLearners) {
        throw json::too_many_elements();
    }
    std::vector<StudentRecord> records;
    records.reserve(elements.size());
    std::size_t beyondBounds = 0;
    for (const json::value& element : elements) {
        StudentRecord record = recordFromJson(element);
        // A record outside the bounds is skipped whole, never trimmed, and only counted.
        if (!isWithinBounds(record)) {
            ++beyondBounds;
            continue;
        }
        records.push_back(std::move(record));
    }
    // refused is optional; a null pointer skips the report.
    if (refused) {
        *refused = beyondBounds;
    }
    return records;
}

bool StudentRecord::isWithinBounds(const StudentRecord& record)
{
    // The limits are in bytes: a 20-letter name of 4-byte characters (80 bytes) is refused, while
    // 64 ASCII letters pass.
    return record.name.size() <= kMaxNameBytes && record.grade.size() <= kMaxGradeBytes
        && !Utf8::hasControlCharacters(record.name, false) && !Utf8::hasControlCharacters(record.grade, false);
}

std::string StudentRecord::listToJson(const std::vector<StudentRecord>& records)
{
    json::array elements;
    for (const StudentRecord& record : records) {
        elements.push_back(recordToJson(record));
    }
    return json::to_string(elements, false);
}

std::string StudentRecord::login() const
{
    return Utf8::lowercased(name);
}

std::int32_t StudentRecord::gradeIdFromNumberText(const std::string& text)
{
    // Converting a double outside the int32 range is undefined, so clamp first.
    locale_t cLocale = numericLocale();
    // The end pointer is discarded, so "3abc" reads as 3 and a text with no leading number reads
    // as 0.
    double number = cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : std::strtod(text.c_str(), nullptr);
    // NaN would fail both range tests below and reach an undefined conversion, so it is mapped to
    // 0 first.
    if (std::isnan(number)) {
        return 0;
    }
    // Infinity and values such as 3e9 clamp here. 2147483647 converts to a double exactly, so the
    // >= comparison is exact.
    if (number >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int32_t>(number);
}

} // namespace quorvane::configuration
