# The web build (Emscripten's emcmake, or the "web" preset): pctext with the web page backend,
# and pctext_add_page() to turn a host program into a page.
#
#   add_executable(myhost main.cpp)
#   target_link_libraries(myhost PRIVATE pctext::pctext)
#   pctext_add_page(myhost)               # -> site/myhost.html, myhost.js, myhost.wasm
#   pctext_add_page(myhost NAME index DIRECTORY ${CMAKE_BINARY_DIR}/www)
#
# The library throws and catches C++ exceptions: Emscripten makes them catchable only when every
# object is compiled and linked with -fexceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(PCTEXT_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform/web)

# The functions of the web backend that the page calls.
set(PCTEXT_PAGE_EXPORTS _main _malloc _free _pctext_web_key _pctext_web_paste _pctext_web_frame
                        _pctext_web_hold _pctext_web_screen_text _pctext_web_what)

function(pctext_add_page target)
  cmake_parse_arguments(PAGE "" "NAME;DIRECTORY;SHELL" "" ${ARGN})
  if(NOT PAGE_NAME)
    set(PAGE_NAME ${target})
  endif()
  if(NOT PAGE_DIRECTORY)
    set(PAGE_DIRECTORY ${CMAKE_BINARY_DIR}/site)
  endif()
  if(NOT PAGE_SHELL)
    set(PAGE_SHELL ${PCTEXT_WEB_DIR}/shell.html)
  endif()
  list(JOIN PCTEXT_PAGE_EXPORTS "," exports)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME ${PAGE_NAME}
                                             RUNTIME_OUTPUT_DIRECTORY ${PAGE_DIRECTORY})
  # Asyncify lets the program's waits return to the browser's event loop: main runs unchanged.
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0 # Debian's emscripten has no htmlmin
    -sEXPORTED_FUNCTIONS=${exports} -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--shell-file ${PAGE_SHELL}" "SHELL:--pre-js ${PCTEXT_WEB_DIR}/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGE_SHELL}
                                                             ${PCTEXT_WEB_DIR}/page.js)
endfunction()
