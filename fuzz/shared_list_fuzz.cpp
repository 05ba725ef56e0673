// Feeds arbitrary bytes to the shared learner list's reader, as text and as
// the base64 a pasteboard holds. A list it accepts holds only names and
// grades within their bounds and free of control characters, and must
// write back to text that reads as the same records, none refused; anything
// else must be one of the json reader's exceptions. A crash or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "configuration/StudentRecord.h"
#include "configuration/json/exception.h"
#include "platform/foundation/Base64.h"

namespace {

void readList(const std::string& text)
{
    using quorvane::configuration::StudentRecord;
    std::vector<StudentRecord> records;
    std::size_t refused = 0;
    try {
        records = StudentRecord::listFromJson(text, &refused);
    } catch (const json::exception&) {
        return;
    }
    if (records.size() + refused > StudentRecord::kMaxLearners) {
        std::abort();
    }
    for (const StudentRecord& record : records) {
        if (!StudentRecord::isWithinBounds(record)) {
            std::abort();
        }
    }
    std::vector<StudentRecord> again;
    std::size_t refusedAgain = 0;
    try {
        again = StudentRecord::listFromJson(StudentRecord::listToJson(records), &refusedAgain);
    } catch (const json::invalid_utf8_string&) {
        // A name that is not UTF-8 is not shared back; the game checks first.
        return;
    }
    if (again.size() != records.size() || refusedAgain != 0) {
        std::abort();
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (again[i].name != records[i].name || again[i].grade != records[i].grade
            || again[i].grade_id != records[i].grade_id || again[i].active != records[i].active
            || again[i].deleted != records[i].deleted) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readList(bytes);
    if (const auto decoded = quorvane::Base64::decode(bytes)) {
        readList(*decoded);
    }
    return 0;
}
