#pragma once
// The scheduler and the action manager keep one entry per target in a hash
// map, each entry stamped with an `order` when first added; a tick walks them
// in that order so that targets run in the order they were scheduled.
#include <algorithm>
#include <vector>

namespace quorvane {

// A snapshot of the map's entries sorted by their `order`: the tick may add
// or remove entries while it walks the snapshot.
template <class Map>
std::vector<typename Map::mapped_type> entriesInInsertionOrder(const Map& entries)
{
    std::vector<typename Map::mapped_type> ordered;
    ordered.reserve(entries.size());
    for (const auto& [key, entry] : entries) {
        ordered.push_back(entry);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& lhs, const auto& rhs) { return lhs->order < rhs->order; });
    return ordered;
}

} // namespace quorvane
