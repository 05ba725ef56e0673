#pragma once
// Finding where a time falls among sorted keys and how far it is towards the
// next key, shared by the timelines.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/skeleton/CurveType.h"

namespace quorvane {

class KeyframeSearch {
public:
    struct Position {
        std::size_t key = 0; // the last key at or before the time
        std::size_t next = 0; // the key after it (the same when there is none)
        double fraction = 0.0; // 0 at `key`, towards 1 at `next`, linear in time
    };

    // Nullopt before the first key. Keys are sorted by time.
    template <class Key>
    static std::optional<Position> find(const std::vector<Key>& keys, double time)
    {
        if (keys.empty() || time < keys.front().time) {
            return std::nullopt;
        }
        const auto after =
            std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& key) { return t < key.time; });
        const std::size_t next = static_cast<std::size_t>(after - keys.begin());
        const std::size_t key = next - 1;
        if (next >= keys.size()) {
            return Position{key, key, 0.0};
        }
        // upper_bound passed every key at or before the time, so the span is positive.
        const double span = keys[next].time - keys[key].time;
        return Position{key, next, std::clamp((time - keys[key].time) / span, 0.0, 1.0)};
    }

    // The fraction as the key's curve shapes it.
    static double shape(CurveType curve, double fraction)
    {
        switch (curve) {
        case CurveType::Stepped:
            return 0.0;
        case CurveType::Smooth:
            return fraction * fraction * (3.0 - 2.0 * fraction);
        case CurveType::Linear:
            break;
        }
        return fraction;
    }
};

} // namespace quorvane
