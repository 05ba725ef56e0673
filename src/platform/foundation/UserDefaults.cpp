/*
 * Keeps the game's settings as one JSON object shared by the whole process and saved to a file in
 * the documents folder. The first call that needs the values loads the file under the instance's
 * mutex. Before reading, it removes scratch files of a write cut short, but only when the folder's
 * process lock is held. A file that is too large, nests too deep, is not JSON or is not an object
 * is set aside, and the settings start empty. Getters convert loosely between strings, numbers and
 * booleans, while setters change only memory, keeping a running upper bound of the file's size;
 * synchronize writes the text atomically.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JsonNesting.h"
#include "platform/foundation/ProcessLock.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Doubles up to 2^53 are whole numbers exactly and print without ".0".
constexpr double kLargestExactInteger = 9007199254740992.0;

// Prints a number as a settings string. A float holding a whole value below 2^53 prints as an
// integer, so 3.0 gives "3", while 2.5 and 1e300 keep the library's own form. NaN and the
// infinities give words instead of JSON's null.
std::string numberText(const json& value)
{
    if (value.is_number_integer()) {
        return value.dump();
    }
    const double number = value.get<double>();
    if (std::isnan(number)) {
        return "nan";
    }
    if (std::isinf(number)) {
        return number > 0 ? "inf" : "-inf";
    }
    if (number == std::trunc(number) && std::fabs(number) < kLargestExactInteger) {
        return std::to_string(static_cast<long long>(number));
    }
    return value.dump();
}

// Truncates toward zero, so -2.7 gives -2; 1e19 gives the int64 maximum, and NaN gives 0.
std::int64_t clampToInteger(double number)
{
    if (std::isnan(number)) {
        return 0;
    }
    // 2^63 is exact as a double; anything at or beyond it is out of range.
    constexpr double limit = 9223372036854775808.0;
    if (number >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(number);
}

// Blanks, then an optional '+' (from_chars takes '-' but not '+').
std::string_view numberStart(std::string_view text, bool& negative)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    // Only noted, not skipped: from_chars reads the '-' itself, and the flag tells integerFromText
    // which end to clamp to.
    negative = i < text.size() && text[i] == '-';
    if (i < text.size() && text[i] == '+') {
        ++i;
    }
    return text.substr(i);
}

// The leading decimal integer of a text ("12abc" is 12, "3.7" is 3), clamped.
std::int64_t integerFromText(std::string_view text)
{
    bool negative = false;
    const std::string_view digits = numberStart(text, negative);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    // Any other failure, such as a text starting with a letter like "abc", gives 0.
    return error == std::errc() ? number : 0;
}

double doubleFromText(std::string_view text)
{
    bool negative = false;
    const std::string_view digits = numberStart(text, negative);
    double number = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    // A value beyond a double's range is also a failure here, so it gives 0.0 rather than an
    // infinity.
    return error == std::errc() ? number : 0.0;
}

// Levels of arrays and objects in the value (a top-level array is one),
// counted without recursion so a deep value cannot exhaust the stack; stops
// once past the bound.
int depthOf(const json& value)
{
    int deepest = 0;
    // Starts at 1, so a top-level array or object counts as one level; a scalar never raises
    // deepest and gives 0. {"a":[1]} gives 2.
    std::vector<std::pair<const json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, level] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, level);
        // Returns as soon as the bound is passed, so a very wide value need not be walked whole
        // once the answer is known.
        if (deepest > JsonNesting::kMaxDepth) {
            return deepest;
        }
        for (const json& child : *current) {
            if (child.is_structured()) {
                pending.emplace_back(&child, level + 1);
            }
        }
    }
    return deepest;
}

// Compact, as the file is written; text that is not UTF-8 is written with
// replacement characters so it does not cost the other settings.
std::string dumpText(const json& value)
{
    // dump throws type_error on a string that is not UTF-8; the replace handler then writes U+FFFD
    // in its place.
    try {
        return value.dump();
    } catch (const json::type_error&) {
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// Copies set aside by versions that kept every one ("<file>.corrupt.2" on).
constexpr int kOldestCopyNumber = 100;

// True when, after blanks, one sign and any leading zeros, the first character is Y, y, T, t or a
// digit 1 to 9. "yes", "true", "-1" and "007" are true; "no", "000" and "0.5" (a '.' after the
// zeros) are false.
bool boolFromText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
} // namespace

// Loads on first use under the lock; each later call through the returned reference takes the lock
// again.
UserDefaults& UserDefaults::standardUserDefaults()
{
    UserDefaults& instance = sharedInstance();
    std::lock_guard lock(instance.mutex);
    instance.loadIfNeeded();
    return instance;
}

void UserDefaults::resetStandardForTesting()
{
    UserDefaults& instance = sharedInstance();
    std::lock_guard lock(instance.mutex);
    // Clearing loaded makes the next access read the file again from the documents folder.
    instance.loaded = false;
    instance.values = json::object();
    instance.path.clear();
    instance.sizeBound = 0;
}

std::optional<std::string> UserDefaults::loadFromTextForTesting(std::string_view text)
{
    UserDefaults& instance = sharedInstance();
    std::lock_guard lock(instance.mutex);
    // Marked loaded with no path, so no file is read over the given text. An unusable text leaves
    // empty settings, and its reason is returned.
    instance.loaded = true;
    instance.path.clear();
    json parsed;
    std::optional<std::string> unusable = parse(text, parsed);
    instance.values = unusable ? json::object() : std::move(parsed);
    instance.sizeBound = instance.serialized().size();
    return unusable;
}

UserDefaults& UserDefaults::sharedInstance()
{
    // A function-local static: built once on the first call, with the thread-safe initialisation
    // the language guarantees, and shared by every caller.
    static UserDefaults instance;
    return instance;
}

bool UserDefaults::hasKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    return find(key) != nullptr;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_boolean()) {
        // Booleans read as "1" and "0"; arrays, objects and null give nothing.
        return value->get<bool>() ? "1" : "0";
    }
    if (value->is_number()) {
        return numberText(*value);
    }
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    const json* value = find(key);
    if (!value) {
        return 0;
    }
    // Checked before is_number_integer, which is also true for unsigned values. A stored value
    // above the int64 maximum, such as 2^64-1, is clamped here instead of being read as a negative
    // number.
    if (value->is_number_unsigned()) {
        const std::uint64_t number = value->get<std::uint64_t>();
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return number > largest ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        return clampToInteger(value->get<double>());
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? 1 : 0;
    }
    if (value->is_string()) {
        return integerFromText(value->get_ref<const std::string&>());
    }
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    const json* value = find(key);
    if (!value) {
        return 0.0;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? 1.0 : 0.0;
    }
    if (value->is_string()) {
        return doubleFromText(value->get_ref<const std::string&>());
    }
    return 0.0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    const json* value = find(key);
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        // NaN counts as false, even though NaN != 0.0 holds.
        return number != 0.0 && !std::isnan(number);
    }
    if (value->is_string()) {
        return boolFromText(value->get_ref<const std::string&>());
    }
    return false;
}

std::optional<json> UserDefaults::objectForKey(const std::string& key) const
{
    std::lock_guard lock(mutex);
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    // A copy of the stored value, so later changes to the settings do not reach the caller.
    return *value;
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    store(key, value);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value)
{
    store(key, value);
}

void UserDefaults::setDouble(const std::string& key, double value)
{
    if (!std::isfinite(value)) {
        spdlog::warn("UserDefaults: {} is set to {}, which the file stores as null", key, value);
    }
    store(key, value);
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    store(key, value);
}

void UserDefaults::setObject(const std::string& key, const json& value)
{
    // Storing null is taken as removing the key, so a later hasKey gives false.
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    // The file is read back only within the nesting bound; a deeper value
    // would cost every other setting at the next start.
    if (depthOf(value) >= JsonNesting::kMaxDepth) {
        spdlog::error("UserDefaults: the value for {} nests deeper than {} levels; it is not stored", Utf8::forLog(key),
                      JsonNesting::kMaxDepth);
        return;
    }
    store(key, value);
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    std::lock_guard lock(mutex);
    loadIfNeeded();
    // sizeBound is not lowered; it stays an upper bound until synchronize or a slow store measures
    // the text again.
    values.erase(key);
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(mutex);
    // Loading first means a process that never read the file still writes the file's values plus
    // its changes, not an empty object plus its changes.
    loadIfNeeded();
    const std::string text = serialized();
    // Every value was measured when it was set; this only guards that rule.
    if (text.size() > JsonNesting::kMaxFileBytes) {
        spdlog::error("UserDefaults: the settings would take {} bytes, more than the {} they may; {} is left as it was",
                      text.size(), JsonNesting::kMaxFileBytes, path.string());
        return false;
    }
    // The measured text replaces the bound that replaced values only grew.
    sizeBound = text.size();
    // The writer says why, once while it keeps failing the same way.
    if (!FileLocations::writeFileAtomically(path, text)) {
        return false;
    }
    return true;
}

std::string UserDefaults::fileText() const
{
    std::lock_guard lock(mutex);
    loadIfNeeded();
    return serialized();
}

std::string UserDefaults::serialized() const
{
    return dumpText(values) + '\n';
}

fs::path UserDefaults::filePath() const
{
    std::lock_guard lock(mutex);
    loadIfNeeded();
    return path;
}

void UserDefaults::loadIfNeeded() const
{
    if (!loaded) {
        load();
    }
}

void UserDefaults::load() const
{
    // Set before any step can fail, so a file that cannot be read or is set aside is not tried
    // again on the next call; the settings just stay empty.
    loaded = true;
    path = FileLocations::documentsDirectory() / kFileName;
    values = json::object();
    // The empty object's text, "{}" and a newline, is 3 bytes: the base that every later store
    // adds to.
    sizeBound = serialized().size();
    clearScratchFiles();

    std::error_code error;
    if (!fs::exists(path, error)) {
        spdlog::debug("UserDefaults: no settings file at {}; starting empty", path.string());
        return;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    // Measured before reading, so an oversized file is set aside without being read into memory.
    if (!error && size > JsonNesting::kMaxFileBytes) {
        setAsideCorruptFile("it holds " + std::to_string(size) + " bytes, more than the "
                            + std::to_string(JsonNesting::kMaxFileBytes) + " settings ever need");
        return;
    }
    const std::optional<std::string> bytes = FileLocations::readFile(path);
    // A file that exists but cannot be read is left in place rather than set aside.
    if (!bytes) {
        spdlog::error("UserDefaults: the settings file {} cannot be read; starting empty", path.string());
        return;
    }
    json parsed;
    if (const auto unusable = parse(*bytes, parsed)) {
        setAsideCorruptFile(*unusable);
        return;
    }
    values = std::move(parsed);
    sizeBound = serialized().size();
}

void UserDefaults::clearScratchFiles() const
{
    // Safe only here: this process loads before it writes (synchronize
    // loads first, under the same mutex), and the folder's lock keeps any
    // other copy of the game from writing.
    if (!ProcessLock::isHeldOn(path.parent_path())) {
        return;
    }
    if (const std::size_t removed = FileLocations::removeScratchFilesOf(path)) {
        spdlog::info("UserDefaults: removed {} scratch file{} of a settings write cut short beside {}", removed,
                     removed == 1 ? "" : "s", path.string());
    }
}

std::optional<std::string> UserDefaults::parse(std::string_view bytes, json& parsed)
{
    // Also checked here for text given by loadFromTextForTesting, which has no file size to look
    // at.
    if (bytes.size() > JsonNesting::kMaxFileBytes) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, more than the "
            + std::to_string(JsonNesting::kMaxFileBytes) + " settings ever need";
    }
    // The nesting is checked on the raw bytes before json::parse sees them.
    if (!JsonNesting::isWithinBound(bytes)) {
        return "its values nest deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels";
    }
    parsed = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return "it is not valid JSON";
    }
    // Valid JSON of another shape, such as an array or a number, is refused too, since settings
    // are looked up by key.
    if (!parsed.is_object()) {
        return "it does not hold a JSON object";
    }
    return std::nullopt;
}

void UserDefaults::setAsideCorruptFile(const std::string& reason) const
{
    std::error_code error;
    // Numbered copies .2 to .100 beside the file are removed each time, so at most the first and
    // the latest copy stay.
    for (int copy = 2; copy <= kOldestCopyNumber; ++copy) {
        fs::remove(path.string() + kCorruptSuffix + "." + std::to_string(copy), error);
    }
    // The first copy is never overwritten: it holds the settings from before
    // the trouble began. Later copies replace each other.
    const fs::path first = path.string() + kCorruptSuffix;
    const bool firstTaken = fs::exists(first, error);
    const fs::path target = firstTaken ? fs::path(path.string() + kLatestCorruptSuffix) : first;
    const std::uintmax_t size = fs::file_size(path, error);
    const std::uintmax_t kept = firstTaken ? fs::file_size(first, error) : 0;
    // An error from the checks above, or a kept first copy plus this file above
    // kMaxCorruptCopiesBytes, deletes the file instead of keeping it.
    if (error || kept + size > kMaxCorruptCopiesBytes) {
        fs::remove(path, error);
        spdlog::error("UserDefaults: the settings file {} is unusable ({}); starting with empty settings. It is "
                      "deleted, not kept: with the copy kept before it would take more than {} bytes",
                      path.string(), reason, kMaxCorruptCopiesBytes);
        return;
    }
    // If the rename fails, the unusable file stays in place and is found again at the next load.
    fs::rename(path, target, error);
    if (error) {
        spdlog::error("UserDefaults: the settings file {} is unusable ({}) and could not be set aside ({}); "
                      "starting with empty settings",
                      path.string(), reason, error.message());
        return;
    }
    spdlog::error("UserDefaults: the settings file {} is unusable ({}); starting with empty settings, "
                  "the old file is kept as {}",
                  path.string(), reason, target.string());
}

// Callers hold the mutex; the pointer stays valid only until values changes.
const json* UserDefaults::find(const std::string& key) const
{
    loadIfNeeded();
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void UserDefaults::store(const std::string& key, json value)
{
    std::lock_guard lock(mutex);
    loadIfNeeded();
    // The member's key, value, quotes, colon and comma.
    const std::size_t added = dumpText(json(key)).size() + dumpText(value).size() + 2;
    if (sizeBound + added <= JsonNesting::kMaxFileBytes) {
        values[key] = std::move(value);
        sizeBound += added;
        return;
    }
    // It may not fit: measure the whole text with the value in place.
    std::optional<json> previous;
    if (const auto it = values.find(key); it != values.end()) {
        previous = std::move(*it);
    }
    values[key] = std::move(value);
    const std::size_t size = serialized().size();
    if (size <= JsonNesting::kMaxFileBytes) {
        // The measured size replaces the estimate, so after a slow store the bound is exact again.
        sizeBound = size;
        return;
    }
    // Restored so that a rejected store leaves the settings as they were: an earlier value comes
    // back, and a new key is removed.
    if (previous) {
        values[key] = std::move(*previous);
    } else {
        values.erase(key);
    }
    spdlog::error("UserDefaults: the value for {} is not stored: with it the settings would take {} bytes, more "
                  "than the {} they may; the earlier value is kept",
                  Utf8::forLog(key), size, JsonNesting::kMaxFileBytes);
}

} // namespace quorvane
