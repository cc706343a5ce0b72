# cmake -DPROGRAM=x.exe -DOBJDUMP=objdump -P CheckProgramFile.cmake
# A program that travels on one diskette, alone: a 32-bit Windows program (PE32, Intel 80386),
# stripped and under 1 MiB, that needs no DLL but the system's own.
file(SIZE "${PROGRAM}" size)
if(size GREATER_EQUAL 1048576)
  message(FATAL_ERROR "${PROGRAM} has ${size} bytes, not under 1,048,576")
endif()

file(READ "${PROGRAM}" dosHeader LIMIT 64 HEX)
string(SUBSTRING "${dosHeader}" 0 4 magic)
if(NOT magic STREQUAL "4d5a")
  message(FATAL_ERROR "${PROGRAM} is no Windows program (no MZ header)")
endif()
# e_lfanew, little-endian, at offset 0x3c: where the PE header starts.
string(SUBSTRING "${dosHeader}" 120 8 offsetHex)
set(peOffset 0)
foreach(byteIndex 3 2 1 0)
  math(EXPR position "${byteIndex} * 2")
  string(SUBSTRING "${offsetHex}" ${position} 2 byte)
  math(EXPR peOffset "${peOffset} * 256 + 0x${byte}")
endforeach()
file(READ "${PROGRAM}" peHeader OFFSET ${peOffset} LIMIT 26 HEX)
string(SUBSTRING "${peHeader}" 0 8 signature)    # "PE\0\0"
string(SUBSTRING "${peHeader}" 8 4 machine)      # 0x014c, Intel 80386
string(SUBSTRING "${peHeader}" 48 4 optionalMagic)  # 0x010b, PE32
if(NOT signature STREQUAL "50450000" OR NOT machine STREQUAL "4c01" OR NOT optionalMagic STREQUAL "0b01")
  message(FATAL_ERROR "${PROGRAM} is not a PE32 program for Intel 80386 (${signature} ${machine} ${optionalMagic})")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(dll MATCHES "^(libstdc|libgcc|libwinpthread|libgomp|libssp)")
    message(FATAL_ERROR "${PROGRAM} needs ${dll} beside it: it is not linked statically")
  endif()
endforeach()
if(dump MATCHES "\\.debug_")
  message(FATAL_ERROR "${PROGRAM} is not stripped")
endif()
message(STATUS "${PROGRAM}: ${size} bytes, PE32, imports: ${imports}")
