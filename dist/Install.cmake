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
install(FILES ${CMAKE_BINARY_DIR}/completion/_quillex-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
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
