#pragma once
// Puts the parents' area's services in place at start-up: the gate builder
// behind ParentalGateFactory, GradeView behind GradeSelectorFactory and the
// area's demo screens in the screen registry. GameStartup::registerAll() calls it once, before the first screen.

namespace quorvane {

class ParentsRegistration {
public:
    static void registerAll();
};

} // namespace quorvane
