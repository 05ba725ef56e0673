#pragma once
// A school grade: `code` is the key of the reference data and the shared
// configuration, `name` the text shown; `skills` are the skills taught in it.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Skill;

class Grade : public ManagedRecord<Grade> {
public:
    static constexpr const char* kEntityName = "Grade";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> code{"code"};
        static constexpr AttributeKey<std::string> name{"name"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey skills{"skills"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return valueOf(Attributes::code); }
    void setCode(std::optional<std::string> value) { setValueOf(Attributes::code, std::move(value)); }
    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::vector<std::shared_ptr<Skill>> skills() const;
    void addSkillsObject(const std::shared_ptr<Skill>& value);
    void removeSkillsObject(const std::shared_ptr<Skill>& value);
};

} // namespace quorvane
