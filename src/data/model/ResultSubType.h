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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> code{"code"};
        static constexpr AttributeKey<std::string> name{"name"};
        static constexpr AttributeKey<std::int32_t> subTypeEnumValue{"subTypeEnumValue"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey resultType{"resultType"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return valueOf(Attributes::code); }
    void setCode(std::optional<std::string> value) { setValueOf(Attributes::code, std::move(value)); }
    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::optional<std::int32_t> subTypeEnumValue() const { return valueOf(Attributes::subTypeEnumValue); }
    void setSubTypeEnumValue(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::subTypeEnumValue, std::move(value));
    }
    std::shared_ptr<ResultType> resultType() const;
    void setResultType(const std::shared_ptr<ResultType>& value);

    // Whether the set holds this form's subTypeEnumValue.
    bool isOneOf(const std::set<std::int32_t>& values) const;
};

} // namespace quorvane
