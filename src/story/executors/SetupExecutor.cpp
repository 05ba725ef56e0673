/*
 * Builds a story scene's cast of figures, props, a speech bubble and portals from the frame's
 * "characters" array, or hands back the earlier scene data when the command is "Terminate".
 * executeFor chooses initialize or terminate from the command. initialize makes a fresh
 * BaseSceneData in `cast`, walks the array and passes each object entry to addEntry. addEntry
 * looks the entry's "name" up in a static table of lambdas, and each lambda calls one add method.
 * The add methods add their nodes to the scene, and most also register them in `cast`, so they
 * depend on initialize having set `cast` first.
 */
#include "story/executors/SetupExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/land/LandGrid.h"
#include "characters/roster/Portal.h"
#include "configuration/json/array.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Sprite.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/media/FontUtil.h"
#include "story/StoryCharacterFactory.h"
#include "story/StoryScene.h"
#include "story/executors/BaseSceneData.h"
#include "story/frames/FrameValue.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

namespace {
// Returns a pointer to the value under the key, or nullptr when the key is absent, so callers can
// tell a missing key apart from any stored value.
const json::value* member(const json::object& entry, const char* key)
{
    return entry.contains(key) ? &entry.at(key) : nullptr;
}

// A missing key yields 0, so a Dovu entry without "positionX" lands in column 0. How present
// values convert is left to FrameValue::toInt.
int intMember(const json::object& entry, const char* key)
{
    const json::value* value = member(entry, key);
    return value ? FrameValue::toInt(*value) : 0;
}

// Falls back to a default-constructed Size when the character has no root node. The magicians are
// then placed exactly at the view's corner instead of a size beyond it.
Size rootSize(const Character& character)
{
    const auto root = character.getRootNode();
    return root ? BaseExecutor::rootNodeSize(*root) : Size{};
}
} // namespace

SetupExecutor::SetupExecutor() = default;

// The table is built on the first call as a function-local static and reused after that. Only the
// Dovu and plural-portal lambdas read the entry. The others ignore it and always use fixed cells
// or placements.
const std::map<std::string, SetupExecutor::Entry>& SetupExecutor::entries()
{
    static const std::map<std::string, Entry> table = [] {
        std::map<std::string, Entry> result;
        result["Dovu"] = [](SetupExecutor& self, const json::object& entry) { self.addDovu(entry); };
        result["Dextra"] = [](SetupExecutor& self, const json::object&) {
            self.addCharacter("Dextra", "Dextra", DextraX, DextraY);
        };
        // Each name is a pointer to a string literal, which lives for the whole program, so the
        // lambda can keep it by value. All nine villains share one cell, and each uses its name as
        // its class.
        for (const char* ruveduz :
             {"TikTok", "Zazorare", "Tentacly", "Vododuz", "Treevil", "DarkFly", "Hypno", "Platos", "Darkagon"}) {
            result[ruveduz] = [ruveduz](SetupExecutor& self, const json::object&) {
                self.addRuveduz(ruveduz, ruveduz, RuveduzX, RuveduzY);
            };
        }
        result["Shield"] = [](SetupExecutor& self, const json::object&) {
            self.addRuveduz("Shield", "Shield", ShieldX, ShieldY);
        };
        result["TeleportLight"] = [](SetupExecutor& self, const json::object&) {
            self.addRuveduz("TeleportLight", "TeleportLight", TeleportLightX, TeleportLightY);
        };
        result["DarkMagician"] = [](SetupExecutor& self, const json::object&) { self.addDarkMagician(); };
        result["WhiteMagician"] = [](SetupExecutor& self, const json::object&) { self.addWhiteMagician(); };
        result["SpeechBubbles"] = [](SetupExecutor& self, const json::object&) { self.addSpeechBubbles(); };
        result["ImpactSprite"] = [](SetupExecutor& self, const json::object&) {
            self.addProp(ImpactImage, StoryScene::ImpactIconTag, ImpactIconName);
        };
        result["WarHammer"] = [](SetupExecutor& self, const json::object&) {
            self.addProp(WarHammerImage, StoryScene::WarHammerTag, WarHammerName);
        };
        // addPortal does not register what it makes, so the single portals are put into the cast
        // here under their own names. Portals made through "InputPortals"/"OutputPortals" are only
        // added to the scene.
        result[InputPortalName] = [](SetupExecutor& self, const json::object&) {
            if (auto portal = self.addPortal(InputPortalType)) {
                self.cast->addCharacter(portal, InputPortalName);
            }
        };
        result[OutputPortalName] = [](SetupExecutor& self, const json::object&) {
            if (auto portal = self.addPortal(OutputPortalType)) {
                self.cast->addCharacter(portal, OutputPortalName);
            }
        };
        result["InputPortals"] = [](SetupExecutor& self, const json::object& entry) {
            self.addPortals(entry, InputPortalType);
        };
        result["OutputPortals"] = [](SetupExecutor& self, const json::object& entry) {
            self.addPortals(entry, OutputPortalType);
        };
        return result;
    }();
    return table;
}

