#pragma once
// The name of one relationship of a record, written once in the record
// class's Relationships struct and used by its accessors, its entity
// description and the key paths of its predicates (KeyPath.h), so none of
// them spells the name again:
//
//   struct Relationships { static constexpr RelationshipKey student{"student"}; };
//
// A plain value; the name points at a string literal.

namespace quorvane {

struct RelationshipKey {
    const char* name;
};

} // namespace quorvane
