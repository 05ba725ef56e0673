# Helpers that keep each folder's CMakeLists short: a folder's sources are
# globbed, so adding a file needs no CMake edit. Every library and test
# program of the game is made by one of the two functions below, so each
# picks up the build-time measures (precompiled headers, unity builds) and
# the sanitizer flags the same way.

option(QUORVANE_PCH "Precompile the heavy outside headers (spdlog, nlohmann-json, GoogleTest)" ON)
option(QUORVANE_UNITY_TESTS "Build each test program as a few unity sources" ON)
# Most of a source's compile time goes to generating the same templates (the
# JSON library, the logger, the standard containers) that its neighbours
# generate again; a unity source generates them once for all it holds.
option(QUORVANE_UNITY_LIBRARIES "Build each library as a few unity sources" ON)
# Sources compiled together in one unity source. A name in an unnamed
# namespace is then shared with the other sources of its unity source, so
# each library keeps such names distinct across its files.
set(QUORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity source of the test programs")
set(QUORVANE_LIBRARY_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity source of the libraries")
# The optimisation of the OPTIMIZED libraries in the sanitized debug build.
# Unoptimised, the renderer's every small accessor is a call with its checks:
# a headless game run of the debug build spent most of its time drawing.
set(QUORVANE_SANITIZED_FRAME_OPTIMIZATION -O1 CACHE STRING
  "Optimisation of the per-frame libraries in the sanitized debug build (-O0 for none)")
# Debug information of the test programs' own sources. Line tables (-g1)
# are all a sanitizer report or a GoogleTest failure needs to name a file
# and line; full information (-g), the variables' locations and types, cost
# most of a test source's code generation. -g gives it back for a debugger.
set(QUORVANE_TEST_DEBUG_INFO -g1 CACHE STRING
  "Debug information of the test programs in builds with debug information (-g for full)")

# Headers every library's sources see through its precompiled header: the
# standard library parts the code uses everywhere, the logger and JSON
# library, which are the slowest to parse, and QuorvanePrecompiled.h, which
# keeps each source from compiling its own copy of the log formatter (the
# larger part of the saving).
set(QUORVANE_LIBRARY_PCH
  <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string> <string_view>
  <unordered_map> <utility> <vector>
  <spdlog/spdlog.h> ${CMAKE_SOURCE_DIR}/cmake/QuorvanePrecompiled.h <nlohmann/json.hpp>)
# Test programs add GoogleTest and GoogleMock.
set(QUORVANE_TEST_PCH ${QUORVANE_LIBRARY_PCH} <gtest/gtest.h> <gmock/gmock.h>)

# quorvane_library(<name> <folder under src> [OPTIMIZED] [DEPS <targets...>])
# One static library per folder, sources found recursively. DEPS are the
# libraries this folder's code really uses (see docs/ARCHITECTURE.md).
# OPTIMIZED: in the sanitized debug build the library is compiled at -O1
# (the sanitizers check it all the same), for the code every frame runs.
function(quorvane_library name folder)
  cmake_parse_arguments(ARG "OPTIMIZED" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_OPTIMIZED AND QUORVANE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(${name} PRIVATE ${QUORVANE_SANITIZED_FRAME_OPTIMIZATION})
      # A precompiled header is only used with the optimisation it was made with.
      quorvane_speed_up(${name} "${QUORVANE_LIBRARY_PCH}" optimized_library)
    else()
      quorvane_speed_up(${name} "${QUORVANE_LIBRARY_PCH}" library)
    endif()
    if(QUORVANE_UNITY_LIBRARIES)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORVANE_LIBRARY_UNITY_BATCH_SIZE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quorvane_tests(<name> <folder under tests> [COST <cost>] LIBS <targets...>)
# One GoogleTest executable per test folder, registered with ctest. A test
# source that cannot share a unity source with the others (a clashing name
# in an unnamed namespace) sets SKIP_UNITY_BUILD_INCLUSION on itself. COST
# is each test's ctest cost: ctest starts the costlier tests first, so a
# program of long tests gives a high one and the run does not end on one
# long test beside an idle core.
function(quorvane_tests name folder)
  cmake_parse_arguments(ARG "" "COST" "LIBS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The sources are compiled as an object library of their own, so that they
  # wait only for the precompiled header: what the program needs at run time
  # (the game, its bundle, the seed store) holds back its link alone. With
  # the dependencies on the program itself, ninja started the game's tests'
  # sources only once the whole game was built, the longest compiles last.
  # Definitions given to the program later reach its sources through
  # COMPILE_DEFINITIONS.
  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${sources})
  target_include_directories(${objects} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${objects} PUBLIC ${ARG_LIBS} quorvane_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${objects} PRIVATE
    QUORVANE_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUORVANE_TEST_BUNDLE="${CMAKE_BINARY_DIR}/bundle"
    $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  # After the configuration's -g, so it wins; every test program alike, as
  # they share one precompiled header.
  target_compile_options(${objects} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:${QUORVANE_TEST_DEBUG_INFO}>)
  quorvane_speed_up(${objects} "${QUORVANE_TEST_PCH}" test)
  if(QUORVANE_UNITY_TESTS)
    quorvane_unity(${objects} "${sources}" ${QUORVANE_UNITY_BATCH_SIZE})
  endif()
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${objects})
  add_dependencies(${name} quorvane_bundle)
  if(TARGET quorvane_seed)
    add_dependencies(${name} quorvane_seed)
  endif()
  # A test that hangs (a hostile file read for ever) fails by this timeout,
  # far above what the longest takes on a busy machine (a two-player flow
  # took 300 s beside 16 busy loops on 8 cores and other builds).
  # Listing a sanitized binary's tests takes seconds on a loaded machine,
  # and a listing cut off by the default 5 s fails the whole run. Every
  # property value is a single word: the discovered tests' properties are
  # written out as a flat list, where a value holding a list ("A=1;B=2")
  # splits into two words and shifts every later name and value (the
  # timeout, the cost and the second variable were lost so). The two
  # sanitizer variables therefore go in two properties.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=1" TIMEOUT 1200 COST ${ARG_COST})
endfunction()

# A unity build of at most <most> sources to a unity source, the sources
# shared out evenly: 18 sources are two of 9, not 16 and 2, so a 2-core build
# does not end on one long unity source beside an idle core. The number of
# unity sources, and so the templates generated again in each, stays the same.
function(quorvane_unity target sources most)
  list(LENGTH sources count)
  math(EXPR batches "(${count} + ${most} - 1) / ${most}")
  if(batches LESS 1)
    set(batches 1)
  endif()
  math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# The precompiled header of a group of targets ("library" or "test"): the
# first target of the group makes it and the others reuse it, as they are
# built with the same flags. With unity sources a target compiles only a few
# sources, so a header precompiled for each would cost more than it saves.
function(quorvane_speed_up target headers group)
  if(NOT QUORVANE_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY QUORVANE_PCH_OF_${group})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY QUORVANE_PCH_OF_${group} ${target})
  endif()
endfunction()
