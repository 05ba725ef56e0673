#include "platform/app/TextInputRules.h"

#include "platform/foundation/Utf8.h"

namespace quorvane {

bool TextInputRules::accepts(const std::string& proposed, std::size_t maxCharacters, bool allowLineBreaks)
{
    // The byte count bounds the work below whatever was pasted: a code point
    // takes at most four bytes.
    if (proposed.size() / 4 > maxCharacters) {
        return false;
    }
    return Utf8::isValid(proposed) && !Utf8::hasControlCharacters(proposed, allowLineBreaks)
        && Utf8::length(proposed) <= maxCharacters;
}

std::string TextInputRules::replacementText(const std::string& current, const std::string& proposed)
{
    if (proposed.size() > current.size() && proposed.compare(0, current.size(), current) == 0) {
        return proposed.substr(current.size());
    }
    return {};
}

} // namespace quorvane
