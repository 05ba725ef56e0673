/*
 * Looks up a Grade by its code on the main-queue context. The fetch runs inside
 * performBlockAndWait, so it has finished before the result is returned.
 */
#include "equations/GradeFacade.h"

#include "data/model/CoreDataStore.h"
#include "data/model/Grade.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

GradeFacade& GradeFacade::getSharedInstance()
{
    static GradeFacade instance;
    return instance;
}

std::shared_ptr<Grade> GradeFacade::fetchGradeInformationFor(const std::string& code)
{
    const auto context = CoreDataStore::mainQueueContext();
    std::shared_ptr<Grade> grade;
    context->performBlockAndWait(
        [&] { grade = Grade::fetchUniqueWithPredicate(key(Grade::Attributes::code) == code, context); });
    return grade;
}

} // namespace quorvane
