#include "parents/EmailAddressCheck.h"

#include <regex>

namespace quorvane {

bool EmailAddressCheck::isValid(const std::string& address)
{
    static const std::regex pattern("^[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}$");
    return std::regex_match(address, pattern);
}

} // namespace quorvane
