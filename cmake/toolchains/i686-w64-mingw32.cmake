# 32-bit Windows programs with Debian's mingw-w64 (g++-mingw-w64-i686), run under Wine.
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(KestrovaneMingwTriplet i686-w64-mingw32)
# The win32-threads variant: its C++ library rests on calls that Windows 2000 has. The posix
# variant's rests on winpthreads, which imports GetTickCount64 (Windows Vista and later) into
# every program, threads or not. The win32 variant has no std::thread, std::mutex or
# std::condition_variable: the programs use the platform's thread layer (platform/Threads.h).
set(CMAKE_C_COMPILER ${KestrovaneMingwTriplet}-gcc-win32)
set(CMAKE_CXX_COMPILER ${KestrovaneMingwTriplet}-g++-win32)
set(CMAKE_RC_COMPILER ${KestrovaneMingwTriplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KestrovaneMingwTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program runs alone, with no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest and gtest_discover_tests run the programs through Wine, in a prefix of this build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wine")
