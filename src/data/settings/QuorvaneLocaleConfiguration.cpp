/*
 * Loads one locale's UTF-16 strings file from the bundle into a map from key to text, and
 * localizedString answers from that map or falls back to the key. The constructor picks the locale
 * from the stored choice or else the environment and loads at once; setLocale stores a new choice
 * and reloads. Loading decodes the bytes to UTF-16 units and rejects the file unless the whole
 * text converts to UTF-8. It then splits the text into lines at the first equals sign, trims
 * blanks, strips the quotes and the semicolon, and unescapes quotes and newlines. Malformed lines
 * are counted only for a warning; they are still read by the same rule.
 */
#include "data/settings/QuorvaneLocaleConfiguration.h"

#include <cstdlib>
#include <memory>

#include <spdlog/spdlog.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {

// Owner of the shared instance, kept as a function-local static so it exists before first use, and
// as a unique_ptr so tests can drop and rebuild it.
std::unique_ptr<QuorvaneLocaleConfiguration>& sharedLocaleConfiguration()
{
    static std::unique_ptr<QuorvaneLocaleConfiguration> instance;
    return instance;
}

// UTF-16 code units from bytes; nullopt for an odd byte count.
std::optional<std::u16string> decodeUnits(const std::string& bytes)
{
    // Two bytes make one unit, so an odd count cannot be UTF-16 and the whole file is rejected.
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    // Without a byte-order mark the bytes are read big-endian; a mark is consumed and never
    // becomes a unit. Example: FF FE 41 00 is little-endian, starts at 2 and gives the one unit
    // 0x0041.
    bool bigEndian = true;
    std::size_t start = 0;
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (first == 0xFF && second == 0xFE) {
            bigEndian = false;
            start = 2;
        } else if (first == 0xFE && second == 0xFF) {
            start = 2;
        }
    }
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        // high << 8 is done in int before the cast, so no bits are lost: 0x30 and 0x42 give
        // 0x3042.
        units.push_back(static_cast<char16_t>((high << 8) | low));
    }
    return units;
}

// UTF-8 from UTF-16; nullopt for an unpaired surrogate.
std::optional<std::string> toUtf8(const std::u16string& units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // A high surrogate must be followed by a low one, and they combine as 0x10000 + (high -
        // 0xD800) * 1024 + (low - 0xDC00), so D83D DE00 gives 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        Utf8::append(text, code);
    }
    return text;
}

// White space and line ends, the Unicode ones included.
bool isBlank(char16_t unit)
{
    switch (unit) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        // The default case covers the run of spaces from U+2000 to U+200A.
        return unit >= 0x2000 && unit <= 0x200A;
    }
}

