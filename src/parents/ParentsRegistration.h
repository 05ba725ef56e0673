#pragma once
// Puts the parents' area's services in place at start-up: the gate builder
// behind ParentalGateFactory, GradeView behind GradeSelectorFactory and the
// area's demo screens and outward pages in the screen registry, the
// first-run flow behind the install screen, and the e-mail reports behind
// the launch hooks and the result screens' report-sender slots.
// GameStartup::registerAll() calls it once, before the first screen.

namespace quorvane {

class ParentsRegistration {
public:
    static void registerAll();
    // The e-mail subscription and weekly report hooks only.
    static void registerEmailReports();
    // The printables, support and contact pages under their class names,
    // the first-run flow by name and behind the install screen.
    static void registerOutwardPages();
};

} // namespace quorvane
