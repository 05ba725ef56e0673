#pragma once
// One sort key of a fetch: a key path (through to-one relationships, such
// as "scene.sequence") and a direction. Texts sort by their bytes; absent
// values sort first when ascending. Records give the path from their typed
// keys (KeyPath.h): SortDescriptor(key(Relationships::scene, Scene::Attributes::sequence)).
#include <string>

#include "platform/store/KeyPath.h"

namespace quorvane {

class SortDescriptor {
public:
    explicit SortDescriptor(std::string keyPath, bool ascending = true)
        : path(std::move(keyPath)), isAscending(ascending)
    {}
    explicit SortDescriptor(const KeyPath& keyPath, bool ascending = true) : SortDescriptor(keyPath.path(), ascending)
    {}

    const std::string& keyPath() const { return path; }
    bool ascending() const { return isAscending; }

private:
    std::string path;
    bool isAscending;
};

} // namespace quorvane
