/*
 * Shows a scrolling credits list over a cover background. The lines are built from a fixed table
 * into CreditDetailData, turned into text views, and placed in an overlay scroll view on the
 * overlay window, with a title view above, rather than in this node tree. onEnter builds
 * everything and starts a timer that moves the list one step per tick, jumping back near the top
 * at the end. onExit must remove both overlay views itself. The fields i and currentYPosition
 * carry progress between calls of addCreditFor and are reset on exit.
 */
#include "menus/CreditsLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/TextView.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
struct Section {
    const char* heading;
    std::vector<const char*> lines;
};

// Who and what made the game: its teams by role and the free tools, fonts
// and voices it is built with.
const std::vector<Section>& sections()
{
    static const std::vector<Section> list = {
        {"Artwork & Design", {"The Numblewick art team", "Drawn as SVG, rendered with librsvg and WebP"}},
        {"Script", {"The Numblewick story team"}},
        {"Music", {"Tunes made with SoX", "Played with SDL2_mixer and Ogg Vorbis"}},
        {"Voice Artists",
         {"Flite's rms as the Narrator and Instructions", "Flite's rms as Dovu", "Festival's HTS slt as Dextra",
          "Flite's kal as TikTok", "Flite's awb as Tentacly", "Flite's awb as Zazorare"}},
        {"Developers", {"The Numblewick engineering team", "Built with SDL2, SQLite, spdlog and nlohmann-json"}},
        {"Game Design", {"The Numblewick design team", "Curriculum and levels by the Numblewick team"}},
        {"Concept",
         {"The Numblewick project", "Fonts: Quicksand, Comic Neue and DejaVu", "Tested with GoogleTest",
          "Made on Debian with GCC and CMake"}},
        {"Thanks",
         {"To all our Early Adopters, Playtesters, Parents and Teachers who help us make this game what it is!"}},
    };
    return list;
}

constexpr int kLeadingBlanks = 21;
constexpr int kBlanksBetween = 2;
constexpr int kTrailingBlanks = 20;

void addBlanks(std::vector<CreditDetailData>& credits, int count)
{
    for (int n = 0; n < count; ++n) {
        credits.emplace_back(CreditsLayer::BlankLine, CreditsLayer::LineColor);
    }
}

std::shared_ptr<OverlayControlHost> makeLabel(const std::string& text, const Rect& frame, int fontSize,
                                              const Color& color)
{
    // The box takes the text's lines and the view's insets, so no line
    // loses its lower part (the phone's lines are shorter than a line).
    const double inset = TextView::kTextInset;
    // The text is measured at the frame width less both insets, never below 1, so even a narrow
    // frame has a width to wrap at.
    const double lines =
        Label::measure(text, FontUtil::headerFont(), fontSize, std::max(1.0, frame.size.width - 2.0 * inset)).height;
    // The box keeps the frame's height unless the wrapped text plus insets is taller.
    const Rect box{frame.origin, Size{frame.size.width, std::max(frame.size.height, lines + 2.0 * inset)}};
    auto label = TextView::create(box.size, text);
    label->setFont(FontUtil::headerFont(), fontSize);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    auto host = OverlayControlHost::create(label, box);
    host->setUserInteractionEnabled(false);
    return host;
}
} // namespace

// The layer is tagged LayerTag inside a new scene, so it can be found again by that tag.
std::shared_ptr<SceneNode> CreditsLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<CreditsLayer>();
    layer->setTag(LayerTag);
    scene->addChild(layer);
    return scene;
}

// With the table as given, 21 leading blanks, 8 headings, 20 lines, 7 gaps of 2 blanks and 20
// trailing blanks make 83 entries.
std::vector<CreditDetailData> CreditsLayer::buildCredits()
{
    std::vector<CreditDetailData> credits;
    addBlanks(credits, kLeadingBlanks);
    bool first = true;
    for (const Section& section : sections()) {
        if (!first) {
            addBlanks(credits, kBlanksBetween);
        }
        first = false;
        credits.emplace_back(section.heading, HeadingColor);
        for (const char* line : section.lines) {
            credits.emplace_back(line, LineColor);
        }
    }
    addBlanks(credits, kTrailingBlanks);
    return credits;
}

void CreditsLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    setupBackground(BackgroundImage, BackgroundModeCover);
    // The base layer's own exit button is hidden so that only the one added below shows.
    if (auto pause = getExitButton()) {
        pause->setVisible(false);
    }
    const Size view = getWinSize();
    const auto exit = addExitButton(
        Point{9.0 * view.width / 10.0, view.height - view.height / 10.0 + view.height / ExitRaiseDivisor});
    addCredits(listTopBelow(*exit));
    playIntroMusic();
    // The lambda holds this as a raw pointer; onExit unschedules every timer before the layer
    // leaves, so the lambda never runs afterward.
    schedule(
        ScrollTimerKey, [this](double) { scrollCreditsIfNotTouching(); }, ScrollInterval);
}

