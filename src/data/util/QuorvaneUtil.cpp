/*
 * Shared helper service with no fields. Size helpers multiply a screen unit that is read from
 * DeviceProfile on every call. The hints switch uses the session's stored choice and otherwise
 * asks ServerSettings and logs through AnalyticsSink. Documents paths and file URLs extend the
 * documents directory from FileLocations. The text helpers count UTF-8 code points, and number
 * rounding works on decimal digit strings, not floating-point arithmetic. The effect builders only
 * combine ActionDescription rotations and scalings into sequences.
 */
#include "data/util/QuorvaneUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "data/services/AnalyticsSink.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {

constexpr const char* LondonTimeZone = "Europe/London";
constexpr const char* GBTimeZone = "GB";
constexpr const char* FileUrlScheme = "file://";
constexpr double TabletOutlineFactor = 1.0;
constexpr double PhoneOutlineFactor = 0.5;
// A double carries 15 significant decimal digits reliably; rounding from
// those keeps 0.1 + 0.2 at 0.3 instead of pushing it up to 0.31.
constexpr int SignificantDigits = 15;

// Shake steps as (fraction of d, degrees).
constexpr std::pair<double, double> ShakeSteps[] = {{1.0 / 24, 20}, {1.0 / 12, -40}, {1.0 / 12, 40}, {1.0 / 12, -40},
                                                    {1.0 / 12, 40}, {1.0 / 12, -40}, {1.0 / 24, 20}};
