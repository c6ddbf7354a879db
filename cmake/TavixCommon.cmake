# Shared build settings and helpers for every folder of the project.

set(TAVIX_WARNINGS -Wall -Wextra -Wpedantic)
if(TAVIX_WERROR)
  list(APPEND TAVIX_WARNINGS -Werror)
endif()

if(TAVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The distribution's hardening of the optimized builds, what users and the
# packages run, as dpkg-buildflags gives it with hardening=+all (position-
# independent executables are the compiler's default): a stack protector,
# format checks, source fortification (which needs optimization), and full
# RELRO with immediate binding. The sanitized build checks more without it.
if(TAVIX_HARDEN AND NOT TAVIX_SANITIZE)
  set(_optimized $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  foreach(flag IN ITEMS -fstack-protector-strong -Wformat -Werror=format-security -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    add_compile_options($<${_optimized}:${flag}>)
  endforeach()
  add_link_options($<${_optimized}:-Wl,-z,relro> $<${_optimized}:-Wl,-z,now>)
endif()

# tavix_library(<name> [STATIC|SHARED] SOURCES ... [LIBS ...])
# A library of one folder, warnings on, headers reachable as "folder/Header.h"
# from the repository root.
function(tavix_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_compile_options(${name} PRIVATE ${TAVIX_WARNINGS})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# tavix_test(<name> SOURCES ... [LIBS ...] [PROPERTIES <ctest property> <value> ...])
# A GoogleTest executable run through ctest. The shared main creates the
# QApplication only when a test asks for it, so listing tests needs no display.
function(tavix_test name)
  if(NOT TAVIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TAVIX_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    TAVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVIX_PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin")
  target_link_libraries(${name} PRIVATE tavix_test_main ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
               ${ARG_PROPERTIES})
endfunction()

# Adds the folder's tests/ subfolder when tests are built (the run build
# leaves them out; so must every target the tests define).
macro(tavix_add_tests)
  if(TAVIX_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/TavixTargets.cmake)

# The executable targets of dir and of every folder below it.
function(_tavix_executables dir out)
  _tavix_targets_below(${dir} all)
  set(found)
  foreach(t IN LISTS all)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tavix_release_checks()
# Tests of what only an optimized build shows, labelled "release" (the test
# command runs them in its release build; the debug build's suite holds
# every other test):
#   Hardening         every program and library of the program folder
#                     carries the hardening above
#   Benchmark.<name>  each benchmark executable, found by what it links,
#                     runs all its benchmarks once, briefly, without error
# Called once, at the end of the top-level list file, when every target exists.
function(tavix_release_checks)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" OR TAVIX_SANITIZE)
    return()
  endif()
  if(TAVIX_HARDEN)
    add_test(NAME Hardening COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-hardening.sh ${TAVIX_PROGRAM_DIR})
    set_tests_properties(Hardening PROPERTIES LABELS release)
  endif()
  if(NOT TAVIX_BENCHMARKS)
    return()
  endif()
  _tavix_executables(${PROJECT_SOURCE_DIR} executables)
  foreach(t IN LISTS executables)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT "benchmark::benchmark" IN_LIST libs)
      continue()
    endif()
    add_test(NAME Benchmark.${t} COMMAND ${t} --benchmark_min_time=0.01)
    # A benchmark that stops with an error still ends with status 0.
    set_tests_properties(Benchmark.${t} PROPERTIES
      LABELS release
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
  endforeach()
endfunction()
