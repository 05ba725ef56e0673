#pragma once
// Finds a school grade by its code ("G1", "KG"), for the screens and the
// shared learner list, which know grades by code. Stateless; one shared
// instance, reading on the store's main-queue context.
#include <memory>
#include <string>

namespace quorvane {

class Grade;

class GradeFacade {
public:
    static GradeFacade& getSharedInstance();

    // The grade with that code, or null.
    std::shared_ptr<Grade> fetchGradeInformationFor(const std::string& code);

private:
    GradeFacade() = default;
};

} // namespace quorvane
