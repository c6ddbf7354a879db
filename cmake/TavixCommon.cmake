# Shared build settings and helpers for every folder of the project.

set(TAVIX_WARNINGS -Wall -Wextra -Wpedantic)
if(TAVIX_WERROR)
  list(APPEND TAVIX_WARNINGS -Werror)
endif()

if(TAVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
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
