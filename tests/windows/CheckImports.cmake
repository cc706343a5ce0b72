# cmake -DPROGRAM=x.exe -DOBJDUMP=objdump -DALLOWED=allowed-imports.txt [-DEXPECT_REFUSED=a|b] -P CheckImports.cmake
# A program that loads on Windows 2000 SP4: Wine's own DLLs export later calls whatever system it
# plays, so its loader proves nothing; the import table does, read against the reviewed list of
# every function the programs may import with the first Windows that exports it (ALLOWED,
# allowed-imports.txt). Each of these must hold:
# - every function it imports is on the list, by its DLL and its name: a new one fails until it is
#   added with its system, and nothing is taken on the word of the headers, which guard almost
#   nothing below Vista;
# - none came later than Windows 2000 SP4;
# - none is imported by its number, which no list can vouch for;
# - its PE header asks for no later system than 5.0 (Windows 2000), for the system and the
#   subsystem.
# Every refusal is printed, and any fails the check. With EXPECT_REFUSED, the check of a program
# made to break these rules: it passes only if each item of the list (split at "|") is named by
# a refusal.
set(Floor "2000 SP4")
set(Systems "2000" "2000 SP4" "XP" "XP SP2" "XP SP3" "Vista" "7" "8" "8.1" "10")
list(FIND Systems "${Floor}" floorIndex)

# The list: "<dll> <function> <system>" a line, "#" starting a comment.
file(STRINGS "${ALLOWED}" listLines)
set(listedKeys)
set(listedSystems)
foreach(line IN LISTS listLines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z0-9_]+\\.dll)[ \t]+([A-Za-z_][A-Za-z0-9_@?$]*)[ \t]+([0-9A-Za-z. ]+[0-9A-Za-z])[ \t]*$")
    message(FATAL_ERROR "${ALLOWED}: not a line of the list: ${line}")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  set(key "${dll}:${CMAKE_MATCH_2}")
  set(system "${CMAKE_MATCH_3}")
  list(FIND Systems "${system}" systemIndex)
  if(systemIndex EQUAL -1)
    message(FATAL_ERROR "${ALLOWED}: ${key} names no system of the list: ${system}")
  endif()
  list(FIND listedKeys "${key}" known)
  if(NOT known EQUAL -1)
    message(FATAL_ERROR "${ALLOWED}: ${key} is listed twice")
  endif()
  list(APPEND listedKeys "${key}")
  list(APPEND listedSystems "${system}")
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

set(refusals)
macro(refuse text)
  list(APPEND refusals "${text}")
  message(STATUS "refused: ${text}")
endmacro()

# The import tables: a "DLL Name:" line, then one line per function, "<hint> <name>".
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(functionCount 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[\t ]*DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@?$]*)$")
    set(key "${dll}:${CMAKE_MATCH_1}")
    math(EXPR functionCount "${functionCount} + 1")
    set(function "${CMAKE_MATCH_1}")
    list(FIND listedKeys "${key}" known)
    if(known EQUAL -1)
      refuse("${dll}'s ${function}, which is not on ${ALLOWED}: add it with the first Windows that exports it")
    else()
      list(GET listedSystems ${known} system)
      list(FIND Systems "${system}" systemIndex)
      if(systemIndex GREATER floorIndex)
        refuse("${dll}'s ${function}, which came with Windows ${system}, later than Windows ${Floor}")
      endif()
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ *$")
    refuse("a function of ${dll} imported by its number, which no list can vouch for")
  elseif(line MATCHES "^[A-Z]")  # the next part of the dump
    set(dll "")
  endif()
endforeach()
if(functionCount EQUAL 0)
  message(FATAL_ERROR "no imported function found in ${PROGRAM}: the dump's form has changed")
endif()

# The system the program asks for, in its PE header.
foreach(field OSystem Subsystem)
  if(NOT dump MATCHES "Major${field}Version\t+([0-9]+)")
    message(FATAL_ERROR "no Major${field}Version in the dump of ${PROGRAM}")
  endif()
  set(major ${CMAKE_MATCH_1})
  string(REGEX MATCH "Minor${field}Version\t+([0-9]+)" ignored "${dump}")
  set(minor ${CMAKE_MATCH_1})
  if(major GREATER 5 OR (major EQUAL 5 AND minor GREATER 0))
    refuse("a PE header that asks for ${field} version ${major}.${minor}, later than Windows 2000's 5.0")
  endif()
endforeach()

if(DEFINED EXPECT_REFUSED)
  string(REPLACE "|" ";" EXPECT_REFUSED "${EXPECT_REFUSED}")
  foreach(expected IN LISTS EXPECT_REFUSED)
    set(named FALSE)
    foreach(refusal IN LISTS refusals)
      string(FIND "${refusal}" "${expected}" at)
      if(NOT at EQUAL -1)
        set(named TRUE)
      endif()
    endforeach()
    if(NOT named)
      message(FATAL_ERROR "the check did not refuse ${expected} in ${PROGRAM}")
    endif()
  endforeach()
  message(STATUS "${PROGRAM}: every rule broken on purpose was refused")
elseif(refusals)
  list(LENGTH refusals count)
  message(FATAL_ERROR "${PROGRAM} would not load on Windows ${Floor} (${count} refusals above)")
else()
  message(STATUS "${PROGRAM}: loads on Windows ${Floor} (${functionCount} imports, each on ${ALLOWED})")
endif()
