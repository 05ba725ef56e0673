#pragma once
// The report e-mail as the queue's consumer reads it back from a message.
#include <cstddef>
#include <string>

#include "platform/foundation/Base64.h"

namespace quorvane::test {

// Line 4 of a report message: Base64, then percent-decoding.
inline std::string decodeReportHtml(const std::string& line)
{
    const auto percent = Base64::decode(line);
    if (!percent) {
        return "<not base64>";
    }
    std::string html;
    for (std::size_t i = 0; i < percent->size(); ++i) {
        if ((*percent)[i] == '%' && i + 2 < percent->size()) {
            html += static_cast<char>(std::stoi(percent->substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            html += (*percent)[i];
        }
    }
    return html;
}

} // namespace quorvane::test
