# Runs PROGRAM with ARGUMENT and no display, and fails unless it exits with STATUS (0 unless
# given), writes nothing on the other stream, and writes lines on STREAM ("output", the default,
# or "error") that, without the last line break, match the regular expression EXPECTED. With
# OUTPUT_FILE (such as /dev/full) standard output goes there, and only standard error is read.
#   cmake -DPROGRAM=... -DARGUMENT=--version -DEXPECTED=... [-DSTATUS=2 -DSTREAM=error]
#         [-DOUTPUT_FILE=/dev/full] -P CheckOutput.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT DEFINED STREAM)
  set(STREAM output)
endif()
if(DEFINED OUTPUT_FILE)
  execute_process(COMMAND ${PROGRAM} ${ARGUMENT}
                  RESULT_VARIABLE status OUTPUT_FILE ${OUTPUT_FILE} ERROR_VARIABLE errors)
  set(output "")
else()
  execute_process(COMMAND ${PROGRAM} ${ARGUMENT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
endif()
if(STREAM STREQUAL "error")
  set(checked "${errors}")
  set(other "${output}")
else()
  set(checked "${output}")
  set(other "${errors}")
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} ended with ${status}, not ${STATUS}:\n${output}${errors}")
endif()
if(NOT other STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} wrote to the wrong stream:\n${other}")
endif()
string(REGEX REPLACE "\n$" "" lines "${checked}")
if(lines STREQUAL checked OR NOT lines MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} printed\n${checked}\nwhich does not match ${EXPECTED}")
endif()
