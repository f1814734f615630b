# The Debian package: `cpack -G DEB` in a build tree makes
# zorvik_<version>_<arch>.deb, installing under /usr. Shared-library
# dependencies come from dpkg-shlibdeps; the fonts the window's texts are
# drawn with and Qt's X11 and Wayland platform plugins are loaded at run time,
# so no library scan finds them: they are named here.
set(ZORVIK_PACKAGE_MAINTAINER "Zorvik maintainers <zorvik@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorvik")
set(CPACK_PACKAGE_CONTACT ${ZORVIK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact unit converter for engineers")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvik converts between 183 physical units in 20 classes, among them length,
area, volume, mass, pressure, energy, power and velocity, and the traditional
Korean units. Factors and results are computed in 80-bit extended arithmetic
and shown in general or exponent form. zorvik-convert gives the same
conversions, digit for digit, on the command line and in scripts, and
zorvik-search in the desktop's own search (GNOME Shell, KRunner).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORVIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cpack labels a package with the machine it runs on; a cross build says
# what its binaries are for (the multiarch toolchain file sets it), and
# dpkg-shlibdeps then looks for that architecture's libraries.
if(ZORVIK_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZORVIK_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-nanum, qt6-qpa-plugins, qt6-wayland")

include(CPack)
