#pragma once
// Puts the parents' area's services in place at start-up: the gate builder
// behind ParentalGateFactory and the area's demo screens in the screen
// registry. main() calls registerParents() once, before the first screen.

namespace quorvane {

void registerParents();

} // namespace quorvane
