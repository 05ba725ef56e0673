/*
 * The base target has no properties: every set is dropped and every read answers nullopt.
 */
#include "platform/engine/ActionTarget.h"

namespace quorvane {

void ActionTarget::setFloatProperty(const std::string&, double)
{}

std::optional<double> ActionTarget::getFloatProperty(const std::string&) const
{
    return std::nullopt;
}

} // namespace quorvane
