/*
 * Checks a new learner's name one edit at a time. An edit passes only when the current text is
 * valid UTF-8, the replacement holds only letters and digits by the C.UTF-8 character tables, and
 * the result stays within MaxCharacters code points. Names are lowercased by Student's login rule
 * before they are looked up in the shared student store.
 */
#include "menus/LoginNameFilter.h"

#include <cwctype>
#include <locale.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

bool LoginNameFilter::acceptsEdit(std::string_view current, std::size_t location, std::size_t length,
                                  std::string_view replacement)
{
    if (!Utf8::isValid(current) || !isAlphanumeric(replacement)) {
        return false;
    }
    const std::size_t currentLength = Utf8::length(current);
    // The counts are in code points, not bytes. Writing the second test as a subtraction keeps
    // location plus length from overflowing. For "abc", location 2 with length 2 is refused, since
    // 2 > 3 - 2.
    if (location > currentLength || length > currentLength - location) {
        return false;
    }
    // For example, 11 characters with 1 replaced by 2 gives 11 - 1 + 2 = 12, which is accepted; 1
    // replaced by 3 gives 13, which is refused.
    return currentLength - length + Utf8::length(replacement) <= MaxCharacters;
}

bool LoginNameFilter::isAlphanumeric(std::string_view text)
{
    if (!Utf8::isValid(text)) {
        return false;
    }
    for (std::size_t index = 0; index < text.size();) {
        const Utf8::Decoded decoded = Utf8::decode(text, index);
        if (decoded.status != Utf8::DecodeStatus::Ok || !isAlphanumeric(static_cast<char32_t>(decoded.codePoint))) {
            return false;
        }
        // Steps by the decoded sequence's byte length, so multi-byte letters are judged as one
        // code point.
        index += decoded.length;
    }
    return true;
}

bool LoginNameFilter::isAlphanumeric(char32_t codePoint)
{
    // The C.UTF-8 tables know the letters and digits of every script.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Without the C.UTF-8 locale, only code points below 0x80 can pass, judged by the current
    // global locale, so letters of other scripts are refused.
    if (utf8 == static_cast<locale_t>(nullptr)) {
        return codePoint < 0x80 && std::iswalnum(static_cast<wint_t>(codePoint)) != 0;
    }
    return iswalnum_l(static_cast<wint_t>(codePoint), utf8) != 0;
}

std::string LoginNameFilter::lowercased(std::string_view name)
{
    return Student::lowercaseLogin(name);
}

bool LoginNameFilter::isTaken(std::string_view name)
{
    // The name is lowercased first, so "Anna" clashes with a stored "anna".
    return StudentFacade::getSharedInstance().fetchStudentByLogin(lowercased(name)) != nullptr;
}

} // namespace quorvane
