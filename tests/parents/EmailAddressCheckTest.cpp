// The address check on its own: which texts are addresses, and the reason a
// parent is given for each one that is not.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "parents/EmailAddressCheck.h"

namespace quorvane {
namespace {

using Refusal = EmailAddressCheck::Refusal;

// "<local>@<labels>.com", the local part and each label as long as allowed,
// the last long label cut so the whole is `bytes` long (at most 254 + 10).
std::string addressOfLength(std::size_t bytes)
{
    // The local part and the first two labels are each as long as allowed.
    const std::string local(EmailAddressCheck::kMaxLocalPartBytes, 'a');
    const std::string label(EmailAddressCheck::kMaxLabelBytes, 'b');
    std::string domain = label + "." + label + ".";
    // The third label fills what is left, so the whole is exactly `bytes` long: local, "@", two
    // full labels with their dots, the cut label and ".com".
    const std::size_t rest = bytes - local.size() - 1 - domain.size() - std::string(".com").size();
    domain += std::string(rest, 'c') + ".com";
    return local + "@" + domain;
}

TEST(EmailAddressCheckTest, AcceptsAddressesAndNamesWhatIsWrongWithTheRest)
{
    struct Case {
        std::string address;
        Refusal expected;
    };
    // Accepted addresses first, then at least one row for each refusal; a row breaking several
    // rules shows which rule is named first.
    const Case cases[] = {
        {"parent@example.com", Refusal::None},
        {"Parent.Name+kids@Mail.Example.co", Refusal::None},
        {"a_b%c-d@sub-domain.example.info", Refusal::None},
        {"first.last@example.co.in", Refusal::None},
        {"o'brien!#$&*/=?^`{|}~@example.ie", Refusal::None},
        {"parent@123.example.com", Refusal::None},
        // Top-level domains longer than four letters.
        {"a@b.family", Refusal::None},
        {"x@y.school", Refusal::None},
        {"parent@example.museum", Refusal::None},
        // Names in other scripts, in the form mail carries them.
        {"parent@xn--80ak6aa92e.com", Refusal::None},
        {"parent@example.xn--h2brj9c", Refusal::None},
        {addressOfLength(254), Refusal::None},

        {"", Refusal::Empty},
        {addressOfLength(255), Refusal::TooLong},
        {std::string(40000, 'a') + "@example.com", Refusal::TooLong},
        {std::string(40000, '@'), Refusal::TooLong},
        // One row per kind of control character: a hidden one is named
        // before any other fault, wherever it stands.
        {"parent@example.com\r\nBcc: x@example.com", Refusal::ControlCharacter},
        {std::string("par\0ent@example.com", 19), Refusal::ControlCharacter},
        {"parent@example.com\n", Refusal::ControlCharacter},
        {"\x1B[2Jparent@example.com", Refusal::ControlCharacter},
        {"parent\x7F@example.com", Refusal::ControlCharacter},
        {"parent@example.com\xC2\x85", Refusal::ControlCharacter},
        {"\xE2\x80\xAEmoc.elpmaxe@tnerap", Refusal::ControlCharacter},
        {"parent@\xE2\x81\xA6"
         "example.com\xE2\x81\xA9",
         Refusal::ControlCharacter},
        {"parent@example.com\xE2\x80\xA8x", Refusal::ControlCharacter},
        {"parentexample.com", Refusal::NotOneAt},
        {"parent@@example.com", Refusal::NotOneAt},
        {"par@ent@example.com", Refusal::NotOneAt},
        {"@example.com", Refusal::LocalPartEmpty},
        {std::string(65, 'a') + "@example.com", Refusal::LocalPartTooLong},
        {"par ent@example.com", Refusal::LocalPartCharacter},
        {"\"parent\"@example.com", Refusal::LocalPartCharacter},
        {"par,ent@example.com", Refusal::LocalPartCharacter},
        {".parent@example.com", Refusal::LocalPartDots},
        {"parent.@example.com", Refusal::LocalPartDots},
        {"par..ent@example.com", Refusal::LocalPartDots},
        {".@example.com", Refusal::LocalPartDots},
        {"m\xC3\xBCller@example.org", Refusal::NotPlainLetters},
        {"parent@b\xC3\xBC"
         "cher.de",
         Refusal::NotPlainLetters},
        {"parent@", Refusal::NotADomainName},
        {"parent@.example.com", Refusal::NotADomainName},
        {"parent@example..com", Refusal::NotADomainName},
        {"parent@example.com.", Refusal::NotADomainName},
        {"parent@-example.com", Refusal::NotADomainName},
        {"parent@example-.com", Refusal::NotADomainName},
        {"parent@exa_mple.com", Refusal::NotADomainName},
        {"parent@[192.0.2.1]", Refusal::NotADomainName},
        {"parent@" + std::string(64, 'b') + ".com", Refusal::NotADomainName},
        {"parent@example", Refusal::NoTopLevelDomain},
        {"parent@example.c", Refusal::NoTopLevelDomain},
        {"parent@example.c0m", Refusal::NoTopLevelDomain},
        {"parent@192.0.2.1", Refusal::NoTopLevelDomain},
        {"parent@example.xn--", Refusal::NotADomainName},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 bytes plus the length, because some rows are 40000 bytes long.
        SCOPED_TRACE(c.address.substr(0, 60) + " (" + std::to_string(c.address.size()) + " bytes)");
        EXPECT_EQ(EmailAddressCheck::refusal(c.address), c.expected);
        // isValid agrees with refusal: true exactly when nothing is refused.
        EXPECT_EQ(EmailAddressCheck::isValid(c.address), c.expected == Refusal::None);
    }
}

TEST(EmailAddressCheckTest, EveryRefusalHasItsOwnSentenceForTheParent)
{
    // Every refusal other than None.
    const Refusal refusals[] = {
        Refusal::Empty,           Refusal::TooLong,          Refusal::ControlCharacter,   Refusal::NotOneAt,
        Refusal::LocalPartEmpty,  Refusal::LocalPartTooLong, Refusal::LocalPartCharacter, Refusal::LocalPartDots,
        Refusal::NotPlainLetters, Refusal::NotADomainName,   Refusal::NoTopLevelDomain,
    };
    std::set<std::string> sentences;
    for (const Refusal refusal : refusals) {
        const std::string sentence = EmailAddressCheck::describe(refusal);
        EXPECT_FALSE(sentence.empty());
        // insert's second is false when another refusal already gave this sentence.
        EXPECT_TRUE(sentences.insert(sentence).second) << "said twice: " << sentence;
    }
    // None, which refuses nothing, has the empty sentence.
    EXPECT_STREQ(EmailAddressCheck::describe(Refusal::None), "");
}

} // namespace
} // namespace quorvane
