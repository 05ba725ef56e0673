#pragma once
// Whether a text is an e-mail address we sign up: every address is checked
// before it is stored or sent, whether a parent typed it or it came from
// the address shared by a sibling app, so no line break or stray text can
// reach a queue message.
//
// The check is one forward pass over the bytes, after a length bound: the
// address shared by a sibling app is any text another program wrote, and a
// backtracking regex recursed once per character on it (40,000 characters
// overflowed the stack at every launch).
#include <string_view>

namespace quorvane {

class EmailAddressCheck {
public:
    // The longest address a mail server passes on (a path of 256 octets
    // less its angle brackets); longer text is refused before it is read.
    static constexpr std::size_t kMaxAddressBytes = 254;
    static constexpr std::size_t kMaxLocalPartBytes = 64;
    static constexpr std::size_t kMaxLabelBytes = 63;

    // Why an address is refused; `None` when it is accepted. The first
    // fault met is named.
    enum class Refusal {
        None,
        Empty,
        TooLong,
        // A control character (Utf8::isControlCharacter), anywhere: pasted
        // text may hide one, and no address holds one.
        ControlCharacter,
        NotOneAt,
        LocalPartEmpty,
        LocalPartTooLong,
        LocalPartCharacter,
        LocalPartDots,
        NotPlainLetters,
        NotADomainName,
        NoTopLevelDomain,
    };

    // Accepted: a local part of 1 to 64 bytes of letters, digits and
    // !#$%&'*+-/=?^_`{|}~, with dots only between them; one '@'; a domain of
    // dot-separated labels of 1 to 63 letters, digits and '-', a label
    // neither starting nor ending with '-'; at least two labels, the last of
    // two or more letters (or an "xn--" label: a top-level domain in another
    // script, in the form mail carries it). Bytes outside ASCII are refused:
    // neither the sign-up queue nor the report mail is known to carry them,
    // and a domain in another script is typed in its "xn--" form.
    // Quoted local parts and bracketed IP addresses are refused: no parent
    // gets reports at one.
    static Refusal refusal(std::string_view address);

    // A short English sentence for a parent, saying what is wrong; empty for
    // `None`.
    static const char* describe(Refusal refusal);

    static bool isValid(std::string_view address);
};

} // namespace quorvane
