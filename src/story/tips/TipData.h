#pragma once
// One tip of the tips file: its frame, with the readers the runner and the
// tip executors share (text, delay, hide command, blocking kind) and the rule
// of when the tip is due by play mode and attempt ("mode", "only", "except").
// Each tip executor owns its TipData.
#include <optional>
#include <string>
#include <vector>

#include "story/frames/ConversationFrameData.h"
#include "story/frames/FrameData.h"

namespace quorvane {

class TipData {
public:
    static constexpr const char* TextKey = "text";
    static constexpr const char* InSecondsKey = "inSeconds";
    static constexpr const char* ModeKey = "mode";
    static constexpr const char* OnlyKey = "only";
    static constexpr const char* ExceptKey = "except";
    static constexpr const char* HideCommand = "Hide";

    TipData() = default;
    explicit TipData(FrameData frame) : data(std::move(frame)) {}

    const FrameData& frameData() const { return data; }
    std::optional<std::string> getText() const;
    // Whole seconds before the tip acts; 0 when absent.
    int duration() const;
    bool isHideCommandToBeExecuted() const;
    ConversationFrameData getConversationFrameData() const { return ConversationFrameData(data); }
    // TipExecutionStatus code of this tip once it has run: 0, 1 or 2.
    int getStatus() const;
    // Due at attempt `times` in the board's play `mode`.
    bool isValidTimes(int times, int mode) const;
    // The play modes the tip names; nullopt for every mode.
    std::optional<std::vector<int>> getModes() const;

private:
    std::optional<int> readOptionalInt(const char* key) const;

    FrameData data;
};

} // namespace quorvane
