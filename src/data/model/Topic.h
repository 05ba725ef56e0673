#pragma once
// A curriculum topic (reference data), grouped by category and subcategory
// when skill types share a board; `sequence` orders the progress reports.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Domain;
class Skill;

class Topic : public ManagedRecord<Topic> {
public:
    static constexpr const char* kEntityName = "Topic";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> code{"code"};
        static constexpr AttributeKey<std::string> name{"name"};
        static constexpr AttributeKey<std::string> category{"category"};
        static constexpr AttributeKey<std::string> subCategory{"subCategory"};
        static constexpr AttributeKey<std::int32_t> sequence{"sequence"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey domain{"domain"};
        static constexpr RelationshipKey skills{"skills"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return valueOf(Attributes::code); }
    void setCode(std::optional<std::string> value) { setValueOf(Attributes::code, std::move(value)); }
    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::optional<std::string> category() const { return valueOf(Attributes::category); }
    void setCategory(std::optional<std::string> value) { setValueOf(Attributes::category, std::move(value)); }
    std::optional<std::string> subCategory() const { return valueOf(Attributes::subCategory); }
    void setSubCategory(std::optional<std::string> value) { setValueOf(Attributes::subCategory, std::move(value)); }
    std::optional<std::int32_t> sequence() const { return valueOf(Attributes::sequence); }
    void setSequence(std::optional<std::int32_t> value) { setValueOf(Attributes::sequence, std::move(value)); }
    std::shared_ptr<Domain> domain() const;
    void setDomain(const std::shared_ptr<Domain>& value);
    // The Skill rows whose `topic` is this record.
    std::vector<std::shared_ptr<Skill>> skills() const;
};

} // namespace quorvane
