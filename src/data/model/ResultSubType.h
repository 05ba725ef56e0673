#pragma once
// The form of the wanted answer (reference data); generators know it by
// `subTypeEnumValue`.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class ResultType;

class ResultSubType : public ManagedRecord<ResultSubType> {
public:
    static constexpr const char* kEntityName = "ResultSubType";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return textForKey("code"); }
    void setCode(std::optional<std::string> value) { setTextForKey("code", std::move(value)); }
    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
    std::optional<std::int32_t> subTypeEnumValue() const { return integerForKey("subTypeEnumValue"); }
    void setSubTypeEnumValue(std::optional<std::int32_t> value) { setIntegerForKey("subTypeEnumValue", value); }
    std::shared_ptr<ResultType> resultType() const;
    void setResultType(const std::shared_ptr<ResultType>& value);

    // Whether the set holds this form's subTypeEnumValue.
    bool isOneOf(const std::set<std::int32_t>& values) const;
};

} // namespace quorvane
