// Feeds arbitrary bytes to the e-mail address check, as the address shared
// by a sibling app may hold them. Whatever the length, the check must answer
// without a crash; up to the length bound its answer must agree with a
// plain model of the same rules (a regex, which is safe on text this short),
// and every refusal must have a sentence for the parent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "parents/EmailAddressCheck.h"

namespace {

bool modelAccepts(const std::string& text)
{
    static const std::regex model("[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                                  "@([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+"
                                  "([A-Za-z]{2,63}|[Xx][Nn]--[A-Za-z0-9-]{0,58}[A-Za-z0-9])");
    if (text.size() > quorvane::EmailAddressCheck::kMaxAddressBytes) {
        return false;
    }
    const std::size_t at = text.find('@');
    if (at == std::string::npos || at > quorvane::EmailAddressCheck::kMaxLocalPartBytes) {
        return false;
    }
    return std::regex_match(text, model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::EmailAddressCheck;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const EmailAddressCheck::Refusal refusal = EmailAddressCheck::refusal(text);
    const bool accepted = refusal == EmailAddressCheck::Refusal::None;
    if (EmailAddressCheck::isValid(text) != accepted) {
        std::abort();
    }
    if (accepted == (std::strlen(EmailAddressCheck::describe(refusal)) > 0)) {
        std::abort();
    }
    if (accepted != modelAccepts(text)) {
        std::abort();
    }
    return 0;
}
