/*
 * Builds the texts of the queue messages by joining fixed lines with caller values whose line
 * breaks are stripped first. The two encodings work in opposite orders. The report HTML is
 * percent-encoded leniently and then turned into Base64. The sign-up body is turned into Base64
 * and then percent-encoded strictly for the query string. Both encodings share the same %XX
 * escaping helper.
 */
#include "parents/QueueMessages.h"

#include <string_view>

#include "platform/foundation/Base64.h"

namespace quorvane {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::string_view kSubjectPlaceholder = "%@";
// Besides letters and digits, what stays as it is in the report's HTML.
constexpr std::string_view kHostAllowedMarks = "!$&'()*+,-.:;=[]_~";

bool isLetterOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Writes uppercase hex, high nibble first: a space (0x20) becomes "%20", and each byte of a
// multi-byte UTF-8 character is escaped on its own.
void appendEscaped(std::string& out, unsigned char c)
{
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

} // namespace

std::string QueueMessages::signUpBody(const std::string& listName, const std::string& email,
                                      const std::string& groupingId)
{
    return withoutLineBreaks(listName) + "\n" + withoutLineBreaks(email) + "\ngroups: " + kProductName
        + "\nid: " + withoutLineBreaks(groupingId) + "\n" + kSourceLine;
}

std::string QueueMessages::signUpQuery(const std::string& body)
{
    // Base64 output can hold '+', '/' and '=', and the strict encoder escapes all three, for
    // example '+' becomes "%2B".
    return std::string("Action=") + kAction + "&MessageBody=" + percentEncodeQueryValue(Base64::encode(body))
        + "&Version=" + kVersion;
}

std::string QueueMessages::reportBody(const std::string& from, const std::string& to, const std::string& subject,
                                      const std::string& html)
{
    return withoutLineBreaks(from) + "\n" + withoutLineBreaks(to) + "\n" + withoutLineBreaks(subject) + "\n"
        + encodeReportHtml(html);
}

std::string QueueMessages::encodeReportHtml(const std::string& html)
{
    std::string encoded;
    // Reserves for the worst case, in which every byte becomes three characters.
    encoded.reserve(html.size() * 3);
    for (const char byte : html) {
        // The cast keeps bytes above 0x7F in 0 to 255, so the nibble shifts index kHex in range;
        // isLetterOrDigit only matches ASCII, so such bytes are always escaped.
        const auto c = static_cast<unsigned char>(byte);
        // '%' is not in the allowed marks, so a literal '%' in the HTML becomes "%25" and the
        // consumer's decoding stays unambiguous.
        if (isLetterOrDigit(c) || kHostAllowedMarks.find(byte) != std::string_view::npos) {
            encoded += byte;
        } else {
            appendEscaped(encoded, c);
        }
    }
    return Base64::encode(encoded);
}

std::string QueueMessages::subject(const std::string& format, const std::string& firstName)
{
    std::string text = format;
    // Only the first "%@" is filled; a later one stays as written, and a format without one is
    // kept unchanged.
    if (const auto at = text.find(kSubjectPlaceholder); at != std::string::npos) {
        text.replace(at, kSubjectPlaceholder.size(), firstName);
    }
    // Line breaks are stripped after the substitution, so breaks in the format and in the first
    // name are both removed.
    return withoutLineBreaks(text);
}

std::string QueueMessages::withoutLineBreaks(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

std::string QueueMessages::percentEncodeQueryValue(const std::string& text)
{
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (isLetterOrDigit(c)) {
            encoded += byte;
        } else {
            appendEscaped(encoded, c);
        }
    }
    return encoded;
}

std::vector<std::pair<std::string, std::string>> QueueMessages::reportFields(const std::string& body,
                                                                             const std::string& reportId)
{
    // The queue's own way to carry a value beside the body, so the body's
    // four lines stay as the consumer reads them.
    return {{"Action", kAction},
            {"MessageBody", body},
            {"Version", kVersion},
            {"MessageAttribute.1.Name", kReportIdAttribute},
            {"MessageAttribute.1.Value.DataType", "String"},
            {"MessageAttribute.1.Value.StringValue", withoutLineBreaks(reportId)}};
}

} // namespace quorvane
