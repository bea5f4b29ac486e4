# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# Its dependencies on the Qt 6 run-time packages come from dpkg-shlibdeps,
# which reads the libraries that the program links.

# Who answers for the package. A distribution sets its own:
#   cmake -DTELLOMIR_PACKAGE_MAINTAINER="Name <address>" ...
# The default's host is reserved never to resolve (RFC 2606), so it cannot
# reach anyone by mistake, yet it is a well-formed address.
set(TELLOMIR_PACKAGE_MAINTAINER "The Tellomir developers <packages@tellomir.invalid>" CACHE STRING
    "Maintainer field of the Debian package and signer of its changelog entry")
# Build trees configured before keep the old default, which lintian rejects.
if(TELLOMIR_PACKAGE_MAINTAINER STREQUAL "Tellomir developers <tellomir@localhost>")
    set_property(CACHE TELLOMIR_PACKAGE_MAINTAINER PROPERTY VALUE "The Tellomir developers <packages@tellomir.invalid>")
endif()
# The package's own revision of this release of the program.
set(TELLOMIR_DEBIAN_REVISION 1)
set(TELLOMIR_DEBIAN_VERSION "${PROJECT_VERSION}-${TELLOMIR_DEBIAN_REVISION}")

# The release's date is kept once, in the AppStream description; the
# changelog entry takes it from there.
set(metainfo "${PROJECT_SOURCE_DIR}/data/${TELLOMIR_APP_ID}.metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${metainfo}")
file(STRINGS "${metainfo}" release REGEX "<release version=\"${PROJECT_VERSION}\" date=\"[0-9-]+\"")
if(NOT release MATCHES "date=\"([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\"")
    message(FATAL_ERROR "${metainfo} has no <release> of version ${PROJECT_VERSION} with a date")
endif()
set(year ${CMAKE_MATCH_1})
math(EXPR month "1${CMAKE_MATCH_2} - 100")
math(EXPR day "1${CMAKE_MATCH_3} - 100")
# The weekday that a changelog's date names (Sakamoto's method; 0 is Sunday).
set(monthOffsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET monthOffsets ${index} offset)
set(y ${year})
if(month LESS 3)
    math(EXPR y "${year} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(monthNames Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekdayName)
list(GET monthNames ${index} monthName)
set(TELLOMIR_RELEASE_RFC2822 "${weekdayName}, ${CMAKE_MATCH_3} ${monthName} ${year} 12:00:00 +0000")

# The same moment in seconds since 1970, for SOURCE_DATE_EPOCH (days from
# the civil date, Hinnant's method): the package's files and its archives
# carry it instead of the time of the build, so that two builds of one
# source give the same bytes.
set(y ${year})
if(month LESS 3)
    math(EXPR y "${year} - 1")
    math(EXPR shifted "${month} + 9")
else()
    math(EXPR shifted "${month} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yearOfEra "${y} - ${era} * 400")
math(EXPR dayOfYear "(153 * ${shifted} + 2) / 5 + ${day} - 1")
math(EXPR dayOfEra "${yearOfEra} * 365 + ${yearOfEra} / 4 - ${yearOfEra} / 100 + ${dayOfYear}")
math(EXPR TELLOMIR_RELEASE_EPOCH "(${era} * 146097 + ${dayOfEra} - 719468) * 86400 + 12 * 3600")

# A Debian package's changelog and copyright go in its documentation folder;
# the changelog compressed as Debian does it (-n: no name or time stamp in it,
# so the same source gives the same bytes).
set(TELLOMIR_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tellomir")
find_program(TELLOMIR_GZIP gzip REQUIRED)
configure_file("${PROJECT_SOURCE_DIR}/data/debian/changelog.in" "${CMAKE_BINARY_DIR}/debian/changelog.Debian" @ONLY)
execute_process(COMMAND "${TELLOMIR_GZIP}" -9nc "${CMAKE_BINARY_DIR}/debian/changelog.Debian"
    OUTPUT_FILE "${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz"
    COMMAND_ERROR_IS_FATAL ANY)
# file(INSTALL) keeps a file's name: the overrides go by the package's.
configure_file("${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides" "${CMAKE_BINARY_DIR}/debian/tellomir" COPYONLY)
install(FILES "${PROJECT_SOURCE_DIR}/data/debian/copyright" DESTINATION "${TELLOMIR_DOCDIR}")
# The Debian changelog and the exceptions to lintian's checks (each with why
# in the file) are the package's alone: they go in the package's /usr, and in
# no other prefix, where nothing reads them.
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${TELLOMIR_DOCDIR}\" TYPE FILE
            FILES \"${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz\")
        file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\" TYPE FILE
            FILES \"${CMAKE_BINARY_DIR}/debian/tellomir\")
    endif()
")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tellomir")
set(CPACK_PACKAGE_VENDOR "Tellomir")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# One string with its own line breaks: a CMake list would join its parts
# with ";". dpkg wants lines of at most 80 characters.
# The summary above is its first line.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tellomir puts a fresh quotation under every e-mail you send. Mail programs"
    "that run a command for the signature, such as mutt, NeoMutt, aerc, Alpine,"
    "Claws Mail and KMail, run tellomir --signature, which prints your signature"
    "and one quotation picked at random. For programs that read a signature"
    "file, such as Thunderbird, Balsa and Geary, tellomir --sign rewrites that"
    "file from a base copy of your signature, from a systemd user timer that the"
    "package installs, off until you enable it. Neither needs a display."
    ""
    "The quotations come from a plain-text quote file of your own, from the"
    "fortune collections of Debian's fortunes-* packages, or from folders of"
    "them. The window shows one quotation each time it starts. New Quote draws"
    "another, Setup names the two signature files and the quote box's colour"
    "and font, and OK signs the file too when Auto Signature quotes is enabled.")
set(CPACK_PACKAGE_CONTACT "${TELLOMIR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

# cpack takes SOURCE_DATE_EPOCH from its environment; a builder who sets
# one keeps it.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/debian/CPackProject.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}" "if(\"\$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")
    set(ENV{SOURCE_DATE_EPOCH} ${TELLOMIR_RELEASE_EPOCH})
endif()
")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TELLOMIR_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when a text is not UTF-8 (dlopen), which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libuchardet0")
# Qt finds its Wayland platform plugin only when it is installed; without it
# the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The fortune collections that a name such as "riddles" picks from, as
# fortune-mod recommends them: any package of them will do.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fortunes-min | fortune-cookie-db")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
