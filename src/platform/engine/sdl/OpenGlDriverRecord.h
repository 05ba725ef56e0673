#pragma once
// What a launch learnt of the machine's OpenGL driver: its renderer string
// and when it was asked, kept in the user defaults. Asking costs loading
// the driver, well over 100 ms with Mesa's llvmpipe, before the first frame
// (in a process of its own, OpenGlProbe); a launch with no renderer setting
// that finds a recent record draws as it says at once (RendererChoice). A
// record older than a week is checked again, so a graphics driver installed
// since is found. Stateless.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

class UserDefaults;

class OpenGlDriverRecord {
public:
    static constexpr const char* kRendererKey = "OpenGlRenderer";
    static constexpr const char* kCheckedKey = "OpenGlRendererCheckedAt";
    static constexpr std::int64_t kRecheckAfterSeconds = 7 * 24 * 60 * 60;

    struct Record {
        std::string renderer;
        // Seconds since the epoch.
        std::int64_t checkedAt = 0;
    };

    static std::optional<Record> load(const UserDefaults& defaults);
    // Kept in memory; the defaults are written when the game goes to the
    // background or quits, not before the first frame.
    static void save(UserDefaults& defaults, const Record& record);
    // Whether the record spares asking the driver at `now`: it names a
    // software rasteriser and is less than a week old (a clock set back
    // makes it older than now, and it is asked again).
    static bool skipsAsking(const std::optional<Record>& record, std::int64_t now);
    // Whether there is a record less than a week old at `now`, whatever it names.
    static bool isRecent(const std::optional<Record>& record, std::int64_t now);
    static std::int64_t now();
};

} // namespace quorvane
