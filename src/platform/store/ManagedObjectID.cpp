/*
 * Builds the URI text of an id from its table entity's name and row key; an id without an entity
 * yields no text.
 */
#include "platform/store/ManagedObjectID.h"

#include "platform/store/EntityDescription.h"

namespace quorvane {

std::string ManagedObjectID::stringRepresentation() const
{
    if (!tableEntity) {
        return {};
    }
    return "x-quorvane://" + tableEntity->name() + "/p" + std::to_string(rowKey);
}

} // namespace quorvane
