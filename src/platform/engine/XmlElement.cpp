/*
 * Parses a whole XML string into an XmlElement tree with a one-pass recursive-descent parser over
 * a shared read position. parse checks the size limit and then runs parseDocument. parseDocument
 * skips leading comments and declarations, reads exactly one root element, and requires nothing
 * after it but more of the same. Every error throws runtime_error carrying the current offset.
 * parse turns that into nullopt and an error string, so no partial tree escapes. The accessors at
 * the end read the finished tree.
 */
#include "platform/engine/XmlElement.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace quorvane {

// Recursive descent over the text; throws std::runtime_error with the reason.
class XmlParser {
public:
    // The source is held by reference, so the parser must not outlive the string it reads.
    explicit XmlParser(const std::string& source) : text(source) {}

    XmlElement parseDocument()
    {
        skipMisc();
        if (!startsWith("<")) {
            fail("no root element");
        }
        XmlElement root = parseElement(0);
        skipMisc();
        if (position != text.size()) {
            fail("text after the root element");
        }
        return root;
    }

private:
    // Message example: "missing --> at offset 120", where the offset is the position at the time
    // of the failure.
    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::runtime_error(why + " at offset " + std::to_string(position));
    }

    bool startsWith(const char* prefix) const
    {
        // Never reads past the end: compare clamps the length, so a prefix longer than the
        // remaining text simply does not match.
        return text.compare(position, std::char_traits<char>::length(prefix), prefix) == 0;
    }

    void skipSpace()
    {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
    }

    void skipPast(const char* terminator)
    {
        const auto end = text.find(terminator, position);
        if (end == std::string::npos) {
            fail(std::string("missing ") + terminator);
        }
        // Leaves the position just after the terminator.
        position = end + std::char_traits<char>::length(terminator);
    }

    // Whitespace, comments, declarations and processing instructions.
    void skipMisc()
    {
        // Loops because comments, declarations and whitespace may follow one another in any order.
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!")) {
                // Any other `<!` construct, such as a doctype, is skipped up to its first '>'.
                skipPast(">");
            } else {
                return;
            }
        }
    }

    std::string parseName()
    {
        const std::size_t start = position;
        while (position < text.size()) {
            const char c = text[position];
            // Letters, digits and `_ - . :` only. Reading stops at the first other character, so
            // `a=` yields the name "a".
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':') {
                ++position;
            } else {
                break;
            }
        }
        if (position == start) {
            fail("a name was expected");
        }
        return text.substr(start, position - start);
    }

    // Only the five named entities are decoded; any other reference, numeric ones included, fails
    // the parse. Example: "a &amp; b" becomes "a & b".
    std::string decodeEntities(const std::string& raw)
    {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const auto end = raw.find(';', i);
            if (end == std::string::npos) {
                fail("unterminated entity");
            }
            const std::string entity = raw.substr(i + 1, end - i - 1);
            if (entity == "amp") {
                out += '&';
            } else if (entity == "lt") {
                out += '<';
            } else if (entity == "gt") {
                out += '>';
            } else if (entity == "quot") {
                out += '"';
            } else if (entity == "apos") {
                out += '\'';
            } else {
                fail("unknown entity &" + entity + ";");
            }
            // Jumps to the ';'; the loop's ++i then moves past it.
            i = end;
        }
        return out;
    }

    // Precondition: the position is on '<'. The root is depth 0, so at most kMaxDepth levels nest
    // before parsing fails.
    XmlElement parseElement(std::size_t depth)
    {
        if (depth >= XmlElement::kMaxDepth) {
            fail("elements nested too deeply");
        }
        ++position; // '<'
        XmlElement element;
        element.name = parseName();
        for (;;) {
            skipSpace();
            if (position >= text.size()) {
                fail("unterminated element <" + element.name + ">");
            }
            // A self-closing tag has no text and no children.
            if (startsWith("/>")) {
                position += 2;
                return element;
            }
            if (text[position] == '>') {
                ++position;
                break;
            }
            const std::string key = parseName();
            skipSpace();
            if (position >= text.size() || text[position] != '=') {
                fail("attribute " + key + " has no value");
            }
            ++position;
            skipSpace();
            if (position >= text.size() || (text[position] != '"' && text[position] != '\'')) {
                fail("attribute " + key + " is not quoted");
            }
            // The value ends at the next matching quote, so the other quote kind may appear inside
            // it.
            const char quote = text[position++];
            const auto end = text.find(quote, position);
            if (end == std::string::npos) {
                fail("unterminated attribute " + key);
            }
            // A repeated attribute keeps its last value.
            element.attributes[key] = decodeEntities(text.substr(position, end - position));
            position = end + 1;
        }
        // Text runs between children are concatenated: `<a>x<b/>y</a>` gives `a` the text "xy".
        for (;;) {
            const auto next = text.find('<', position);
            if (next == std::string::npos) {
                fail("element <" + element.name + "> is not closed");
            }
            element.text += decodeEntities(text.substr(position, next - position));
            position = next;
            if (startsWith("</")) {
                position += 2;
                if (parseName() != element.name) {
                    fail("mismatched closing tag for <" + element.name + ">");
                }
                skipSpace();
                if (position >= text.size() || text[position] != '>') {
                    fail("malformed closing tag");
                }
                ++position;
                return element;
            }
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<![CDATA[")) {
                // Skips the nine characters of `<![CDATA[`.
                position += 9;
                const auto end = text.find("]]>", position);
                if (end == std::string::npos) {
                    fail("unterminated CDATA");
                }
                // CDATA content is appended raw, without entity decoding.
                element.text += text.substr(position, end - position);
                position = end + 3;
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else {
                element.children.push_back(parseElement(depth + 1));
            }
        }
    }

    const std::string& text;
    std::size_t position = 0;
};

// The size is checked before any parsing. Only runtime_error, the type fail throws, is caught
// here.
std::optional<XmlElement> XmlElement::parse(const std::string& text, std::string& error)
{
    if (text.size() > kMaxSize) {
        error = "document too large";
        return std::nullopt;
    }
    try {
        return XmlParser(text).parseDocument();
    } catch (const std::runtime_error& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

std::string XmlElement::attribute(const std::string& key, const std::string& fallback) const
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? fallback : found->second;
}

// stod's exceptions mean "not a number". Trailing characters are refused through `used`, so "12px"
// gives nullopt. Infinite and NaN values are refused as well.
std::optional<double> XmlElement::numberAttribute(const std::string& key) const
{
    const auto found = attributes.find(key);
    if (found == attributes.end()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(found->second, &used);
        if (used != found->second.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const XmlElement* XmlElement::child(const std::string& childName) const
{
    // Searches the direct children only, in document order, and returns the first match.
    for (const auto& candidate : children) {
        if (candidate.name == childName) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace quorvane
