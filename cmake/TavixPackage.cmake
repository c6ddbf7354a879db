# cpack -G DEB: a Debian package of the installation. Configure the build for
# it with -DCMAKE_INSTALL_PREFIX=/usr (scripts/tavix.sh deb does), so that no
# library search path is written into the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zebo")
set(CPACK_PACKAGE_CONTACT "Tavix developers <tavix@zebo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front panel designer for electrical enclosures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tavix draws the front panel of a cabinet chosen from the Zebo catalogue with
its usable zone, places the cut-out templates of the devices on it, composes
panels into batteries and sends them to Zebo by e-mail. It comes with the
cut-out model editor, the KelvoText numeric entry control library for other
Qt programs and the Lintor busbar document viewer.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link are found by dpkg-shlibdeps; these
# are what they use otherwise: the interface font and the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
# libKelvoText is a public library: its shlibs file and the linker cache trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/package/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
