#pragma once
// Keeps the parent's e-mail address in both stores: this app's user defaults
// and the pasteboard shared with the maker's other apps. A cleared address is
// stored as "email_removed" so the clearing reaches the other apps. One
// instance for the process, created on first use and never destroyed.
#include <string>

namespace quorvane::configuration {

class UserService {
public:
    static UserService& getInstance();

    // Copies the shared address into the local store when the pasteboard
    // holds anything (the removal marker included).
    virtual void load();
    // Stores the address (or the removal marker for an empty one) locally,
    // then globally.
    virtual void setEmail(const std::string& email);
    virtual std::string getLocalEmail();
    virtual std::string getGlobalEmail();
    virtual ~UserService() = default;

protected:
    UserService() = default;
};

} // namespace quorvane::configuration
