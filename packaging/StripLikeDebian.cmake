# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged install of a .deb before it packs it and
# moves the debug symbols into the -dbgsym package: the programs lose the sections dh_strip
# removes from Debian's own, .comment (the compilers' version strings) and .note. Their build
# id is a note of its own (.note.gnu.build-id) and stays, so the -dbgsym still matches.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "StripLikeDebian.cmake: no staged install in '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
find_program(OBJCOPY objcopy REQUIRED)
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/*" "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program ${programs})
  execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "StripLikeDebian.cmake: objcopy ${program}: ${error}")
  endif()
endforeach()
