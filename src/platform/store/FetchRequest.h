#pragma once
// An object fetch: records of one entity (and its kinds) matching an
// optional predicate, in the order of the sort descriptors (store order
// when none), at most `fetchLimit` of them (0 means no limit). Object
// fetches see the context's unsaved inserts, changes and deletions.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

struct FetchRequest {
    std::string entityName;
    std::optional<Predicate> predicate;
    std::vector<SortDescriptor> sortDescriptors;
    std::size_t fetchLimit = 0;
};

} // namespace quorvane
