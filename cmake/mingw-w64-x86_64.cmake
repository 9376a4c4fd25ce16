# Cross-building for Windows x86-64 with Debian's mingw-w64 (the POSIX
# thread model, for std::thread), linked statically so the programs need
# no DLLs beside them. Tests run under Wine through the cross-compiling
# emulator, so ctest runs them as it does on Linux.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVASH_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVASH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVASH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVASH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVASH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 7 and later APIs (FindFirstFileExW's large fetch, known folders).
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KELVASH_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KELVASH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVASH_WINE})
endif()
