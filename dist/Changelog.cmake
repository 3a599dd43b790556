# SPDX-License-Identifier: GPL-3.0-or-later
# CHANGELOG.md is the one record of releases. At configure time its first heading gives the
# metainfo's release date (and must name the project's version); at build time it becomes the
# package's changelog in Debian's format, which lintian parses for a native package.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md quillex_release_headings REGEX "^## ")
list(GET quillex_release_headings 0 quillex_latest_release)
if(NOT quillex_latest_release MATCHES "^## ([0-9.]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    message(FATAL_ERROR "CHANGELOG.md: '${quillex_latest_release}' is not '## VERSION (YYYY-MM-DD)'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR
        "CHANGELOG.md's latest release is ${CMAKE_MATCH_1}; the project is ${PROJECT_VERSION}")
endif()
set(QUILLEX_RELEASE_DATE ${CMAKE_MATCH_2})

add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${CMAKE_BINARY_DIR}/doc/changelog -DPACKAGE=quillex
            "-DMAINTAINER=${QUILLEX_MAINTAINER}"
            -P ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
    VERBATIM)
