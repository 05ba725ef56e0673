#pragma once
// What the promotions folder puts in place at start-up: the cross-promotion
// page (which the home screen opens by name behind its gate, for this
// game's app code, reporting through the shared NWCallback) and the
// competition page in the screen registry. Called once from the start-up
// file, after the analytics'.
namespace quorvane {

class PromotionsRegistration {
public:
    // This game's code among our apps: the page hides it from its list.
    static constexpr const char* kAppCode = "nw1";

    static void registerAll();
};

} // namespace quorvane
