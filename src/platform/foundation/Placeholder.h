#pragma once
// Fills the game's path and text formats ("Assets/.../%@.webp", "eat%d.mp3"):
// the first placeholder gets the value, and a format without one stays as it
// is, so a mistyped format never throws.
#include <string>
#include <string_view>

namespace quorvane::Placeholder {

inline std::string fillFirst(std::string format, std::string_view placeholder, std::string_view value)
{
    const std::size_t at = format.find(placeholder);
    if (at == std::string::npos || placeholder.empty()) {
        return format;
    }
    std::string filled;
    filled.reserve(format.size() + value.size());
    filled.append(format, 0, at);
    filled.append(value);
    filled.append(format, at + placeholder.size(), std::string::npos);
    return filled;
}

} // namespace quorvane::Placeholder
