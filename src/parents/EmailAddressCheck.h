#pragma once
// Whether a text is an e-mail address we sign up: every address is checked
// before it is stored or sent, whether a parent typed it or it came from
// the address shared by a sibling app, so no line break or stray text can
// reach a queue message.
#include <string>

namespace quorvane {

class EmailAddressCheck {
public:
    // Local part of letters, digits and "._%+-", then dot-separated labels
    // of letters, digits and "-", the last of 2 to 4 letters. The whole
    // text must match.
    static bool isValid(const std::string& address);
};

} // namespace quorvane
