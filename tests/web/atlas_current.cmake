# cmake -DTOOL=pctext-glyph-atlas -DSHIPPED=glyph-atlas.cpp -DMADE=out.cpp -P atlas_current.cmake
execute_process(COMMAND ${TOOL} ${MADE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE} ${SHIPPED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${SHIPPED} is not what pctext-glyph-atlas makes now; make it again with\n"
                      "  build/tools/screenshot/pctext-glyph-atlas src/platform/web/glyph-atlas.cpp")
endif()
