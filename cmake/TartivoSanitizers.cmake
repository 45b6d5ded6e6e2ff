# Sanitizers apply to every target of the tree, so the core and its tests agree.
# Any finding aborts the program: a test or a fuzz run must fail, not print and go on.
if(TARTIVO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
    # With the sanitizers' instrumentation GCC 12's optimiser reports uninitialised values
    # and overlapping copies inside libstdc++ (std::function, char_traits::copy) that
    # cannot happen; without the instrumentation the same code is clean.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
    endif()
endif()

# Fuzzing instruments the whole tree for coverage; only the fuzz targets link libFuzzer's
# main (fuzz/CMakeLists.txt adds -fsanitize=fuzzer to them).
if(TARTIVO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TARTIVO_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
