#pragma once
// TZ for as long as a test runs (the game binary, run as a child, reads its
// zone from it), then whatever was there before, or nothing.
#include <cstdlib>
#include <optional>
#include <string>

namespace quorvane::test {

class ScopedTimeZone {
public:
    ScopedTimeZone()
    {
        if (const char* zone = std::getenv("TZ")) {
            previous = zone;
        }
    }
    explicit ScopedTimeZone(const char* zone) : ScopedTimeZone() { set(zone); }
    ~ScopedTimeZone()
    {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void set(const char* zone) { setenv("TZ", zone, 1); }

private:
    std::optional<std::string> previous;
};

} // namespace quorvane::test
