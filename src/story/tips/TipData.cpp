/*
 * Reads one tip's fields from its frame, treating a missing or null number as absent. It decides
 * from the "mode", "only" and "except" keys whether the tip is due.
 */
#include "story/tips/TipData.h"

#include <algorithm>

#include "configuration/json/array.h"
#include "story/frames/FrameValue.h"
#include "story/tips/TipExecutionStatus.h"

namespace quorvane {

std::optional<std::string> TipData::getText() const
{
    const json::value* text = data.find(TextKey);
    return text ? FrameValue::toString(*text) : std::nullopt;
}

int TipData::duration() const
{
    return readOptionalInt(InSecondsKey).value_or(0);
}

bool TipData::isHideCommandToBeExecuted() const
{
    // False when the frame has no command.
    return data.getCommand() == std::optional<std::string>(HideCommand);
}

int TipData::getStatus() const
{
    if (!data.isBlocking()) {
        return TipExecutionStatus::StatusNotBlocking;
    }
    // Example: blocking with inSeconds 3 gives 2 (timed); blocking with no delay gives 1.
    return duration() > 0 ? TipExecutionStatus::StatusBlockingTimed : TipExecutionStatus::StatusBlocking;
}

bool TipData::isValidTimes(int times, int mode) const
{
    // A mode list without the board's mode rules the tip out before the attempt keys are read; an
    // empty list rules out every mode.
    if (const auto modes = getModes(); modes && std::find(modes->begin(), modes->end(), mode) == modes->end()) {
        return false;
    }
    const std::optional<int> only = readOptionalInt(OnlyKey);
    const std::optional<int> except = readOptionalInt(ExceptKey);
    // With only 1 and except 3, times 1 and 2 pass and 3 fails; with only 1 alone, just times 1
    // passes.
    if (only) {
        return times == *only || (except && times != *except);
    }
    return !except || times != *except;
}

std::optional<std::vector<int>> TipData::getModes() const
{
    const json::value* value = data.find(ModeKey);
    // A value that is not an array counts as no list, so every mode passes.
    if (!value || value->get_kind() != json::kind::array) {
        return std::nullopt;
    }
    std::vector<int> modes;
    for (const json::value& mode : value->get_array()) {
        modes.push_back(FrameValue::toInt(mode));
    }
    return modes;
}

std::optional<int> TipData::readOptionalInt(const char* key) const
{
    const json::value* value = data.find(key);
    if (!value || value->get_kind() == json::kind::null) {
        return std::nullopt;
    }
    return FrameValue::toInt(*value);
}

} // namespace quorvane
