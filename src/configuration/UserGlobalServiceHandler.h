#pragma once
// Reaches the parent's e-mail address on the pasteboard shared with the
// maker's other apps. One instance for the process, created on first use and
// never destroyed; used by UserService.
#include <cstddef>
#include <string>

namespace quorvane::configuration {

class UserGlobalServiceHandler {
public:
    // The longest address mail carries. A longer shared value is no address:
    // its file is not read (named in one log line), so it never reaches this
    // app's settings nor costs a launch its reading.
    static constexpr std::size_t kMaxAddressBytes = 254;

    static UserGlobalServiceHandler& getInstance();

    // The shared address text; the empty string when none was ever shared,
    // or the shared value is longer than an address or holds a control
    // character (Utf8::isControlCharacter; named in one log line).
    virtual std::string get();
    virtual void set(const std::string& value);
    virtual ~UserGlobalServiceHandler() = default;

protected:
    UserGlobalServiceHandler() = default;
};

} // namespace quorvane::configuration
