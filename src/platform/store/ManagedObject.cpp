/*
 * Implements record access by key name. Attribute values sit in `values` at the entity's attribute
 * positions, and to-one targets sit in `toOneKeys` as row keys at the to-one positions; attach
 * sizes both. Reads resolve a key through the EntityDescription lookups. Writes convert the value,
 * skip it when it is unchanged, and report each real change to the owning context through
 * changed(). To-many edits become a change to the member's inverse to-one, and many-to-many edits
 * go to the context's changeLink.
 */
#include "platform/store/ManagedObject.h"

#include <spdlog/spdlog.h>

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

namespace {
using AttributeType = EntityDescription::AttributeType;
using RelationshipKind = EntityDescription::RelationshipKind;

// Values take their attribute's kind, so memory and the SQL columns agree.
StoreValue converted(const StoreValue& value, AttributeType type)
{
    // Null passes through for every type, so clearing never goes through the numeric or text
    // conversions.
    if (value.isNull()) {
        return value;
    }
    switch (type) {
    case AttributeType::Integer:
        return StoreValue(static_cast<long long>(value.integerValue()));
    case AttributeType::Flag:
        // Any nonzero becomes 1: setting 5 stores 1, and a later 7 then compares equal and reports
        // no change.
        return StoreValue(value.integerValue() != 0 ? 1 : 0);
    case AttributeType::Real:
    // Dates are kept as reals, like Real attributes.
    case AttributeType::Date:
        return StoreValue(value.doubleValue());
    case AttributeType::Text:
        return StoreValue(value.stringValue());
    }
    return value;
}
} // namespace

void ManagedObject::attach(const EntityDescription& entity, const std::shared_ptr<ManagedObjectContext>& owner,
                           const ManagedObjectID& objectId)
{
    // Until attach runs, description is null and every accessor returns empty or false.
    description = &entity;
    context = owner;
    id = objectId;
    // All attributes start null and all to-ones unset.
    values.assign(entity.attributes().size(), StoreValue());
    toOneKeys.assign(entity.toOneRelationships().size(), std::nullopt);
}

void ManagedObject::changed()
{
    // The context is held weakly; with none alive the change goes unreported.
    if (auto owner = context.lock()) {
        owner->objectDidChange(*this);
    }
}

bool ManagedObject::saveContext() const
{
    auto owner = context.lock();
    return owner && owner->save();
}

StoreValue ManagedObject::valueForKey(std::string_view key) const
{
    if (!description) {
        return {};
    }
    // Attributes are searched before to-ones, so a name found in both resolves as the attribute.
    if (const auto index = description->attributeIndex(key)) {
        return values[*index];
    }
    if (const auto index = description->toOneIndex(key)) {
        const auto& targetKey = toOneKeys[*index];
        if (!targetKey) {
            return {};
        }
        // The id names the destination's root entity, whose table holds the row; the stored key
        // alone does not say which kind it is.
        return StoreValue(ManagedObjectID(&description->toOneRelationships()[*index]->destination->root(), *targetKey));
    }
    // A mistyped key must not pass for an empty value.
    spdlog::error("No attribute {} on the entity {}", key, description->name());
    return {};
}

bool ManagedObject::setValueForKey(std::string_view key, const StoreValue& value)
{
    if (!description) {
        return false;
    }
    if (const auto index = description->attributeIndex(key)) {
        StoreValue next = converted(value, description->attributes()[*index].type);
        const StoreValue& current = values[*index];
        // Equal means both null, or both set with the same kind and compare 0. An equal value
        // returns true without notifying the context.
        const bool same = current.isNull()
            ? next.isNull()
            : (!next.isNull() && current.kind() == next.kind() && current.compare(next) == 0);
        if (same) {
            return true;
        }
        values[*index] = std::move(next);
        changed();
        return true;
    }
    if (description->toOneIndex(key)) {
        auto owner = context.lock();
        const auto target = value.asObjectID();
        // Clearing works even without a live context.
        if (value.isNull()) {
            return setObjectForKey(key, nullptr);
        }
        // A non-null value that is not an object id, or a missing context, fails without logging.
        if (!owner || !target) {
            return false;
        }
        return setObjectForKey(key, owner->objectWithID(*target));
    }
    spdlog::error("No attribute {} on the entity {}", key, description->name());
    return false;
}

StoreValue ManagedObject::valueForKeyPath(std::string_view keyPath) const
{
    const ManagedObject* current = this;
    // hold keeps each intermediate record alive while current points at it, because records do not
    // own one another. Example: "a.b.c" follows a, then b, then reads c. A missing link at any
    // step yields null.
    std::shared_ptr<ManagedObject> hold;
    for (;;) {
        const std::size_t dot = keyPath.find('.');
        if (dot == std::string_view::npos) {
            return current->valueForKey(keyPath);
        }
        hold = current->objectForKey(keyPath.substr(0, dot));
        if (!hold) {
            return {};
        }
        current = hold.get();
        keyPath.remove_prefix(dot + 1);
    }
}

