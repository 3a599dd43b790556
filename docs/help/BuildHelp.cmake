# Assembles the help file: header, an index of the method sections, the common messages, the
# preview pane, each method's section (docs/help/methods/*.html, one file per method, in menu
# order), footer.
function(quillex_build_help output)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/docs/help)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/methods/*.html)
    # The order of the Methods menu; a section not named here comes after these.
    set(order reformat-window reformat fixed2csv csv2fixed restructure csv2list tab2csv builder
              misc2csv combine-records csv2html combine-files sniff)
    set(sections "")
    foreach(name ${order})
        if(EXISTS ${dir}/methods/${name}.html)
            list(APPEND sections ${dir}/methods/${name}.html)
            list(REMOVE_ITEM found ${dir}/methods/${name}.html)
        endif()
    endforeach()
    list(SORT found)
    list(APPEND sections ${found})
    set(index "<h2><a name=\"contents\">Methods</a></h2>\n<ul>\n")
    set(body "")
    foreach(section ${sections})
        file(READ ${section} text)
        string(REGEX MATCH "<h2><a name=\"([^\"]+)\">([^<]+)</a></h2>" heading "${text}")
        if(heading)
            string(APPEND index "<li><a href=\"#${CMAKE_MATCH_1}\">${CMAKE_MATCH_2}</a></li>\n")
        endif()
        string(APPEND body "${text}\n")
    endforeach()
    string(APPEND index "</ul>\n")
    file(READ ${dir}/header.html header)
    file(READ ${dir}/common.html common)
    file(READ ${dir}/preview.html preview)
    file(READ ${dir}/footer.html footer)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${dir}/header.html ${dir}/common.html ${dir}/preview.html ${dir}/footer.html
        ${sections})
    file(WRITE ${output}.tmp "${header}${index}${common}${preview}${body}${footer}")
    file(COPY_FILE ${output}.tmp ${output} ONLY_IF_DIFFERENT)
endfunction()
