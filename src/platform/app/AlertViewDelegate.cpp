/*
 * Gives both delegate callbacks empty bodies, so a subclass overrides only the ones it uses.
 */
#include "platform/app/AlertViewDelegate.h"

namespace quorvane {

void AlertViewDelegate::alertViewClickedButtonAtIndex(AlertView&, int)
{}

void AlertViewDelegate::alertViewDidDismissWithButtonIndex(AlertView&, int)
{}

} // namespace quorvane
