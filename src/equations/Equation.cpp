/*
 * Builds an equation's shown text by putting its operands into a "%d" format chosen by the
 * operator, counts that text in code points, and reads answer text as an int, dropping any decimal
 * fraction.
 */
#include "equations/Equation.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {
constexpr const char* NumberPlaceholder = "%d";
} // namespace

std::string Equation::getEquationFormatFromOperator(char op)
{
    switch (op) {
    case AdditionOperator:
        return "%d+%d";
    case SubtractionOperator:
        return "%d-%d";
    case MultiplicationOperator:
        return "%dx%d";
    case DivisionOperator:
        // U+00F7 takes two bytes in UTF-8, which is why length() counts lead bytes and not all
        // bytes.
        return "%d\u00F7%d";
    case MultipleOperator:
    case FactorOperator:
    case PrimeOperator:
        return "%d";
    case BlankOperator:
    default:
        return "";
    }
}

std::string Equation::format(const std::string& format, int num1, std::optional<int> num2)
{
    std::string text;
    std::size_t start = 0;
    int used = 0;
    while (true) {
        // Fills placeholders from left to right: ("%d+%d", 3, 4) gives "3+4", with no num2 it
        // gives "3+", and a third "%d" is dropped.
        const std::size_t found = format.find(NumberPlaceholder, start);
        if (found == std::string::npos) {
            break;
        }
        text.append(format, start, found - start);
        if (used == 0) {
            text += std::to_string(num1);
        } else if (used == 1 && num2) {
            text += std::to_string(*num2);
        }
        ++used;
        start = found + 2;
    }
    text.append(format, start, std::string::npos);
    return text;
}

std::string Equation::description() const
{
    if (firstNumber < 0) {
        return "";
    }
    // A negative num2 leaves the second placeholder empty.
    const std::optional<int> second = secondNumber >= 0 ? std::optional<int>(secondNumber) : std::nullopt;
    return format(getEquationFormatFromOperator(operatorCode), firstNumber, second);
}

std::size_t Equation::length() const
{
    std::size_t characters = 0;
    for (const char byte : description()) {
        // Count the bytes that start a UTF-8 sequence.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters;
}

int Equation::intAnswer() const
{
    return integerValue(answerText);
}

int Equation::integerValue(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    int whole = 0;
    const auto [wholeEnd, wholeError] = std::from_chars(begin, end, whole);
    // The int parse must use up the whole text. "12" returns here, "12.7" falls through to the
    // double parse and gives 12, and "-3.9" gives -3. " 5" and "+5" give 0, because from_chars
    // accepts neither a leading space nor a plus sign.
    if (wholeError == std::errc() && wholeEnd == end) {
        return whole;
    }
    double real = 0;
    const auto [realEnd, realError] = std::from_chars(begin, end, real);
    if (realError != std::errc() || realEnd != end || !std::isfinite(real)) {
        return 0;
    }
    // A value at or beyond the int limits gives 0 instead of an undefined conversion.
    if (real >= static_cast<double>(std::numeric_limits<int>::max())
        || real <= static_cast<double>(std::numeric_limits<int>::min())) {
        return 0;
    }
    return static_cast<int>(real);
}

} // namespace quorvane
