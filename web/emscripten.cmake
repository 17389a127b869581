# Browser build settings, included from the top CMakeLists.txt under
# emscripten (scripts/build-web configures it). The libraries come from the
# prefix scripts/build-web builds from Debian sources, never from emscripten's
# ports, which would be downloaded.
set(ZUBO_WEB_PREFIX "" CACHE PATH "Prefix with the libraries built for the browser")
if(NOT ZUBO_WEB_PREFIX)
  message(FATAL_ERROR "ZUBO_WEB_PREFIX is not set: build the page with scripts/build-web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ZUBO_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ZUBO_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${ZUBO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -Oz: a phone downloads every byte (README, browser figures: the frame time
# stays within its target); the game catches exceptions (content errors, a
# damaged store), so catching stays on.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
# libc++ 13 has coroutines only in <experimental/coroutine> (platform/coroutine.h)
add_compile_options(-fexceptions "-I${ZUBO_WEB_PREFIX}/include/SDL2" -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_SDL=0)
# HarfBuzz's package config (through SDL2_ttf's) expects Threads found first;
# the page has no threads, so this finds libc's stubs and adds no flag.
find_package(Threads)