// Scaling by 1.25 and then by 0.8 gives 1.25 × 0.8 = 1, so the effect ends at the original size.
constexpr double InflateFactor = 1.25;
constexpr double DeflateFactor = 0.8;
constexpr double InflateShare = 0.25;

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits)
{
    // Carries from the last digit: "129" becomes "130", and "99" becomes "00" before the leading 1
    // makes it "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Byte offset of the code point `count` in UTF-8 text (text.size() when the
// text has fewer).
std::size_t utf8Offset(const std::string& text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only bytes not of the form 10xxxxxx start a code point. For "aéb", where é takes two
        // bytes, a count of 2 returns byte 3, the offset of b.
        if ((byte & 0xC0) != 0x80) {
            if (seen == count) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

std::size_t utf8Length(const std::string& text)
{
    std::size_t length = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++length;
        }
    }
    return length;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Keeps letters, digits and "/-._~" and writes every other byte as % plus two upper-case hex
// digits, so a space becomes "%20" and a two-byte UTF-8 character becomes two escapes.
std::string percentEncodedPath(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

QuorvaneUtil& QuorvaneUtil::getSharedInstance()
{
    static QuorvaneUtil util;
    return util;
}

bool QuorvaneUtil::isIpad() const
{
    return DeviceProfile::current().isTablet();
}

int QuorvaneUtil::_screenUnit() const
{
    const auto& profile = DeviceProfile::current();
    if (profile.isTablet()) {
        return TabletScreenUnit;
    }
    // The content scale is compared exactly with 3.0; any other phone scale gets the plain phone
    // unit.
    return profile.contentScale == TripleDensityContentScale ? TripleDensityPhoneScreenUnit : PhoneScreenUnit;
}

int QuorvaneUtil::unitToFontSize(double units) const
{
    const double size = _screenUnit() * units;
    // A product that is not finite or is beyond int range gives 0 instead of an undefined
    // conversion.
    if (!std::isfinite(size) || std::fabs(size) > std::numeric_limits<int>::max()) {
        return 0;
    }
    const int whole = static_cast<int>(size);
    // Subtracting whole % 2 moves an odd size toward zero: 57 × 0.3 = 17.1 truncates to 17 and
    // then becomes 16, and -17 becomes -16.
    return whole - whole % 2;
}

int QuorvaneUtil::unitToPixelSize(double units) const
{
    const double size = _screenUnit() * units;
    if (!std::isfinite(size) || std::fabs(size) > std::numeric_limits<int>::max()) {
        return 0;
    }
    // contentSize2pixels is the identity, so this is the truncated product, for example 96 × 0.25
    // = 24 on a tablet.
    return contentSize2pixels(static_cast<int>(size));
}

double QuorvaneUtil::getOutlineMultiplicationFactor() const
{
    return isIpad() ? TabletOutlineFactor : PhoneOutlineFactor;
}

bool QuorvaneUtil::isGB() const
{
    const std::string zone = DeviceInfo::localTimeZoneName();
    return zone == LondonTimeZone || zone == GBTimeZone;
}

bool QuorvaneUtil::isHintsEnabled() const
{
    auto& session = Session::getSharedInstance();
    // A choice stored in the session wins; only without one is the server asked, and each such
    // call logs one analytics event.
    if (session.isHintsSettingUpdated()) {
        return session.isHintsEnabled();
    }
    const bool enabled = ServerSettings::sharedInstance().isHintsEnabled();
    AnalyticsSink::current().logAnalyticsEventWithCategory(
        HintsCategory, enabled ? HintsEnabledAction : HintsDisabledAction, std::nullopt);
    return enabled;
}

void QuorvaneUtil::toggleHintsEnabled()
{
    // Flips the effective value, which may come from the server, logs it as "1" or "0", and then
    // stores it so later reads skip the server.
    const bool enabled = !isHintsEnabled();
    AnalyticsSink::current().logAnalyticsEventWithCategory(HintsCategory, HintsToggledAction, enabled ? "1" : "0");
    Session::getSharedInstance().setHintsEnabled(enabled);
}

std::string QuorvaneUtil::getDocumentsDirectoryPathFor(const std::string& relativePath) const
{
    return FileLocations::documentsDirectory().string() + relativePath;
}

std::string QuorvaneUtil::getDocumentsDirectoryURLFor(const std::string& relativePath) const
{
    return FileUrlScheme + percentEncodedPath(getDocumentsDirectoryPathFor(relativePath));
}

std::string QuorvaneUtil::convertRelativeWebpToPngPath(const std::string& relativePath,
                                                       const std::string& fullPath) const
{
    // "img/cards/a.webp" with "/tmp/x/a.webp" gives "/img/cards/a.png"; only the folder of the
    // first and the file name of the second are used.
    const auto folder = std::filesystem::path(relativePath).parent_path().string();
    auto file = std::filesystem::path(fullPath).filename();
    file.replace_extension(".png");
    return "/" + folder + "/" + file.string();
}

std::vector<std::string> QuorvaneUtil::getValidAllSuffixes(const std::vector<std::string>& searchOrder) const
{
    std::vector<std::string> suffixes;
    // Writing i + 1 < size avoids unsigned underflow, so an empty order yields only the empty
    // suffix; {"hd", "sd", "ld"} yields {"-hd", "-sd", ""}.
    for (std::size_t i = 0; i + 1 < searchOrder.size(); ++i) {
        suffixes.push_back("-" + searchOrder[i]);
    }
    suffixes.emplace_back();
    return suffixes;
}

std::string QuorvaneUtil::extractStringFrom(const std::string& text) const
{
    return splitStringIntoTextAndNumber(text).first;
}

long long QuorvaneUtil::extractNumberFrom(const std::string& text) const
{
    return splitStringIntoTextAndNumber(text).second;
}

std::pair<std::string, long long> QuorvaneUtil::splitStringIntoTextAndNumber(const std::string& text) const
{
    // Only the first run of digits counts, and a minus sign stays in the text: "level12b3" gives
    // ("level", 12), "x-5" gives ("x-", 5) and "abc" gives ("abc", 0).
    std::size_t first = 0;
    while (first < text.size() && !isDigit(text[first])) {
        ++first;
    }
    std::size_t last = first;
    while (last < text.size() && isDigit(text[last])) {
        ++last;
    }
    long long number = 0;
    if (last > first) {
        const auto [end, error] = std::from_chars(text.data() + first, text.data() + last, number);
        (void)end;
        // A digit run too long for long long gives its maximum instead of staying 0.
        if (error == std::errc::result_out_of_range) {
            number = std::numeric_limits<long long>::max();
        }
    }
    return {text.substr(0, first), number};
}

std::string QuorvaneUtil::trim(const std::string& text, int length) const
{
    // A negative length counts as 0, and lengths count code points: trim("abcdefgh", 6) gives
    // "abc...", and trim("abcdefgh", 2) gives "ab".
    const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (utf8Length(text) <= limit) {
        return text;
    }
    const std::size_t ellipsis = std::strlen(Ellipsis);
    // No room for the ellipsis: cut the text itself to the length.
    if (limit < ellipsis) {
        return text.substr(0, utf8Offset(text, limit));
    }
    return text.substr(0, utf8Offset(text, limit - ellipsis)) + Ellipsis;
}

std::string QuorvaneUtil::formattedDoubleString(double value) const
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }

    // The magnitude as its significant digits and decimal exponent.
    char scientific[64];
    // "%.14e" prints one digit, a separator and 14 more digits, so skipping index 1 leaves exactly
    // 15 digits; 2.345 prints "2.34500000000000e+00", giving exponent 0.
    std::snprintf(scientific, sizeof scientific, "%.*e", SignificantDigits - 1, std::fabs(value));
    std::string digits(1, scientific[0]);
    digits.append(scientific + 2, SignificantDigits - 1);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);

    // Keep the digits down to hundredths; anything left rounds away from zero.
    const long keep = static_cast<long>(exponent) + 1 + FormattedFractionDigits;
    // keep counts the digits through hundredths. For 2.345 it is 0 + 1 + 2 = 3, so hundredths is
    // "234" and the leftover 5 rounds it up to "235", shown as "2.35". For 0.1 + 0.2, keep is 2
    // and hundredths is "30", shown as "0.3".
    std::string hundredths = "0";
    bool remainder = false;
    // The value lies wholly below hundredths: 0.0001 has exponent -4 and keep -1, so any nonzero
    // digit rounds "0" up to "1", which ends as "0.01".
    if (keep <= 0) {
        remainder = digits.find_first_not_of('0') != std::string::npos;
    } else {
        const auto kept = std::min<std::size_t>(static_cast<std::size_t>(keep), digits.size());
        hundredths = digits.substr(0, kept);
        // A large value has fewer significant digits than places down to hundredths; 1e20 has keep
        // 23, so 8 zeros are appended.
        hundredths.append(static_cast<std::size_t>(keep) - kept, '0');
        remainder = digits.find_first_not_of('0', kept) != std::string::npos;
    }
    if (remainder) {
        incrementDigits(hundredths);
    }

    // Pads to at least one whole digit: "1" becomes "001", which splits into "0" and "01".
    if (hundredths.size() <= static_cast<std::size_t>(FormattedFractionDigits)) {
        hundredths.insert(0, FormattedFractionDigits + 1 - hundredths.size(), '0');
    }
    std::string whole = hundredths.substr(0, hundredths.size() - FormattedFractionDigits);
    std::string fraction = hundredths.substr(hundredths.size() - FormattedFractionDigits);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }

    const bool zero = whole == "0" && fraction.empty();
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += whole;
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text;
}

