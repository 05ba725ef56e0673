#pragma once
// UTF-8 validation for texts that cross between the configuration services
// and the shared stores: other apps may leave any bytes on a pasteboard.
#include <string_view>

namespace quorvane::configuration {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

} // namespace quorvane::configuration
