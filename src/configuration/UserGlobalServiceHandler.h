#pragma once
// Reaches the parent's e-mail address on the pasteboard shared with the
// maker's other apps. One instance for the process, created on first use and
// never destroyed; used by UserService.
#include <string>

namespace quorvane::configuration {

class UserGlobalServiceHandler {
public:
    static UserGlobalServiceHandler& getInstance();

    // The shared address text; the empty string when none was ever shared.
    virtual std::string get();
    virtual void set(const std::string& value);
    virtual ~UserGlobalServiceHandler() = default;

protected:
    UserGlobalServiceHandler() = default;
};

} // namespace quorvane::configuration
