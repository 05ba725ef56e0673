#pragma once
// One operation of the realtime-database client that finishes later (the
// modules' start, the anonymous sign-in): pending until the client settles
// it, then complete (with an error code and message, 0 and "" when it went
// well) or invalid (dropped without a result). Shared between the client,
// which settles it on any thread, and whoever waits for it.
#include <mutex>
#include <string>

namespace quorvane {

class RealtimeDatabaseOperation {
public:
    enum class Status { pending, complete, invalid };

    Status getStatus() const
    {
        std::lock_guard lock(mutex);
        return status;
    }
    int getErrorCode() const
    {
        std::lock_guard lock(mutex);
        return errorCode;
    }
    std::string getErrorMessage() const
    {
        std::lock_guard lock(mutex);
        return errorMessage;
    }

    void complete(int code = 0, std::string message = {})
    {
        std::lock_guard lock(mutex);
        status = Status::complete;
        errorCode = code;
        errorMessage = std::move(message);
    }
    void invalidate()
    {
        std::lock_guard lock(mutex);
        status = Status::invalid;
    }

private:
    mutable std::mutex mutex;
    Status status = Status::pending;
    int errorCode = 0;
    std::string errorMessage;
};

} // namespace quorvane
