# Writes every icon afresh from its pixel maps and compares it with the checked-in file, so that
# the maps and the icons cannot drift apart.
#   cmake -DWRITER=<icon writer> -DRESOURCES=<resources folder> -DOUTPUT=<scratch folder> -P <this>
include(${RESOURCES}/IconList.cmake)
file(MAKE_DIRECTORY ${OUTPUT})
set(stale)
foreach(icon IN LISTS KestrovaneIcons)
  kestrovane_icon_map_paths(${icon} ${RESOURCES} maps)
  execute_process(COMMAND ${WRITER} ${OUTPUT}/${icon}.ico ${maps} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the icon writer failed on ${icon} (${result})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${icon}.ico ${RESOURCES}/icons/${icon}.ico
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${icon}.ico)
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "resources/icons/ does not match resources/pixmaps/ for: ${stale}. "
                      "Rebuild them with the target kestrovane_regenerate_icons.")
endif()
message(STATUS "the icons match their pixel maps: ${KestrovaneIcons}")
