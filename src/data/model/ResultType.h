#pragma once
// The kind of answer a board asks for (reference data); "EQ" is the one a
// new learner has switched on.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class ResultType : public ManagedRecord<ResultType> {
public:
    static constexpr const char* kEntityName = "ResultType";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return textForKey("code"); }
    void setCode(std::optional<std::string> value) { setTextForKey("code", std::move(value)); }
    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
};

} // namespace quorvane
