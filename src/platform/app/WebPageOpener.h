#pragma once
// Opens web pages and mail drafts in the user's own programs through
// xdg-open, detached, with the address as one argument (never through a
// shell). Only well-formed, percent-encoded http, https and mailto addresses
// are handed over. When nothing opens an address (it is refused, xdg-open is
// missing or cannot start, or it ends in failure, as with no mail program)
// the user is told in an alert that names the address or link and offers to
// copy it; the screen never just stays as it was. Tests replace the
// launcher. One shared instance, main thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

class WebPageOpener {
public:
    // What a launch answered at once: whether the program started and, when
    // it can tell, how to learn later whether it ended well (asked on later
    // turns of the main queue: nothing while it runs, then true or false).
    // A launcher that only knows whether it started answers a bool.
    struct Launch {
        // Not explicit: a launcher that answers a bool tells no ending.
        Launch(bool started) : started(started) {}
        Launch(bool started, std::function<std::optional<bool>()> ended) : started(started), ended(std::move(ended)) {}
        bool started = false;
        std::function<std::optional<bool>()> ended;
    };
    // Starts the program named by arguments[0] with the arguments.
    using Launcher = std::function<Launch(const std::vector<std::string>& arguments)>;

    static constexpr const char* kOpenerProgram = "xdg-open";
    static constexpr std::size_t kMaxURLLength = 16 * 1024;
    // How often (on the game's clock) and how long (on the wall clock) a
    // started opener is asked whether it ended: a failing one ends at once;
    // a browser it waits for may run for hours.
    static constexpr double kEndCheckSeconds = 0.25;
    static constexpr double kEndWatchSeconds = 20.0;

    // What the user is told when nothing opened an address.
    static constexpr const char* kNoMailTitle = "No Mail Program";
    static constexpr const char* kNoMailToMessage = "No mail program opened. Please write to ";
    static constexpr const char* kNoMailMessage =
        "No mail program opened. Copy the message and send it from your own mail.";
    static constexpr const char* kNoPageTitle = "Link Not Opened";
    static constexpr const char* kNoPageMessage = "No browser opened the page. Copy the link into your browser: ";
    static constexpr const char* kOkButton = "OK";
    static constexpr const char* kCopyAddressButton = "Copy Address";
    static constexpr const char* kCopyMessageButton = "Copy Message";
    static constexpr const char* kCopyLinkButton = "Copy Link";
    static constexpr const char* kCopiedNotice = "Copied";
    static constexpr const char* kNotCopiedNotice = "Could not be copied";
    static constexpr double kNoticeSeconds = 2.0;
    // A longer link is shown cut (the copy button copies it whole).
    static constexpr std::size_t kShownLinkLength = 160;

    static WebPageOpener& getSharedInstance();

    // Whether openURL would hand the address over: an http or https address
    // with a host, or a mailto address; printable ASCII URL characters only,
    // every '%' followed by two hex digits.
    static bool canOpenURL(const std::string& url);
    // Hands the address to the launcher; false, logged and told to the user,
    // when it is refused or the launch fails. A launch that ends in failure
    // later is logged and told then.
    bool openURL(const std::string& url);
    // nullptr puts the real launcher back.
    void setLauncher(Launcher value);

    // The text with every byte that a URL query may not hold written as %XX
    // (letters, digits and -._~!$&'()*+,;=:@/? stay), for building addresses
    // from free text such as a mail body.
    static std::string percentEncodedForQuery(const std::string& text);

    // What the user is told about an address nothing opened: the alert's
    // title, message and copy button, and the text that button copies (a
    // mail's recipients; without any, its subject and body; else the link).
    struct Notice {
        std::string title;
        std::string message;
        std::string copyButton;
        std::string copied;
    };
    static Notice noticeFor(const std::string& url);

private:
    WebPageOpener();
    static Launch launchDetached(const std::vector<std::string>& arguments);
    static void watchEnding(const std::string& url, std::function<std::optional<bool>()> ended,
                            std::chrono::steady_clock::time_point until);
    static void tellNothingOpened(const std::string& url);

    Launcher launcher;
};

} // namespace quorvane
