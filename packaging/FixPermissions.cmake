# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged install before it packs it: every folder
# becomes rwxr-xr-x, as Debian's dh_fixperms leaves them. CPack and the install make folders
# with mkdir, which the umask of the one who builds narrows (077 gives rwx------, a package
# whose folders no other user can enter). The files keep the modes install() gives them
# whatever the umask: 0755 for the programs, 0644 for the rest.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "FixPermissions.cmake: no staged install in '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry "${CPACK_TEMPORARY_DIRECTORY}" ${entries})
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
