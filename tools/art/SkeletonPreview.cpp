// quorvane-skeleton-preview: draws a built character to a PNG, to look at the
// art by eye without starting the game. Each cell poses the skeleton (the
// setup pose, or an animation at a moment) with nothing playing.
//   quorvane-skeleton-preview --skeleton NAME[,NAME...] --out FILE
//       [--height PX] [--at FRACTION] [--animation NAME --frames N]
//       [--skin NAME] [--set SLOT=ATTACHMENT]...
// One skeleton without --animation: the setup pose, then every animation at
// FRACTION of its duration (0.5 unless given). With it: that animation at N
// moments from its start to its end. Several skeletons: each in its first
// animation at FRACTION, side by side. --height is each figure's setup height
// in points (about 110 on a board, 275 in a story scene).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Director.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/skeleton/SkeletonNode.h"

namespace {

using namespace quorvane;

// Every load of a skeleton uses this scale, so the setup-pose box measured in main matches the
// figures posed from the same data.
constexpr double kLoadScale = 0.5;
// Points kept at the foot of each cell for its title; figures stand 8 points above this strip, and
// the default figure height leaves it out.
constexpr double kLabelHeight = 22.0;
constexpr double kLabelFontSize = 14.0;

// Filled by parse: a height of 0 means fit each figure to its cell, `at` is a share of each
// animation's duration, and frames is the count of moments drawn for --animation.
struct Options {
    std::vector<std::string> skeletons;
    std::string out;
    std::string animation;
    std::string skin;
    std::vector<std::pair<std::string, std::string>> attachments;
    double height = 0.0;
    double at = 0.5;
    int frames = 6;
};

// One figure of the grid: which skeleton, which animation, and how many seconds into it.
struct Cell {
    std::string skeleton;
    std::string animation; // empty: the setup pose
    double time = 0.0;
};

// Exit code 2 tells a usage error apart from the 1 that main returns when drawing or writing
// fails.
int usage()
{
    std::fprintf(stderr,
                 "usage: quorvane-skeleton-preview --skeleton NAME --out FILE [--height PX] [--at FRACTION]\n"
                 "       [--animation NAME --frames N] [--skin NAME] [--set SLOT=ATTACHMENT]...\n");
    return 2;
}

// Reads the arguments in pairs, option then value; an unknown option or a --set value without '='
// fails at once.
bool parse(int argc, char** argv, Options& options)
{
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string_view option = argv[index];
        const std::string value = argv[index + 1];
        if (option == "--skeleton") {
            // Splits on commas and skips empty pieces, so "a,,b," gives a and b, and an empty
            // value gives nothing.
            for (std::size_t start = 0; start <= value.size();) {
                // find returns npos past the last comma; the min turns it into the string's end so
                // the last piece is kept.
                const std::size_t comma = std::min(value.find(',', start), value.size());
                if (comma > start) {
                    options.skeletons.push_back(value.substr(start, comma - start));
                }
                start = comma + 1;
            }
        } else if (option == "--out") {
            options.out = value;
        } else if (option == "--animation") {
            options.animation = value;
        } else if (option == "--skin") {
            options.skin = value;
        } else if (option == "--height") {
            options.height = std::stod(value);
        } else if (option == "--at") {
            // Out-of-range values are not rejected: --at is kept within 0..1 and --frames within
            // 1..24.
            options.at = std::clamp(std::stod(value), 0.0, 1.0);
        } else if (option == "--frames") {
            options.frames = std::clamp(std::stoi(value), 1, 24);
        } else if (option == "--set") {
            const auto equals = value.find('=');
            if (equals == std::string::npos) {
                return false;
            }
            options.attachments.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return false;
        }
    }
    // An even argc means the last option had no value, which the loop skipped, so it fails here; a
    // skeleton and an output file are also required.
    return argc % 2 == 1 && !options.skeletons.empty() && !options.out.empty();
}

// Builds a fresh node on each call, then sets the skin, the setup pose and the --set attachments
// in that order, and finally applies the cell's animation at full weight on top.
std::shared_ptr<SkeletonNode> posed(const Options& options, const Cell& cell)
{
    auto node = SkeletonNode::create(cell.skeleton + "/" + cell.skeleton + ".json",
                                     cell.skeleton + "/" + cell.skeleton + ".atlas", kLoadScale);
    // A missing skin or attachment is only reported on stderr; the figure is still drawn.
    if (!options.skin.empty() && !node->setSkin(options.skin)) {
        std::fprintf(stderr, "no skin %s\n", options.skin.c_str());
    }
    node->setToSetupPose();
    for (const auto& [slot, attachment] : options.attachments) {
        if (!node->setAttachment(slot, attachment)) {
            std::fprintf(stderr, "no attachment %s in slot %s\n", attachment.c_str(), slot.c_str());
        }
    }
    if (!cell.animation.empty()) {
        // An animation the skeleton lacks leaves the figure in its setup pose, with no message.
        if (const Animation* animation = node->getSkeleton().getData().findAnimation(cell.animation)) {
            animation->apply(node->getSkeleton(), cell.time, 1.0);
        }
    }
    // Called last, once every change to the pose has been made, before main measures or draws the
    // node.
    node->updateWorldTransform();
    return node;
}

