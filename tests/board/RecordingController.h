/*
 * Every GameController override either returns an empty answer (null, zero, an empty list or
 * false) or appends its name to the shared trace through note, which prefixes the side. Three
 * public fields script the board: beginMessage is what initializeGame hands back, duringBuild runs
 * inside initializeGameWithData, and gameOver is what isGameOver reports. The anchor point and
 * position are one fixed zero point.
 */
#pragma once
// A board stand-in for the two-player tests: it answers what a play
// strategy asks of its board and writes each call into a trace shared by
// both sides ("L:startTouchesAndCancelWait"), so a test reads the order in
// which two boards were driven. Building is scripted: initializeGame gives
// the test's message (or none), and initializeGameWithData may end the
// start tip inside the build, as a tip runner without tips would.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/GameController.h"

namespace quorvane {

class RecordingController : public GameController {
public:
    using Trace = std::vector<std::string>;

    // Both boards of a two-player test are given the same trace pointer, so their notes interleave
    // in the order the calls happened.
    RecordingController(std::string side, std::shared_ptr<Trace> trace) : side(std::move(side)), trace(std::move(trace))
    {}

    const std::string& getSide() const { return side; }

    // Engaged by default, so initializeGame reports a message unless a test sets this to
    // std::nullopt.
    std::optional<GameBeginMessage> beginMessage = GameBeginMessage{};
    // Runs after initializeGameWithData has been noted, so anything it triggers lands after that
    // entry in the trace.
    std::function<void()> duringBuild;
    // Only read by isGameOver; nothing in this class changes it.
    bool gameOver = false;

    std::shared_ptr<SoundSource> playSound(const std::string&) override { return nullptr; }
    void playBackgroundMusic(const std::string&) override {}
    void onEatCorrectAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&, bool) override {}
    void onEatNeutralAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onEatWrongAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    void onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>&) override {}
    std::shared_ptr<IconWithText> canProcessTile(const std::shared_ptr<Character>&) override { return nullptr; }
    std::shared_ptr<IconWithText> findTileForLocation(int, int) override { return nullptr; }
    std::vector<Point> getAnswersPositions() override { return {}; }
    int getTotalCorrectAnswers() override { return 0; }
    std::vector<Point> getInCorrectAnswersPositions() override { return {}; }
    // Land and child lookups answer null, so this board offers no grid or widgets.
    std::shared_ptr<LandGrid> getLand() override { return nullptr; }
    std::shared_ptr<Node> getChildByTag(std::int64_t) const override { return nullptr; }
    void onAfterMovePlayer(const std::shared_ptr<Event>&) override {}
    void addCharactersAndBeginGame(bool begin) override
    {
        // The flag is written as 1 or 0, for example "addCharactersAndBeginGame(1)".
        note(std::string("addCharactersAndBeginGame(") + (begin ? "1)" : "0)"));
    }
    std::optional<GameBeginMessage> initializeGame() override
    {
        note("initializeGame");
        return beginMessage;
    }
    void initializeGameWithData(const GameBeginMessage& message) override
    {
        // A message with countTime 30 is noted as "initializeGameWithData(30)".
        note("initializeGameWithData(" + std::to_string(message.countTime) + ")");
        if (duringBuild) {
            duringBuild();
        }
    }
    bool isGameOver() const override { return gameOver; }
    void flashWrongAnswer(const std::string&, std::int64_t, int) override {}
    void onBeforeGameOver() override {}
    void onAfterGameOver() override {}
    void showResultWith(const std::string& layerClass) override { note("showResultWith(" + layerClass + ")"); }
    void stopTouchesAndWait() override { note("stopTouchesAndWait"); }
    void startTouchesAndCancelWait() override { note("startTouchesAndCancelWait"); }
    void refreshBoard() override { note("refreshBoard"); }
    void prepareToRevealBoard() override { note("prepareToRevealBoard"); }
    Node* getParent() const override { return nullptr; }
    double getRotation() const override { return 0.0; }
    void onBeforeActualStart() override { note("onBeforeActualStart"); }
    void onCollectCandyBy(const std::shared_ptr<Character>&, const Point&) override {}
    void setupHudWithMessage(const std::string& message) override { note("setupHudWithMessage(" + message + ")"); }
    void hideHud() override {}
    void refreshPlayerScoreOnBoard() override { note("refreshPlayerScoreOnBoard"); }
    void refreshOpponentScoreOnBoard() override { note("refreshOpponentScoreOnBoard"); }
    void stopTouchesAndCounter() override { note("stopTouchesAndCounter"); }
    std::shared_ptr<IconWithText> findCurrentTileForPlayer(const std::shared_ptr<Character>&) override
    {
        return nullptr;
    }
    void endGameIfRequired() override { note("endGameIfRequired"); }
    // Both accessors return a reference to the same zero-initialised member, valid for as long as
    // the controller lives.
    const Point& getAnchorPoint() const override { return origin; }
    const Point& getPosition() const override { return origin; }

private:
    // With side "L", refreshBoard is noted as "L:refreshBoard".
    void note(const std::string& call) { trace->push_back(side + ":" + call); }

    std::string side;
    std::shared_ptr<Trace> trace;
    Point origin{};
};

} // namespace quorvane
