#pragma once
// Remote settings for shell tests: they note the analytics hooks and the
// initialisation, and hold the launch's "settings refreshed" block until the
// test answers for the container.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/settings/ServerSettings.h"

namespace quorvane {

class RecordingServerSettings : public ServerSettings {
public:
    void initialize() override { ++initializeCalls; }
    void onSettingsRefreshed(const std::function<void()>& completion) override
    {
        if (answered) {
            completion();
        } else {
            waiting.push_back(completion);
        }
    }
    void logMoveToStage(const std::string& stage, const std::map<std::string, std::string>&) override
    {
        stages.push_back(stage);
    }
    void logAnalyticsEvent(const std::string& event) override { events.push_back(event); }
    bool isInAppAppStoreDialogToBeShown() const override { return inAppStorePage; }

    // The container answers: every waiting block runs.
    void answer()
    {
        answered = true;
        auto blocks = std::move(waiting);
        waiting.clear();
        for (auto& block : blocks) {
            block();
        }
    }

    int initializeCalls = 0;
    bool answered = false;
    bool inAppStorePage = false;
    std::vector<std::function<void()>> waiting;
    std::vector<std::string> stages;
    std::vector<std::string> events;
};

} // namespace quorvane
