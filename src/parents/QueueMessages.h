#pragma once
// The texts of the two messages the game drops into the mail back end's
// message queues: a list sign-up of the parent's address and one finished
// report e-mail per learner. Built by joining their lines (never by
// replacing markers, so an address or a name cannot inject a marker), with
// line breaks taken out of every single-line value.
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

class QueueMessages {
public:
    static constexpr const char* kAction = "SendMessage";
    static constexpr const char* kVersion = "2012-11-05";
    static constexpr const char* kProductName = "Numblewick";
    static constexpr const char* kSourceLine = "name: Source App";
    // The message attribute that names a report: a report sent again (its
    // first send accepted but the answer lost) carries the same id, so the
    // consumer drops a message whose id it has already accepted.
    static constexpr const char* kReportIdAttribute = "ReportId";

    // Five lines: list name, address, "groups: <product>", "id: <grouping
    // id>", "name: Source App".
    static std::string signUpBody(const std::string& listName, const std::string& email, const std::string& groupingId);
    // "Action=SendMessage&MessageBody=<Base64>&Version=2012-11-05", the
    // Base64 percent-encoded so a form-decoding server reads '+' as '+'.
    static std::string signUpQuery(const std::string& body);

    // Four lines: sender, recipient, subject, the encoded HTML.
    static std::string reportBody(const std::string& from, const std::string& to, const std::string& subject,
                                  const std::string& html);
    // The HTML percent-encoded (all but letters, digits and
    // !$&'()*+,-.:;=[]_~), then Base64: what the consumer decodes back.
    static std::string encodeReportHtml(const std::string& html);
    // The form fields of one report message: Action, MessageBody, Version
    // and the report's id as the message attribute kReportIdAttribute.
    static std::vector<std::pair<std::string, std::string>> reportFields(const std::string& body,
                                                                         const std::string& reportId);
    // The subject format with its "%@" filled by the first name.
    static std::string subject(const std::string& format, const std::string& firstName);

    // The text without its carriage returns and line feeds.
    static std::string withoutLineBreaks(const std::string& text);
    // Every byte but letters and digits as %XX (for a query value).
    static std::string percentEncodeQueryValue(const std::string& text);
};

} // namespace quorvane
