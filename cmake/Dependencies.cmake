# Every outside library comes from Debian's packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
if(QUORVANE_TESTS)
  find_package(GTest REQUIRED)
  # Loopback fakes of outside HTTP services (Debian builds it as a library).
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  include(GoogleTest)
endif()
if(QUORVANE_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# SDL_mixer's flags (from fluidsynth's) define _DEFAULT_SOURCE and
# _XOPEN_SOURCE=600, which g++'s own _GNU_SOURCE overrides; left in, they
# would keep the targets above the audio library from sharing the others'
# precompiled header. Its -pthread only defines _REENTRANT when compiling
# (every target defines it); clang refuses a precompiled header made
# without it (the threads are linked through Threads::Threads).
get_target_property(mixer_options PkgConfig::SDL2_MIXER INTERFACE_COMPILE_OPTIONS)
list(REMOVE_ITEM mixer_options -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600 -pthread)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_COMPILE_OPTIONS "${mixer_options}")
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Pages of the parents' views saved as PDF (PdfWriter).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
# The progress-report e-mail's template renderer, a single header.
find_path(KAINJOW_MUSTACHE_INCLUDE_DIR kainjow/mustache.hpp REQUIRED)
add_library(kainjow_mustache INTERFACE IMPORTED)
target_include_directories(kainjow_mustache SYSTEM INTERFACE ${KAINJOW_MUSTACHE_INCLUDE_DIR})
