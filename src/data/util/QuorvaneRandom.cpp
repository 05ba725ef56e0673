/*
 * Provides one shared random generator, seeded from std::random_device unless seed() replaces it,
 * and guarded by a mutex that each draw holds only around the generator call. The range helpers
 * clamp negative bounds to zero and accept the bounds in either order. The exclusion helpers
 * redraw through randomBetween until a value misses the excluded list, and give up early when the
 * whole range is excluded. Passwords, UUIDs, initial positions and raw numbers all draw from the
 * same generator.
 */
#include "data/util/QuorvaneRandom.h"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "data/settings/QuorvaneConfiguration.h"

namespace quorvane {

namespace {
constexpr int UUIDBytes = 16;
constexpr const char* UpperHex = "0123456789ABCDEF";
} // namespace

QuorvaneRandom& QuorvaneRandom::getSharedInstance()
{
    static QuorvaneRandom random;
    return random;
}

QuorvaneRandom::QuorvaneRandom()
{
    std::random_device device;
    // Eight random_device words are mixed through seed_seq, giving more seed entropy than a single
    // 32-bit value.
    std::seed_seq sequence{device(), device(), device(), device(), device(), device(), device(), device()};
    generator.seed(sequence);
    initiazlieFields();
}

void QuorvaneRandom::initiazlieFields()
{
    alphabet = PasswordAlphabet;
}

void QuorvaneRandom::seed(std::uint32_t value)
{
    // A fixed seed makes every later draw repeatable.
    std::lock_guard lock(mutex);
    generator.seed(value);
}

int QuorvaneRandom::randomBetween(int first, int other)
{
    // Negative bounds become 0 and the order is normalized, so (5, -3) draws from 0 to 5
    // inclusive.
    const int a = std::max(first, 0);
    const int b = std::max(other, 0);
    std::uniform_int_distribution<int> range(std::min(a, b), std::max(a, b));
    std::lock_guard lock(mutex);
    return range(generator);
}

int QuorvaneRandom::randomIntBetween(int low, int high, int excluded)
{
    return randomBetweenAndExcluding(low, high, excluded);
}

int QuorvaneRandom::randomBetweenAndExcluding(int low, int high, std::optional<int> excluded)
{
    if (!excluded) {
        return randomBetweenAndExcludingNumbers(low, high, {});
    }
    return randomBetweenAndExcludingNumbers(low, high, {*excluded});
}

int QuorvaneRandom::randomBetweenAndExcludingNumbers(int low, int high, const std::vector<int>& excluded)
{
    const int a = std::max(low, 0);
    const int b = std::max(high, 0);
    const int lower = std::min(a, b);
    const int upper = std::max(a, b);
    // Drawing again can only end when some value of the range is free.
    std::size_t blocked = 0;
    // The set removes duplicates, so excluding {3, 3, 5} from 2..4 blocks one value out of three,
    // and the loop below can end.
    for (const int value : std::set<int>(excluded.begin(), excluded.end())) {
        blocked += (value >= lower && value <= upper) ? 1 : 0;
    }
    const auto size = static_cast<std::size_t>(static_cast<long long>(upper) - lower + 1);
    // For 2..4 with {2, 3, 4} excluded, blocked is 3, which equals size, so the method warns and
    // answers 2 instead of looping forever.
    if (blocked >= size) {
        spdlog::warn("Every value from {} to {} is excluded; answering {}", lower, upper, lower);
        return lower;
    }
    int value = 0;
    do {
        // Each draw takes the lock separately, so other threads can draw between retries.
        value = randomBetween(lower, upper);
    } while (std::find(excluded.begin(), excluded.end(), value) != excluded.end());
    return value;
}

std::string QuorvaneRandom::generatePassword(int length)
{
    std::string password;
    // A zero or negative length gives an empty string without touching the generator.
    if (length <= 0) {
        return password;
    }
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::lock_guard lock(mutex);
    for (int i = 0; i < length; ++i) {
        password += alphabet[letter(generator)];
    }
    return password;
}

std::string QuorvaneRandom::generateUUID()
{
    std::array<std::uint8_t, UUIDBytes> bytes{};
    for (auto& byte : bytes) {
        // Takes only the low byte of each 32-bit draw, so sixteen draws fill the sixteen bytes.
        byte = static_cast<std::uint8_t>(draw() & 0xFF);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string text;
    for (int i = 0; i < UUIDBytes; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which gives the 8-4-4-4-12 groups of uppercase
        // hex.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += UpperHex[bytes[i] >> 4];
        text += UpperHex[bytes[i] & 0x0F];
    }
    return text;
}

std::array<double, 4> QuorvaneRandom::randomInitialPosition()
{
    const int size = QuorvaneConfiguration::getSharedInstance().gridSize();
    // Trace: with size 6, a=0, b=1 and d=2, the result is {2, 5, 2, 6}. The first pair lies on the
    // grid's edge and the second pair is one step beyond it along the same line.
    const int a = randomBetween(0, 1);
    const int b = randomBetween(0, 1);
    const int d = randomBetween(0, size - 1);
    const int edge = b == 1 ? size - 1 : 0;
    const int outside = b == 1 ? size : -1;
    if (a == 0) {
        return {static_cast<double>(d), static_cast<double>(edge), static_cast<double>(d),
                static_cast<double>(outside)};
    }
    return {static_cast<double>(edge), static_cast<double>(d), static_cast<double>(outside), static_cast<double>(d)};
}

std::int32_t QuorvaneRandom::randomNumber()
{
    // Reinterprets the 32 bits as signed, so draws of 0x80000000 and above come out negative.
    return static_cast<std::int32_t>(draw());
}

std::uint32_t QuorvaneRandom::draw()
{
    std::lock_guard lock(mutex);
    return static_cast<std::uint32_t>(generator());
}

} // namespace quorvane
