/*
 * Loads and checks the deployment settings of the e-mail reports once per run. current() takes the
 * data-folder deployment.json when it exists and otherwise the bundle's copy, and hands it to
 * load(). load() reads at most JsonNesting::kMaxFileBytes and passes the text to parse(). parse()
 * checks nesting depth and JSON shape, then each member in turn; the first bad member throws a
 * runtime_error whose message becomes the Loaded error. The outcome, settings or nullopt, is kept
 * in two function-local statics until resetForTesting() clears them, so that the next current()
 * reads the file again.
 */
#include "parents/DeploymentSettings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JsonNesting.h"

namespace quorvane {

namespace {

// Holds the outcome of the one load, including a failed one (nullopt), which callers take to mean
// that nothing is sent.
std::optional<DeploymentSettings>& cached()
{
    static std::optional<DeploymentSettings> settings;
    return settings;
}

// Tells "not yet tried" apart from "tried and failed", which cached() alone cannot do once a load
// has stored nullopt.
bool& loaded()
{
    static bool done = false;
    return done;
}

// Only ASCII '0' to '9', and the empty string is refused, so "" never passes as an account, id or
// port.
bool isDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A required, non-empty string member; its name is in the error.
std::string requiredText(const nlohmann::json& root, const char* key)
{
    const auto found = root.find(key);
    if (found == root.end()) {
        throw std::runtime_error(std::string("\"") + key + "\" is missing");
    }
    // A number, null or array under the key fails here just as an empty string does.
    if (!found->is_string() || found->get<std::string>().empty()) {
        throw std::runtime_error(std::string("\"") + key + "\" must be a non-empty string");
    }
    return found->get<std::string>();
}

} // namespace

const std::optional<DeploymentSettings>& DeploymentSettings::current()
{
    if (!loaded()) {
        // Set before the load is tried, so a bad file is read and logged once, not at every call.
        loaded() = true;
        std::filesystem::path file = FileLocations::documentsDirectory() / kDataFolderFile;
        std::error_code error;
        // With the error_code overload, an unreadable data folder counts as "no file" instead of
        // throwing, and the bundle copy is used.
        if (!std::filesystem::exists(file, error)) {
            file = FileLocations::bundleRoot() / kBundlePath;
        }
        Loaded result = load(file);
        if (result.settings) {
            spdlog::info("Deployment of the e-mail reports from {}", file.string());
        } else {
            spdlog::error("Deployment file {} cannot be used: {}; no e-mail report or sign-up is sent", file.string(),
                          result.error);
        }
        // On failure this stores nullopt, and current() keeps answering nullopt until
        // resetForTesting().
        cached() = std::move(result.settings);
    }
    return cached();
}

void DeploymentSettings::resetForTesting()
{
    // Clearing both statics makes the next current() look for the files and parse again.
    loaded() = false;
    cached().reset();
}

DeploymentSettings::Loaded DeploymentSettings::load(const std::filesystem::path& file)
{
    // Any status other than Read gives no settings, with the reader's reason as the error text.
    const auto read = FileLocations::readFileUpTo(file, JsonNesting::kMaxFileBytes);
    if (read.status != FileLocations::ReadStatus::Read) {
        return {std::nullopt, read.reason(JsonNesting::kMaxFileBytes)};
    }
    return parse(read.bytes);
}

namespace {
// Letters, digits, '.', '-' and one ':' before a port's digits: nothing
// that could end the host part of an address or start its path.
bool isHostAndPort(const std::string& text)
{
    // With no colon, npos makes substr take the whole text and the port test is skipped.
    // "example.org:8080" splits into "example.org" and "8080" and passes. "host:" fails because
    // isDigits refuses an empty port, and "a:b:1" fails because "b:1" is not digits.
    const auto colon = text.find(':');
    const std::string host = text.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](unsigned char ch) {
            return std::isalnum(ch) != 0 || ch == '.' || ch == '-';
        })) {
        return false;
    }
    return colon == std::string::npos || isDigits(text.substr(colon + 1));
}

// An http(s) address of a page without query or fragment (the link adds
// its own query) and without anything that could end an HTML attribute.
bool isPageAddress(const std::string& text)
{
    const std::size_t scheme = text.rfind("https://", 0) == 0 ? 8 : text.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0) {
        return false;
    }
    const std::string rest = text.substr(scheme);
    const std::string host = rest.substr(0, rest.find('/'));
    // With no '/' after the host, the host is all of rest and the path is empty, which passes.
    const std::string path = host.size() < rest.size() ? rest.substr(host.size()) : std::string();
    return isHostAndPort(host) && std::all_of(path.begin(), path.end(), [](unsigned char ch) {
               return std::isalnum(ch) != 0
                   || std::string_view("/-._~%!$&'()*+,;=:@").find(static_cast<char>(ch)) != std::string_view::npos;
           });
}

// Letters, digits and "-._~": a value the printables address holds as it is.
bool deploymentIsUrlWord(const std::string& text)
{
    // The cast to unsigned char keeps isalnum defined for bytes above 0x7F.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char ch) {
        return std::isalnum(ch) != 0 || std::string_view("-._~").find(static_cast<char>(ch)) != std::string_view::npos;
    });
}