// initProperties must run first because getScene and getFrameData read what it stores. No command
// builds a new cast, "Terminate" returns the scene data passed in, and any other command returns
// nullptr.
std::shared_ptr<SceneData> SetupExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                     const FrameData& frameData, std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const auto& command = frameData.getCommand();
    if (!command) {
        return initialize();
    }
    if (*command == TerminateCommand) {
        return terminate();
    }
    return nullptr;
}

std::shared_ptr<SceneData> SetupExecutor::initialize()
{
    // Each initialize starts a new cast. A missing or non-array "characters" value still returns
    // it, empty.
    cast = std::make_shared<BaseSceneData>();
    const json::value* list = getFrameData().find(CharactersKey);
    if (list == nullptr || list->get_kind() != json::kind::array) {
        return cast;
    }
    const json::array& characters = list->get_array();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const json::value& entry = characters.at(i);
        // A bad entry is logged with its index and skipped, and the rest of the list is still
        // read.
        if (entry.get_kind() != json::kind::object) {
            spdlog::error("Setup: entry {} is not an object; skipped", i);
            continue;
        }
        addEntry(entry.get_object());
    }
    return cast;
}

// A missing name, or one FrameValue::toString cannot convert, becomes "", which is no table key,
// so the entry is logged and skipped rather than treated as an error.
void SetupExecutor::addEntry(const json::object& entry)
{
    const json::value* nameValue = member(entry, NameKey);
    const std::string name = nameValue ? FrameValue::toString(*nameValue).value_or("") : "";
    spdlog::trace("Adding character {}", name);
    const auto found = entries().find(name);
    if (found == entries().end()) {
        spdlog::error("Setup: no set-up for the entry \"{}\"; skipped", name);
        return;
    }
    found->second(*this, entry);
}

// When the factory yields nothing or there is no scene, this logs and returns nullptr without
// touching the cast. Otherwise the figure is scaled for the scene context, muted, added at
// CharacterZ (2) and registered under `name`, which may differ from its class.
std::shared_ptr<Character> SetupExecutor::addCharacter(const std::string& characterClass, const std::string& name)
{
    auto scene = getScene();
    auto character = CharacterFactory::create(characterClass);
    if (!character || !scene) {
        spdlog::error("Setup: {} could not be made; left out of the cast", characterClass);
        return nullptr;
    }
    character->adjustScaleFor(CharacterContextScene);
    character->setIsSoundEffectDisabled(true);
    character->addToParent(*scene, CharacterZ);
    cast->addCharacter(character, name);
    return character;
}

// The position is set only when the scene has a land. keepInsideView must follow setPosition
// because it reads the bounding box at the new place.
std::shared_ptr<Character> SetupExecutor::addCharacter(const std::string& characterClass, const std::string& name,
                                                       float gridX, float gridY)
{
    auto character = addCharacter(characterClass, name);
    auto scene = getScene();
    if (character && scene && scene->getLand()) {
        character->setPosition(scene->getLand()->grid2ContentCoord(gridX, gridY));
        keepInsideView(*character);
    }
    return character;
}

// Works only on skeleton roots. Example: a view 1000 wide gives a margin of 10, and a box with
// maxX 1005 gives shift 990 - 1005 = -15. The right edge is tested first. A box wider than the
// clear band (980 here) is not moved, since any shift would push its other side out.
void SetupExecutor::keepInsideView(Character& character)
{
    const auto root = character.getRootNode();
    const auto* skeleton = dynamic_cast<const SkeletonNode*>(root.get());
    if (!skeleton) {
        return;
    }
    const Rect box = skeleton->boundingBox();
    const double width = getWinSize().width;
    const double margin = width * ViewEdgeMarginShare;
    double shift = 0.0;
    if (box.getMaxX() > width - margin) {
        shift = width - margin - box.getMaxX();
    } else if (box.getMinX() < margin) {
        shift = margin - box.getMinX();
    }
    if (shift != 0.0 && box.size.width <= width - 2.0 * margin) {
        const Point at = root->getPosition();
        character.setPosition(Point{at.x + shift, at.y});
    }
}

// Placement and registration come from addCharacter. Only the opacity differs, and it is set on
// the root node alone.
std::shared_ptr<Character> SetupExecutor::addRuveduz(const std::string& characterClass, const std::string& name,
                                                     float gridX, float gridY)
{
    auto character = addCharacter(characterClass, name, gridX, gridY);
    if (character) {
        // Ruveduzs wait invisible until an animation frame brings them in.
        if (auto root = character->getRootNode()) {
            root->setOpacity(0.0);
        }
    }
    return character;
}

