include(GoogleTest)
find_package(GTest REQUIRED)

# tartivo_add_test(FooTest.cpp [LIBS extra...]): one test program per file, named after it.
function(tartivo_add_test source)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE tartivo::core GTest::gtest GTest::gtest_main ${ARG_LIBS})
    tartivo_set_warnings(${name})
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
