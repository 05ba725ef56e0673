#pragma once
// One sort key of a fetch: a key path (through to-one relationships, such
// as "scene.sequence") and a direction. Texts sort by their bytes; absent
// values sort first when ascending.
#include <string>

namespace quorvane {

class SortDescriptor {
public:
    explicit SortDescriptor(std::string keyPath, bool ascending = true)
        : path(std::move(keyPath)), isAscending(ascending)
    {}

    const std::string& keyPath() const { return path; }
    bool ascending() const { return isAscending; }

private:
    std::string path;
    bool isAscending;
};

} // namespace quorvane
