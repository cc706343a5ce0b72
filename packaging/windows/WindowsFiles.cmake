# The Windows install, as the .zip holds it: one folder with both programs, README.txt,
# LICENSE.txt, and in licenses/ the notices that the parts of the toolchain linked statically
# into the programs require: the mingw-w64 runtime, and GCC's runtime libraries
# (libgcc, libstdc++) with the GCC Runtime Library Exception. Each notice is the copyright file
# of the toolchain's own Debian package that holds the part. Every text is in Windows line endings.
install(TARGETS kestrovane kestrovane-cli RUNTIME DESTINATION .)

# Writes SOURCE as DESTINATION in the build folder with CR LF line endings, for the install.
function(kestrovane_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${destination} "${text}")
  get_filename_component(folder ${destination} DIRECTORY)
  if(folder STREQUAL "")
    set(folder .)
  endif()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${destination} DESTINATION ${folder})
endfunction()

# The copyright file of the Debian package that holds LIBRARY as the compiler finds it.
function(kestrovane_toolchain_notice library result)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE status
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT status EQUAL 0 OR NOT EXISTS ${copyright})
    message(FATAL_ERROR "No copyright file found for ${library} (${path}): the .zip needs its notice")
  endif()
  set(${result} ${copyright} PARENT_SCOPE)
endfunction()

configure_file(windows/README.txt.in README.txt.lf @ONLY)
kestrovane_windows_text(${CMAKE_CURRENT_BINARY_DIR}/README.txt.lf README.txt)
kestrovane_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
kestrovane_toolchain_notice(libmingw32.a mingwNotice)
kestrovane_toolchain_notice(libgcc.a gccNotice)
kestrovane_windows_text(${mingwNotice} licenses/mingw-w64-runtime.txt)
kestrovane_windows_text(${gccNotice} licenses/gcc-runtime-libraries.txt)
