# One probe of a wall between the build's targets: a file that includes HEADER, compiled with the
# command of a source of TARGET (from the build's compile_commands.json), so it sees exactly what
# that target's own sources see. EXPECT is "refuses" (the include must fail because the header
# is not found) or "sees" (it must compile).
#   cmake -DCOMMANDS=compile_commands.json -DTARGET=kestrovane_forms -DHEADER=FileLayer.h
#         -DEXPECT=refuses -DPROBE=probe.cpp -P CompileProbe.cmake
foreach(required COMMANDS TARGET HEADER EXPECT PROBE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CompileProbe.cmake needs -D${required}=...")
  endif()
endforeach()

# The first compile command whose object file is the target's.
file(READ "${COMMANDS}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(command "")
foreach(index RANGE ${last})
  string(JSON entry GET "${database}" ${index})
  string(JSON candidate GET "${entry}" command)
  if(candidate MATCHES " -o [^ ]*CMakeFiles/${TARGET}\\.dir/")
    set(command "${candidate}")
    string(JSON directory GET "${entry}" directory)
    string(JSON source GET "${entry}" file)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "No source of ${TARGET} in ${COMMANDS}")
endif()

# The same command on the probe, checked for its syntax only: no object file, no dependency file.
file(WRITE "${PROBE}" "#include \"${HEADER}\"\n")
separate_arguments(arguments UNIX_COMMAND "${command}")
set(probeCommand "")
set(skipNext FALSE)
foreach(argument IN LISTS arguments)
  if(skipNext)
    set(skipNext FALSE)
  elseif(argument MATCHES "^-(o|MF|MT|MQ)$")
    set(skipNext TRUE)
  elseif(argument MATCHES "^-(c|MD|MMD)$")
  elseif(argument STREQUAL source)
    list(APPEND probeCommand "${PROBE}")
  else()
    list(APPEND probeCommand "${argument}")
  endif()
endforeach()
list(APPEND probeCommand -fsyntax-only)
execute_process(COMMAND ${probeCommand} WORKING_DIRECTORY "${directory}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)

string(REPLACE "." "\\." headerPattern "${HEADER}")
if(EXPECT STREQUAL "sees")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET} cannot include ${HEADER}, which it is meant to see:\n${output}")
  endif()
elseif(EXPECT STREQUAL "refuses")
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} can include ${HEADER}: the wall between them is open")
  endif()
  # g++: "FileLayer.h: No such file or directory"; clang: "'FileLayer.h' file not found".
  if(NOT output MATCHES "${headerPattern}'?: No such file or directory|'${headerPattern}' file not found")
    message(FATAL_ERROR "The probe of ${HEADER} in ${TARGET} failed, but not for want of the header:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is refuses or sees, not ${EXPECT}")
endif()
