#pragma once
// A record of the object store: one row of an entity, living in one
// ManagedObjectContext, which keeps a single live object per row. Entity
// classes derive from it and offer typed accessors. Relationships are held as
// row keys and followed through the context on demand, so records never keep
// each other alive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/AttributeKey.h"
#include "platform/store/ManagedObjectID.h"
#include "platform/store/StoreValue.h"

namespace quorvane {

class EntityDescription;
class ManagedObjectContext;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const { return *description; }
    const ManagedObjectID& objectID() const { return id; }
    // Null once the record was deleted and the deletion saved, or when its
    // context is gone.
    std::shared_ptr<ManagedObjectContext> managedObjectContext() const { return context.lock(); }
    // Saves the context the record belongs to; false when that fails or the
    // record has no context.
    bool saveContext() const;

    bool isInserted() const { return state == State::Inserted; }
    bool isUpdated() const { return state == State::Updated; }
    bool isDeleted() const { return state == State::Deleted || state == State::Gone; }

    // An attribute's value, or a to-one's target as its id; null when unset.
    StoreValue valueForKey(std::string_view key) const;
    // Sets an attribute (converted to the attribute's kind). False, logged,
    // for an unknown key.
    bool setValueForKey(std::string_view key, const StoreValue& value);
    // Follows to-one relationships: "skillType.skill.topic.code".
    StoreValue valueForKeyPath(std::string_view keyPath) const;

    std::shared_ptr<ManagedObject> objectForKey(std::string_view key) const;
    bool setObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object);
    // A to-many relationship's members, ordered by row key.
    std::vector<std::shared_ptr<ManagedObject>> objectsForKey(std::string_view key) const;
    bool addObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object);
    bool removeObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object);

protected:
    std::optional<std::int32_t> integerForKey(std::string_view key) const;
    void setIntegerForKey(std::string_view key, std::optional<std::int32_t> value);
    std::optional<double> realForKey(std::string_view key) const;
    void setRealForKey(std::string_view key, std::optional<double> value);
    std::optional<bool> flagForKey(std::string_view key) const;
    void setFlagForKey(std::string_view key, std::optional<bool> value);
    std::optional<std::string> textForKey(std::string_view key) const;
    void setTextForKey(std::string_view key, std::optional<std::string> value);
    std::optional<StoreDate> dateForKey(std::string_view key) const;
    void setDateForKey(std::string_view key, std::optional<StoreDate> value);

    // An attribute by its typed key (AttributeKey.h).
    template <typename Value>
    std::optional<Value> valueOf(const AttributeKey<Value>& key) const
    {
        if constexpr (std::is_same_v<Value, std::int32_t>) {
            return integerForKey(key.name);
        } else if constexpr (std::is_same_v<Value, double>) {
            return realForKey(key.name);
        } else if constexpr (std::is_same_v<Value, bool>) {
            return flagForKey(key.name);
        } else if constexpr (std::is_same_v<Value, std::string>) {
            return textForKey(key.name);
        } else {
            return dateForKey(key.name);
        }
    }
    template <typename Value>
    void setValueOf(const AttributeKey<Value>& key, std::optional<Value> value)
    {
        if constexpr (std::is_same_v<Value, std::int32_t>) {
            setIntegerForKey(key.name, value);
        } else if constexpr (std::is_same_v<Value, double>) {
            setRealForKey(key.name, value);
        } else if constexpr (std::is_same_v<Value, bool>) {
            setFlagForKey(key.name, value);
        } else if constexpr (std::is_same_v<Value, std::string>) {
            setTextForKey(key.name, std::move(value));
        } else {
            setDateForKey(key.name, value);
        }
    }

    template <class T>
    std::shared_ptr<T> relatedObject(std::string_view key) const
    {
        return std::dynamic_pointer_cast<T>(objectForKey(key));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> relatedObjects(std::string_view key) const
    {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : objectsForKey(key)) {
            if (auto typed = std::dynamic_pointer_cast<T>(object)) {
                result.push_back(std::move(typed));
            }
        }
        return result;
    }

private:
    friend class ManagedObjectContext;
    enum class State { Saved, Inserted, Updated, Deleted, Gone };

    void attach(const EntityDescription& entity, const std::shared_ptr<ManagedObjectContext>& owner,
                const ManagedObjectID& objectId);
    void changed();

    const EntityDescription* description = nullptr;
    std::weak_ptr<ManagedObjectContext> context;
    ManagedObjectID id;
    State state = State::Saved;
    std::vector<StoreValue> values;
    std::vector<std::optional<std::int64_t>> toOneKeys;
};

} // namespace quorvane
