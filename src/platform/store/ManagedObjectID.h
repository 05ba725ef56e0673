#pragma once
// The identity of one stored record: its table's entity and its row key.
// Stable from insertion on (keys are handed out by the context when a record
// is inserted), so ids can be kept in lists and turned back into records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvane {

class EntityDescription;

class ManagedObjectID {
public:
    ManagedObjectID() = default;
    // `entity` is the root entity of the record's table; kinds of one family
    // share the table and so share the id space.
    ManagedObjectID(const EntityDescription* entity, std::int64_t key) : tableEntity(entity), rowKey(key) {}

    bool isValid() const { return tableEntity != nullptr; }
    const EntityDescription* entity() const { return tableEntity; }
    std::int64_t key() const { return rowKey; }

    // The absolute text of the id's URI form, "x-quorvane://<table>/p<key>".
    std::string stringRepresentation() const;
    bool operator==(const ManagedObjectID& other) const = default;

private:
    const EntityDescription* tableEntity = nullptr;
    std::int64_t rowKey = 0;
};

struct ManagedObjectIDHash {
    std::size_t operator()(const ManagedObjectID& id) const
    {
        return std::hash<const void*>()(id.entity()) ^ (std::hash<std::int64_t>()(id.key()) * 31u);
    }
};

} // namespace quorvane
