# The browser page, included at the end of the top CMakeLists.txt under
# emscripten: the browser host library, the game page (zubo.html with .js and
# .wasm; scripts/web/make-site packs the content beside them and makes the
# servable folder) and a small engine-only page that checks the toolchain.
set(ZUBO_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)

# SDL2's audio needs these runtime functions kept; the `$` in their names is
# why they go through a file (CMake mangles `$` on a command line).
set(zubo_web_funcs ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${zubo_web_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set(ZUBO_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${zubo_web_funcs}"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  -lidbfs.js)

add_executable(zubo_probe ${ZUBO_WEB_DIR}/probe/probe.cpp)
target_compile_options(zubo_probe PRIVATE ${ZUBO_WARNINGS})
zubo_use(zubo_probe zubo_headless)
set_target_properties(zubo_probe PROPERTIES SUFFIX .html)
target_link_options(zubo_probe PRIVATE ${ZUBO_WEB_LINK})

file(GLOB zubo_web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/web/*.cpp)
if(TARGET zubo AND TARGET zubo_sdl AND zubo_web_sources)
  zubo_library(zubo_web hosts/web)
  zubo_depends(zubo_web zubo_sdl)
  target_link_libraries(zubo_web PRIVATE SDL2::SDL2)
  zubo_use(zubo zubo_web)
  set_target_properties(zubo PROPERTIES SUFFIX .html)
  # The content is packed apart from the game (content.js and content.data,
  # read into /content and /fonts before main), so a changed scene needs no
  # new link; the game's script keeps the file system calls the package uses.
  target_link_options(zubo PRIVATE ${ZUBO_WEB_LINK} -sFORCE_FILESYSTEM=1
    --shell-file ${ZUBO_WEB_DIR}/shell.html)
  set_property(TARGET zubo APPEND PROPERTY LINK_DEPENDS ${ZUBO_WEB_DIR}/shell.html)
endif()
