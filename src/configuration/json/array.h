#pragma once
// A JSON array: values in order. Shared between the values that hold it.
#include <cstddef>
#include <vector>

#include "configuration/json/value.h"

namespace json {

class array {
public:
    using const_iterator = std::vector<value>::const_iterator;
    using iterator = std::vector<value>::iterator;

    void push_back(value element);
    // The element at `index`; invalid_index past the end.
    value& at(std::size_t index);
    const value& at(std::size_t index) const;

    std::size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    iterator begin() { return elements.begin(); }
    iterator end() { return elements.end(); }
    const_iterator begin() const { return elements.begin(); }
    const_iterator end() const { return elements.end(); }

private:
    std::vector<value> elements;
};

} // namespace json
