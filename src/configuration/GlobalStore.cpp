/*
 * Stores one configuration value per named pasteboard and checks for UTF-8 both when reading and
 * when writing. getGlobalValue turns readGlobalValue's nullopt into an empty string.
 * readGlobalValue keeps three cases apart: a missing pasteboard gives empty text, while one that
 * is unreadable or not UTF-8 gives nullopt. setGlobalValue opens the pasteboard, marks it
 * persistent and writes the value under a type of the same name.
 */
#include "configuration/GlobalStore.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {

std::string getGlobalValue(const std::string& name, std::uintmax_t maxBytes)
{
    return readGlobalValue(name, maxBytes).value_or(std::string());
}

std::optional<std::string> readGlobalValue(const std::string& name, std::uintmax_t maxBytes)
{
    auto pasteboard = Pasteboard::pasteboardWithName(name, false);
    if (!pasteboard) {
        // A pasteboard that is not there reads as empty text, not nullopt. This lets callers tell
        // nothing shared yet from present but unusable.
        return std::string();
    }
    Pasteboard::Reading reading = pasteboard->read(name, maxBytes);
    if (reading.status == Pasteboard::ReadStatus::Unreadable) {
        return std::nullopt;
    }
    if (!Utf8::isValid(reading.bytes)) {
        // Read again for every use of the value; named once. Unreadable, not
        // empty: a learner list read as empty would empty this app's copy.
        constexpr const char* trouble = "is not UTF-8 text";
        if (Pasteboard::isNewTrouble(pasteboard->filePath(), trouble)) {
            spdlog::warn("The shared value for {} in {} {}; it is ignored", Utf8::forLog(name),
                         pasteboard->filePath().string(), trouble);
        }
        return std::nullopt;
    }
    return std::move(reading.bytes);
}

void setGlobalValue(const std::string& name, const std::string& value)
{
    // This check comes before the pasteboard is opened. A non-UTF-8 value therefore neither
    // creates the pasteboard nor replaces the value already there.
    if (!Utf8::isValid(value)) {
        spdlog::warn("Not sharing the value for {}: it is not UTF-8", name);
        return;
    }
    auto pasteboard = Pasteboard::pasteboardWithName(name, true);
    if (!pasteboard) {
        return;
    }
    pasteboard->setPersistent(true);
    pasteboard->setValue(value, name);
}

} // namespace quorvane::configuration
