# Runs scripts/make-mixed-lines under two string-hash seeds of Python (so any iteration over
# a set or dict in hash order would show) and with another line seed, and compares the files.
if(NOT EXISTS /usr/bin/python3)
    message("MixedLinesDeterministic skipped: it needs /usr/bin/python3")
    return()
endif()
set(lines 3000)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(run IN ITEMS "0;7" "1;7" "2;8")
    list(GET run 0 hash_seed)
    list(GET run 1 seed)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env PYTHONHASHSEED=${hash_seed}
            /usr/bin/python3 ${GENERATOR} --lines ${lines} --seed ${seed}
        OUTPUT_FILE ${SCRATCH}/lines-${hash_seed}.txt
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make-mixed-lines failed (${status})")
    endif()
endforeach()
file(READ ${SCRATCH}/lines-0.txt written)
string(REGEX REPLACE "[^\n]" "" line_ends "${written}")
string(LENGTH "${line_ends}" count)
if(NOT count EQUAL lines OR written MATCHES "\n\n")
    message(FATAL_ERROR "make-mixed-lines wrote ${count} lines, not ${lines} non-empty ones")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/lines-0.txt
                        ${SCRATCH}/lines-1.txt RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "make-mixed-lines gave other lines for the same seed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/lines-0.txt
                        ${SCRATCH}/lines-2.txt RESULT_VARIABLE differs)
if(differs EQUAL 0)
    message(FATAL_ERROR "make-mixed-lines ignored its seed")
endif()