// Three layouts: several skeletons, one per cell; one skeleton with --animation, that animation at
// evenly spread moments; otherwise the setup pose followed by every animation.
std::vector<Cell> cellsFor(const Options& options)
{
    std::vector<Cell> cells;
    if (options.skeletons.size() > 1) {
        for (const std::string& name : options.skeletons) {
            // Loaded only to read its animations; a skeleton with none is shown in its setup pose.
            const auto data =
                SkeletonNode::loadData(name + "/" + name + ".json", name + "/" + name + ".atlas", kLoadScale);
            const auto& animations = data->getAnimations();
            if (animations.empty()) {
                cells.push_back(Cell{name, "", 0.0});
            } else {
                cells.push_back(
                    Cell{name, animations.front().getName(), animations.front().getDuration() * options.at});
            }
        }
        return cells;
    }
    const std::string& name = options.skeletons.front();
    const auto data = SkeletonNode::loadData(name + "/" + name + ".json", name + "/" + name + ".atlas", kLoadScale);
    if (!options.animation.empty()) {
        const Animation* animation = data->findAnimation(options.animation);
        // An unknown animation gives duration 0, so every frame sits at time 0 and posed leaves
        // the figure in its setup pose.
        const double duration = animation != nullptr ? animation->getDuration() : 0.0;
        for (int frame = 0; frame < options.frames; ++frame) {
            // Moments run from the start to the end inclusive: 6 frames of a 1.5 s animation fall
            // at 0, 0.3, 0.6, 0.9, 1.2 and 1.5 s; a single frame takes time 0 and avoids dividing
            // by zero.
            const double share = options.frames > 1 ? static_cast<double>(frame) / (options.frames - 1) : 0.0;
            cells.push_back(Cell{name, options.animation, duration * share});
        }
        return cells;
    }
    // The setup pose comes first, then each animation at `at` of its duration; for example, 0.5 of
    // 2 s gives 1 s.
    cells.push_back(Cell{name, "", 0.0});
    for (const Animation& animation : data->getAnimations()) {
        cells.push_back(Cell{name, animation.getName(), animation.getDuration() * options.at});
    }
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    Director& director = Director::getSharedInstance();
    // The back end is sized in pixels, the view in points times the content scale; for example,
    // 480×320 points at scale 2 gives 960×640 pixels.
    const Size view = director.getWinSize();
    const double pixels = director.getContentScaleFactor();
    auto backend = HeadlessBackend::create(static_cast<int>(std::lround(view.width * pixels)),
                                           static_cast<int>(std::lround(view.height * pixels)));
    if (!backend) {
        std::fprintf(stderr, "no headless back end\n");
        return 1;
    }
    director.setBackend(backend);

    const std::vector<Cell> cells = cellsFor(options);
    // Columns are picked so the grid roughly follows the view's shape: 7 cells in a 480×320 view
    // give ceil(sqrt(10.5)) = 4 columns, then 2 rows and cells of 120×160 points.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(cells.size() * view.width / view.height))));
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    const double cellWidth = view.width / columns;
    const double cellHeight = view.height / rows;
    // Without --height, a figure's setup pose takes 80% of the cell height above the label strip.
    const double figureHeight = options.height > 0.0 ? options.height : (cellHeight - kLabelHeight) * 0.8;

    auto scene = SceneNode::create();
    scene->addChild(LayerColor::create(Color::fromBytes(250, 236, 200), view), -1);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const Cell& cell = cells[index];
        const double left = static_cast<double>(index % columns) * cellWidth;
        // Cells fill rows from the top down, so the first row's bottom edge is one cell height
        // below the top of the view.
        const double bottom = view.height - static_cast<double>(index / columns + 1) * cellHeight;
        // Every cell of a skeleton at the same scale: its setup pose fills the height.
        const Rect box = posed(options, Cell{cell.skeleton, "", 0.0})->boundingBox();
        // A box with no height keeps scale 1 rather than dividing by zero.
        const double scale = box.size.height > 0.0 ? figureHeight / box.size.height : 1.0;
        auto node = posed(options, cell);
        // An empty node ends the run with exit code 1 before any image is written.
        if (node->isEmpty()) {
            return 1;
        }
        node->setScale(scale);
        // Shifts the node so its setup box's centre lands on the cell's centre line and the box's
        // bottom sits 8 points above the label strip.
        node->setPosition(
            Point{left + cellWidth / 2.0 - box.getMidX() * scale, bottom + kLabelHeight + 8.0 - box.getMinY() * scale});
        scene->addChild(node);
        char time[32];
        std::snprintf(time, sizeof time, " %.2f s", cell.time);
        // Titles: the skeleton's name when several are shown, "setup" for the setup pose, and
        // otherwise the animation with its time, such as "walk 0.75 s".
        const std::string title = options.skeletons.size() > 1 ? cell.skeleton
            : cell.animation.empty()                           ? std::string("setup")
                                                               : cell.animation + time;
        auto label = Label::create(title, "", kLabelFontSize);
        label->setColor(Color::fromBytes(60, 40, 30));
        label->setPosition(Point{left + cellWidth / 2.0, bottom + kLabelHeight / 2.0});
        scene->addChild(label);
    }
    director.runWithScene(scene);
    // The snapshot draws the scene just started; a failed snapshot or PNG write exits with 1.
    const auto image = director.snapshot();
    if (!image || !image->savePng(options.out)) {
        std::fprintf(stderr, "cannot write %s\n", options.out.c_str());
        return 1;
    }
    // The director is ended and its back end dropped only after the image has been saved.
    director.end();
    director.setBackend(nullptr);
    return 0;
}
