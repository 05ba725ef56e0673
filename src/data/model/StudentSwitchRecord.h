#pragma once
// The shape shared by a learner's on/off rows over a reference entity
// (StudentDomain over Domain, StudentResultType over ResultType): the switch,
// the learner, one row per reference row at creation, the learner's rows and
// the switch's update. A row class derives from StudentSwitchRecord<Itself, Target>
// and names its link to the target in kTargetKey.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/Student.h"

namespace quorvane {

template <class T, class Target>
class StudentSwitchRecord : public ManagedRecord<T> {
public:
    using Context = typename ManagedRecord<T>::Context;
    // The switch's name and type, written once for every row class.
    struct Attributes {
        static constexpr AttributeKey<bool> isEnabled{"isEnabled"};
    };
    struct Relationships {
        static constexpr RelationshipKey student{"student"};
    };

    std::optional<bool> isEnabled() const { return this->valueOf(Attributes::isEnabled); }
    void setIsEnabled(std::optional<bool> value) { this->setValueOf(Attributes::isEnabled, value); }
    std::shared_ptr<Student> student() const
    {
        return this->template relatedObject<Student>(Relationships::student.name);
    }
    void setStudent(const std::shared_ptr<Student>& value)
    {
        this->setObjectForKey(Relationships::student.name, value);
    }

    // The learner's rows ("student.entityId = %@") sorted by the target's
    // entityId ascending, in the default context.
    static std::vector<std::shared_ptr<T>> findByStudentId(std::int32_t studentId)
    {
        return T::fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId,
                                     SortDescriptor(key(T::kTargetKey, Target::kEntityIdAttribute)),
                                     T::defaultContext(), 0);
    }
    // Switches the row with that entityId on or off and saves, at once on the
    // main-queue context; an unknown id changes nothing (the save still runs).
    static void updateIsEnabledFor(std::int32_t entityId, bool isEnabled)
    {
        const Context context = CoreDataStore::mainQueueContext();
        context->performBlockAndWait([&] {
            if (auto row = T::findByEntityId(entityId, context)) {
                row->setIsEnabled(isEnabled);
            }
            context->save();
        });
    }

protected:
    // The same for many learners, numbered after every saved and unsaved
    // row from one answer; the targets are read once. Does not save.
    template <class EnabledAtCreation>
    static void bootstrapRowsForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                         EnabledAtCreation enabledAtCreation, const Context& context)
    {
        const auto targets =
            Target::fetchWithPredicate(std::nullopt, SortDescriptor(key(Target::kEntityIdAttribute)), context, 0);
        std::int32_t next = T::nextEntityIdAfterPendingInContext(context);
        for (const auto& student : students) {
            for (const auto& target : targets) {
                auto row = T::createManagedObjectInContext(context);
                if (!row) {
                    return;
                }
                row->setStudent(student);
                row->setObjectForKey(T::kTargetKey.name, target);
                row->setEntityId(next++);
                row->setIsEnabled(enabledAtCreation(*target));
            }
        }
    }

    // Creates the learner's rows, one per target by ascending entityId, each
    // switched as `enabledAtCreation` says, numbered from one nextEntityId
    // answer; does not save.
    template <class EnabledAtCreation>
    static void bootstrapRowsForStudent(std::int32_t studentId, EnabledAtCreation enabledAtCreation)
    {
        const Context context = T::defaultContext();
        const auto student = Student::findByEntityId(studentId, context);
        const auto targets =
            Target::fetchWithPredicate(std::nullopt, SortDescriptor(key(Target::kEntityIdAttribute)), context, 0);
        context->performBlockAndWait([&] {
            const std::int32_t first = T::nextEntityIdInManagedObjectContext(context);
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const auto& target = targets[i];
                auto row = T::createManagedObjectInContext(context);
                if (!row) {
                    return;
                }
                row->setStudent(student);
                row->setObjectForKey(T::kTargetKey.name, target);
                row->setEntityId(first + static_cast<std::int32_t>(i));
                row->setIsEnabled(enabledAtCreation(*target));
            }
        });
    }
};

} // namespace quorvane
