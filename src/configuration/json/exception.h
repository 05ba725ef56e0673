#pragma once
// Errors of the json reader, writer and accessors. Every failure is one of
// the small subclasses below; `position` tells where the reader stopped (the
// byte offset of the first byte it could not accept, or the length of the
// range when it ran out), and is -1 for errors raised outside the reader.
// The family deliberately has no std::exception base and no message.
#include <cstdint>

namespace json {

class exception {
public:
    explicit exception(std::int32_t position = -1) : position(position) {}
    virtual ~exception() = default;

    std::int32_t position;
};

// A value of one kind was asked for as another.
class invalid_type_cast : public exception {
    using exception::exception;
};
// A member that is not present was asked for by key, or an element by an
// index past the end.
class invalid_index : public exception {
    using exception::exception;
};
// The escaping writer met bytes that are not UTF-8.
class invalid_utf8_string : public exception {
    using exception::exception;
};
class brace_expected : public exception {
    using exception::exception;
};
class colon_expected : public exception {
    using exception::exception;
};
class bracket_expected : public exception {
    using exception::exception;
};
class string_expected : public exception {
    using exception::exception;
};
// The range ended inside the four digits of a "\u" escape.
class hex_character_expected : public exception {
    using exception::exception;
};
// A "\u" escape is not a hex number, or is an unpaired or misplaced surrogate.
class invalid_unicode_character : public exception {
    using exception::exception;
};
// A high surrogate escape is not followed at once by another "\u" escape.
class utf16_surrogate_expected : public exception {
    using exception::exception;
};
// A string is not closed before a raw line feed or the end of the range.
class quote_expected : public exception {
    using exception::exception;
};
class boolean_expected : public exception {
    using exception::exception;
};
class keyword_expected : public exception {
    using exception::exception;
};
class invalid_number : public exception {
    using exception::exception;
};
// Arrays and objects nest deeper than max_nesting_depth; reading or writing
// such a document would otherwise exhaust the stack.
class nesting_too_deep : public exception {
    using exception::exception;
};

// The text could not be had at all: its file is there but unusable for now
// (another program may be writing it). Nothing was read.
class source_unreadable : public exception {
    using exception::exception;
};
// A list holds more elements than its reader takes.
class too_many_elements : public exception {
    using exception::exception;
};

} // namespace json
