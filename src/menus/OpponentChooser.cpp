/*
 * Builds the split screen's opponent chooser from a request and passes the learner's pick or
 * cancel back to the request's callbacks.
 */
#include "menus/OpponentChooser.h"

#include "data/model/Student.h"
#include "menus/SelectUserLayer.h"
#include "platform/engine/SceneNode.h"

namespace quorvane {

std::shared_ptr<SceneNode> OpponentChooser::scene(const SplitScreenMultiplayerHelper::ChooserRequest& request)
{
    auto delegate = std::make_shared<OpponentChooser>(request);
    auto chooser = SelectUserLayer::scene(delegate, request.exceptStudentId, request.title, request.canDeleteStudents);
    // The scene keeps the delegate as its user object, so the request's callbacks stay reachable
    // while the chooser is shown.
    chooser->setUserObject(std::shared_ptr<SelectUserDelegate>(delegate));
    return chooser;
}

void OpponentChooser::studentSelected(const Student& student, bool isNewStudent)
{
    // Without onSelected the pick is dropped. shared_from_this needs the student to already be
    // held by a shared_ptr.
    if (request.onSelected) {
        request.onSelected(
            std::const_pointer_cast<Student>(std::static_pointer_cast<const Student>(student.shared_from_this())),
            isNewStudent);
    }
}

bool OpponentChooser::studentSelectionCanceled()
{
    // With no onCanceled callback the cancel is accepted; otherwise the callback's answer decides.
    return request.onCanceled ? request.onCanceled() : true;
}

} // namespace quorvane
