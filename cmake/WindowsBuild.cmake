# The 32-bit Windows build (configure with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake):
# programs for Windows 7 and later, every .exe in bin/, stripped unless built for debugging,
# linked statically (see the toolchain file) so that no DLL of the compiler goes beside them.
if(KESTROVANE_SANITIZE)
  message(FATAL_ERROR "mingw-w64 has no AddressSanitizer: configure the Windows build without KESTROVANE_SANITIZE")
endif()
enable_language(RC)

add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-s>)

# Folders that only make sense on POSIX: the benchmark measures the POSIX calls.
set(KestrovanePosixOnlyFolders bench)
