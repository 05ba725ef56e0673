#pragma once
// Facts about the machine and the installed game that a phone would answer
// from its system: the machine name, the operating system's name and version,
// the local time zone's name and the app's identifier and versions. Each fact
// has a real source (uname, /etc/os-release, TZ and /etc/timezone or the
// /etc/localtime link, a compiled-in app record) that tests can override.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/DeviceProfile.h"

namespace quorvane {

class DeviceInfo {
public:
    // The app's own record, what a phone keeps in the bundle's information
    // dictionary.
    struct AppInfo {
        std::string bundleIdentifier;
        std::string shortVersion; // the marketing version, "10.3"
        std::string bundleVersion; // the build
    };

    // Where each fact comes from. A set override wins over its source.
    struct Sources {
        std::optional<std::string> machineName;
        std::optional<std::string> systemName;
        std::optional<std::string> systemVersion;
        std::optional<std::string> timeZoneName;
        std::optional<AppInfo> appInfo;
        std::filesystem::path osReleaseFile = "/etc/os-release";
        std::filesystem::path timeZoneFile = "/etc/timezone";
        std::filesystem::path localTimeLink = "/etc/localtime";
        // nullopt: the process environment's TZ.
        std::optional<std::string> timeZoneVariable;
    };

    static std::string machineName();
    static std::string systemName();
    static std::string systemVersion();
    // An IANA name such as "Europe/London"; "UTC" when nothing names one.
    static std::string localTimeZoneName();
    static AppInfo appInfo();

    // The profile for the command line's --device value ("tablet" or
    // "phone"); nullopt for any other text.
    static std::optional<DeviceProfile> profileForDeviceOption(const std::string& value);

    // The compiled-in record.
    static AppInfo builtInAppInfo();

    // Replaces the sources (tests); resetSources() restores the real ones.
    static void setSources(const Sources& sources);
    static void resetSources();
};

} // namespace quorvane
