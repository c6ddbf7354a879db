# Run by cpack after it built the packages (CPACK_POST_BUILD_SCRIPTS): takes
# out of each Debian package the maintainer scripts that only call ldconfig,
# which CPack writes for any shared object under /usr/lib, and builds the
# package again. A script that does anything else stays.
cmake_policy(SET CMP0007 NEW)  # an empty line is a list element
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(dropped FALSE)
  foreach(script IN ITEMS postinst postrm)
    set(file ${tree}/DEBIAN/${script})
    if(NOT EXISTS ${file})
      continue()
    endif()
    file(STRINGS ${file} lines)
    # What is left once the shell line, "set -e", the test of the script's
    # argument and the ldconfig call are taken away.
    list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|[ \t]*ldconfig|fi|[ \t]*)$")
    if(lines STREQUAL "")
      file(REMOVE ${file})
      set(dropped TRUE)
    endif()
  endforeach()
  if(dropped)
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Without its ldconfig scripts: ${deb}")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
