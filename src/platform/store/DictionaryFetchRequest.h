#pragma once
// A fetch whose result is plain rows of named values rather than records:
// projections of key paths, aggregates, and aggregates grouped by key paths.
// Runs in SQL over the saved rows only; the context's unsaved changes do
// not show in it.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Expression.h"
#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"
#include "platform/store/StoreValue.h"

namespace quorvane {

struct DictionaryFetchRequest {
    struct Property {
        std::string name;
        Expression expression;
    };
    // One result row: each property's value by its name; a to-one key path
    // yields the record's id.
    using Row = std::map<std::string, StoreValue>;

    std::string entityName;
    std::optional<Predicate> predicate;
    std::vector<Property> propertiesToFetch;
    std::vector<std::string> propertiesToGroupBy;
    std::vector<SortDescriptor> sortDescriptors;
    std::size_t fetchLimit = 0;
};

} // namespace quorvane
