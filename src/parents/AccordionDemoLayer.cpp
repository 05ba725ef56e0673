/*
 * Builds a demo screen afresh on every enter. A full-screen overlay container on the shared
 * overlay window holds the grade view and a scroll view, and the scroll view holds an accordion
 * made from the three fixed demo sections. A frame observer keeps the scroll content as large as
 * the accordion, and the first section is opened only after the accordion has its stacked height.
 * onExit takes the container off the window and drops both references, so nothing from one visit
 * carries into the next.
 */
#include "parents/AccordionDemoLayer.h"

#include "parents/FenwoAccordionView.h"
#include "parents/GradeView.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayGradientView.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/TextView.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
// One demo report section: the header text shown collapsed and expanded, and the gradient's top
// and bottom colours.
struct DemoSection {
    const char* collapsed;
    const char* expanded;
    Color top;
    Color bottom;
};

constexpr DemoSection kSections[] = {
    {"Adding within 20", "Adding within 20\nDoing well: 86% right over 140 answers\nLast played today",
     Color{0.36, 0.78, 0.45, 1.0}, Color{0.18, 0.60, 0.32, 1.0}},
    {"Taking away within 20", "Taking away within 20\nStruggling: 55% right over 60 answers\nLast played yesterday",
     Color{1.0, 0.62, 0.30, 1.0}, Color{0.91, 0.40, 0.25, 1.0}},
    {"Multiples of 5", "Multiples of 5\nNot started yet", Color{0.45, 0.55, 0.95, 1.0}, Color{0.30, 0.36, 0.80, 1.0}},
};
} // namespace

std::shared_ptr<SceneNode> AccordionDemoLayer::scene()
{
    auto scene = SceneNode::create();
    scene->addChild(std::make_shared<AccordionDemoLayer>());
    return scene;
}

// A header of the given height, three quarters of the window wide, that takes no touches; its text
// is inset 20 points at each side and 12 from the top, with 16 taken off the height.
std::shared_ptr<OverlayView> AccordionDemoLayer::makeHeader(const std::string& text, double height) const
{
    const double width = getWinSize().width * 0.75;
    auto label = TextView::create(Size{width - 40.0, height - 16.0}, text);
    label->setFont(FontUtil::latoRegularFont(), 24.0);
    label->setTextColor(Color::white());
    auto header = OverlayView::create(Rect{0.0, 0.0, width, height});
    header->setUserInteractionEnabled(false);
    header->addSubview(OverlayControlHost::create(label, Rect{20.0, 12.0, width - 40.0, height - 16.0}));
    return header;
}

void AccordionDemoLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    const Size view = getWinSize();
    const double width = view.width * 0.75;
    const double left = (view.width - width) / 2.0;

    container = OverlayView::create(Rect{Point{}, view});
    container->setPassesTouchesThrough(true);
    OverlayWindow::getSharedInstance().getRootView()->addSubview(container);

    gradeView = GradeView::create(container, Point{left, view.height / 16.0}, DemoGrade);
    addChild(gradeView);

    // The scroll area starts under the grade view: its top at a sixteenth of the height, a twelfth
    // of the height for it, then a 24-point gap. On a 768-high view that is 48 + 64 + 24 = 136,
    // leaving 768 - 136 - 24 = 608 of scroll height.
    const double top = view.height / 16.0 + view.height / 12.0 + 24.0;
    auto scroll = OverlayScrollView::create(Rect{left, top, width, view.height - top - 24.0});
    container->addSubview(scroll);

    std::vector<FenwoAccordionSection> sections;
    for (const DemoSection& demo : kSections) {
        auto gradient = OverlayGradientView::create(demo.top, demo.bottom, Rect{0.0, 0.0, width, 0.0});
        // Each section gets its collapsed title, a null second argument, the gradient, and two
        // headers: the short collapsed one and the taller expanded one.
        sections.emplace_back(
            demo.collapsed, nullptr, gradient,
            std::vector<std::shared_ptr<OverlayView>>{makeHeader(demo.collapsed, CollapsedHeaderHeight),
                                                      makeHeader(demo.expanded, ExpandedHeaderHeight)});
    }
    auto accordion = FenwoAccordionView::create(sections, std::make_shared<FenwoAccordionSectionStyle>());
    // Width only at first; the height is set below, once the section views exist and can be
    // summed.
    accordion->setFrame(Rect{0.0, 0.0, width, 0.0});
    // The holder scrolls the accordion: its content follows the accordion's height.
    const std::weak_ptr<OverlayScrollView> weakScroll = scroll;
    // The scroll view is captured weakly, so this observer never keeps it alive after it leaves
    // the window.
    accordion->addFrameObserver([weakScroll](OverlayView& changed) {
        if (auto holder = weakScroll.lock()) {
            holder->setScrollContentSize(changed.getFrame().size);
        }
    });
    // The observer is in place before the frame is set at full height, so that frame change
    // already reaches the scroll content.
    scroll->addSubview(accordion);
    // The accordion's height is the sum of its section views' heights; e.g. sections 64, 64 and 64
    // high give 192.
    double stacked = 0.0;
    for (const auto& section : accordion->getSectionViews()) {
        stacked += section->getHeight();
    }
    accordion->setFrame(Rect{0.0, 0.0, width, stacked});
    // Done last, after the frame and the observer are set, so opening the first section works on a
    // fully sized accordion.
    accordion->getSectionViews().front()->toggleButtonPressed();
}

void AccordionDemoLayer::onExit()
{
    // The guard makes an exit with nothing built, or a second exit, do nothing.
    if (container) {
        container->removeFromSuperview();
        container.reset();
    }
    gradeView.reset();
    QuorvaneActLayerBase::onExit();
}

} // namespace quorvane
