#pragma once
// The values of one deployment of the e-mail reports: where the message
// queue lives, the mailing list's grouping id, the support address the
// reports come from (and the Support page and the home screen name), the
// list id and page of the unsubscribe link, the privacy page, the
// printables service and the Facebook share page's app id. Read from
// Assets/json/deployment.json of the bundle, or from a deployment.json in
// the data folder, which wins (a staging queue, or a test's loopback fake).
// Main thread; read once and kept until resetForTesting().
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class DeploymentSettings {
public:
    static constexpr const char* kBundlePath = "Assets/json/deployment.json";
    static constexpr const char* kDataFolderFile = "deployment.json";
    static constexpr const char* kSenderName = "quorvane Team";
    // A request may wait from one second (a loopback fake) to two minutes
    // (a slow mobile link); outside that a value is a typo, not a choice.
    static constexpr double kMinRequestTimeoutSeconds = 1.0;
    static constexpr double kMaxRequestTimeoutSeconds = 120.0;
    // The unsubscribe page of a deployment file that names none (files
    // written before the page became a setting).
    static constexpr const char* kDefaultUnsubscribeUrl = "https://reports.example.invalid/unsubscribe";
    // The privacy page of a deployment file that names none, and of a game
    // without a usable one.
    static constexpr const char* kDefaultPrivacyPolicyUrl = "http://www.quorvane.example/privacy-policy";

    struct Loaded;

    // The settings in force; nullopt (with an error line, once) when the
    // file is missing or wrong, and then nothing is sent.
    static const std::optional<DeploymentSettings>& current();
    static void resetForTesting();

    // The settings of one file, or the reason it cannot be used. The file
    // has the bounds of every outside JSON: a regular file of at most
    // JsonNesting::kMaxFileBytes, nesting at most JsonNesting::kMaxDepth.
    static Loaded load(const std::filesystem::path& file);
    static Loaded parse(const std::string& text);

    // "<endpoint>/<account>/<queue>".
    std::string queueUrl(const std::string& queueName) const;
    // "quorvane Team <support address>".
    std::string senderLine() const;

    std::string queueEndpoint; // scheme and host, no trailing slash
    std::string queueAccount;
    std::string groupingId;
    std::string supportAddress;
    std::string unsubscribeListId;
    // The page the report's unsubscribe link opens; "?token=..." follows.
    std::string unsubscribeUrl = kDefaultUnsubscribeUrl;
    double requestTimeoutSeconds = 30.0;
    // The page the Subscribe tab's "Privacy Policy" link opens.
    std::string privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
    // Where the remote settings come from when the command line names no
    // source: a file or an http(s) address; empty for none.
    std::string remoteSettings;
    // Where the printables page is served ("host" or "host:port"); the
    // page's own default when absent.
    std::optional<std::string> printablesHost;
    // The printables service's access token and its name for this game's
    // customers (letters, digits, "-._~"); the page's own when absent.
    std::optional<std::string> printablesToken;
    std::optional<std::string> printablesCustomerType;
    // The app id of the Facebook share page (digits); the built-in one when absent.
    std::optional<std::string> facebookAppId;
};

struct DeploymentSettings::Loaded {
    std::optional<DeploymentSettings> settings;
    std::string error; // empty when settings are there
};

} // namespace quorvane
