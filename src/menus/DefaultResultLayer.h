#pragma once
// The screen every solo round (story and practice) ends on: it counts up the
// candies eaten, shows the monster eating, reveals up to three gold stars,
// may ask for a store rating, then moves the story on or replays the level.
// Made by the board through ResultLayer::registry; the board's engine
// scene owns it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/GameBoardDetail.h"
#include "board/ResultLayer.h"
#include "data/names/ScreenNames.h"
#include "platform/engine/Point.h"
#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class Character;

class DefaultResultLayer : public QuorvaneLayerBase, public ResultLayer {
public:
    // Asks for a store rating after a level with the given stars; answers
    // whether the store's review request was shown.
    using RatingPrompt = std::function<bool(int numberOfStars)>;
    // Sends the weekly progress reports; the flag forces a send.
    using ReportSender = std::function<void(bool force)>;

    static constexpr const char* ClassName = ScreenNames::DefaultResultLayer;
    static constexpr const char* ScreenName = ScreenNames::DefaultResultLayer;

    static constexpr std::int64_t CounterLabelTag = 20;
    static constexpr std::int64_t BlankCenterStarTag = 800;
    static constexpr std::int64_t GoldCenterStarTag = 900;
    static constexpr std::int64_t FirstGoldStarTag = 899;
    static constexpr std::int64_t GoldStarTagOffset = 100;
    // The node the level-complete step pulses, when a screen has one.
    static constexpr std::int64_t LevelCompleteTag = 55;
    static constexpr int StarZ = 10;
    static constexpr int MonsterZ = 100;
    static constexpr int MaxStars = 3;

    static constexpr const char* BackgroundImage = "Assets/image/quorvane/allWorlds/backgrounds/ResultBackground.png";
    static constexpr const char* CounterCandyImage =
        "Assets/image/activities/math/vortlemenu/candies/counter-candy.webp";
    static constexpr const char* StarImageFolder = "Assets/image/quorvane/stars/";
    static constexpr const char* BlankStarSuffix = "-blank";
    static constexpr const char* CounterFormat = "X %i";
    static constexpr const char* WinBonusSound = "Assets/audio/sounds/win-bonus.mp3";
    static constexpr const char* StarSound = "Assets/audio/sounds/star.mp3";
    static constexpr const char* EatingAnimation = "candy_eating2";
    static constexpr const char* StarAnimationFormat = "%d_star";
    static constexpr const char* VitalStatsFormat = "########Vital Stats: SceneName: {}";
    static constexpr const char* RatingCategory = "Rating";
    static constexpr const char* RatingAction = "LevelEndTryRating";

    // Timeline, in seconds from setupWith.
    static constexpr double CountStepSeconds = 0.1;
    static constexpr double MonsterStartSeconds = 2.0;
    static constexpr double StarsStartSeconds = 4.5;
    static constexpr double StarIntervalSeconds = 0.5;
    static constexpr double AfterStarsWaitSeconds = 2.0;
    static constexpr double PerStarWaitSeconds = 0.4;
    static constexpr double NextScreenSeconds = 1.0;
    static constexpr double NextScreenAfterReviewSeconds = 5.0;
    static constexpr double PulseSeconds = 0.2;
    static constexpr double PulseScale = 1.2;

    // Layout, in shares of the view.
    static constexpr double CounterHeightShare = 1.0 / 16.0;
    static constexpr double CounterYShare = 4.2 / 7.0;
    static constexpr double CounterLabelGap = 1.1;
    static constexpr double CenterStarYShare = 3.18 / 4.0;
    static constexpr double SideStarYShare = 2.95 / 4.0;
    static constexpr double StarWidthDivisor = 5.2;
    static constexpr double BlankStarSize = 0.6;
    static constexpr double BlankStarMarginDivisor = 15.0;
    static constexpr double GoldStarMarginDivisor = 25.0;
    static constexpr double MonsterYShare = 4.3 / 14.0;
    // The bonus: this many points per second left, when the player won.
    static constexpr int BonusPerSecond = 10;

    // Explosions at the gold stars.
    static constexpr int ExplosionParticles = 50;
    static constexpr double ExplosionYGravity = -10.0;

    DefaultResultLayer();

    void setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail) override;
    void onExit() override;

    // 0 to 3 stars for the round's record.
    static int computeNumberOfStars(const GameBoardDetail& detail);

    void startDovuAnimation();
    void showStars();
    void showNextStar();
    void afterLevel();
    void moveToNextScreen();

    int getNumberOfStars() const { return numberOfStars; }
    int getBonus() const { return bonus; }
    int getCurrentCandiesEaten() const { return currentCandiesEaten; }
    const std::shared_ptr<Character>& getCharacter() const { return character; }

    // What the analytics and parents' folders lend the screen; without them
    // no rating is asked for and no report is sent.
    static inline ServiceSlot<RatingPrompt> ratingPrompt;
    static inline ServiceSlot<ReportSender> reportSender;

private:
    void addCandyCounter();
    void scheduleCountStep();
    void countStep();
    void addStars(const std::string& suffix, double sizeMultiplier, std::int64_t centerTag, double margin);
    void showStarsByTag(std::int64_t tag, bool explosion);
    void addMonster();
    void pulseLevelComplete();
    std::string counterText() const;

    GameBoardDetail gameBoardDetail;
    int bonus = 0;
    int numberOfStars = 0;
    int currentStar = 1;
    std::int64_t currentStarTag = FirstGoldStarTag;
    int currentCandiesEaten = 0;
    std::shared_ptr<Character> character;
};

} // namespace quorvane