void CreditsLayer::onExit()
{
    unscheduleAllSelectors();
    if (creditsHeader) {
        creditsHeader->removeFromSuperview();
        creditsHeader.reset();
    }
    if (scrollView) {
        scrollView->removeFromSuperview();
        scrollView.reset();
    }
    // These are reset so that a later enter builds the list again from entry 0 at y 0.
    currentYPosition = 0;
    i = 0;
    QuorvaneActLayerBase::onExit();
}

double CreditsLayer::measureReferenceHeight() const
{
    return Label::create(SampleLine, FontUtil::headerFont(), FontUtil::candyFontSize())->getContentSize().height;
}

double CreditsLayer::listTopBelow(const IconWithText& exit) const
{
    // The widget stands at this layer's origin: its parts' boxes are ours.
    double lowest = getWinSize().height;
    // The parts' boxes are in the widget's coordinates, which match this layer's; either part may
    // be missing.
    for (const Node* part :
         {static_cast<const Node*>(exit.getIconSprite().get()), static_cast<const Node*>(exit.getLabel().get())}) {
        if (part != nullptr) {
            lowest = std::min(lowest, part->getBoundingBox().getMinY());
        }
    }
    // Turns the lowest part's bottom into a distance down from the window top, but never less than
    // height / ListTopDivisor.
    return std::max(getWinSize().height / ListTopDivisor, getWinSize().height - lowest);
}

Point CreditsLayer::addCredits(double listTop)
{
    const Size view = getWinSize();
    referenceHeight = measureReferenceHeight();
    addCreditsLabel();
    scrollView = OverlayScrollView::create(Rect{0.0, listTop, view.width, ListHeightShare * view.height});
    scrollView->setBackgroundColor(std::nullopt);
    const auto credits = buildCredits();
    referenceHeight = measureReferenceHeight();
    addCreditFor(credits);
    // The content height counts every entry at one line height, for example 83 entries times
    // LineSpacing times the sample height, even when addCreditFor has placed only the first run.
    scrollView->setScrollContentSize(
        Size{view.width, referenceHeight * (static_cast<double>(credits.size()) * LineSpacing)});
    OverlayWindow::getSharedInstance().getRootView()->addSubview(scrollView);
    scrollView->flashScrollIndicators();
    return Point{view.width / 2.0, view.height - view.height / 10.0};
}

void CreditsLayer::addCreditsLabel()
{
    const Size view = getWinSize();
    creditsHeader =
        makeLabel(TitleText, Rect{0.0, view.height / TitleTopDivisor, view.width, view.height / TitleHeightDivisor},
                  FontUtil::largeFontSize(), TitleColor);
    OverlayWindow::getSharedInstance().getRootView()->addSubview(creditsHeader);
}

void CreditsLayer::addCreditFor(const std::vector<CreditDetailData>& credits)
{
    const Size view = getWinSize();
    const double lineHeight = LineSpacing * referenceHeight;
    // Appends from i, each entry one lineHeight further down, and stops after the entry whose
    // index is a nonzero multiple of LinesPerRun. A first call therefore places entries 0 through
    // LinesPerRun, and a later call resumes at i.
    for (; i < credits.size();) {
        const CreditDetailData& credit = credits[i];
        scrollView->addSubview(makeLabel(credit.getLabel(),
                                         Rect{0.0, static_cast<double>(currentYPosition), view.width, lineHeight},
                                         FontUtil::candyFontSize(), credit.getColor()));
        // The position is kept in whole points, so each line's fractional height is dropped.
        currentYPosition += static_cast<int>(lineHeight);
        const std::size_t added = i++;
        if (added != 0 && added % LinesPerRun == 0) {
            break;
        }
    }
}

void CreditsLayer::scrollCreditsIfNotTouching()
{
    if (!scrollView) {
        return;
    }
    const Point offset = scrollView->getContentOffset();
    // The list restarts when the next step would come within RestartShare of a window height of
    // the content's end.
    const double restartAt = scrollView->getScrollContentSize().height - RestartShare * getWinSize().height;
    if (offset.y + ScrollStep >= restartAt) {
        // The list jumps back to an offset of height / RestartOffsetDivisor rather than to zero.
        scrollView->setContentOffset(Point{0.0, getWinSize().height / RestartOffsetDivisor});
        return;
    }
    scrollView->setContentOffset(Point{0.0, offset.y + ScrollStep});
}

} // namespace quorvane
