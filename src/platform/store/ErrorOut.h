#pragma once

#include <string>

namespace quorvane {

// The store's calls report a failure through an optional out-parameter.
inline void setError(std::string* error, const std::string& message)
{
    if (error) {
        *error = message;
    }
}

} // namespace quorvane
