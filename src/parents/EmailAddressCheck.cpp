/*
 * Checks an e-mail address in one forward pass and names the first fault it meets. refusal() tests
 * the total length, emptiness and control characters, then splits at the single '@'. It hands the
 * local part to localPartRefusal and the domain to domainRefusal. describe() maps each Refusal to
 * a sentence for a parent, and isValid() is refusal() == None. The helpers compare raw bytes with
 * ASCII ranges rather than calling locale-dependent functions.
 */
#include "parents/EmailAddressCheck.h"

#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {

using Refusal = EmailAddressCheck::Refusal;

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The characters of a dot-atom other than the dot: what an unquoted local
// part may hold.
bool isAtomCharacter(unsigned char c)
{
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
        return true;
    }
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '?':
    case '^':
    case '_':
    case '`':
    case '{':
    case '|':
    case '}':
    case '~':
        return true;
    default:
        return false;
    }
}

// Any byte of 0x80 or above is outside ASCII, which also covers every byte of a multi-byte UTF-8
// character.
bool hasNonAscii(std::string_view text)
{
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return true;
        }
    }
    return false;
}

Refusal localPartRefusal(std::string_view local)
{
    // The order of the tests decides which fault is named: empty, then too long, then non-ASCII,
    // then characters and dots.
    if (local.empty()) {
        return Refusal::LocalPartEmpty;
    }
    if (local.size() > EmailAddressCheck::kMaxLocalPartBytes) {
        return Refusal::LocalPartTooLong;
    }
    if (hasNonAscii(local)) {
        return Refusal::NotPlainLetters;
    }
    // Starting as if after a dot makes a leading dot fail the same test as "..", and the check at
    // the end refuses a trailing dot. So "a.b" passes, while ".a", "a..b" and "a." each give
    // LocalPartDots.
    bool previousWasDot = true; // a dot first counts as following one
    for (const char byte : local) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '.') {
            if (previousWasDot) {
                return Refusal::LocalPartDots;
            }
            previousWasDot = true;
        } else if (isAtomCharacter(c)) {
            previousWasDot = false;
        } else {
            return Refusal::LocalPartCharacter;
        }
    }
    return previousWasDot ? Refusal::LocalPartDots : Refusal::None;
}

// A last label of letters only, or an internationalised one in its ASCII
// form ("xn--" then letters, digits and hyphens, already checked as a label).
bool isTopLevelDomain(std::string_view label)
{
    // `| 0x20` lowercases an ASCII letter, so "XN--" matches too, and a size above 4 needs
    // something after the prefix. Other labels need two or more letters: "com" passes, while "c"
    // and "c0m" fail.
    if (label.size() > 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-'
        && label[3] == '-') {
        return true;
    }
    if (label.size() < 2) {
        return false;
    }
    for (const char byte : label) {
        if (!isAsciiLetter(static_cast<unsigned char>(byte))) {
            return false;
        }
    }
    return true;
}

Refusal domainRefusal(std::string_view domain)
{
    // Non-ASCII is tested before the labels, so an accented domain gets NotPlainLetters rather
    // than NotADomainName.
    if (hasNonAscii(domain)) {
        return Refusal::NotPlainLetters;
    }
    std::size_t labels = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find('.', start);
        // When no dot is left, the label runs to the end of the domain.
        const std::string_view label =
            domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty label covers an empty domain ("a@"), a leading or trailing dot and "..".
        if (label.empty() || label.size() > EmailAddressCheck::kMaxLabelBytes || label.front() == '-'
            || label.back() == '-') {
            return Refusal::NotADomainName;
        }
        for (const char byte : label) {
            const auto c = static_cast<unsigned char>(byte);
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '-') {
                return Refusal::NotADomainName;
            }
        }
        ++labels;
        if (dot == std::string_view::npos) {
            return labels >= 2 && isTopLevelDomain(label) ? Refusal::None : Refusal::NoTopLevelDomain;
        }
        start = dot + 1;
    }
}

} // namespace

EmailAddressCheck::Refusal EmailAddressCheck::refusal(std::string_view address)
{
    // Length is tested first, before any scan, so oversized text is refused without reading it.
    if (address.size() > kMaxAddressBytes) {
        return Refusal::TooLong;
    }
    if (address.empty()) {
        return Refusal::Empty;
    }
    // Control characters are refused anywhere in the text, before it is split at '@'.
    if (Utf8::hasControlCharacters(address, false)) {
        return Refusal::ControlCharacter;
    }
    const std::size_t at = address.find('@');
    // The second search starts just after the first '@', so no '@' and two or more '@' both give
    // NotOneAt.
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
        return Refusal::NotOneAt;
    }
    const Refusal local = localPartRefusal(address.substr(0, at));
    if (local != Refusal::None) {
        return local;
    }
    return domainRefusal(address.substr(at + 1));
}

const char* EmailAddressCheck::describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return "";
    case Refusal::Empty:
        return "Please enter an email address";
    case Refusal::TooLong:
        return "The address is too long";
    case Refusal::ControlCharacter:
        return "The address has a hidden character in it: please type it again";
    case Refusal::NotOneAt:
        return "The address needs one @";
    case Refusal::LocalPartEmpty:
        return "The address needs a name before @";
    case Refusal::LocalPartTooLong:
        return "The part before @ is too long";
    case Refusal::LocalPartCharacter:
        return "The part before @ has a space or a sign an address cannot have";
    case Refusal::LocalPartDots:
        return "A dot cannot start or end the part before @, or follow another dot";
    case Refusal::NotPlainLetters:
        return "The address can only use the letters a to z, without accents";
    case Refusal::NotADomainName:
        return "The part after @ is not a domain name";
    case Refusal::NoTopLevelDomain:
        return "The address must end with a domain such as .com";
    }
    // Reached only for a value outside the named enumerators, such as one made by a cast.
    return "The address cannot be used";
}

bool EmailAddressCheck::isValid(std::string_view address)
{
    return refusal(address) == Refusal::None;
}

} // namespace quorvane
