#pragma once
// The rules every text control applies to what the user types or pastes
// before a screen's own filter sees it: user input is untrusted, so it must
// be valid UTF-8, hold no control characters (line feeds only in multi-line
// views) and stay within the control's length. Stateless.
#include <cstddef>
#include <string>

namespace quorvane {

class TextInputRules {
public:
    // Whether the control may show `proposed` (the whole new text).
    static bool accepts(const std::string& proposed, std::size_t maxCharacters, bool allowLineBreaks);
    // What the edit from `current` to `proposed` typed or pasted: the text
    // added at the end, empty for a deletion.
    static std::string replacementText(const std::string& current, const std::string& proposed);
};

} // namespace quorvane
