#pragma once
// The result of a two-player round, made by the board over itself (turned
// like its half in a split screen): both players' candies, who won, up to
// three stars revealed one by one with a burst and a chime, the running wins
// and losses of a split-screen series, and the buttons to leave or play
// again (on the split screen only player 1's result has them, between the
// halves). The reveal opens with the solo result's fanfare, played once for
// the screen (by player 1's half on a split screen). The board's engine
// scene owns the layer; the buttons are added to that scene too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/ResultLayer.h"
#include "platform/engine/Color.h"
#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class IconWithText;

class MultiPlayerResultLayer : public QuorvaneLayerBase, public ResultLayer {
public:
    // Offers the weekly report e-mails (`send` false: only when due).
    using ReportSender = std::function<void(bool send)>;

    static constexpr const char* ClassName = "MultiPlayerResultLayer";
    static constexpr const char* ScreenName = "MultiPlayerResultLayer";
    static constexpr const char* Background = "Assets/image/quorvane/allWorlds/backgrounds/ResultBackground.png";
    static constexpr const char* LeftStarFormat = "Assets/image/quorvane/stars/left%@.webp";
    static constexpr const char* CenterStarFormat = "Assets/image/quorvane/stars/center%@.webp";
    static constexpr const char* RightStarFormat = "Assets/image/quorvane/stars/right%@.webp";
    static constexpr const char* BlankSuffix = "-blank";
    static constexpr const char* CounterIconPath = "Assets/image/activities/math/vortlemenu/candies/%@.webp";
    static constexpr const char* ButtonIconPath = "Assets/image/quorvane/controlbuttons/%@.webp";
    static constexpr const char* QuitIcon = "button_quit";
    static constexpr const char* RestartIcon = "button_restart";
    static constexpr const char* ExitLabel = "Exit";
    static constexpr const char* ReplayLabel = "Replay";
    static constexpr const char* StarSound = "Assets/audio/sounds/star.mp3";
    // The fanfare the solo result opens its reveal with.
    static constexpr const char* FanfareSound = "Assets/audio/sounds/win-bonus.mp3";
    static constexpr const char* YoursText = "Yours";
    static constexpr const char* TheirsText = "Theirs";
    static constexpr const char* WinText = "You Win!";
    static constexpr const char* LossText = "Bad Luck!";
    static constexpr const char* TieText = "Its a Tie!";
    static constexpr const char* WinsText = "Wins";
    static constexpr const char* LossesText = "Losses";
    // The outcome's colours, light enough to read on its night-blue plate;
    // the candy counts are night blue on the light middle of the picture.
    static constexpr Color WinColor = Color::fromBytes(0, 255, 0);
    static constexpr Color LossColor = Color::fromBytes(255, 140, 140);
    static constexpr Color CountColor = Color::fromBytes(22, 32, 86);

    static constexpr std::int64_t BlankCenterStarTag = 800;
    static constexpr std::int64_t GoldCenterStarTag = 900;
    static constexpr std::int64_t FirstGoldStarTag = 899;
    static constexpr std::int64_t StarTagDistance = 100;
    static constexpr int StarZ = 10;
    static constexpr double BlankStarFactor = 0.6;
    static constexpr double GoldStarFactor = 1.0;
    static constexpr double BlankStarMarginDivisor = 15.0;
    static constexpr double GoldStarMarginDivisor = 25.0;
    static constexpr double StarWidthDivisor = 5.2;
    static constexpr double CenterStarHeightShare = 3.18 / 4.0;
    static constexpr double SideStarHeightShare = 2.95 / 4.0;
    static constexpr std::int64_t TitleTag = 55;
    static constexpr std::int64_t CandiesTag = 9108;
    static constexpr int CandiesZ = 2;
    static constexpr std::int64_t RematchButtonTag = 1003;
    static constexpr std::int64_t QuitButtonTag = 1004;
    static constexpr int ButtonZ = 9999;
    static constexpr double ButtonFontFactor = 1.5;
    static constexpr double ButtonIconHeightDivisor = 6.5;
    static constexpr double ButtonLabelDivisor = 10.0;
    static constexpr double CounterIconHeightDivisor = 16.0;
    static constexpr double CounterLabelHeightDivisor = 20.0;
    static constexpr double RevealDelay = 1.0;
    static constexpr double StarInterval = 0.5;
    static constexpr int ExplosionParticles = 50;
    static constexpr double ExplosionYGravity = -10.0;
    static constexpr double MiddleStarRatio = 0.4;
    static constexpr double TopStarRatio = 0.7;

    // Who offers the report e-mails; without one the offer is only logged.
    static inline ServiceSlot<ReportSender> reportSender;

    static std::shared_ptr<Node> create();
    // A demo screen: both turned results of a split-screen series between
    // two made-up players.
    static std::shared_ptr<SceneNode> scene();

    MultiPlayerResultLayer();

    void setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail) override;
    void onExit() override;

    // 0 to 3: one for the higher score, one or two for the share of the
    // board's correct candies eaten.
    int computeNumberOfStars() const;
    void showStars();
    void showNextStar();
    void showStarsByTag(std::int64_t tag, bool explosion);
    void onRematchWithSamePlayerClicked();
    void onRematchWithUnknownPlayerClicked();

    int getNumberOfStars() const { return numberOfStars; }
    std::int64_t getCurrentStarTag() const { return currentStarTag; }
    const std::shared_ptr<GameBoardDetail>& getGameBoardDetail() const { return gameBoardDetail; }

private:
    void addStars(const std::string& suffix, double sizeFactor, std::int64_t centerTag, double margin);
    void addCandyInformation(const std::string& title, double x, const std::string& icon, std::int32_t candies);
    void addOutcome();
    void addWinsAndLosses();
    void addButtons();
    void addNavigationButton(std::int64_t tag, const Point& at, const std::string& icon, const std::string& label,
                             std::function<void()> action);
    std::shared_ptr<Node> addTitle(const std::string& text, const Point& at, const Color& color);

    std::shared_ptr<GameBoardDetail> gameBoardDetail;
    int numberOfStars = 0;
    std::int64_t currentStarTag = FirstGoldStarTag;
    int currentStar = 0;
};

} // namespace quorvane
