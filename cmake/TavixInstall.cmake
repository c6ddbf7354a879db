# Where an installation puts things, under any prefix:
#   bin/Tavix, bin/Lintor          links to the programs in their folders
#   lib/tavix/, lib/lintor/        the program folders: executable and the
#                                  read-only files it looks for beside itself
#   <libdir>/libKelvoText.so.*     the control library, with its headers under
#                                  include/kelvotext/, a CMake package and a
#                                  pkg-config file
#   share/applications, share/icons/hicolor   desktop entries and icons
# An installed program folder is read-only; the program keeps its writable
# files in the user's folders.
#
# Three install components, one Debian package each (cmake/TavixPackage.cmake):
#   Programs      the programs and all they need but the library (the default)
#   Library       the KelvoText shared library itself
#   Development   what building another program with KelvoText needs

include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Programs)

set(TAVIX_INSTALL_DIR lib/tavix)
# The PNG sizes of the programs' icons in the desktop's icon theme.
set(TAVIX_ICON_SIZES 16 24 32 48 64 128 256)
set(LINTOR_INSTALL_DIR lib/lintor)

# The programs find libKelvoText through a path relative to their own folder,
# unless the library goes where the dynamic linker looks anyway (a system
# package installs to /usr, where a search path is not wanted).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TAVIX_LIBRARY_RPATH "")
else()
  file(RELATIVE_PATH _to_libdir /prefix/${TAVIX_INSTALL_DIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set(TAVIX_LIBRARY_RPATH "$ORIGIN/${_to_libdir}")
  file(RELATIVE_PATH _to_libdir /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set(TAVIX_TOOL_RPATH "$ORIGIN/${_to_libdir}")
endif()

# tavix_install_program(<target> <program folder>)
# Installs the executable into its program folder and a link to it in bin/;
# the program folder is found from the link's target, so the program runs
# the same whether it is started by the link or directly.
function(tavix_install_program target dir)
  install(TARGETS ${target} RUNTIME DESTINATION ${dir})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${TAVIX_LIBRARY_RPATH}")
  file(RELATIVE_PATH rel /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${dir}/${target})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${rel}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ${rel}\")")
endfunction()
