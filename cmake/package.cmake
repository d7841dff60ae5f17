# The installed package: the static and the shared library, the headers, the screenshot library,
# the pctext command with its man page, a CMake package (find_package(pctext)) and pkg-config files.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# libpctext.so is libpctext.a linked whole, so that every source is compiled once and in-tree users
# keep linking the static `pctext`.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pctext_shared.cpp
     CONTENT "// libpctext.so holds the whole of libpctext.a.\n")
add_library(pctext_shared SHARED ${PROJECT_BINARY_DIR}/pctext_shared.cpp)
add_library(pctext::shared ALIAS pctext_shared)
target_link_libraries(pctext_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pctext>")
target_link_options(pctext_shared PRIVATE LINKER:--no-undefined)
target_include_directories(pctext_shared PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The public headers need C++20; consumers inherit it.
target_compile_features(pctext PUBLIC cxx_std_20)
target_compile_features(pctext_shared PUBLIC cxx_std_20)
set_target_properties(pctext_shared PROPERTIES
  OUTPUT_NAME pctext
  EXPORT_NAME shared
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})

set(pctext_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/pctext)
set(pctext_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS pctext pctext_shared pctext_screenshot
  EXPORT pctextTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/pctext DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT pctextTargets NAMESPACE pctext:: DESTINATION ${pctext_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/pctextConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pctextConfig.cmake INSTALL_DESTINATION ${pctext_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pctextConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pctextConfig.cmake ${PROJECT_BINARY_DIR}/pctextConfigVersion.cmake
  DESTINATION ${pctext_cmake_dir})

# The .pc files find the prefix from their own place, so that `cmake --install --prefix` works.
file(RELATIVE_PATH pctext_pc_prefix /prefix/${pctext_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" pctext_pc_prefix "${pctext_pc_prefix}")
foreach(pc pctext pctext-shared pctext++ pctext-screenshot)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pctext_pc_dir})
endforeach()

# The pctext command (tools/pctext) and its man page.
if(TARGET pctext_cli)
  install(TARGETS pctext_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/pctext.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
