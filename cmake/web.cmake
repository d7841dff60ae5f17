# The web build (Emscripten's emcmake, or the "web" preset): pctext with the web page backend,
# and pctext_add_page() to turn a host program into a page. From a host's own project, with
# pctext's source added by add_subdirectory:
#
#   add_executable(myhost main.cpp)
#   target_link_libraries(myhost PRIVATE pctext::pctext)
#   pctext_add_page(myhost)               # -> site/myhost.html, myhost.js, myhost.wasm
#   pctext_add_page(myhost NAME index DIRECTORY ${CMAKE_BINARY_DIR}/www TITLE "My host")
#   pctext_add_page(myhost SHELL ${CMAKE_CURRENT_SOURCE_DIR}/page.html)   # a page of its own
#
# The library throws and catches C++ exceptions: Emscripten makes them catchable only when every
# object is compiled and linked with -fexceptions. pctext's own targets get it here, and the
# library's target passes it on to every host that links it (src/platform/CMakeLists.txt).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The pages' glyphs of the characters kept beside the cells: GNU Unifont (Debian package unifont),
# cut into blocks by a Python script (Emscripten needs Python anyway).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Kept for pctext_add_page, which a host's own project calls from a scope of its own.
set(PCTEXT_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "The Python that cuts Unifont into blocks")
find_file(PCTEXT_UNIFONT_FILE unifont.hex PATHS /usr/share/unifont /usr/local/share/unifont
          NO_CMAKE_FIND_ROOT_PATH DOC "GNU Unifont in its .hex form (Debian package unifont)")
if(NOT PCTEXT_UNIFONT_FILE)
  message(FATAL_ERROR "unifont.hex not found: install the Debian package unifont")
endif()

# pctext_add_page(target [NAME name] [DIRECTORY dir] [TITLE title] [SHELL template])
#   NAME       the page's file name without .html (the target's name)
#   DIRECTORY  where the page's .html, .js and .wasm go (the top build folder's site/)
#   TITLE      the default template's title (the page's name)
#   SHELL      an HTML template of one's own instead of the default (see README.md: it keeps
#              {{{ SCRIPT }}} where the program's script goes, and the canvas pctext-screen)
function(pctext_add_page target)
  cmake_parse_arguments(PAGE "" "NAME;DIRECTORY;SHELL;TITLE" "" ${ARGN})
  set(web_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/platform/web)
  if(NOT PAGE_NAME)
    set(PAGE_NAME ${target})
  endif()
  if(NOT PAGE_DIRECTORY)
    set(PAGE_DIRECTORY ${CMAKE_BINARY_DIR}/site)
  endif()
  if(NOT PAGE_TITLE)
    set(PAGE_TITLE ${PAGE_NAME})
  endif()
  if(NOT PAGE_SHELL)
    set(PCTEXT_PAGE_TITLE ${PAGE_TITLE})
    set(PAGE_SHELL ${CMAKE_CURRENT_BINARY_DIR}/${target}-shell.html)
    configure_file(${web_dir}/shell.html ${PAGE_SHELL} @ONLY)
  endif()
  # The functions of the web backend that the page calls.
  set(exports _main _malloc _free _pctext_web_key _pctext_web_paste _pctext_web_frame
              _pctext_web_hold _pctext_web_screen_text _pctext_web_what _pctext_web_glyphs)
  list(JOIN exports "," exports)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME ${PAGE_NAME}
                                             RUNTIME_OUTPUT_DIRECTORY ${PAGE_DIRECTORY})
  # Asyncify lets the program's waits return to the browser's event loop: main runs unchanged.
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0 # Debian's emscripten has no htmlmin
    -sEXPORTED_FUNCTIONS=${exports} -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--shell-file ${PAGE_SHELL}" "SHELL:--pre-js ${web_dir}/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGE_SHELL} ${web_dir}/page.js)
  # Unifont's glyphs of the characters kept beside the cells, beside the pages of each folder (the
  # page fetches a block when its screen first shows one of its characters).
  get_filename_component(glyph_dir ${PAGE_DIRECTORY}/pctext-unifont ABSOLUTE)
  string(MAKE_C_IDENTIFIER "pctext_unifont_${glyph_dir}" glyph_target)
  if(NOT TARGET ${glyph_target})
    add_custom_command(OUTPUT ${glyph_dir}/README
      COMMAND ${PCTEXT_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unifont_blocks.py
              ${PCTEXT_UNIFONT_FILE} ${glyph_dir}
      DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unifont_blocks.py ${PCTEXT_UNIFONT_FILE}
      COMMENT "Unifont's glyphs for the pages of ${PAGE_DIRECTORY}")
    add_custom_target(${glyph_target} ALL DEPENDS ${glyph_dir}/README)
  endif()
  add_dependencies(${target} ${glyph_target})
  # Debian's emscripten links with node and Debian's acorn, which node finds only on NODE_PATH.
  if(EXISTS /usr/share/nodejs/acorn)
    set(node_path /usr/share/nodejs)
    if(DEFINED ENV{NODE_PATH})
      string(APPEND node_path ":$ENV{NODE_PATH}")
    endif()
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
                                                               NODE_PATH=${node_path})
  endif()
endfunction()
