#pragma once
// What the equations folder puts in place at start-up: the skill-progress
// rules and the summaries' bootstrapper that learner creation and the version
// migrations ask for. Called once by GameStartup::registerAll(), before the
// store is opened.
namespace quorvane {

class EquationsRegistration {
public:
    static void registerAll();
};

} // namespace quorvane
