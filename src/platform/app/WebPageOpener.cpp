/*
 * Checks addresses, hands accepted ones to an opener program in a detached process, and tells the
 * user through an alert when nothing opened. openURL runs refusal, then the launcher; the default
 * launcher, launchDetached, double-forks so a watcher process waits for the opener and reports its
 * exit byte through a non-blocking pipe. watchEnding polls that pipe on the main queue until a
 * deadline. Any refusal, failed start or failed ending goes to tellNothingOpened, which builds its
 * text with noticeFor and offers a copy button backed by ShareAction. The launcher is per-instance
 * state that setLauncher swaps.
 */
#include "platform/app/WebPageOpener.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app/PercentEncoding.h"
#include "platform/app/ProgressHUD.h"
#include "platform/app/ShareAction.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/StopRequest.h"
#include "platform/foundation/Utf8.h"

// The opener is started with the game's own environment through execve.
extern char** environ;

namespace quorvane {
namespace {

// Kept as is by percentEncodedForQuery besides letters and digits; '#', '[', ']' and '%' are
// missing here, so they are always encoded (e.g. "50%" becomes "50%25").
constexpr std::string_view kQueryAllowedPunctuation = "-._~!$&'()*+,;=:@/?";
// Characters a URL may hold besides letters, digits and '%'.
constexpr std::string_view kURLPunctuation = "-._~:/?#[]@!$&'()*+,;=";

// ASCII-only tests that never depend on the C locale, unlike std::isalnum.
bool isAsciiLetterOrDigit(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool isHexDigit(unsigned char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Only A-Z change; every other byte, UTF-8 included, is kept, so the length never changes.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return lower;
}

// Refuses any byte outside the set, including spaces and every byte from 0x80 up; each '%' must be
// followed by two hex digits, so "a%41" passes while "a%4" and "a%" fail.
bool hasOnlyURLCharacters(std::string_view url)
{
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto ch = static_cast<unsigned char>(url[i]);
        if (ch == '%') {
            if (i + 2 >= url.size() || !isHexDigit(static_cast<unsigned char>(url[i + 1]))
                || !isHexDigit(static_cast<unsigned char>(url[i + 2]))) {
                return false;
            }
            i += 2;
            continue;
        }
        if (!isAsciiLetterOrDigit(ch) && kURLPunctuation.find(static_cast<char>(ch)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Why the address is refused, or empty when it may be opened.
std::string refusal(const std::string& url)
{
    // Length is checked first, so the later scans are bounded by kMaxURLLength.
    if (url.empty() || url.size() > WebPageOpener::kMaxURLLength) {
        return "empty or too long";
    }
    if (!hasOnlyURLCharacters(url)) {
        return "characters a URL may not hold";
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return "no scheme";
    }
    const std::string scheme = lowerCase(std::string_view(url).substr(0, colon));
    // A mailto address needs nothing after the colon: "mailto:" alone is accepted.
    if (scheme == "mailto") {
        return {};
    }
    if (scheme != "http" && scheme != "https") {
        return "the scheme \"" + Utf8::forLog(scheme, 20) + "\" is not opened";
    }
    const std::string_view rest = std::string_view(url).substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//"
        || std::string_view("/?#").find(rest[2]) != std::string_view::npos) {
        return "no host";
    }
    return {};
}

// Walks PATH in order and returns the first executable match; empty and relative entries are
// skipped, so the current directory is never searched.
std::optional<std::filesystem::path> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!directories.empty()) {
        const std::size_t end = directories.find(':');
        const std::string_view directory = directories.substr(0, end);
        // With no ':' left this was the last entry, and the loop ends after it.
        directories = end == std::string_view::npos ? std::string_view{} : directories.substr(end + 1);
        if (directory.empty() || directory.front() != '/') {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(directory) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The byte the watcher writes when it could not wait for the opener.
constexpr unsigned char kUnknownEnd = 255;

// One end of a pipe, closed with its last owner.
struct PipeEnd {
    // Copies are deleted, so the reader end is shared through shared_ptr: std::function needs a
    // copyable closure, and the descriptor closes with the last copy.
    explicit PipeEnd(int fd) : fd(fd) {}
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd() { ::close(fd); }
    int fd;
};

// The value of a mailto address's query parameter, decoded; empty when absent.
std::string mailParameter(const std::string& query, const std::string& name)
{
    // Pairs split on '&'; the first key equal to `name` after lowering wins, so `name` must be
    // lower case; a key without '=' never matches. An empty query yields one empty pair and ends.
    std::size_t at = 0;
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        if (lowerCase(pair.substr(0, equals)) == name && equals != std::string::npos) {
            return PercentEncoding::decoded(pair.substr(equals + 1));
        }
        at = end + 1;
    }
    return {};
}

} // namespace

// One instance, made on first use.
WebPageOpener& WebPageOpener::getSharedInstance()
{
    static WebPageOpener opener;
    return opener;
}

// Starts with the real, forking launcher.
WebPageOpener::WebPageOpener() : launcher(&WebPageOpener::launchDetached)
{}

bool WebPageOpener::canOpenURL(const std::string& url)
{
    return refusal(url).empty();
}

// Returns true as soon as the opener started; a failure it reports later reaches the user through
// watchEnding, not through this result.
bool WebPageOpener::openURL(const std::string& url)
{
    const std::string reason = refusal(url);
    if (!reason.empty()) {
        spdlog::warn("Not opening \"{}\": {}", Utf8::forLog(url), reason);
        tellNothingOpened(url);
        return false;
    }
    spdlog::info("Opening \"{}\"", Utf8::forLog(url, 200));
    // The address is one argv entry, so no shell ever parses it.
    Launch launch = launcher({kOpenerProgram, url});
    if (!launch.started) {
        spdlog::warn("Could not start {} to open \"{}\"", kOpenerProgram, Utf8::forLog(url));
        tellNothingOpened(url);
        return false;
    }
    // A launcher that answered only a bool gives nothing to watch.
    if (launch.ended) {
        // Measured on the wall clock: the opener runs in real time, whatever
        // pace the game's clock keeps.
        const auto watch = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kEndWatchSeconds));
        // With 0.25 s checks and a 20 s watch, about 80 checks if the game's clock keeps wall
        // pace.
        watchEnding(url, std::move(launch.ended), std::chrono::steady_clock::now() + watch);
    }
    return true;
}

// Each check is a fresh main-queue task that owns `ended` and, through it, the pipe's reader; when
// the watch lapses the task is dropped, the reader closes and the watcher's later write fails.
void WebPageOpener::watchEnding(const std::string& url, std::function<std::optional<bool>()> ended,
                                std::chrono::steady_clock::time_point until)
{
    MainQueue::getSharedInstance().asyncAfter(kEndCheckSeconds, [url, ended = std::move(ended), until]() mutable {
        const std::optional<bool> endedWell = ended();
        if (!endedWell) {
            // Still running after the watch (a browser it waits for): it
            // started, which is all a failure would have shown by then.
            if (std::chrono::steady_clock::now() < until) {
                watchEnding(url, std::move(ended), until);
            }
            return;
        }
        // Only an explicit false is told; true ends the watch silently.
        if (!*endedWell) {
            spdlog::warn("{} could not open \"{}\"", kOpenerProgram, Utf8::forLog(url));
            tellNothingOpened(url);
        }
    });
}

WebPageOpener::Notice WebPageOpener::noticeFor(const std::string& url)
{
    const std::size_t colon = url.find(':');
    if (colon != std::string::npos && lowerCase(std::string_view(url).substr(0, colon)) == "mailto") {
        const std::string rest = url.substr(colon + 1);
        const std::size_t question = rest.find('?');
        const std::string recipients = PercentEncoding::decoded(rest.substr(0, question));
        if (!recipients.empty()) {
            return {kNoMailTitle, kNoMailToMessage + recipients + ".", kCopyAddressButton, recipients};
        }
        const std::string query = question == std::string::npos ? std::string() : rest.substr(question + 1);
        const std::string subject = mailParameter(query, "subject");
        const std::string body = mailParameter(query, "body");
        return {kNoMailTitle, kNoMailMessage, kCopyMessageButton,
                subject.empty() ? body : (body.empty() ? subject : subject + "\n\n" + body)};
    }
    // Cut between characters, never inside one.
    std::size_t cut = std::min(url.size(), kShownLinkLength);
    // Backs off from a UTF-8 continuation byte (10xxxxxx) to its lead byte, so a 200-byte link
    // shows its first 160 bytes or fewer, then "...".
    while (cut > 0 && cut < url.size() && (static_cast<unsigned char>(url[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    const std::string shown = url.substr(0, cut) + (cut < url.size() ? "..." : "");
    return {kNoPageTitle, kNoPageMessage + shown, kCopyLinkButton, url};
}

// `copied` is taken out before the moves and captured by value, so the button callback keeps the
// text after the notice is gone.
void WebPageOpener::tellNothingOpened(const std::string& url)
{
    Notice notice = noticeFor(url);
    const std::string copied = notice.copied;
    std::vector<std::string> buttons{kOkButton};
    if (!copied.empty()) {
        buttons.emplace_back(notice.copyButton);
    }
    AlertCenter::defaultCenter().showAlert(
        {std::move(notice.title), std::move(notice.message), std::move(buttons), [copied](int buttonIndex) {
             // Index 0 is OK; index 1 is the copy button, added only when there is text to copy.
             if (buttonIndex != 1) {
                 return;
             }
             // The HUD tells whether ShareAction took the text and hides itself after
             // kNoticeSeconds.
             auto hud = ProgressHUD::create(ShareAction::shareText(copied) ? kCopiedNotice : kNotCopiedNotice);
             hud->show();
             hud->hideAfterDelay(kNoticeSeconds);
         }});
}

void WebPageOpener::setLauncher(Launcher value)
{
    // An empty function restores launchDetached, so `launcher` is never empty.
    launcher = value ? std::move(value) : Launcher(&WebPageOpener::launchDetached);
}

// Each other byte becomes '%' and two upper-case hex digits: "a b#" gives "a%20b%23", and "é"
// (bytes C3 A9) gives "%C3%A9". The reserve is only a lower bound.
std::string WebPageOpener::percentEncodedForQuery(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (isAsciiLetterOrDigit(byte) || kQueryAllowedPunctuation.find(ch) != std::string_view::npos) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

WebPageOpener::Launch WebPageOpener::launchDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        // A bool converts to a Launch that did not start and gives no ending.
        return false;
    }
    // Looked up before forking, so a missing opener fails at once and the user is told right away.
    const auto program = findProgram(arguments.front());
    if (!program) {
        spdlog::warn("{} is not installed", Utf8::forLog(arguments.front()));
        return false;
    }
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        // execve wants char*; the strings are never written, and the child's copy of memory keeps
        // them valid after fork.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string programPath = program->string();

    // The watcher below tells through this pipe how the opener ended; the
    // game only reads it, never waits on it.
    int ends[2] = {-1, -1};
    // Both ends close on exec, so no program started by exec inherits the pipe.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    const auto reader = std::make_shared<PipeEnd>(ends[0]);
    const int writer = ends[1];
    ::fcntl(reader->fd, F_SETFL, ::fcntl(reader->fd, F_GETFL) | O_NONBLOCK);

    // Forking leaves the watcher and the opener to init, so no child of ours
    // outlives the launch unreaped. Past fork, only async-signal-safe calls.
    const pid_t child = ::fork();
    // Only the writer needs closing here; the reader closes with its shared_ptr on return.
    if (child < 0) {
        ::close(writer);
        return false;
    }
    // The intermediate child: it forks the watcher and exits at once, so the watcher is handed to
    // init and the game reaps only this short-lived child.
    if (child == 0) {
        const pid_t watcher = ::fork();
        // In the watcher, 0-2 and the writer stay open: with writer 7, 3-6 and 8 upward are
        // closed; with writer 3, the first range is skipped.
        if (watcher == 0) {
            // The game's open files (the store...) are not the watcher's.
            if (writer > 3) {
                ::close_range(3, static_cast<unsigned>(writer) - 1, 0);
            }
            ::close_range(static_cast<unsigned>(writer) + 1, ~0U, 0);
            // It ends on a stop signal, which the game's handler would only note.
            StopRequest::restoreDefaultHandlers();
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGPIPE, &ignore, nullptr);
            // The opener closes every descriptor from 3, writer included, so only the watcher
            // holds the pipe; exit 127 when execve fails reads as a failure.
            const pid_t opener = ::fork();
            if (opener == 0) {
                ::close_range(3, ~0U, 0);
                ::execve(programPath.c_str(), argv.data(), environ);
                ::_exit(127);
            }
            // Left at kUnknownEnd when the opener could not be forked.
            unsigned char end = kUnknownEnd;
            int status = 0;
            if (opener > 0) {
                // EINTR is retried; any other error exits without writing, and the reader then
                // sees end-of-file, which counts as no failure.
                while (::waitpid(opener, &status, 0) < 0) {
                    if (errno != EINTR) {
                        ::_exit(0);
                    }
                }
                end = WIFEXITED(status) ? static_cast<unsigned char>(WEXITSTATUS(status)) : kUnknownEnd;
            }
            // The game may have stopped listening: then the write just fails.
            [[maybe_unused]] const auto written = ::write(writer, &end, 1);
            ::_exit(0);
        }
        ::_exit(watcher < 0 ? 1 : 0);
    }
    ::close(writer);
    // The parent's writer is closed above, so end-of-file comes only when the watcher exits.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // A non-zero status, or a signal ending the intermediate child, means the opener never got
    // going.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    // Returns nothing while no byte has come, then true for 0 or 255 and false for any other byte:
    // an opener exiting 4 reads as false and the user is told.
    return Launch(true, [reader]() -> std::optional<bool> {
        unsigned char end = 0;
        const auto got = ::read(reader->fd, &end, 1);
        if (got == 1) {
            // 255: the watcher lost the opener; nothing to tell.
            return end == 0 || end == kUnknownEnd;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return std::nullopt;
        }
        // The watcher went without a word.
        return true;
    });
}

} // namespace quorvane
