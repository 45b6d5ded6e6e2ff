# Reruns unicode/generate.py into a scratch directory and compares its output with the
# committed file. Skipped when Debian's unicode-data or python3 is not installed, or when
# the installed data is of another Unicode version than the committed tables.
if(NOT EXISTS ${UCD}/UnicodeData.txt OR NOT EXISTS /usr/bin/python3)
    message("UnicodeDataUpToDate skipped: it needs ${UCD}/UnicodeData.txt (unicode-data) "
            "and /usr/bin/python3")
    return()
endif()
file(STRINGS ${UCD}/DerivedCoreProperties.txt installed LIMIT_COUNT 1)
file(STRINGS ${COMMITTED} committed LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" installed "${installed}")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" committed "${committed}")
if(NOT installed STREQUAL committed)
    message("UnicodeDataUpToDate skipped: ${UCD} is Unicode ${installed}, the committed "
            "tables are of Unicode ${committed}")
    return()
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
    COMMAND /usr/bin/python3 ${GENERATOR} --ucd ${UCD} --output ${SCRATCH}/CharacterData.cpp
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "unicode/generate.py failed (${status})")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/CharacterData.cpp ${COMMITTED}
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} is out of date: run /usr/bin/python3 unicode/generate.py "
                        "and commit its output")
endif()
