include(GoogleTest)
find_package(GTest REQUIRED)

# tartivo_add_test(FooTest.cpp [LIBS extra...] [TIMEOUT seconds]): one test program per
# file, named after it.
function(tartivo_add_test source)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE tartivo::core GTest::gtest GTest::gtest_main ${ARG_LIBS})
    tartivo_set_warnings(${name})
    if(ARG_TIMEOUT)
        gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    else()
        gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# tartivo_add_pytest(Name folder [ENVIRONMENT VAR=value...]): the folder's pytest files, run
# by the interpreter the Python module is built for, with the built package and the
# shared test helpers (tests/python/wordlists.py) importable and tartivo-sort and the data
# folder named. TARTIVO_TABLE is cleared so that each test chooses its table.
function(tartivo_add_pytest name folder)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
    add_test(NAME ${name} COMMAND ${TARTIVO_PYTHON} -m pytest -q -p no:cacheprovider ${folder})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
        "PYTHONPATH=${CMAKE_BINARY_DIR}/python:${PROJECT_SOURCE_DIR}/tests/python;TARTIVO_SORT=$<TARGET_FILE:tartivo-sort>;TARTIVO_DATA_DIR=${PROJECT_SOURCE_DIR}/data;TARTIVO_TABLE=;${ARG_ENVIRONMENT}")
endfunction()
