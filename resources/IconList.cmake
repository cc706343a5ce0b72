# Which pixel maps make which icon file, largest image first. Read by resources/ to regenerate
# the icons and by the tests to check that the checked-in files still match their maps.
# The tile's 16 x 16 image is the window icon's, so both name the same map.
set(KestrovaneIcons WindowIcon Tile)
set(KestrovaneIconMaps_WindowIcon window-icon-32.txt window-icon-16.txt)
set(KestrovaneIconMaps_Tile tile-32.txt window-icon-16.txt)

# The full paths of an icon's pixel maps, given the resources/ folder.
function(kestrovane_icon_map_paths icon resourcesFolder outVariable)
  set(paths)
  foreach(map IN LISTS KestrovaneIconMaps_${icon})
    list(APPEND paths ${resourcesFolder}/pixmaps/${map})
  endforeach()
  set(${outVariable} ${paths} PARENT_SCOPE)
endfunction()
