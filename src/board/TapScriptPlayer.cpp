/*
 * Turns each scripted step into the calls a real finger or keyboard makes. start() waits one
 * main-queue turn, then schedules every step at its own offset. tap() sends text and keys to the
 * director's text input and network steps to the HTTP client. Cells and points go to the touch
 * dispatcher as a began and ended pair under a fresh id. A cell becomes a view point through the
 * running board's land, and only while that board is unturned.
 */
#include "board/TapScriptPlayer.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "board/VortleScene.h"
#include "characters/GameController.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/MainQueue.h"
#include "platform/services/HttpClient.h"

namespace quorvane {

namespace {
// Shared by all taps, so each scripted touch takes a new id: 7000 first, then 7001 and so on.
std::int64_t nextTouchId = TapScriptPlayer::FirstTouchId;
} // namespace

void TapScriptPlayer::start(std::vector<ScriptedTap> taps)
{
    // Counted from the run loop's first turn, which is when the game's clock
    // is in place.
    MainQueue::getSharedInstance().async([taps = std::move(taps)] {
        // Each offset counts from this first turn, so a tap at 2.5 s fires 2.5 s after it rather
        // than after start().
        for (const ScriptedTap& each : taps) {
            MainQueue::getSharedInstance().asyncAfter(each.seconds, [each] { tap(each); });
        }
    });
}

bool TapScriptPlayer::tap(const ScriptedTap& tap)
{
    Director& director = Director::getSharedInstance();
    switch (tap.kind) {
    case ScriptedTap::Kind::Text:
        director.insertText(tap.text);
        return true;
    case ScriptedTap::Kind::Key:
        switch (tap.key) {
        case ScriptedTap::Key::Return:
            director.insertReturn();
            break;
        case ScriptedTap::Key::BackSpace:
            director.deleteBackward();
            break;
        case ScriptedTap::Key::Escape:
            director.endTextEditing();
            break;
        }
        return true;
    case ScriptedTap::Kind::WaitForNetwork:
        if (!HttpClient::sharedClient().waitUntilIdle(NetworkWaitSeconds)) {
            spdlog::warn("Scripted wait at {} s: the network is still busy after {} s", tap.seconds,
                         NetworkWaitSeconds);
            return false;
        }
        spdlog::info("Scripted wait at {} s: every request is answered", tap.seconds);
        return true;
    case ScriptedTap::Kind::NetworkHeld:
        HttpClient::awaitSharedAnswers(false);
        spdlog::info("Scripted at {} s: the network holds its answers; frames no longer wait for them", tap.seconds);
        return true;
    // Cell and Point leave the switch for the touch code below.
    case ScriptedTap::Kind::Cell:
    case ScriptedTap::Kind::Point:
        break;
    }
    Point view{tap.first, tap.second};
    if (tap.kind == ScriptedTap::Kind::Cell) {
        // The cell's column and row are the step's first and second values, truncated to int.
        const auto cell = viewPointOfCell(static_cast<int>(tap.first), static_cast<int>(tap.second));
        if (!cell) {
            spdlog::warn("Scripted tap at {} s: no board for cell ({}, {})", tap.seconds, tap.first, tap.second);
            return false;
        }
        view = *cell;
    }
    TouchDispatcher& touches = director.getTouchDispatcher();
    const std::int64_t id = nextTouchId++;
    touches.touchBegan(id, view);
    // Same id and point for both calls, so the dispatcher sees one finished tap.
    touches.touchEnded(id, view);
    return true;
}

std::optional<Point> TapScriptPlayer::viewPointOfCell(int column, int row)
{
    const auto running = Director::getSharedInstance().getRunningScene();
    const auto board = running
        ? std::dynamic_pointer_cast<VortleScene>(running->getChildByTag(GameController::BoardLayerTag))
        : nullptr;
    const auto land = board ? board->getLand() : nullptr;
    // A board with any rotation, as a split-screen half has, gives no point.
    if (!land || board->getRotation() != 0.0) {
        return std::nullopt;
    }
    const Point standing = land->grid2ContentCoord(static_cast<float>(column), static_cast<float>(row));
    // Land coordinates go to world space through the board node, then to view coordinates through
    // the director.
    return Director::getSharedInstance().convertToUI(board->convertToWorldSpace(standing));
}

} // namespace quorvane
