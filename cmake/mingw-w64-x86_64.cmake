# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads variant, for
# std::thread and <mutex>). Libraries are looked up in the MinGW system root and in
# TAVLO_WINDOWS_PREFIX, where scripts/setup-windows.sh installs SDL2 and its companions. Programs
# built here run under Wine, so CTest runs the tests through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

set(TAVLO_WINDOWS_PREFIX "" CACHE PATH "Prefix that holds the Windows builds of the libraries")
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVLO_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(TAVLO_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${TAVLO_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TAVLO_WINE NAMES wine)
if(TAVLO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TAVLO_WINE}")
endif()
