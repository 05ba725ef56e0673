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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return textForKey("code"); }
    void setCode(std::optional<std::string> value) { setTextForKey("code", std::move(value)); }
    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
    std::optional<std::string> category() const { return textForKey("category"); }
    void setCategory(std::optional<std::string> value) { setTextForKey("category", std::move(value)); }
    std::optional<std::string> subCategory() const { return textForKey("subCategory"); }
    void setSubCategory(std::optional<std::string> value) { setTextForKey("subCategory", std::move(value)); }
    std::optional<std::int32_t> sequence() const { return integerForKey("sequence"); }
    void setSequence(std::optional<std::int32_t> value) { setIntegerForKey("sequence", value); }
    std::shared_ptr<Domain> domain() const;
    void setDomain(const std::shared_ptr<Domain>& value);
    // The Skill rows whose `topic` is this record.
    std::vector<std::shared_ptr<Skill>> skills() const;
};

} // namespace quorvane
