#pragma once
// A learner: the name typed at creation (login stored lower-cased), the
// candies collected in story play, the grade and the parent account.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include <string_view>

namespace quorvane {

class Grade;
class User;

class Student : public ManagedRecord<Student> {
public:
    static constexpr const char* kEntityName = "Student";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> login{"login"};
        static constexpr AttributeKey<std::string> firstname{"firstname"};
        static constexpr AttributeKey<std::string> lastname{"lastname"};
        static constexpr AttributeKey<std::string> gender{"gender"};
        static constexpr AttributeKey<std::int32_t> totalCandies{"totalCandies"};
        static constexpr AttributeKey<std::string> remoteId{"remoteId"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey grade{"grade"};
        static constexpr RelationshipKey primaryCoach{"primaryCoach"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> login() const { return valueOf(Attributes::login); }
    void setLogin(std::optional<std::string> value) { setValueOf(Attributes::login, std::move(value)); }
    std::optional<std::string> firstname() const { return valueOf(Attributes::firstname); }
    void setFirstname(std::optional<std::string> value) { setValueOf(Attributes::firstname, std::move(value)); }
    std::optional<std::string> lastname() const { return valueOf(Attributes::lastname); }
    void setLastname(std::optional<std::string> value) { setValueOf(Attributes::lastname, std::move(value)); }
    std::optional<std::string> gender() const { return valueOf(Attributes::gender); }
    void setGender(std::optional<std::string> value) { setValueOf(Attributes::gender, std::move(value)); }
    std::optional<std::int32_t> totalCandies() const { return valueOf(Attributes::totalCandies); }
    void setTotalCandies(std::optional<std::int32_t> value) { setValueOf(Attributes::totalCandies, std::move(value)); }
    std::optional<std::string> remoteId() const { return valueOf(Attributes::remoteId); }
    void setRemoteId(std::optional<std::string> value) { setValueOf(Attributes::remoteId, std::move(value)); }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
    std::shared_ptr<Grade> grade() const;
    void setGrade(const std::shared_ptr<Grade>& value);
    std::shared_ptr<User> primaryCoach() const;
    void setPrimaryCoach(const std::shared_ptr<User>& value);

    // The login as stored: lower-cased letter by letter (not only ASCII), so
    // names that differ only in case name one learner.
    static std::string lowercaseLogin(std::string_view login);
    // The learner whose stored login equals `login` lower-cased ("login = %@").
    static std::shared_ptr<Student> findByLogin(std::string_view login, const Context& context);
    static std::shared_ptr<Student> findByLogin(std::string_view login);
    // Sets the learner's candy total and saves, in a block queued on the
    // main-queue context: a read in the same turn still sees the old total.
    static void updateCandiesCountFor(std::int32_t studentId, std::int32_t candies);
    // Sets the learner's grade (none when no grade has that id) and saves, at
    // once on the main-queue context; the learner, or null.
    static std::shared_ptr<Student> updateGradeForStudent(std::int32_t studentId, std::int32_t gradeId);
};

} // namespace quorvane