// An absent key gives nullopt, so the page keeps its own value. A present value that is not a
// string, or has any other character, throws and ends parse() with this message.
std::optional<std::string> deploymentUrlWord(const nlohmann::json& root, const char* key)
{
    const auto value = root.find(key);
    if (value == root.end()) {
        return std::nullopt;
    }
    if (!value->is_string() || !deploymentIsUrlWord(value->get<std::string>())) {
        throw std::runtime_error(std::string("\"") + key + "\" must be letters, digits, '-', '.', '_' or '~'");
    }
    return value->get<std::string>();
}
} // namespace

DeploymentSettings::Loaded DeploymentSettings::parse(const std::string& text)
{
    // Depth is checked on the raw text before parsing, so a deeply nested document never reaches
    // the parser.
    if (!JsonNesting::isWithinBound(text)) {
        return {std::nullopt, "nests deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels"};
    }
    // With exceptions off, bad syntax comes back as a discarded value instead of throwing outside
    // the try block below.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return {std::nullopt, "not JSON"};
    }
    if (!root.is_object()) {
        return {std::nullopt, "not a JSON object"};
    }
    try {
        DeploymentSettings settings;
        settings.queueEndpoint = requiredText(root, "queueEndpoint");
        while (!settings.queueEndpoint.empty() && settings.queueEndpoint.back() == '/') {
            settings.queueEndpoint.pop_back();
        }
        // Only the scheme is checked here; the rest of the endpoint is taken as written.
        if (settings.queueEndpoint.rfind("https://", 0) != 0 && settings.queueEndpoint.rfind("http://", 0) != 0) {
            throw std::runtime_error("\"queueEndpoint\" must start with https:// or http://");
        }
        settings.queueAccount = requiredText(root, "queueAccount");
        if (!isDigits(settings.queueAccount)) {
            throw std::runtime_error("\"queueAccount\" must be digits");
        }
        settings.groupingId = requiredText(root, "groupingId");
        if (!isDigits(settings.groupingId)) {
            throw std::runtime_error("\"groupingId\" must be digits");
        }
        settings.supportAddress = requiredText(root, "supportAddress");
        settings.unsubscribeListId = requiredText(root, "unsubscribeListId");
        // An absent key keeps kDefaultUnsubscribeUrl from the member's initialiser.
        if (const auto page = root.find("unsubscribeUrl"); page != root.end()) {
            if (!page->is_string() || !isPageAddress(page->get<std::string>())) {
                throw std::runtime_error(
                    "\"unsubscribeUrl\" must be an http:// or https:// address without a query or fragment");
            }
            settings.unsubscribeUrl = page->get<std::string>();
        }
        if (const auto page = root.find("privacyPolicyUrl"); page != root.end()) {
            if (!page->is_string() || !isPageAddress(page->get<std::string>())) {
                throw std::runtime_error(
                    "\"privacyPolicyUrl\" must be an http:// or https:// address without a query or fragment");
            }
            settings.privacyPolicyUrl = page->get<std::string>();
        }
        // get<double> also converts integers, so 30 and 30.5 both pass and 0.5 or 121 fail.
        if (const auto timeout = root.find("requestTimeoutSeconds"); timeout != root.end()) {
            // Written so that NaN fails too.
            if (!timeout->is_number() || !(timeout->get<double>() >= kMinRequestTimeoutSeconds)
                || !(timeout->get<double>() <= kMaxRequestTimeoutSeconds)) {
                throw std::runtime_error("\"requestTimeoutSeconds\" must be a number of seconds from 1 to 120");
            }
            settings.requestTimeoutSeconds = timeout->get<double>();
        }
        // Any string is taken, the empty one included, and it is not checked as a file or an
        // address.
        if (const auto remote = root.find("remoteSettings"); remote != root.end()) {
            if (!remote->is_string()) {
                throw std::runtime_error("\"remoteSettings\" must be a string (a file or an address)");
            }
            settings.remoteSettings = remote->get<std::string>();
        }
        if (const auto host = root.find("printablesHost"); host != root.end()) {
            if (!host->is_string() || !isHostAndPort(host->get<std::string>())) {
                throw std::runtime_error("\"printablesHost\" must be a host name, optionally with a port");
            }
            settings.printablesHost = host->get<std::string>();
        }
        // Either call can throw, which ends the whole parse.
        settings.printablesToken = deploymentUrlWord(root, "printablesToken");
        settings.printablesCustomerType = deploymentUrlWord(root, "printablesCustomerType");
        if (const auto app = root.find("facebookAppId"); app != root.end()) {
            if (!app->is_string() || !isDigits(app->get<std::string>())) {
                throw std::runtime_error("\"facebookAppId\" must be digits");
            }
            settings.facebookAppId = app->get<std::string>();
        }
        // Reached only when every member passed; the error text is left empty.
        return {std::move(settings), {}};
    } catch (const std::runtime_error& error) {
        // Only runtime_error is caught. Each message names its key, so the log line says which
        // member is wrong.
        return {std::nullopt, error.what()};
    }
}

std::string DeploymentSettings::queueUrl(const std::string& queueName) const
{
    return queueEndpoint + "/" + queueAccount + "/" + queueName;
}

std::string DeploymentSettings::senderLine() const
{
    return std::string(kSenderName) + " <" + supportAddress + ">";
}

} // namespace quorvane
