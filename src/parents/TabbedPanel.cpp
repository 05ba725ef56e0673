/*
 * Builds a horizontal strip of tab buttons from a TabbedPanelDetail and tracks which one is
 * selected. Each button carries a copy of its TabDetail as user object. A press runs through the
 * button's callback into onTabSelected, which restyles every tab and runs the pressed tab's action
 * only when the selected index changes. setSelectedIndex reaches the same path by caption, and
 * onEnter clears the selection.
 */
#include "parents/TabbedPanel.h"

#include <spdlog/spdlog.h>

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/SpriteFrame.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

std::shared_ptr<TabbedPanel> TabbedPanel::create(const TabbedPanelDetail& detail)
{
    auto panel = std::make_shared<TabbedPanel>();
    // build runs after make_shared, so the panel is already owned by a shared pointer when build
    // takes a weak reference to it for each button's callback.
    panel->build(detail);
    panel->setTag(Tag);
    return panel;
}

void TabbedPanel::build(const TabbedPanelDetail& detail)
{
    double previousX = detail.startPosition.x;
    double previousWidth = 0.0;
    // Tabs are laid out in the order given; a tab's margin is the gap after the previous tab's
    // right edge, or after the start x for the first tab.
    for (const TabDetail& tab : detail.tabDetails) {
        const auto selectedFrame = SpriteFrame::frameWithImageNamed(tab.getSelectedImage());
        auto button =
            Button::create(tab.getText(), SpriteFrame::frameWithImageNamed(tab.getNormalImage()), selectedFrame);
        button->setBackgroundSpriteFrame(selectedFrame, Button::State::Selected);
        if (auto label = button->getLabel()) {
            label->setFontName(FontUtil::LatoBlackFont);
            label->setColor(Color::white());
            label->setOutlineColor(Color::black());
            // The outline follows the shared factor, so a factor of 1.5 gives a width of 3.0.
            label->setOutlineWidth(OutlineWidth * QuorvaneUtil::getSharedInstance().getOutlineMultiplicationFactor());
        }
        button->setLabelPosition(Point{0.5, TitleHeightFraction});
        styleTab(*button, false);
        button->setName(tab.getText());
        button->setUserObject(tab);
        // Weak, so a button kept elsewhere does not keep the panel alive; a press after the panel
        // is gone does nothing.
        const std::weak_ptr<TabbedPanel> weakPanel = sharedAs<TabbedPanel>();
        button->setCallback([weakPanel](Button& pressed) {
            auto panel = weakPanel.lock();
            // Off while a parental gate covers the screen: a press under it must not switch tabs.
            const Node* parent = panel ? panel->getParent() : nullptr;
            if (!panel || !panel->isUserInteractionEnabled() || parent == nullptr
                || !parent->isUserInteractionEnabled()) {
                return;
            }
            // Copied: the tab's action may replace what holds the record.
            if (const auto* tab = std::any_cast<TabDetail>(&pressed.getUserObject())) {
                const TabDetail detail = *tab;
                panel->onTabSelected(pressed, detail);
            }
        });
        const double width = button->getContentSize().width;
        // Centres chain: the previous centre, plus half of each width, plus the margin. With start
        // x 100, margins of 10 and widths of 200 then 180, the centres are 210 and 410, leaving a
        // gap of 10.
        const double x = previousX + previousWidth / 2.0 + tab.getMargin() + width / 2.0;
        button->setPosition(Point{x, detail.startPosition.y});
        previousX = x;
        previousWidth = width;
        addButton(button);
    }
}

void TabbedPanel::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    // Cleared on each entry, so the first selection afterwards counts as a change and runs its
    // action, even for the tab shown last time.
    selectedTabIndex = NoSelection;
}

void TabbedPanel::setUserInteractionEnabled(bool enabled)
{
    Node::setUserInteractionEnabled(enabled);
    for (const auto& child : getChildren()) {
        if (auto* button = dynamic_cast<Button*>(child.get())) {
            // Switched off, a tab keeps the look it had: the gate's backdrop shows it through.
            const auto state = button->isSelected() ? Button::State::Selected : Button::State::Normal;
            button->setBackgroundSpriteFrame(button->getBackgroundSpriteFrame(state), Button::State::Disabled);
            button->setEnabled(enabled);
        }
    }
}

void TabbedPanel::styleTab(Button& button, bool selected)
{
    // At a large font size of 40, the unselected size is 24 and the selected size is 28.
    const double large = FontUtil::largeFontSize();
    if (auto label = button.getLabel()) {
        label->setFontSize(large * (selected ? SelectedFontShare : UnselectedFontShare));
        label->setOpacity(selected ? 1.0 : UnselectedOpacity);
    }
    button.setScale(selected ? SelectedScale : 1.0);
    button.setSelected(selected);
}

void TabbedPanel::onTabSelected(Button& button, const TabDetail& tab, bool withSound)
{
    if (withSound) {
        QuorvaneCocosUtil::getSharedInstance().playBleep();
    }
    const std::size_t oldIndex = selectedTabIndex;
    const auto& children = getChildren();
    // The index counts every child, not only buttons.
    for (std::size_t index = 0; index < children.size(); ++index) {
        auto* child = dynamic_cast<Button*>(children[index].get());
        if (child == nullptr) {
            continue;
        }
        if (child == &button) {
            selectedTabIndex = index;
        } else {
            styleTab(*child, false);
        }
    }
    styleTab(button, true);
    // The action rebuilds the tab's page; the tab already shown keeps its page.
    if (selectedTabIndex != oldIndex && tab.getTouchSelector()) {
        tab.getTouchSelector()(button);
    }
}

void TabbedPanel::setSelectedIndex(const std::string& text, bool withSound)
{
    // Turns the strip and each tab button back on first, so a selection made from code also undoes
    // an earlier switch-off.
    setUserInteractionEnabled(true);
    for (const auto& child : getChildren()) {
        auto button = std::dynamic_pointer_cast<Button>(child);
        // Matched by the name build gave each button, its tab's caption; the first match wins.
        if (!button || button->getName() != text) {
            continue;
        }
        // Copied: the action may rebuild the strip and free the button's user object.
        const auto* tab = std::any_cast<TabDetail>(&button->getUserObject());
        if (tab == nullptr) {
            return;
        }
        const TabDetail detail = *tab;
        onTabSelected(*button, detail, withSound);
        button->setSelected(true);
        return;
    }
    spdlog::warn("TabbedPanel: no tab named \"{}\"", text);
}

void TabbedPanel::addButton(std::shared_ptr<Node> button)
{
    addChild(std::move(button));
}

} // namespace quorvane
