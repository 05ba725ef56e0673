#pragma once
// Makes grade selectors for the screens below the parents' folder (the
// learner chooser's new-learner popup). The parents' folder installs its
// GradeView here at start-up; until then there is none. The screen that
// asks owns the node it gets.
#include <functional>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class OverlayView;

class GradeSelectorFactory {
public:
    // A selector: its node (added to a screen, it puts its control into the
    // view it was made for) and the index of its selected segment (the
    // grade's entityId − 1; −1 for none).
    struct GradeSelector {
        std::shared_ptr<Node> node;
        std::function<int()> selectedSegmentIndex;
    };
    // The view, the control's top-left corner in it, the grade selected at first.
    using Creator =
        std::function<GradeSelector(std::shared_ptr<OverlayView> view, const Point& offset, int gradeEntityId)>;

    // The parents' GradeView; installing an empty creator uninstalls it.
    static inline ServiceSlot<Creator> slot;

    // A new selector; an empty one when none is installed.
    static GradeSelector create(std::shared_ptr<OverlayView> view, const Point& offset, int gradeEntityId)
    {
        return slot ? slot(std::move(view), offset, gradeEntityId) : GradeSelector{};
    }
};

} // namespace quorvane
