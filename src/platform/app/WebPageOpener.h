#pragma once
// Opens web pages and mail drafts in the user's own programs through
// xdg-open, detached, with the address as one argument (never through a
// shell). Only well-formed, percent-encoded http, https and mailto addresses
// are handed over. Tests replace the launcher. One shared instance, main thread.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class WebPageOpener {
public:
    // Starts the program named by arguments[0] with the arguments; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    static constexpr const char* kOpenerProgram = "xdg-open";
    static constexpr std::size_t kMaxURLLength = 16 * 1024;

    static WebPageOpener& getSharedInstance();

    // Whether openURL would hand the address over: an http or https address
    // with a host, or a mailto address; printable ASCII URL characters only,
    // every '%' followed by two hex digits.
    static bool canOpenURL(const std::string& url);
    // Hands the address to the launcher; false, logged, when it is refused or
    // the launch fails.
    bool openURL(const std::string& url);
    // nullptr puts the real launcher back.
    void setLauncher(Launcher value);

    // The text with every byte that a URL query may not hold written as %XX
    // (letters, digits and -._~!$&'()*+,;=:@/? stay), for building addresses
    // from free text such as a mail body.
    static std::string percentEncodedForQuery(const std::string& text);

private:
    WebPageOpener();
    static bool launchDetached(const std::vector<std::string>& arguments);

    Launcher launcher;
};

} // namespace quorvane
