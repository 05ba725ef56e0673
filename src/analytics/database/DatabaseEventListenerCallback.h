#pragma once
// A caller's listener for one read of a remote database location: the
// function gets the value as JSON text, or no value and the error message.
// The adapter copies the function when the read starts, so the listener
// object may go away before the read completes.
#include <functional>
#include <optional>
#include <string>

namespace quorvane {

struct DatabaseEventListenerCallback {
    using Function =
        std::function<void(const std::optional<std::string>& value, const std::optional<std::string>& error)>;
    Function callback;
};

} // namespace quorvane
