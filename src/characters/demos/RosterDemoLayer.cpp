/*
 * Builds the roster screen. On enter it draws the background and makes each class by name through
 * CharacterFactory. The characters are laid out row by row in a Columns by Rows grid below the top
 * overhead. A character too tall for its cell is shrunk, and a name label goes under each one. On
 * exit every character is told it is leaving before the layer drops its references and the base
 * exit runs.
 */
#include "characters/demos/RosterDemoLayer.h"

#include <algorithm>

#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/SkeletonCharacter.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
// Dark ink reads on the meadow.
const Color RosterLabelColor = Color::fromBytes(40, 20, 70);
// Names stand a little below the feet.
constexpr double LabelDropShare = 0.25;
// The tall ones (shield, light, magician) are drawn at most this share of
// a cell's height, so the grid stays readable.
constexpr double MaxCellShare = 0.8;
} // namespace

const std::vector<const char*>& RosterDemoLayer::rosterClassNames()
{
    static const std::vector<const char*> names{
        "Dovu",         "Dextra",  "WhiteMagician", "TeleportLight", "DovuEatingCandies", "Tentacly", "TikTok",
        "Zazorare",     "Vododuz", "Treevil",       "Hypno",         "DarkFly",           "Platos",   "Darkagon",
        "DarkMagician", "Shield",  "Lock",          "Portal",        "DiamondFire",
    };
    return names;
}

std::shared_ptr<SceneNode> RosterDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<RosterDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void RosterDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    addCharacters();
}

void RosterDemoLayer::onExit()
{
    for (const auto& character : characters) {
        character->onBeforeExit();
    }
    characters.clear();
    QuorvaneLayerBase::onExit();
}

void RosterDemoLayer::addCharacters()
{
    // Cells divide the whole width and the height left under the top overhead. With 19 names in 5
    // columns, four rows are used and the last row has four cells filled.
    const Size view = Director::getSharedInstance().getWinSize();
    const double cellWidth = view.width / Columns;
    const double cellHeight = (view.height - topOverhead()) / Rows;
    int index = 0;
    for (const char* className : rosterClassNames()) {
        auto character = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create(className));
        // A name the factory cannot make, or makes as something other than a SkeletonCharacter, is
        // skipped without advancing the index, so the next character takes its cell.
        if (!character) {
            continue;
        }
        // Example: the eighth placed character (index 7) goes to column 2, row 1.
        const int column = index % Columns;
        const int row = index / Columns;
        ++index;
        character->adjustScaleFor(CharacterContextBoard);
        // The height has a floor of 1, so the shrink division below never divides by zero.
        const double height = std::max(1.0f, character->getSizeByContext(CharacterContextBoard));
        if (height > cellHeight * MaxCellShare) {
            // Example: a cell 100 high allows 80. A character 120 high is scaled by 80/120, about
            // 0.67, on top of its board scale.
            const double shrink = cellHeight * MaxCellShare / height;
            character->setOriginalScale(static_cast<float>(character->originalScale() * shrink));
            character->getRootNode()->setScale(character->originalScale());
        }
        // Row r's bottom edge is the top of the grid minus (r+1) cell heights. The feet sit a
        // quarter cell above it, so with cells 100 high, row 0's feet are 75 below the top.
        const Point feet{cellWidth * (column + 0.5),
                         view.height - topOverhead() - cellHeight * (row + 1) + cellHeight * LabelDropShare};
        character->setPosition(feet);
        // The z rises with the row, so lower rows on screen are drawn over the rows behind them.
        character->addToParent(*this, CharacterZ + row);
        auto label = Label::create(className, FontUtil::buttonFont(), FontUtil::smallFontSize());
        label->setColor(RosterLabelColor);
        // The label is centred an eighth of a cell below the feet, which is 12.5 for a cell 100
        // high.
        label->setPosition(Point{feet.x, feet.y - cellHeight * LabelDropShare / 2.0});
        // Labels sit above every character row: with four rows the highest character z is
        // CharacterZ+3, and labels use CharacterZ+5.
        addChild(label, CharacterZ + Rows + 1);
        characters.push_back(std::move(character));
    }
}

} // namespace quorvane
