#pragma once
// Raised when a board cannot be decided (no skill type to test, no wanted
// answer for the prompt). The board catches it around its set-up, logs it
// and leaves the round.
#include <stdexcept>
#include <string>

namespace quorvane {

class EquationGenerationError : public std::runtime_error {
public:
    explicit EquationGenerationError(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace quorvane
