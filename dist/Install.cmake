# SPDX-License-Identifier: GPL-3.0-or-later
# What installing puts where (GNU layout under the prefix), and the Debian package made from it.
set(QUILLEX_APP_ID org.quillex.Quillex)

set(QUILLEX_PROGRAMS quillex-cli)
if(QUILLEX_GUI)
    list(APPEND QUILLEX_PROGRAMS quillex)
endif()
install(TARGETS ${QUILLEX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, the package) also drops the compiler's notes, as
# Debian's dh_strip does: strip keeps .comment, which lintian counts as an unneeded section.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${QUILLEX_PROGRAMS})
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                    --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
# The installed data folder: the program finds its help in ../share/quillex.
install(FILES ${CMAKE_BINARY_DIR}/quillex.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/quillex)
install(FILES dist/${QUILLEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The reformatter's layout type (*.asc), for the file manager to offer the program. The package
# leaves the cache to shared-mime-info's trigger; a direct install brings its own cache up to date.
install(FILES dist/${QUILLEX_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${QUILLEX_APP_ID}.xml)
install(CODE "
    find_program(QUILLEX_UPDATE_MIME update-mime-database)
    if(QUILLEX_UPDATE_MIME AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
        execute_process(COMMAND \"\${QUILLEX_UPDATE_MIME}\"
                                \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\"
                        OUTPUT_QUIET ERROR_QUIET)
    endif()")
install(FILES ${CMAKE_BINARY_DIR}/dist/${QUILLEX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/quillex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLEX_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
    install(FILES dist/icons/quillex-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QUILLEX_APP_ID}.png)
endforeach()
install(FILES ${QUILLEX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/completion/quillex-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# zsh: Debian's folder for packages under /usr, site-functions under any other prefix (decided
# when installing, as --prefix may change it then). A prefix zsh does not search (~/.local) gets
# the line that makes it; a staged install (DESTDIR, the package) is not the user's.
install(CODE "
    set(zsh_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    if(DEFINED CPACK_PACKAGING_INSTALL_PREFIX)
        set(zsh_prefix \"\${CPACK_PACKAGING_INSTALL_PREFIX}\")
    endif()
    if(zsh_prefix STREQUAL \"/usr\")
        set(zsh_folder vendor-completions)
    else()
        set(zsh_folder site-functions)
    endif()
    set(zsh_dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zsh_folder}\")
    file(INSTALL DESTINATION \"\${zsh_dir}\" TYPE FILE
         FILES \"${CMAKE_BINARY_DIR}/completion/_quillex-cli\")
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND NOT DEFINED CPACK_PACKAGING_INSTALL_PREFIX)
        find_program(QUILLEX_ZSH zsh)
        set(zsh_path /usr/local/share/zsh/site-functions /usr/share/zsh/vendor-completions)
        if(QUILLEX_ZSH)
            execute_process(COMMAND \"\${QUILLEX_ZSH}\" -fc \"print -l -- \\\$fpath\"
                            OUTPUT_VARIABLE zsh_path OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REPLACE \"\\n\" \";\" zsh_path \"\${zsh_path}\")
        endif()
        file(REAL_PATH \"\${zsh_dir}\" zsh_real)
        list(FIND zsh_path \"\${zsh_dir}\" zsh_found)
        list(FIND zsh_path \"\${zsh_real}\" zsh_found_real)
        if(zsh_found EQUAL -1 AND zsh_found_real EQUAL -1)
            message(STATUS \"zsh does not search \${zsh_dir}; for quillex-cli's completion, add \"
                           \"this line to ~/.zshrc before compinit:\\n  fpath=(\${zsh_dir} \\\$fpath)\")
        endif()
    endif()")
# The package's own name for the folder, not GNUInstallDirs' DOCDIR (share/doc/Quillex).
install(FILES dist/copyright ${QUILLEX_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillex)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillex/examples)
install(FILES docs/main-window-preview.png docs/reformatter.png docs/builder.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${QUILLEX_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Depends are worked out from the binaries with dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packaged programs are stripped; their debug symbols are left out (no -dbgsym package).
set(CPACK_STRIP_FILES ON)
# Lines within 80 columns, as lintian asks of a description.
set(CPACK_PACKAGE_DESCRIPTION
    "Converts plain-text data files from one record layout to another:
comma-delimited, fixed-width, tab-separated, other delimiters, a vertical
listing, HTML table rows and a field-by-field reformatter. Includes
quillex-cli, the command-line twin.")
include(CPack)
