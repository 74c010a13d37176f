# Helpers that keep each directory's CMakeLists down to what it owns.

include(${CMAKE_CURRENT_LIST_DIR}/WrfLayers.cmake)

# wrf_library(name SOURCES ... [DEPS ...]): a static library of units under src/. It sees only the
# folders its layer may use, and may link only libraries of those folders.
function(wrf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  wrf_layer_root(root ${layer})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES WRF_LAYER ${layer} WRF_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY WRF_UNITS ${name})
endfunction()

# Fails the configuration when a library or program links a library of a folder its layer may not
# use. Runs once every library is known, those of the layers above included.
function(wrf_check_layer_links)
  get_property(units GLOBAL PROPERTY WRF_UNITS)
  foreach(name IN LISTS units)
    get_target_property(layer ${name} WRF_LAYER)
    get_target_property(deps ${name} WRF_DEPS)
    wrf_layer_folders(allowed ${layer})
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_target_property(depLayer ${dep} WRF_LAYER)
        if(depLayer AND NOT depLayer IN_LIST allowed)
          message(FATAL_ERROR "${name} (src/${layer}) may not link ${dep} (src/${depLayer})")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL wrf_check_layer_links)

# Where helper programs (started by the programs, never by the user) live, under the prefix and in
# the build tree alike, so the programs find them at the same path relative to themselves.
set(WRF_HELPER_DIR libexec/wrenfold)

# wrf_program(name SOURCES ... [DEPS ...] [SHARED_LIBC] [HELPER]): an installed executable. SHARED_LIBC
# for a program that needs a library only shared objects give (ALSA has no static archive and loads
# its plugins as shared objects): libc and such libraries stay shared, libstdc++ and libgcc are linked
# in. HELPER for a program that another starts: it goes to WRF_HELPER_DIR, not bin.
function(wrf_program name)
  cmake_parse_arguments(ARG "SHARED_LIBC;HELPER" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(WRF_STATIC_PIE AND ARG_SHARED_LIBC)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  elseif(WRF_STATIC_PIE)
    target_link_options(${name} PRIVATE -static-pie)
  endif()
  if(ARG_HELPER)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${WRF_HELPER_DIR})
    install(TARGETS ${name} RUNTIME DESTINATION ${WRF_HELPER_DIR})
  else()
    install(TARGETS ${name} RUNTIME DESTINATION bin)
    set_property(GLOBAL APPEND PROPERTY WRF_PROGRAMS ${name})
  endif()
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES WRF_LAYER ${layer} WRF_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY WRF_UNITS ${name})
endfunction()

# wrf_tests(name SOURCES ... [DEPS ...] [PROGRAMS ...] [DEFINITIONS ...] [LABELS ...]): a
# GoogleTest executable. PROGRAMS are executables the tests start; they are
# built first and found through WRF_BIN_DIR. LABELS are its ctest labels:
# "unit" unless given (tests/ gives "program", "pty" or "clients").
function(wrf_tests name)
  if(NOT WRF_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROGRAMS;DEFINITIONS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # A unit test sees its own layer's folders; every test sees those of what it links, and testing/.
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT layer MATCHES "^\\.\\.")
    wrf_layer_root(root ${layer})
    target_include_directories(${name} PRIVATE ${root})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} wrf_testing GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE WRF_BIN_DIR="${PROJECT_BINARY_DIR}/bin" ${ARG_DEFINITIONS})
  if(ARG_PROGRAMS)
    add_dependencies(${name} ${ARG_PROGRAMS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS "${ARG_LABELS}")
endfunction()

# The include root of the test helpers, the program tests and the benchmarks: it holds only
# testing/, tests/ and bench/.
set(WRF_TESTING_ROOT ${PROJECT_BINARY_DIR}/layers/_testing)
file(MAKE_DIRECTORY ${WRF_TESTING_ROOT})
foreach(folder testing tests bench)
  if(NOT EXISTS ${WRF_TESTING_ROOT}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${WRF_TESTING_ROOT}/${folder} SYMBOLIC)
  endif()
endforeach()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
