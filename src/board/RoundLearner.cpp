/*
 * Puts the session's logged-in learner and their stored candies into a round's record, and logs a
 * guest in when the session has nobody.
 */
#include "board/RoundLearner.h"

#include "board/GameBoardDetail.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"

namespace quorvane {

void RoundLearner::seatIn(GameBoardDetail& detail)
{
    // A record that already names a learner keeps it and its candy total.
    if (detail.studentId()) {
        return;
    }
    detail.setStudentId(Session::getSharedInstance().getLoggedInStudentId());
    // Read back from the record just set, so with nobody logged in the total is 0.
    detail.setTotalCandiesWithPlayer(storedCandiesOf(detail.studentId()));
}

void RoundLearner::logInGuestIfNobodyIs(const std::string& login, std::int32_t grade)
{
    Session& session = Session::getSharedInstance();
    if (session.isStudentLoggedIn()) {
        return;
    }
    if (const auto guest = StudentFacade::getSharedInstance().createParentAndStudentIfRequired(login, grade)) {
        session.beginSessionFor(*guest);
    }
}

std::int32_t RoundLearner::storedCandiesOf(std::optional<std::int32_t> learner)
{
    if (!learner) {
        return 0;
    }
    const auto student = Student::findByEntityId(*learner);
    return student ? student->totalCandies().value_or(0) : 0;
}

} // namespace quorvane