// Whole cells only: intMember converts to int before the cast to float.
void SetupExecutor::addDovu(const json::object& entry)
{
    addCharacter("Dovu", "Dovu", static_cast<float>(intMember(entry, PositionXKey)),
                 static_cast<float>(intMember(entry, PositionYKey)));
}

// x adds the full root width to the view width and y the full height, while the white magician
// uses half sizes.
void SetupExecutor::addDarkMagician()
{
    // Beyond the view's top right corner.
    if (auto character = addCharacter("DarkMagician", "DarkMagician")) {
        const Size size = rootSize(*character);
        character->setPosition(Point{getWinSize().width + size.width, getWinSize().height + size.height});
    }
}

// The negative half width puts x left of the view's edge, and y is half the root's height above
// the top.
void SetupExecutor::addWhiteMagician()
{
    // Beyond the view's top left corner.
    if (auto character = addCharacter("WhiteMagician", "WhiteMagician")) {
        const Size size = rootSize(*character);
        character->setPosition(Point{-size.width / 2.0, getWinSize().height + size.height / 2.0});
    }
}

// Example: a 1200x800 view puts the bubble at (600, 624) with a width of 800 (1200 / 1.5). The
// bubble is stored in the cast before it is added under the scene at CharacterZ.
void SetupExecutor::addSpeechBubbles()
{
    auto scene = getScene();
    if (!scene) {
        return;
    }
    const Size view = getWinSize();
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(BubbleFontUnits);
    auto bubble = SpeechBubble::create(BubbleText, FontUtil::headerFont(), fontSize,
                                       Point{view.width * BubbleXShare, view.height * BubbleYShare}, BubbleIdentifier,
                                       static_cast<int>(StoryScene::SpeechBubbleTag), SpeechDirectionNarrate,
                                       view.width / BubbleWidthDivisor);
    cast->setSpeechBubble(bubble);
    bubble->updateIconOpacity(0.0, 0.0);
    bubble->addToParent(*scene, CharacterZ);
}

// The sprite starts invisible at PropZ (100) and carries the given tag, so later frames can fetch
// it from the scene by tag. It is also registered in the cast by name.
void SetupExecutor::addProp(const char* image, std::int64_t tag, const char* name)
{
    auto scene = getScene();
    if (!scene) {
        return;
    }
    auto sprite = Sprite::create(image);
    sprite->setOpacity(0.0);
    scene->addChild(sprite, PropZ, tag);
    cast->addSprite(sprite, name);
}

// Scales the root so the portal is a quarter of the view high: with a view height of 800 and a
// root height of 400, the scale is 0.5, giving 200. A zero height skips scaling and so avoids
// dividing by zero. The portal is left invisible and not registered.
std::shared_ptr<Character> SetupExecutor::addPortal(int portalType)
{
    auto scene = getScene();
    auto portal = StoryCharacterFactory::create(Portal::ClassName, portalType);
    if (!portal || !scene) {
        spdlog::error("Setup: no portal of type {}", portalType);
        return nullptr;
    }
    if (auto root = portal->getRootNode()) {
        const double height = rootNodeSize(*root).height;
        if (height > 0.0) {
            root->setScale(getWinSize().height * PortalHeightShare / height);
        }
    }
    portal->setOpacity(0.0);
    portal->addToParent(*scene, CharacterZ);
    return portal;
}

// Does nothing without a scene, a land or a "positions" array. A missing "count" gives 0 and so no
// portals. Unlike the single portals, these are shown at once.
void SetupExecutor::addPortals(const json::object& entry, int portalType)
{
    auto scene = getScene();
    const json::value* positions = member(entry, PositionsKey);
    if (!scene || !scene->getLand() || positions == nullptr || positions->get_kind() != json::kind::array) {
        return;
    }
    const json::array& list = positions->get_array();
    const int count = intMember(entry, CountKey);
    // A list shorter than the count ends the row of portals.
    for (int i = 0; i < count && static_cast<std::size_t>(i) < list.size(); ++i) {
        const json::value& position = list.at(static_cast<std::size_t>(i));
        // Elements after the third are ignored.
        if (position.get_kind() != json::kind::array || position.get_array().size() < 3) {
            spdlog::error("Setup: portal position {} is not [column, row, lift]; skipped", i);
            continue;
        }
        const json::array& cell = position.get_array();
        auto portal = addPortal(portalType);
        if (!portal) {
            // A failed portal stops the remaining positions as well.
            return;
        }
        portal->setOpacity(1.0);
        const Point point = scene->getLand()->grid2ContentCoord(static_cast<float>(FrameValue::toInt(cell.at(0))),
                                                                static_cast<float>(FrameValue::toInt(cell.at(1))));
        // The lift is in sixteenths of the view height: height 800 and lift 2 give 800 * 2 *
        // 0.0625 = 100 above the cell.
        const double lift = getWinSize().height * FrameValue::toDouble(cell.at(2)) * PortalLiftUnit;
        portal->setPosition(Point{point.x, point.y + lift});
    }
}

} // namespace quorvane
