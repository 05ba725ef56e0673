/*
 * Turns the text of a tap script into a time-ordered list of ScriptedTap steps. parse splits the
 * text at each '\n' and cuts each line into words. It picks the step form from the word count and
 * the second word, then checks every number, key name and typed text against the TapScript bounds.
 * The first bad line ends the parse with a message naming its line number and no taps. load reads
 * a whole file in binary mode and puts the file's path before any error.
 */
#include "platform/foundation/TapScript.h"

#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvane {

namespace {
// The words matched in a step's second or third place; 'wait network' and 'network held' share the
// word 'network'.
constexpr const char* kPointWord = "pt";
constexpr const char* kTypeWord = "type";
constexpr const char* kKeyWord = "key";
constexpr const char* kWaitWord = "wait";
constexpr const char* kNetworkWord = "network";
constexpr const char* kHeldWord = "held";

struct KeyName {
    const char* name;
    ScriptedTap::Key key;
};
constexpr KeyName kKeyNames[] = {
    {"Return", ScriptedTap::Key::Return},
    {"BackSpace", ScriptedTap::Key::BackSpace},
    {"Escape", ScriptedTap::Key::Escape},
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits at runs of space, tab or '\r', so leading, trailing and repeated blanks give no empty
// words. The views point into the line and live only as long as its text.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
    return words;
}

// Accepts only a word that from_chars reads whole as a finite number within [low, high].
// from_chars takes no leading '+', and the finiteness test refuses "inf" and "nan", so "+1", "1s"
// and "nan" all give nothing.
std::optional<double> numberOf(std::string_view word, double low, double high)
{
    double value = 0.0;
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (problem != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < low
        || value > high) {
        return std::nullopt;
    }
    return value;
}

// As numberOf, for a whole number: "3.0" stops at the '.', so it is refused rather than read as 3.
std::optional<int> wholeOf(std::string_view word, int low, int high)
{
    int value = 0;
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (problem != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// What follows the second word and the one blank after it, less a line
// end's '\r': typed text keeps its own spaces.
std::string_view textAfterSecondWord(std::string_view line, std::string_view secondWord)
{
    // One past the blank that ends the second word. For "5 type" alone this is one past the line's
    // end, so the text is empty and is refused as nothing to type.
    std::size_t start = static_cast<std::size_t>(secondWord.data() + secondWord.size() - line.data()) + 1;
    std::string_view rest = start <= line.size() ? line.substr(start) : std::string_view();
    if (!rest.empty() && rest.back() == '\r') {
        rest.remove_suffix(1);
    }
    return rest;
}

// Empty when the text is well-formed UTF-8 without control characters.
std::string problemOfText(std::string_view text)
{
    if (text.empty()) {
        return "nothing to type";
    }
    if (text.size() > TapScript::kMaxTextBytes) {
        return "more than " + std::to_string(TapScript::kMaxTextBytes) + " bytes to type";
    }
    // Overlong forms and surrogates would let a check be slipped past.
    if (!Utf8::isValid(text)) {
        return "the text is not UTF-8";
    }
    if (Utf8::hasControlCharacters(text, false)) {
        return "the text holds a control character";
    }
    return {};
}

TapScript::Result failure(std::size_t lineNumber, const std::string& why)
{
    TapScript::Result result;
    result.error = "line " + std::to_string(lineNumber) + ": " + why;
    return result;
}
} // namespace

TapScript::Result TapScript::parse(std::string_view text)
{
    Result result;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    // The <= runs once more after a final '\n', on an empty line that is skipped; a text without a
    // final '\n' ends on its last line.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const auto words = wordsOf(line);
        // Only the first word decides a comment, so a '#' inside typed text is kept.
        if (words.empty() || words.front().front() == '#') {
            continue;
        }
        const bool typing = words.size() >= 2 && words[1] == kTypeWord;
        const bool key = words.size() >= 2 && words[1] == kKeyWord;
        const bool point = words.size() == 4 && words[1] == kPointWord;
        const bool waiting = words.size() >= 2 && words[1] == kWaitWord;
        const bool held = words.size() >= 2 && words[1] == kNetworkWord;
        // Any three-word line whose second word is none of the step words falls to the cell form
        // below. So "1 pt 2" is refused as a cell, not as a point.
        if (words.size() != 3 && !point && !typing && !key && !waiting && !held) {
            return failure(lineNumber,
                           "expected '<seconds> <column> <row>', '<seconds> pt <x> <y>', '<seconds> type "
                           "<text>', '<seconds> key <Return|BackSpace|Escape>', '<seconds> wait network' or "
                           "'<seconds> network held'");
        }
        const auto seconds = numberOf(words[0], 0.0, kMaxSeconds);
        if (!seconds) {
            return failure(lineNumber, "seconds must be a number from 0 to " + std::to_string(int(kMaxSeconds)));
        }
        ScriptedTap tap;
        tap.seconds = *seconds;
        if (typing) {
            // Taken from the raw line, not the words, so "2 type  a  b" types " a  b" with its
            // blanks.
            const std::string_view text = textAfterSecondWord(line, words[1]);
            if (const std::string problem = problemOfText(text); !problem.empty()) {
                return failure(lineNumber, problem);
            }
            tap.kind = ScriptedTap::Kind::Text;
            tap.text = std::string(text);
        } else if (key) {
            // A key line with extra or missing words gives the end marker and is refused like an
            // unknown name.
            const auto* name = words.size() == 3
                ? std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                               [&](const KeyName& each) { return words[2] == each.name; })
                : std::end(kKeyNames);
            if (name == std::end(kKeyNames)) {
                return failure(lineNumber, "a key is Return, BackSpace or Escape");
            }
            tap.kind = ScriptedTap::Kind::Key;
            tap.key = name->key;
        } else if (waiting) {
            if (words.size() != 3 || words[2] != kNetworkWord) {
                return failure(lineNumber, "a wait is 'wait network'");
            }
            tap.kind = ScriptedTap::Kind::WaitForNetwork;
        } else if (held) {
            if (words.size() != 3 || words[2] != kHeldWord) {
                return failure(lineNumber, "a held network is 'network held'");
            }
            tap.kind = ScriptedTap::Kind::NetworkHeld;
        } else if (point) {
            const auto x = numberOf(words[2], -kMaxCoordinate, kMaxCoordinate);
            const auto y = numberOf(words[3], -kMaxCoordinate, kMaxCoordinate);
            if (!x || !y) {
                return failure(lineNumber, "a point needs two numbers");
            }
            tap.kind = ScriptedTap::Kind::Point;
            tap.first = *x;
            tap.second = *y;
        } else {
            const auto column = wholeOf(words[1], 0, kMaxCell);
            const auto row = wholeOf(words[2], 0, kMaxCell);
            if (!column || !row) {
                return failure(lineNumber, "a cell needs a column and a row from 0 to " + std::to_string(kMaxCell));
            }
            tap.first = *column;
            tap.second = *row;
        }
        // Checked before the push, so a script holds at most kMaxTaps steps, and a longer one is
        // refused whole.
        if (result.taps.size() == kMaxTaps) {
            return failure(lineNumber, "more than " + std::to_string(kMaxTaps) + " taps");
        }
        result.taps.push_back(tap);
    }
    // Stable, so steps of the same second keep their script order: a type line and then a key
    // Return, both at 4 seconds, stay in that order.
    std::stable_sort(result.taps.begin(), result.taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.seconds < b.seconds; });
    return result;
}

TapScript::Result TapScript::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = "cannot read " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Result result = parse(text.str());
    if (!result.ok()) {
        result.error = file.string() + ", " + result.error;
    }
    return result;
}

} // namespace quorvane
