#pragma once
// A strip of tabs along the top of the parents' area: one button per tab,
// side by side. Selecting a tab styles it larger and brighter than the others
// and runs its action, but only when the selection changed, so pressing the
// tab already shown just bleeps. A press counts only while both the strip
// and its parent answer touches (a parental gate turns them off). Owned by
// its screen; main thread only.
#include <cstddef>
#include <memory>
#include <string>

#include "parents/TabbedPanelDetail.h"
#include "platform/engine/Node.h"

namespace quorvane {

class Button;

class TabbedPanel : public Node {
public:
    static constexpr std::int64_t Tag = 98765;
    // The selected index when no tab is selected.
    static constexpr std::size_t NoSelection = 100;
    static constexpr double UnselectedFontShare = 0.6;
    static constexpr double SelectedFontShare = 0.7;
    // The tab's picture and the words' size tell a selected tab apart; its
    // words stay whole so they read on the light tab (at 0.5 they read at 1.2:1).
    static constexpr double UnselectedOpacity = 1.0;
    static constexpr double SelectedScale = 1.1;
    static constexpr double TitleHeightFraction = 0.7;
    static constexpr double OutlineWidth = 2.0;

    static std::shared_ptr<TabbedPanel> create(const TabbedPanelDetail& detail);

    void onEnter() override;
    // Off also switches the tab buttons off, so nothing under a gate takes a press.
    void setUserInteractionEnabled(bool enabled) override;

    void onTabSelected(Button& button, const TabDetail& tab, bool withSound = true);
    // Selects the tab whose caption is `text` (not an index); a text no tab
    // has selects nothing and leaves the strip as it was, still usable.
    void setSelectedIndex(const std::string& text, bool withSound);
    std::size_t getSelectedTabIndex() const { return selectedTabIndex; }
    void setSelectedTabIndex(std::size_t index) { selectedTabIndex = index; }
    void addButton(std::shared_ptr<Node> button);

private:
    void build(const TabbedPanelDetail& detail);
    static void styleTab(Button& button, bool selected);

    std::size_t selectedTabIndex = NoSelection;
};

} // namespace quorvane
