#pragma once
// The status texts shared by every record that has a `status`: plays,
// learners' scenes and skill summaries, and report e-mails. Stored as they
// are; a status is always one of these, never free text.
#include <array>
#include <string_view>

namespace quorvane {

class RecordStatus {
public:
    static constexpr const char* IN_PROGRESS = "IN_PROGRESS";
    static constexpr const char* PLAY_ABORTED = "PLAY_ABORTED";
    static constexpr const char* PLAY_ENDED = "PLAY_ENDED";
    static constexpr const char* NOT_STARTED = "NOT_STARTED";
    static constexpr const char* COMPLETED = "COMPLETED";
    static constexpr const char* QUEUED = "QUEUED";
    static constexpr const char* SENT = "SENT";
    static constexpr const char* CANCELLED = "CANCELLED";

    static constexpr std::array<const char*, 8> all()
    {
        return {IN_PROGRESS, PLAY_ABORTED, PLAY_ENDED, NOT_STARTED, COMPLETED, QUEUED, SENT, CANCELLED};
    }
    static constexpr bool isValid(std::string_view status)
    {
        for (const char* value : all()) {
            if (status == value) {
                return true;
            }
        }
        return false;
    }
};

} // namespace quorvane
