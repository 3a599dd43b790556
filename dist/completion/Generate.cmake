# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bash and zsh completion that quillex-cli makes from its table of methods and options.
# Run with -DCLI=path/to/quillex-cli -DOUTPUT=folder.
file(MAKE_DIRECTORY ${OUTPUT})
foreach(shell bash zsh)
    if(shell STREQUAL "bash")
        set(file ${OUTPUT}/quillex-cli)
    else()
        set(file ${OUTPUT}/_quillex-cli)
    endif()
    execute_process(COMMAND ${CLI} --completion=${shell} OUTPUT_FILE ${file}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${CLI} --completion=${shell} failed: ${result}")
    endif()
endforeach()
