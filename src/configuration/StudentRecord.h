#pragma once
// One learner of the list shared with the maker's other apps, and the list's
// JSON form: an array of objects with "name", "grade", "grade_id", "active"
// and "deleted". Deleted learners stay in the list so other apps learn of the
// deletion. Plain data, copied freely; read and written by StudentService.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::configuration {

struct StudentRecord {
    // The grade id of a stored learner that has none.
    static constexpr std::int32_t defaultGradeId = 1;
    // The most records a list may hold, deleted ones included: ten thousand
    // learners (a school's worth, imported in one pass at the first start)
    // and room for the deleted records the list keeps. Its copy in the
    // settings then stays near a quarter of their bound, and the learner
    // chooser opens quickly. A longer list is refused whole, never cut:
    // cutting it and saving it back would lose the other apps' learners.
    static constexpr std::size_t kMaxLearners = 12000;
    // The longest name and grade code a record may have. A learner's name
    // is twelve letters of up to four bytes (48 bytes); the rest is room for
    // a sibling's longer names. Grade codes are "KG", "G1"... A record with
    // a longer one is no learner of any app: it is refused (left out of the
    // list read, so never imported, copied into the settings or shared
    // back), never cut to fit.
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxGradeBytes = 16;
    // A name or grade holding a control character (Utf8::isControlCharacter:
    // a NUL, a line break, an escape, a right-to-left override) is no
    // learner's either: no app lets one be typed, and it would reach log
    // lines, file names and the screen as it is. Refused the same way.
    static bool isWithinBounds(const StudentRecord& record);

    // The learner's name as typed (sibling apps compare it byte for byte).
    // The game knows a record by its login(): records of one login, in
    // whatever letters, are one learner.
    std::string name;
    std::string grade;
    std::int32_t grade_id = defaultGradeId;
    // The learner currently playing.
    bool active = false;
    bool deleted = false;

    bool operator==(const StudentRecord&) const = default;

    // The name lower-cased, as the game stores a learner's login.
    std::string login() const;

    // Reads a learner list. Throws the json reader's exceptions for text that
    // is not JSON, json::invalid_type_cast for a list of another shape and
    // json::too_many_elements for more than kMaxLearners records. Records
    // not within the bounds (isWithinBounds) are left out, their number told
    // in `refused`.
    static std::vector<StudentRecord> listFromJson(const std::string& text, std::size_t* refused = nullptr);
    // Compact JSON, UTF-8 kept as it is; "[]" for an empty list.
    static std::string listToJson(const std::vector<StudentRecord>& records);
    // A "grade_id" number's text read as a double and truncated toward zero,
    // clamped to the 32-bit range; a text that reads as no number gives 0.
    static std::int32_t gradeIdFromNumberText(const std::string& text);
};

} // namespace quorvane::configuration
