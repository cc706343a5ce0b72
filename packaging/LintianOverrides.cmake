# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged install of the .deb files before it packs
# them: each package gets the lintian overrides of the source package's (debian/PACKAGE.lintian-
# overrides) in usr/share/lintian/overrides/PACKAGE, where dh_lintian puts them.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "LintianOverrides.cmake: no staged install in '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
foreach(component package IN ZIP_LISTS CPACK_KESTROVANE_COMPONENTS CPACK_KESTROVANE_PACKAGES)
  set(overrides "${CPACK_KESTROVANE_SOURCE_DIR}/debian/${package}.lintian-overrides")
  set(folder "${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
  if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${component}")
    continue()
  endif()
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${overrides}" "${folder}/${package}")
  file(CHMOD "${folder}/${package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
