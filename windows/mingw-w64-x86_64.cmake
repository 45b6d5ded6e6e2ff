# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, for
# std::thread), every runtime library linked in so that the programs need no DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Stripped: the programs ship without their symbols.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")

# Tests and generated-file steps run the .exe files through Wine.
find_program(TARTIVO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TARTIVO_WINE64)
    find_program(TARTIVO_WINE64 NAMES wine64 wine)
endif()
if(TARTIVO_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TARTIVO_WINE64})
endif()
