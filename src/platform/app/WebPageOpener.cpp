#include "platform/app/WebPageOpener.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Utf8.h"

extern char** environ;

namespace quorvane {
namespace {

constexpr std::string_view kQueryAllowedPunctuation = "-._~!$&'()*+,;=:@/?";
// Characters a URL may hold besides letters, digits and '%'.
constexpr std::string_view kURLPunctuation = "-._~:/?#[]@!$&'()*+,;=";

bool isAsciiLetterOrDigit(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool isHexDigit(unsigned char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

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

std::optional<std::filesystem::path> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!directories.empty()) {
        const std::size_t end = directories.find(':');
        const std::string_view directory = directories.substr(0, end);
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

} // namespace

WebPageOpener& WebPageOpener::getSharedInstance()
{
    static WebPageOpener opener;
    return opener;
}

WebPageOpener::WebPageOpener() : launcher(&WebPageOpener::launchDetached)
{}

bool WebPageOpener::canOpenURL(const std::string& url)
{
    return refusal(url).empty();
}

bool WebPageOpener::openURL(const std::string& url)
{
    const std::string reason = refusal(url);
    if (!reason.empty()) {
        spdlog::warn("Not opening \"{}\": {}", Utf8::forLog(url), reason);
        return false;
    }
    spdlog::info("Opening \"{}\"", Utf8::forLog(url, 200));
    if (!launcher({kOpenerProgram, url})) {
        spdlog::error("Could not start {} to open \"{}\"", kOpenerProgram, Utf8::forLog(url));
        return false;
    }
    return true;
}

void WebPageOpener::setLauncher(Launcher value)
{
    launcher = value ? std::move(value) : Launcher(&WebPageOpener::launchDetached);
}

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

bool WebPageOpener::launchDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        return false;
    }
    const auto program = findProgram(arguments.front());
    if (!program) {
        spdlog::error("{} is not installed", Utf8::forLog(arguments.front()));
        return false;
    }
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string programPath = program->string();

    // Forking twice leaves the opener to init, so no child of ours outlives
    // the launch unreaped.
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The game's open files (the store...) are not the browser's.
            ::close_range(3, ~0U, 0);
            ::execve(programPath.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace quorvane
