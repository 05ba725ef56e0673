# Helpers that keep each folder's CMakeLists short: a folder's sources are
# globbed, so adding a file needs no CMake edit.

# quorvane_library(<name> <folder under src> [DEPS <targets...>])
function(quorvane_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quorvane_tests(<name> <folder under tests> LIBS <targets...>)
# One GoogleTest executable per test folder, registered with ctest.
function(quorvane_tests name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quorvane_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUORVANE_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUORVANE_TEST_BUNDLE="${CMAKE_BINARY_DIR}/bundle")
  add_dependencies(${name} quorvane_bundle)
  if(TARGET quorvane_seed)
    add_dependencies(${name} quorvane_seed)
  endif()
  # A test that hangs (a hostile file read for ever) fails by this timeout.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1" TIMEOUT 300)
endfunction()
