# Runs PROGRAM with ARGUMENT and no display, and fails unless it exits with 0, prints nothing on
# standard error, and prints lines on standard output that, without the last line break, match
# the regular expression EXPECTED.
#   cmake -DPROGRAM=... -DARGUMENT=--version -DEXPECTED=... -P CheckOutput.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND ${PROGRAM} ${ARGUMENT}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} ended with ${status}:\n${output}${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} wrote to standard error:\n${errors}")
endif()
string(REGEX REPLACE "\n$" "" lines "${output}")
if(lines STREQUAL output OR NOT lines MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} printed\n${output}\nwhich does not match ${EXPECTED}")
endif()
