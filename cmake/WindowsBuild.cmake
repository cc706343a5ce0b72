# The 32-bit Windows build (configure with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake):
# programs for Windows 2000 SP4 and later, every .exe in bin/, stripped unless built for
# debugging, linked statically (see the toolchain file) so that no DLL of the compiler goes beside
# them.
if(KESTROVANE_SANITIZE)
  message(FATAL_ERROR "mingw-w64 has no AddressSanitizer: configure the Windows build without KESTROVANE_SANITIZE")
endif()
enable_language(RC)

# The headers are asked for what Windows 2000 has, so that the few calls they guard for a later
# system are a compile error (they guard almost nothing below Vista: what each program imports is
# held to a reviewed list, tests/windows/allowed-imports.txt); one wanted where the system has it
# is loaded with GetProcAddress, with a way for the older systems.
add_compile_definitions(_WIN32_WINNT=0x0500 WINVER=0x0500 NTDDI_VERSION=0x05000400)
# The PE header asks for Windows 2000 (5.0), for the system and the subsystem: a later version
# there and the older systems' loaders refuse the program.
add_link_options(-Wl,--major-os-version,5,--minor-os-version,0,--major-subsystem-version,5,--minor-subsystem-version,0)
# The Windows headers without their rarely used parts and without the min and max macros, for
# the targets that link this one and what they build.
add_library(kestrovane_windows_headers INTERFACE)
target_compile_definitions(kestrovane_windows_headers INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
# mingw-w64's g++ 12 reports overlapping copies inside std::string that cannot happen (GCC bug
# 105329) when optimizing; the warning is wrong there, so it is off in this build.
add_compile_options(-Wno-restrict)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-s>)
# -O2 rather than CMake's -O3 for a release: the programs wait on the disk, not on the processor,
# and -O3's inlining and unrolling made kestrovane-cli.exe a fifth larger.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# Each function and datum in a section of its own, and the linker keeps only those a program
# reaches: the statically linked C++ library would otherwise bring much that no program calls,
# and a program is to travel on one diskette with room to spare.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections> $<$<NOT:$<CONFIG:Debug>>:-fdata-sections>)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-Wl,--gc-sections>)

if(KESTROVANE_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestFromSource.cmake)
endif()
