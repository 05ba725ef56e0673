#pragma once
// Reaches the learner list (JSON text) on the pasteboard shared with the
// maker's other apps. One instance for the process, created on first use and
// never destroyed; used by StudentService.
#include <string>

namespace quorvane::configuration {

class StudentGlobalServiceHandler {
public:
    static constexpr char emptyList[] = "[]";

    static StudentGlobalServiceHandler& getInstance();

    // The shared list text; "[]" when the pasteboard is missing or empty.
    // Throws json::source_unreadable when it is there but cannot be read now
    // (half-written by a sibling app, not UTF-8): an empty list would erase
    // the learners of every app the next time the list is saved.
    virtual std::string get();
    virtual void set(const std::string& value);
    virtual ~StudentGlobalServiceHandler() = default;

protected:
    StudentGlobalServiceHandler() = default;
};

} // namespace quorvane::configuration