double QuorvaneUtil::formattedDouble(double value) const
{
    // NaN and the infinities are returned as they are, because formattedDoubleString would turn
    // them into words.
    if (!std::isfinite(value)) {
        return value;
    }
    // from_chars reads a dot whatever the process locale says.
    const std::string text = formattedDoubleString(value);
    double rounded = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

ActionDescription QuorvaneUtil::buildShakeSequence(double duration) const
{
    std::vector<ActionDescription> steps;
    for (const auto& [share, degrees] : ShakeSteps) {
        // With d = 1.2 the steps last 0.05, then 0.1 five times, then 0.05, for 0.6 in all; the
        // angles 20 - 40 + 40 - 40 + 40 - 40 + 20 add up to 0.
        steps.push_back(ActionDescription::rotateBy(duration * share, degrees));
    }
    return ActionDescription::sequence(std::move(steps));
}

ActionDescription QuorvaneUtil::buildInflateDeflateSequence(double duration) const
{
    // Each scaling takes 0.25 d and the shake takes 0.5 d, so the whole sequence lasts d.
    return ActionDescription::sequence({
        ActionDescription::scaleBy(duration * InflateShare, InflateFactor),
        buildShakeSequence(duration),
        ActionDescription::scaleBy(duration * InflateShare, DeflateFactor),
    });
}

void QuorvaneUtil::copyGrid(const GridCellInfoGrid& source, GridCellInfoGrid& destination) const
{
    for (int column = 0; column < GridCellInfoColumns; ++column) {
        for (int row = 0; row < GridCellInfoRows; ++row) {
            // Cells are assigned one at a time with the column index first, matching the grid's
            // [column][row] indexing.
            destination[column][row] = source[column][row];
        }
    }
}

} // namespace quorvane