// Example: " a " gives "a"; a text of blanks only gives an empty string, since both loops stop
// where the ends meet.
std::u16string trimBlanks(const std::u16string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // The search resumes after the inserted text, so text that a replacement brings in is not
    // replaced again; a backslash-quote pair becomes a quote in one pass.
    for (auto at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool startsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::u16string& text, const std::u16string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether a line is of a form the file may hold: blank, a comment, or a
// quoted key, an equals sign and a quoted value with its semicolon.
bool isWellFormed(const std::u16string& line)
{
    const std::u16string trimmed = trimBlanks(line);
    // Blank and comment lines count as well formed, including block-comment lines that start with
    // an asterisk.
    if (trimmed.empty() || startsWith(trimmed, u"/*") || startsWith(trimmed, u"*") || startsWith(trimmed, u"//")) {
        return true;
    }
    const auto equals = trimmed.find(u'=');
    if (equals == std::u16string::npos) {
        return false;
    }
    const std::u16string key = trimBlanks(trimmed.substr(0, equals));
    const std::u16string value = trimBlanks(trimmed.substr(equals + 1));
    // Only the shape is checked: the key must be at least a pair of quotes, and the value at least
    // a quote followed by a quote and a semicolon.
    return key.size() >= 2 && startsWith(key, u"\"") && endsWith(key, u"\"") && value.size() >= 3
        && startsWith(value, u"\"") && endsWith(value, u"\";");
}

} // namespace

QuorvaneLocaleConfiguration& QuorvaneLocaleConfiguration::sharedConfiguration()
{
    // Built on the first call, which reads the stored locale and loads the table; after
    // resetSharedConfigurationForTesting the next call builds it afresh.
    auto& instance = sharedLocaleConfiguration();
    if (!instance) {
        instance.reset(new QuorvaneLocaleConfiguration());
    }
    return *instance;
}

void QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting()
{
    sharedLocaleConfiguration().reset();
}

QuorvaneLocaleConfiguration::QuorvaneLocaleConfiguration()
{
    auto stored = UserDefaults::standardUserDefaults().stringForKey(LocaleKey);
    // An empty stored locale counts as unset, so the platform's language is used.
    currentLocale = (stored && !stored->empty()) ? *stored : platformLocalization();
    loadLocaliedStrings();
}

std::string QuorvaneLocaleConfiguration::localizedString(const std::string& key) const
{
    // Example: with no entry for "PLAY" the answer is "PLAY" itself.
    if (auto found = localizedStrings.find(key); found != localizedStrings.end()) {
        return found->second;
    }
    return key;
}

void QuorvaneLocaleConfiguration::setLocale(const std::string& locale)
{
    // Returning early also skips writing the defaults and the reload.
    if (locale == currentLocale) {
        return;
    }
    currentLocale = locale;
    auto& defaults = UserDefaults::standardUserDefaults();
    // The choice is stored before the reload, so it is kept even when the new file cannot be read.
    defaults.setString(LocaleKey, locale);
    defaults.synchronize();
    loadLocaliedStrings();
}

void QuorvaneLocaleConfiguration::loadLocaliedStrings()
{
    // Cleared first, so any failure below leaves an empty table and every lookup answers with its
    // key.
    localizedStrings.clear();
    const auto path =
        Bundle::mainBundle().pathForResource(ResourcePrefix + currentLocale, ResourceType, ResourceFolder);
    if (!path) {
        spdlog::warn("No localised strings for the locale {}", currentLocale);
        return;
    }
    const auto bytes = FileLocations::readFile(*path);
    MalformedLines malformed;
    // A file that cannot be read and bytes that are not UTF-16 both end as nullopt here.
    auto table = bytes ? parseStrings(*bytes, &malformed) : std::nullopt;
    if (!table) {
        spdlog::warn("The localised strings {} cannot be read (not UTF-16 text); every text shows its key",
                     path->string());
        return;
    }
    // A non-null table implies non-null bytes. An empty file gives an empty table with no warning;
    // a non-empty file with no usable line gets this warning instead of the malformed count.
    if (table->empty() && !bytes->empty()) {
        spdlog::warn("The localised strings {} hold no line of the form \"key\" = \"value\"; every text shows "
                     "its key",
                     path->string());
    } else if (malformed.count > 0) {
        spdlog::warn("The localised strings {}: {} lines are not of the form \"key\" = \"value\"; (the first is "
                     "line {}); their texts may show wrongly",
                     path->string(), malformed.count, malformed.first);
    }
    localizedStrings = std::move(*table);
}

std::optional<std::map<std::string, std::string>> QuorvaneLocaleConfiguration::parseStrings(const std::string& bytes,
                                                                                            MalformedLines* malformed)
{
    const auto units = decodeUnits(bytes);
    // The whole text is converted once, only as a check, so an unpaired surrogate anywhere rejects
    // the file.
    if (!units || !toUtf8(*units)) {
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    std::size_t lineStart = 0;
    std::size_t lineNumber = 0;
    // Using <= reads one more, empty, line after a final newline, and one empty line for empty
    // input; lines end at \n only, and a \r before it is trimmed as blank.
    while (lineStart <= units->size()) {
        auto lineEnd = units->find(u'\n', lineStart);
        if (lineEnd == std::u16string::npos) {
            lineEnd = units->size();
        }
        const std::u16string line = units->substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        // Counting a line does not stop it from being read below.
        if (malformed && !isWellFormed(line)) {
            ++malformed->count;
            if (malformed->first == 0) {
                malformed->first = lineNumber;
            }
        }

        // The key ends at the first equals sign, so an equals sign inside the value is kept.
        const auto equals = line.find(u'=');
        if (equals == std::u16string::npos) {
            continue;
        }
        const std::u16string keyPart = trimBlanks(line.substr(0, equals));
        const std::u16string valuePart = trimBlanks(line.substr(equals + 1));
        // A line that passes these sizes is read whatever its end units are: one unit is cut from
        // each end of the key, and one from the front and two from the end of the value. Example:
        // "OK" = "Fine"; maps OK to Fine.
        if (keyPart.size() < 2 || valuePart.size() < 3) {
            continue;
        }
        // Quote, value, quote and semicolon.
        std::u16string value = valuePart.substr(1, valuePart.size() - 3);
        // Quotes are unescaped before newlines; only these two escapes are turned back.
        replaceAll(value, u"\\\"", u"\"");
        replaceAll(value, u"\\n", u"\n");
        auto key = toUtf8(keyPart.substr(1, keyPart.size() - 2));
        auto text = toUtf8(value);
        // A later line with the same key replaces the earlier one; a line whose key or text does
        // not convert is skipped.
        if (key && text) {
            table[*key] = *text;
        }
    }
    return table;
}

std::string QuorvaneLocaleConfiguration::platformLocalization()
{
    // The language of the first of these that is set, as "en" of "en_GB.UTF-8".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // Only the first variable that is set and non-empty decides; the loop moves on only past
        // unset or empty ones.
        if (!value || !*value) {
            continue;
        }
        std::string language(value);
        // The value is cut at the first of _ . @, so "de@euro" gives "de", and a value starting
        // with one of them gives an empty language.
        language = language.substr(0, language.find_first_of("_.@"));
        if (language.empty() || language == "C" || language == "POSIX") {
            break;
        }
        // A language with no file of its own in the bundle falls back to DevelopmentLocale rather
        // than trying the next variable.
        if (Bundle::mainBundle().pathForResource(ResourcePrefix + language, ResourceType, ResourceFolder)) {
            return language;
        }
        break;
    }
    return DevelopmentLocale;
}

} // namespace quorvane
