/*
 * Builds a gallery of skeleton characters on two stacked lands: the magic land on rows 0 to 2 and
 * the monster land on rows 3 to 5 of one six-row grid. Each entry of a fixed table becomes a
 * character with its idle loops, optional skin, cell and a name label above its head. A character
 * goes on whichever land owns its row. All characters are kept in a list so that exit can take
 * each one off the stage.
 */
#include "characters/demos/CharacterDemoLayer.h"

#include "characters/CharacterContext.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
// The demo's characters: skeleton, skin, idle loops (the last may always
// play) and the cell they stand on.
struct DemoFigure {
    const char* skeleton;
    const char* skin;
    std::vector<const char*> idles;
    int column;
    int row;
};

// Built on the first call and shared by every later layer.
const std::vector<DemoFigure>& demoFigures()
{
    static const std::vector<DemoFigure> figures{
        {"dovu", "blue", {"dovu_det_blinking", "idle"}, 1, 5},
        {"tiktok", "", {"idle", "antenna_glow", "blue_red_eye"}, 4, 5},
        {"dovu", "yellow", {"dovu_det_blinking", "idle"}, 2, 2},
    };
    return figures;
}

constexpr const char* FaceSlot = "Dovu_head";
constexpr const char* DeterminedFace = "determined_max_final";
// Labels stand this share of the character's height above its head.
constexpr double LabelRiseShare = 0.15;
// Dark ink reads on grass and on crystal alike.
const Color LabelColor = Color::fromBytes(40, 20, 70);
} // namespace

std::shared_ptr<SceneNode> CharacterDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<CharacterDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void CharacterDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    addLand();
    addCharacters();
}

void CharacterDemoLayer::onExit()
{
    for (const auto& character : characters) {
        character->onBeforeExit();
    }
    characters.clear();
    QuorvaneLayerBase::onExit();
}

void CharacterDemoLayer::addLand()
{
    const auto maxRows = static_cast<float>(GridRows);
    magicLand = std::make_shared<LandGrid>(RowsPerWorld, GridColumns, topOverhead(), bottomOverhead(), false,
                                           LandGrid::MagicWorld, maxRows);
    monsterLand = std::make_shared<LandGrid>(RowsPerWorld, GridColumns, topOverhead(), bottomOverhead(), false,
                                             MonsterWorld, maxRows);
    magicLand->addToParent(*this, 0, 0, GridRows);
    monsterLand->addToParent(*this, RowsPerWorld, 0, GridRows);
}

void CharacterDemoLayer::addCharacters()
{
    for (const DemoFigure& figure : demoFigures()) {
        auto character = std::make_shared<SkeletonCharacter>();
        character->setName(figure.skeleton);
        for (std::size_t i = 0; i < figure.idles.size(); ++i) {
            // Only a figure with more than two idles lets its last one always play. tiktok's
            // blue_red_eye qualifies, while the two-idle dovu figures mark none.
            const bool always = figure.idles.size() > 2 && i + 1 == figure.idles.size();
            character->addAnimation(figure.idles[i], always, AnimationTypeIdle, LifeStatusAny);
        }
        // Animations are registered before onAfterInit. The skin and face are set after it, and
        // the face only if a skeleton node exists by then.
        character->onAfterInit();
        // The skin is set only when the table gives one, so tiktok's empty entry skips it.
        if (*figure.skin != '\0') {
            character->setSkin(figure.skin);
        }
        // Only dovu figures get the determined face in their head slot.
        if (auto node = character->skeletonNode(); node && std::string(figure.skeleton) == "dovu") {
            node->setAttachment(FaceSlot, DeterminedFace);
        }
        place(character, figure.column, figure.row);

        // Labels read like "dovu (blue)"; a figure without a skin shows just the skeleton name.
        std::string text = figure.skeleton;
        if (*figure.skin != '\0') {
            text += std::string(" (") + figure.skin + ")";
        }
        auto label = Label::create(text, FontUtil::buttonFont(), FontUtil::smallFontSize());
        const Point feet = character->getPosition();
        label->setColor(LabelColor);
        const double height = character->getSizeByContext(CharacterContextBoard);
        // The label stands above the feet by the board height plus LabelRiseShare of it; for
        // example, a height of 100 puts it 115 above the feet.
        label->setPosition(Point{feet.x, feet.y + height * (1.0 + LabelRiseShare)});
        // Drawn one z above its row's characters, so the label stays over its own character.
        addChild(label, CharacterZ + figure.row + 1);
        characters.push_back(std::move(character));
    }
}

void CharacterDemoLayer::place(const std::shared_ptr<SkeletonCharacter>& character, int column, int row)
{
    // Rows below RowsPerWorld belong to the magic land and the rest to the monster land; for
    // example, row 5 uses monsterLand and row 2 uses magicLand.
    const LandGrid& land = row < RowsPerWorld ? *magicLand : *monsterLand;
    character->adjustScaleFor(CharacterContextBoard);
    character->setPosition(land.grid2ContentCoord(static_cast<float>(column), static_cast<float>(row)));
    // Z rises with the row, so characters on higher-numbered rows draw over those on lower ones.
    character->addToParent(*this, CharacterZ + row);
}

} // namespace quorvane
