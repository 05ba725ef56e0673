/*
 * Opens an input and an output portal when the player is near the platos or a story event asks for
 * them. applyPower keeps the event and context weakly for addPortal and checks the reach. It takes
 * story cells from the payload, or draws an output cell at least two columns and two rows from the
 * player's cell. It then creates both portals and raises PortalsCreated on the player with them.
 * addPortal places each portal on the grid, scales it to a share of the window height and adds it
 * to the scene node.
 */
#include "characters/powers/CreatePortalEventHandler.h"

#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "characters/roster/Portal.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {

namespace {
// Whether some value of low..high is not excluded.
bool anyLeft(int low, int high, const std::vector<int>& excluded)
{
    // This is the check the random draws in applyPower rely on to end.
    for (int value = low; value <= high; ++value) {
        if (std::find(excluded.begin(), excluded.end(), value) == excluded.end()) {
            return true;
        }
    }
    return false;
}

std::optional<Point> cellAt(const EventPayload::Dictionary& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    // A value of another type under the key counts as absent.
    const auto* cell = std::any_cast<Point>(&found->second);
    return cell ? std::optional<Point>(*cell) : std::nullopt;
}
} // namespace

CreatePortalEventHandler::CreatePortalEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypeCreatePortal);
}

void CreatePortalEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context)
{
    // Events from this character and from others take the same path.
    applyPower(event, context);
}

void CreatePortalEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                  const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void CreatePortalEventHandler::applyPower(const std::shared_ptr<Event>& event,
                                          const std::shared_ptr<EventContext>& context)
{
    // Stored first because addPortal reads them back instead of taking them as parameters. They
    // are held weakly, so they last only as long as their owners.
    storedContext = context;
    storedEvent = event;
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto platos = context->badCharacter();
    if (!player || !platos || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // Near means the same row and at most ReachCells cell widths apart horizontally at ground
    // level.
    const bool near = Contact::sameRow(*player, *platos, land)
        && std::abs(player->getGroundPosition().x - platos->getGroundPosition().x) <= ReachCells * land.cellWidth();
    // A CreatePortal event opens portals at any distance; MidJump needs the two characters close.
    if (!near && event->type() != EventTypeCreatePortal) {
        return;
    }
    Point input;
    Point output;
    const auto* dictionary = event->data().getDictionary();
    const auto storyInput = dictionary ? cellAt(*dictionary, InputKey) : std::nullopt;
    if (storyInput) {
        input = *storyInput;
        // A story input without an output cell puts the output at (0, 0).
        output = cellAt(*dictionary, OutputKey).value_or(Point{});
    } else {
        input = Contact::cellOf(*player, land);
        const int x = static_cast<int>(input.x);
        const int y = static_cast<int>(input.y);
        const int lastRow = QuorvaneConfiguration::getSharedInstance().gridSize() - 1;
        // The player's column and row and their neighbours are excluded. For a player at column 0,
        // the output column is drawn from 2 up to LastOutputColumn.
        const std::vector<int> columns{x - 1, x, x + 1};
        const std::vector<int> rows{y - 1, y, y + 1};
        // The draw repeats until a value qualifies: make sure one does.
        if (!anyLeft(0, LastOutputColumn, columns) || !anyLeft(0, lastRow, rows)) {
            spdlog::warn("No cell is left for an output portal; no portals open");
            return;
        }
        QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
        const int column = random.randomBetweenAndExcludingNumbers(0, LastOutputColumn, columns);
        const int row = random.randomBetweenAndExcludingNumbers(0, lastRow, rows);
        output = Point{static_cast<double>(column), static_cast<double>(row)};
    }
    auto inputPortal = addInputPortal(input);
    auto outputPortal = addOutputPortal(output);
    // Both portals are stored as characters. The same payload replaces the event's data and
    // travels with PortalsCreated.
    EventPayload::Dictionary created{{CreatedInputKey, std::shared_ptr<Character>(inputPortal)},
                                     {CreatedOutputKey, std::shared_ptr<Character>(outputPortal)}};
    event->setData(created);
    raiseEventOnCharacter(EventTypePortalsCreated, event, context, created, player);
}

std::shared_ptr<Portal> CreatePortalEventHandler::addInputPortal(const Point& cell)
{
    return addPortal(cell, false);
}

std::shared_ptr<Portal> CreatePortalEventHandler::addOutputPortal(const Point& cell)
{
    return addPortal(cell, true);
}

std::shared_ptr<Portal> CreatePortalEventHandler::addPortal(const Point& cell, bool isOutput)
{
    auto portal = std::make_shared<Portal>();
    portal->initPortal(isOutput);
    const auto context = storedContext.lock();
    const auto event = storedEvent.lock();
    const auto scene = context ? context->scene() : nullptr;
    // The scene's land is preferred; the context's land is used when the scene has none.
    const auto land = scene && scene->getLand() ? scene->getLand() : (context ? context->land() : nullptr);
    if (land) {
        portal->setPosition(land->grid2ContentCoord(static_cast<float>(cell.x), static_cast<float>(cell.y)));
    }
    const bool story = event && event->type() == EventTypeCreatePortal;
    const double height = szWin().height / (story ? StoryHeightDivisor : BoardHeightDivisor);
    if (const auto& node = portal->skeletonNode()) {
        const double current = node->boundingBox().size.height;
        if (current > 0.0) {
            // Scales to the target height: a 200-high box aimed at 100 halves the scale. A box of
            // zero height keeps its scale, which avoids dividing by zero.
            node->setScale(node->getScale() * height / current);
            // The new scale is recorded as the portal's original scale.
            portal->setOriginalScale(static_cast<float>(node->getScale()));
        }
    }
    // The portal is added only when the scene is a Node.
    if (auto* screen = dynamic_cast<Node*>(scene.get())) {
        portal->addToParent(*screen, PortalZ);
    }
    return portal;
}

} // namespace quorvane
