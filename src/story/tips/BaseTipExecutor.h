#pragma once
// What every coach tip shares: the run-once rule, the parameters (the game's
// merged with the level's), the learner's candy total, the voice markup that
// turns "##answer##" and its kin into voice files, the text markup of the
// bubble tips, and running a step after the tip's "inSeconds" on the board.
// Owned by the tip runner, shared with the delayed steps it schedules, which
// hold it weakly; the scene is dropped when the board leaves.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/SceneStrategyResolver.h"
#include "story/speech/VoicesData.h"
#include "story/tips/TipFrameExecutor.h"

namespace quorvane {

class ConversationFrameData;
class Node;

class BaseTipExecutor : public TipFrameExecutor, public std::enable_shared_from_this<BaseTipExecutor> {
public:
    using VoiceList = VoicesData::VoiceList;

    // Text markers filled in from the level and the learner.
    static constexpr const char* CandiesMarker = "#candies#";
    static constexpr const char* Ruveduz1Marker = "#ruveduz1#";
    static constexpr const char* OneMoreCandies = "1 more candies";
    static constexpr const char* OneMoreCandy = "1 more candy";
    // Voice markers.
    static constexpr const char* AnswerVoiceMarker = "##answer##";
    static constexpr const char* CandiesRemainingVoiceMarker = "##candiesremaining##";
    static constexpr const char* MonsterVoiceMarker = "##monster##";
    static constexpr const char* PauseVoiceMarker = "##pause##";
    static constexpr const char* ResultTypeVoiceMarker = "##resultType##";
    // Also the key of the level's purpose voice among its parameters.
    static constexpr const char* PurposeVoiceMarker = SceneStrategyResolver::PurposeKey;
    // Voice files, under the voice-over folder.
    static constexpr const char* NumberVoiceFormat = "numbers/%d.aac";
    static constexpr const char* MonsterVoiceFormat = "monsters/%@.aac";
    static constexpr const char* InstructionVoiceFormat = "instructions/%@.aac";
    static constexpr const char* PauseVoice = "instructions/Pause.aac";
    static constexpr const char* ToDefeatVoice = "instructions/ToDefeat.aac";
    static constexpr const char* CandiesVoice = "instructions/Candies.aac";
    static constexpr const char* CandyVoice = "instructions/Candy.aac";
    // In the level of this act the first four voices of a longer list are dropped.
    static constexpr const char* UnknownAct = "Unknown";

    // --- TipFrameExecutor ---
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    // Not run yet in this scene, and due by mode and attempt.
    bool isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy, int totalAttempts,
                    int ruveduzAttempts, const TipStudent& student) override;
    void onTouchBegan() override {}
    void onTouchEnd() override {}
    void onBeforeExit() override;
    bool isTipExecuted() const override { return true; }
    void onContinueExecution() override {}
    const TipData& tipData() const override { return data; }
    void setTipData(TipData value) override { data = std::move(value); }

    // The tip's voices with the markers replaced; nullopt when the frame has none.
    std::optional<VoiceList> getVoices(const ConversationFrameData& conversation) const;
    void replaceVariables(VoiceList& voices) const;
    // "Candies" as the third voice becomes "Candy" when one candy is left.
    void candyOrCandies(VoiceList& voices) const;
    // The text with the parameters, "#candies#" and "#ruveduz1#" filled in.
    std::string getFormattedText(const std::string& text) const;
    // The level's target less the learner's total.
    std::int64_t remainingCandies() const;
    // The voice files that speak n: one below 100, else thousands, hundreds, rest.
    static VoiceList spokenNumber(std::int64_t n);
    static std::string numberVoice(std::int64_t n);

    int getExecutionCount() const { return executionCount; }
    const Parameters& getParameters() const { return parameters; }

protected:
    // Runs on the board, after the tip's "inSeconds": the hook, then the step.
    void runAfterDuration(std::function<void(BaseTipExecutor&)> step);
    // Called just before a delayed step acts.
    virtual void onTipExecuting() {}
    static void stopAllVoices();
    // The bubble font size the tips use (0.25 screen units).
    static double tipFontSize();

    TipScene* scene = nullptr;
    std::shared_ptr<const SceneStrategy> sceneStrategy;

private:
    // The voices one marker stands for; nullopt for an entry that is not a marker.
    std::optional<VoiceList> voicesForMarker(const std::string& entry) const;
    std::optional<std::string> parameter(const std::string& key) const;
    std::string ruveduzName() const;

    int executionCount = 0;
    TipData data;
    Parameters parameters;
    std::int64_t totalCandiesForStudent = 0;
};

} // namespace quorvane
