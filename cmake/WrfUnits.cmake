# Helpers that keep each directory's CMakeLists down to what it owns.

# wrf_library(name SOURCES ... [DEPS ...]): a static library of units under src/.
function(wrf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# wrf_program(name SOURCES ... [DEPS ...]): an installed executable.
function(wrf_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(WRF_STATIC_PIE)
    target_link_options(${name} PRIVATE -static-pie)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# wrf_tests(name SOURCES ... [DEPS ...] [PROGRAMS ...] [DEFINITIONS ...]): a
# GoogleTest executable. PROGRAMS are executables the tests start; they are
# built first and found through WRF_BIN_DIR.
function(wrf_tests name)
  if(NOT WRF_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROGRAMS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wrf_testing GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE WRF_BIN_DIR="${PROJECT_BINARY_DIR}/bin" ${ARG_DEFINITIONS})
  if(ARG_PROGRAMS)
    add_dependencies(${name} ${ARG_PROGRAMS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
