# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# Its dependencies on the Qt 6 run-time packages come from dpkg-shlibdeps,
# which reads the libraries that the program links.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tellomir")
set(CPACK_PACKAGE_VENDOR "Tellomir")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tellomir shows one quotation, picked at random from a plain-text quote file, each time it starts. "
    "With Auto Signature quotes enabled, it also rebuilds the signature file of your e-mail program "
    "from a base copy of your signature plus the quotation on screen, so that every message you send "
    "carries a fresh one.")
set(TELLOMIR_PACKAGE_MAINTAINER "Tellomir developers <tellomir@localhost>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TELLOMIR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
