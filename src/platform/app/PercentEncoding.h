#pragma once
// Percent-encoding for building addresses out of free text. A value put
// into a query is encoded as a component, so its own '&', '=', '+', '?' and
// '#' stay part of it; an address that already holds escapes is made
// openable without escaping them twice. Stateless.
#include <string>

namespace quorvane {

class PercentEncoding {
public:
    // Every byte but letters, digits and "-._~" as %XX (UTF-8 bytes one by one).
    static std::string component(const std::string& text);
    // Only what an address can never hold as it is (blanks, controls,
    // quotes, non-ASCII bytes, a '%' not starting an escape) as %XX;
    // separators and existing %XX escapes stay.
    static std::string escapeForURL(const std::string& text);
    // Every %XX escape as its byte; a '%' that starts no escape stays.
    static std::string decoded(const std::string& text);
};

} // namespace quorvane
