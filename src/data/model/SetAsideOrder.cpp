/*
 * Orders set-aside files by a number in their names, never by their date. numberOf reads that
 * number as a digit string, and nextStamp takes the greatest number found in a folder under the
 * given prefixes and returns one more, followed by the UTC time. isOlder and both sortOldestFirst
 * overloads then order names by that number. Numbers stay strings throughout, compared by
 * isLessNumber and raised by plusOne, so no integer width bounds them.
 */
#include "data/model/SetAsideOrder.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quorvane {

namespace fs = std::filesystem;

namespace {
// Length of the run of ASCII digits starting at `at`; 0 when `at` is at or past the end.
std::size_t digitsAt(std::string_view text, std::size_t at)
{
    std::size_t count = 0;
    while (at + count < text.size() && text[at + count] >= '0' && text[at + count] <= '9') {
        ++count;
    }
    return count;
}

// Numbers written without leading zeros: the longer is the greater, and of
// one width the text orders them.
bool isLessNumber(std::string_view a, std::string_view b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Decimal increment of a digit string: "199" becomes "200", and "99" gains a digit as "100".
std::string plusOne(std::string digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}
} // namespace

std::optional<std::string> SetAsideOrder::numberOf(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(prefix.size());
    // "<number>-<YYYYmmdd>-<HHMMSS>": an earlier name's "<YYYYmmdd>-<HHMMSS>"
    // has six digits after its first dash, never eight and a dash.
    const std::size_t digits = digitsAt(rest, 0);
    if (digits == 0 || rest.size() < digits + 1 || rest[digits] != '-') {
        return std::nullopt;
    }
    const std::size_t date = digits + 1;
    if (digitsAt(rest, date) != 8 || rest.size() < date + 9 || rest[date + 8] != '-' || digitsAt(rest, date + 9) < 6) {
        return std::nullopt;
    }
    // Drops leading zeros but keeps the last digit: "0012" gives "12" and "000" gives "0", because
    // find_first_not_of stops at the dash and the min caps it at digits - 1.
    const std::size_t zeros = std::min(rest.find_first_not_of('0'), digits - 1);
    return std::string(rest.substr(zeros, digits - zeros));
}

std::string SetAsideOrder::nextStamp(const fs::path& folder, const std::vector<std::string>& prefixes)
{
    // Stays "0" when no name matches, so the first name of a family gets number 1.
    std::string greatest = "0";
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder yields no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (auto number = numberOf(name, prefix); number && isLessNumber(greatest, *number)) {
                greatest = std::move(*number);
            }
        }
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
    return plusOne(std::move(greatest)) + "-" + date;
}

bool SetAsideOrder::isOlder(std::string_view a, std::string_view b, std::string_view prefix)
{
    const auto numberA = numberOf(a, prefix);
    const auto numberB = numberOf(b, prefix);
    // A name without a number sorts before every numbered one.
    if (numberA.has_value() != numberB.has_value()) {
        return !numberA.has_value();
    }
    if (numberA && *numberA != *numberB) {
        return isLessNumber(*numberA, *numberB);
    }
    // Dates of an earlier game sort as text, a same-second ".NNNN" after its
    // first.
    return a < b;
}

void SetAsideOrder::sortOldestFirst(std::vector<std::string>& names, std::string_view prefix)
{
    std::sort(names.begin(), names.end(),
              [prefix](const std::string& a, const std::string& b) { return isOlder(a, b, prefix); });
}

void SetAsideOrder::sortOldestFirst(std::vector<fs::path>& paths, std::string_view prefix)
{
    // Only the file names are compared; the folders of the paths play no part.
    std::sort(paths.begin(), paths.end(), [prefix](const fs::path& a, const fs::path& b) {
        return isOlder(a.filename().string(), b.filename().string(), prefix);
    });
}

} // namespace quorvane
