#pragma once
// The one random source of the game: bounded integers for the equation
// generators and the board, drawing with exclusions, the parent account's
// password, unique identifiers and a villain's entry point on the board edge.
// Shared instance, seeded from the system; tests seed it for repeatable draws.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorvane {

class QuorvaneRandom {
public:
    static constexpr const char* PasswordAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    static QuorvaneRandom& getSharedInstance();

    // Makes the draws repeatable (tests).
    void seed(std::uint32_t value);

    // From the lower to the higher bound, both included, in either order; a
    // negative bound counts as 0.
    int randomBetween(int first, int other);
    int randomIntBetween(int low, int high, int excluded);
    // Excluding one value, or nothing when `excluded` is absent.
    int randomBetweenAndExcluding(int low, int high, std::optional<int> excluded);
    // Draws again while the value is one of `excluded`. When every value of
    // the range is excluded, answers the lower bound (logged).
    int randomBetweenAndExcludingNumbers(int low, int high, const std::vector<int>& excluded);

    // `length` characters from the 62-letter alphabet; empty for 0 or less.
    std::string generatePassword(int length);
    // A version 4 UUID in upper-case 8-4-4-4-12 form.
    std::string generateUUID();
    // A cell on the edge of the gridSize board and the position just outside
    // it beyond that edge: {cell x, cell y, outside x, outside y}.
    std::array<double, 4> randomInitialPosition();
    // One raw 32-bit draw read as a signed integer.
    std::int32_t randomNumber();

private:
    QuorvaneRandom();
    void initiazlieFields();
    std::uint32_t draw();

    std::mutex mutex; // the generator may be asked from any thread
    std::mt19937 generator;
    std::string alphabet;
};

} // namespace quorvane
