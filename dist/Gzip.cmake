# SPDX-License-Identifier: GPL-3.0-or-later
# quillex_gzip(SOURCE OUTPUT): a build step that compresses SOURCE into OUTPUT as Debian's
# policy asks of man pages and documents: best compression, and no name or time stamp (-n), so
# the bytes do not change from one build to the next.
function(quillex_gzip source output)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${source} ${output}
        DEPENDS ${source} VERBATIM)
endfunction()
