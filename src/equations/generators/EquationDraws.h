#pragma once
// Every random choice a generator makes goes through this interface: the
// game draws from the shared QuorvaneRandom (RandomEquationDraws), tests
// script the sequence of draws. Only the bounded draw is virtual; the
// excluding draw and the pick from a list are built on it, so a script
// lists plain numbers. Held by each generator (shared, main thread only).
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class EquationDraws {
public:
    virtual ~EquationDraws() = default;

    // A whole number from the lower to the higher bound, both included; the
    // bounds may come in either order and count as 0 when negative.
    virtual int between(int first, int other) = 0;

    // A draw repeated while it is one of `excluded`; none, without drawing,
    // when every value of the range is excluded.
    std::optional<int> betweenExcluding(int first, int other, const std::vector<int>& excluded);

    // A uniformly chosen element; none for an empty list.
    template <class T>
    std::optional<T> pick(const std::vector<T>& list)
    {
        if (list.empty()) {
            return std::nullopt;
        }
        const int last = static_cast<int>(list.size()) - 1;
        return list[static_cast<std::size_t>(between(0, last))];
    }

    // The draws of the game, over the shared QuorvaneRandom.
    static std::shared_ptr<EquationDraws> shared();

    // The inclusive range that `between` draws from for the two bounds.
    static int lowerBound(int first, int other);
    static int upperBound(int first, int other);
};

} // namespace quorvane
