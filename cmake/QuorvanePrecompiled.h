#pragma once
// Part of every precompiled header (cmake/Quorvane.cmake), after spdlog.
//
// Each log call instantiates fmt's whole formatting engine (vformat_to<char>
// and the hundreds of templates below it) in the calling source, which cost
// about four seconds of a debug, sanitized compile per source. libfmt already
// holds that instantiation, so declaring it here makes every source use the
// library's copy instead. Only with g++, which built libfmt: clang mangles
// the declaration's dependent argument types otherwise, and its references
// to the library's copy would not link.
#include <fmt/format.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000 && !defined(FMT_HEADER_ONLY) && !defined(__clang__)
namespace fmt {
inline namespace v9 {
namespace detail {
extern template void vformat_to<char>(buffer<char>&, basic_string_view<char>, basic_format_args<buffer_context<char>>,
                                      locale_ref);
} // namespace detail
} // namespace v9
} // namespace fmt
#endif
