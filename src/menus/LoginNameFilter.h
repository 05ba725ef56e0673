#pragma once
// The rules of a new learner's name, shared by the name field and the check
// that the name is free: at most 12 characters, letters and digits of any
// script only, compared in lower case as logins are stored. Stateless.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

class LoginNameFilter {
public:
    static constexpr std::size_t MaxCharacters = 12;

    // Whether replacing `length` characters at `location` (both counted in
    // characters) of `current` with `replacement` is allowed: the range lies
    // inside the text, the result has at most 12 characters and the
    // replacement holds only letters and digits. A refused edit changes nothing.
    static bool acceptsEdit(std::string_view current, std::size_t location, std::size_t length,
                            std::string_view replacement);
    // Whether the text is valid UTF-8 made only of letters and digits.
    static bool isAlphanumeric(std::string_view text);
    static bool isAlphanumeric(char32_t codePoint);
    // The name as logins are stored and compared.
    static std::string lowercased(std::string_view name);
    // Whether a learner already has this name as login, in any letter case.
    static bool isTaken(std::string_view name);
};

} // namespace quorvane