std::shared_ptr<ManagedObject> ManagedObject::objectForKey(std::string_view key) const
{
    if (!description) {
        return nullptr;
    }
    const auto index = description->toOneIndex(key);
    if (!index) {
        spdlog::error("No to-one relationship {} on the entity {}", key, description->name());
        return nullptr;
    }
    // An unset to-one returns null without asking the context.
    if (!toOneKeys[*index]) {
        return nullptr;
    }
    auto owner = context.lock();
    if (!owner) {
        return nullptr;
    }
    return owner->resolve(
        ManagedObjectID(&description->toOneRelationships()[*index]->destination->root(), *toOneKeys[*index]));
}

bool ManagedObject::setObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object)
{
    if (!description) {
        return false;
    }
    const auto index = description->toOneIndex(key);
    if (!index) {
        spdlog::error("No to-one relationship {} on the entity {}", key, description->name());
        return false;
    }
    const auto* relationship = description->toOneRelationships()[*index];
    std::optional<std::int64_t> next;
    if (object) {
        // isKindOf accepts subentities of the declared destination.
        if (!object->description || !object->entity().isKindOf(*relationship->destination)) {
            spdlog::error("{}.{} cannot point to a record of another entity", description->name(), key);
            return false;
        }
        if (object->context.lock() != context.lock()) {
            spdlog::error("{}.{} cannot point to a record of another context", description->name(), key);
            return false;
        }
        // Only the row key is kept; the destination entity comes from the relationship when the
        // key is read back.
        next = object->id.key();
    }
    // The same target, or clearing an unset to-one, reports no change.
    if (toOneKeys[*index] == next) {
        return true;
    }
    toOneKeys[*index] = next;
    changed();
    return true;
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::objectsForKey(std::string_view key) const
{
    auto owner = context.lock();
    const auto* relationship = description ? description->relationship(key) : nullptr;
    // With a description, an unknown or to-one key is logged; without one, the call returns empty
    // silently below.
    if (description && (!relationship || relationship->kind == RelationshipKind::ToOne)) {
        spdlog::error("No to-many relationship {} on the entity {}", key, description->name());
        return {};
    }
    if (!owner || !relationship) {
        return {};
    }
    return owner->membersOf(*this, *relationship);
}

bool ManagedObject::addObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object)
{
    auto owner = context.lock();
    const auto* relationship = description ? description->relationship(key) : nullptr;
    if (!owner || !relationship || !object || relationship->kind == RelationshipKind::ToOne) {
        return false;
    }
    if (relationship->kind == RelationshipKind::ToMany) {
        // A to-many is stored only as the member's inverse to-one, so adding sets
        // member.inverseName to this record.
        return object->setObjectForKey(relationship->inverseName, shared_from_this());
    }
    return owner->changeLink(*this, *relationship, *object, true);
}

bool ManagedObject::removeObjectForKey(std::string_view key, const std::shared_ptr<ManagedObject>& object)
{
    auto owner = context.lock();
    const auto* relationship = description ? description->relationship(key) : nullptr;
    if (!owner || !relationship || !object || relationship->kind == RelationshipKind::ToOne) {
        return false;
    }
    if (relationship->kind == RelationshipKind::ToMany) {
        // A member that points at another record is left alone and the call still succeeds, so
        // another owner's link is not cleared.
        if (object->objectForKey(relationship->inverseName).get() != this) {
            return true;
        }
        return object->setObjectForKey(relationship->inverseName, nullptr);
    }
    return owner->changeLink(*this, *relationship, *object, false);
}

std::optional<std::int32_t> ManagedObject::integerForKey(std::string_view key) const
{
    const StoreValue value = valueForKey(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value.integerValue());
}

void ManagedObject::setIntegerForKey(std::string_view key, std::optional<std::int32_t> value)
{
    // An empty optional clears the attribute to null. The result of setValueForKey is dropped here
    // and in the other typed setters.
    setValueForKey(key, value ? StoreValue(*value) : StoreValue());
}

std::optional<double> ManagedObject::realForKey(std::string_view key) const
{
    return valueForKey(key).asReal();
}

void ManagedObject::setRealForKey(std::string_view key, std::optional<double> value)
{
    setValueForKey(key, value ? StoreValue(*value) : StoreValue());
}

std::optional<bool> ManagedObject::flagForKey(std::string_view key) const
{
    const StoreValue value = valueForKey(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    // Any nonzero stored value reads as true.
    return value.integerValue() != 0;
}

void ManagedObject::setFlagForKey(std::string_view key, std::optional<bool> value)
{
    setValueForKey(key, value ? StoreValue(*value) : StoreValue());
}

std::optional<std::string> ManagedObject::textForKey(std::string_view key) const
{
    return valueForKey(key).asText();
}

void ManagedObject::setTextForKey(std::string_view key, std::optional<std::string> value)
{
    setValueForKey(key, value ? StoreValue(std::move(*value)) : StoreValue());
}

std::optional<StoreDate> ManagedObject::dateForKey(std::string_view key) const
{
    return valueForKey(key).asDate();
}

void ManagedObject::setDateForKey(std::string_view key, std::optional<StoreDate> value)
{
    setValueForKey(key, value ? StoreValue(*value) : StoreValue());
}

} // namespace quorvane
