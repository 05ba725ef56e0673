/*
 * Scans the text once, tracking string and escape state so quoted brackets are skipped, and
 * returns the deepest bracket nesting.
 */
#include "platform/foundation/JsonNesting.h"

namespace quorvane {

int JsonNesting::depthOf(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                // Stops early once past the limit: with limit 16, the seventeenth nested opening
                // returns 17.
                if (deepest > limit) {
                    return deepest;
                }
            }
            break;
        case ']':
        case '}':
            // An unmatched closing bracket is ignored, so "]]{" still reports 1.
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return deepest;
}

} // namespace quorvane
