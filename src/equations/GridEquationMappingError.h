#pragma once
// Raised when a received board cell names a skill type the store lacks; the
// split-screen start logs it and hands it on to the board.
#include <stdexcept>
#include <string>

namespace quorvane {

class GridEquationMappingError : public std::runtime_error {
public:
    GridEquationMappingError(std::string name, const std::string& reason)
        : std::runtime_error(reason), errorName(std::move(name))
    {}
    const std::string& name() const { return errorName; }

private:
    std::string errorName;
};

} // namespace quorvane
