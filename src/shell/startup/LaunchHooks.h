#pragma once
// The parts of upper folders that the start-up and the analytics facade
// call: the analytics pipeline, the rating run counter, the realtime
// database's start, the one-time data migrations, the e-mail subscriptions
// and the weekly report run. Each hook is a Slot that the folders fill at
// start-up (src/game/GameStartup.cpp), before the launch; a hook left empty
// is skipped (logged). One shared instance; main thread, except
// startRealtimeDatabase, which runs on a background thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/subscriptions/EmailSubscriptions.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class LaunchHooks {
public:
    using Action = std::function<void()>;

    static LaunchHooks& shared();
    // Empties every hook (tests).
    static void resetForTesting();

    // Starts the analytics pipeline (its listener, services, "App Launched").
    ServiceSlot<Action> startAnalyticsCore;
    // Counts one run of this version for the rating prompt.
    ServiceSlot<Action> incrementRatingRunCount;
    // Starts the realtime-database client; when empty, the facade signs in
    // anonymously itself. Runs on a background thread.
    ServiceSlot<Action> startRealtimeDatabase;
    // Hands the push token to the engagement analytics.
    ServiceSlot<std::function<void(const std::vector<std::uint8_t>& token)>> setPushToken;
    // Runs the one-time data migrations of the app versions not yet run.
    ServiceSlot<Action> runVersionMigrations;
    // Signs up the addresses that could not be signed up offline.
    ServiceSlot<Action> subscribePendingUsers;
    // The address a sibling app shared; `offers` is the choice for an
    // address with no stored choice (the parent's stored one is kept).
    ServiceSlot<std::function<void(const std::string& email, bool offers)>> subscribeUser;
    // A sibling app removed the address: forgets the stored subscriptions.
    ServiceSlot<std::function<void(const EmailSubscriptions& subscriptions)>> unSubscribeUser;
    // The automatic weekly run of the progress reports (not forced).
    ServiceSlot<Action> sendProgressReports;
};

} // namespace quorvane
