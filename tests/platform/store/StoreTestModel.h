/*
 * Builds a fresh model on every call, with `version` as its only input, so migration tests can
 * make a store of an earlier version. Each relationship is declared on both of its entities with
 * the other's name as inverse, and both sides of the many-to-many name the same join table with
 * the columns swapped. `finalize` runs once all six entities have been added, and the model is
 * then returned as const.
 */
#pragma once
// A small object model for the store's own tests: owners with items, items
// linked to tags, and a family of shapes (circles and squares) in one table.
#include <memory>

#include "platform/store/ManagedObjectModel.h"

namespace quorvane {

inline std::shared_ptr<const ManagedObjectModel> storeTestModel(int version = 1)
{
    using Type = EntityDescription::AttributeType;
    auto model = std::make_shared<ManagedObjectModel>(version);

    EntityDescription owner("Owner", nullptr);
    owner.addAttribute("entityId", Type::Integer)
        .addAttribute("name", Type::Text)
        .addAttribute("score", Type::Real)
        .addAttribute("born", Type::Date)
        .addAttribute("active", Type::Flag)
        .addToMany("items", "Item", "owner");
    EntityDescription item("Item", nullptr);
    item.addAttribute("entityId", Type::Integer)
        .addAttribute("title", Type::Text)
        .addAttribute("rank", Type::Integer)
        .addToOne("owner", "Owner")
        .addManyToMany("tags", "Tag", "items", "ItemTag", "item", "tag")
        .addIndex({"owner", "rank"});
    EntityDescription tag("Tag", nullptr);
    tag.addAttribute("entityId", Type::Integer)
        .addAttribute("label", Type::Text)
        .addManyToMany("items", "Item", "tags", "ItemTag", "tag", "item");
    // Circle and Square name Shape as their parent, and each adds one Real attribute to Shape's
    // three.
    EntityDescription shape("Shape", nullptr, {}, true);
    shape.addAttribute("entityId", Type::Integer).addAttribute("label", Type::Text).addToOne("owner", "Owner");
    EntityDescription circle("Circle", nullptr, "Shape");
    circle.addAttribute("radius", Type::Real);
    EntityDescription square("Square", nullptr, "Shape");
    square.addAttribute("side", Type::Real);

    for (auto* entity : {&owner, &item, &tag, &shape, &circle, &square}) {
        model->addEntity(*entity);
    }
    model->finalize();
    return model;
}

} // namespace quorvane
