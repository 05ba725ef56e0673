/*
 * Keeps the elements in a vector, with bounds-checked access that throws invalid_index instead of
 * reading past the end.
 */
#include "configuration/json/array.h"

#include <utility>

#include "configuration/json/exception.h"

namespace json {

void array::push_back(value element)
{
    elements.push_back(std::move(element));
}

value& array::at(std::size_t index)
{
    // For an empty array, every index, 0 included, throws.
    if (index >= elements.size()) {
        throw invalid_index();
    }
    return elements[index];
}

const value& array::at(std::size_t index) const
{
    if (index >= elements.size()) {
        throw invalid_index();
    }
    return elements[index];
}

} // namespace json
