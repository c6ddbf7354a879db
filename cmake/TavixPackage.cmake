# cpack -G DEB: the Debian packages of the installation, one per install
# component (cmake/TavixInstall.cmake):
#   tavix              the programs            (Programs)
#   libkelvotext4      the KelvoText library   (Library)
#   libkelvotext-dev   its development files   (Development)
# Configure the build for them with -DCMAKE_INSTALL_PREFIX=/usr (scripts/tavix.sh
# deb does), so that no library search path is written into the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Programs Library Development)
set(CPACK_PACKAGE_NAME tavix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zebo")
set(CPACK_PACKAGE_CONTACT "Tavix developers <tavix@zebo.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

# A package depends on the one of the same version whose component it needs.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_PROGRAMS_DEPENDS Library)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Library)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME tavix)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
"front panel designer for electrical enclosures
Tavix draws the front panel of a cabinet chosen from the Zebo catalogue with
its usable zone, places the cut-out templates of the devices on it, composes
panels into batteries and sends them to Zebo by e-mail. It comes with the
cut-out model editor and the Lintor busbar document viewer.")
# The shared libraries the programs link are found by dpkg-shlibdeps (KelvoText
# in the build's program folder, its package named by the dependency above);
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TAVIX_PROGRAM_DIR})
# these are what they use otherwise: the interface font, the desktop's
# opener and Qt's own translations (without them the Italian program's file
# dialogs are in English; Qt only recommends them). Lintor opens its
# documents in a PDF viewer.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "evince | pdf-viewer")

set(KELVOTEXT_DESCRIPTION
"KelvoText holds MyText, a Qt Widgets text box for numbers: it reads a point
or a comma as the decimal separator, formats numbers by their magnitude and
moves on to the next field at Enter.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libkelvotext4)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
"numeric entry control library for Qt Widgets programs
${KELVOTEXT_DESCRIPTION}
.
This package holds the shared library.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS ON)
# A public library: its shlibs file (made for the package that holds a
# shared library, the library's alone) and the linker cache trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/package/triggers)
# kelvotext-reg, which registers the library, came with the programs up to 2.0.0.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_REPLACES "tavix (<= 2.0.0)")
# CPack adds maintainer scripts calling ldconfig to every package with a
# shared object under /usr/lib: the library's trigger above does that work,
# and the programs' mail module is no library the linker looks for.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DropLdconfigScripts.cmake)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkelvotext-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"numeric entry control library for Qt Widgets programs - development files
${KELVOTEXT_DESCRIPTION}
.
This package holds the headers, the CMake package (find_package(KelvoText))
and the pkg-config file (kelvotext) for building programs with it.")
# The headers include Qt's, and the CMake package finds Qt Widgets.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
include(CPack)
