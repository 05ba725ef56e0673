#pragma once
// A script of taps by time, for playing a round without hands: one step a
// line, "<seconds> <column> <row>" taps a board cell, "<seconds> pt <x> <y>"
// a point of the view (points, origin top left), "<seconds> type <text>"
// types the rest of the line into the focused field, "<seconds> key
// <Return|BackSpace|Escape>" presses a key, "<seconds> wait network"
// waits, in wall time, until the game's requests are answered, and
// "<seconds> network held" stops a headless run from waiting for the
// network from then on (a server of the test holds its answer past the
// run); blank lines and lines starting with '#' are skipped. Read from a file the user names, so every number and
// text is checked and a bad line is refused with its line number.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ScriptedTap {
    enum class Kind { Cell, Point, Text, Key, WaitForNetwork, NetworkHeld };
    // The keys a window's text input answers.
    enum class Key { Return, BackSpace, Escape };

    ScriptedTap() = default;
    // A tap on a cell or a point, as tests write it.
    ScriptedTap(double seconds, Kind kind, double first, double second)
        : seconds(seconds), kind(kind), first(first), second(second)
    {}

    double seconds = 0.0;
    Kind kind = Kind::Cell;
    // Column and row of a cell, or x and y of a point.
    double first = 0.0;
    double second = 0.0;
    // What a Text step types (valid UTF-8, no control characters).
    std::string text;
    Key key = Key::Return;
};

class TapScript {
public:
    static constexpr double kMaxSeconds = 24.0 * 3600.0;
    static constexpr int kMaxCell = 1000;
    static constexpr double kMaxCoordinate = 100000.0;
    static constexpr std::size_t kMaxTaps = 100000;
    // In bytes; far above any name a child types.
    static constexpr std::size_t kMaxTextBytes = 1000;

    struct Result {
        // In time order; taps of the same time keep their order.
        std::vector<ScriptedTap> taps;
        // Empty when the script was read.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result parse(std::string_view text);
    static Result load(const std::filesystem::path& file);
};

} // namespace quorvane
