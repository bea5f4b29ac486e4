# SPDX-License-Identifier: GPL-3.0-or-later
# The distribution's hardening for every optimised build: what Debian's
# dpkg-buildflags gives for all its hardening features (the source's
# fortified functions, the stack protector, format checks, a read-only
# relocation table bound at start), so that a package built here is built as
# Debian builds its own. A builder's DEB_BUILD_MAINT_OPTIONS holds; where
# dpkg-buildflags is missing, the same flags are used as Debian 12 gives them.
# Unoptimised builds go without: the fortified functions need the optimiser,
# and the sanitizers and the fuzzer bring checks of their own.
option(TELLOMIR_HARDENING "Build optimised builds with the distribution's hardening flags" ON)
if(NOT TELLOMIR_HARDENING OR TELLOMIR_SANITIZE OR TELLOMIR_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

find_program(TELLOMIR_DPKG_BUILDFLAGS dpkg-buildflags)
set(hardeningOptions "hardening=+all")
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(hardeningOptions "$ENV{DEB_BUILD_MAINT_OPTIONS}")
endif()

set(compileFlags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
set(linkFlags -Wl,-z,relro -Wl,-z,now)
if(TELLOMIR_DPKG_BUILDFLAGS)
    foreach(variable CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${hardeningOptions}"
                "${TELLOMIR_DPKG_BUILDFLAGS}" --get ${variable}
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(${variable} ${flags})
    endforeach()
    # The build type says how far to optimise and whether to keep debug
    # information.
    list(FILTER CXXFLAGS EXCLUDE REGEX "^-(O.*|g.*)$")
    set(compileFlags ${CPPFLAGS} ${CXXFLAGS})
    set(linkFlags ${LDFLAGS})
endif()

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
foreach(flag IN LISTS compileFlags)
    add_compile_options("$<${optimised}:${flag}>")
endforeach()
foreach(flag IN LISTS linkFlags)
    add_link_options("$<${optimised}:${flag}>")
endforeach()
message(STATUS "Hardening of optimised builds: ${compileFlags} ${linkFlags}")
