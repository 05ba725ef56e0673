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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> code{"code"};
        static constexpr AttributeKey<std::string> name{"name"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return valueOf(Attributes::code); }
    void setCode(std::optional<std::string> value) { setValueOf(Attributes::code, std::move(value)); }
    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
};

} // namespace quorvane
