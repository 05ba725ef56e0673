#pragma once
// The keys under which the configuration shared with the maker's sibling
// apps lives: user-defaults keys of the local store and pasteboard names (and
// types) of the global store. Other apps read the same names, so they never
// change.
namespace quorvane::configuration {

struct ConfigurationKeys {
    // The parent's e-mail address, or emailRemoved; local and global.
    static constexpr char userEmail[] = "com.quorvane.user.email";
    // The learner list as JSON text; local and global.
    static constexpr char students[] = "com.quorvane.students";
    // The app-usage counter as decimal digits; local only.
    static constexpr char appUsage[] = "com.quorvane.app.usage";
    // A boolean switch: start-up skips loading the shared configuration.
    static constexpr char skipQuorvaneConfiguration[] = "skipQuorvaneConfiguration";
    // A value, not a key: stored under userEmail when the address is cleared,
    // so that the clearing reaches the other apps.
    static constexpr char emailRemoved[] = "email_removed";
};

} // namespace quorvane::configuration
