# CPack: two .deb files from a Linux build, a .zip from a Windows build. scripts/package makes them.
set(CPACK_PACKAGE_NAME kestrovane)
set(CPACK_PACKAGE_VENDOR "The Kestrovane developers")
set(CPACK_PACKAGE_CONTACT "The Kestrovane developers <kestrovane@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kestrovane.example.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The staged folders get their modes before CPack packs them, whatever the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/FixPermissions.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut files into 1.44 MB diskette pieces and join them back")
  set(CPACK_STRIP_FILES ON)
  # Unpacks into one folder of that name.
  set(CPACK_PACKAGE_FILE_NAME kestrovane-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  # One package per component: kestrovane-cli needs no desktop stack, so a server can have it
  # alone; kestrovane is the window, with Qt.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL cli)
  if(KESTROVANE_GUI)
    list(APPEND CPACK_COMPONENTS_ALL window)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kestrovane-cli_1.0_amd64.deb, kestrovane_1.0_amd64.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The debug symbols go into a package of their own each, PACKAGE-dbgsym (.ddeb), as Debian's
  # own builds keep them; the programs in the packages are stripped of them. CPack strips and
  # keeps them itself, so CPACK_STRIP_FILES stays off here.
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  # CPack's strip keeps the compilers' .comment section, which dh_strip removes; and the lintian
  # overrides go in as dh_lintian puts them. Both before the modes are set.
  set(CPACK_KESTROVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_KESTROVANE_COMPONENTS cli window)
  set(CPACK_KESTROVANE_PACKAGES kestrovane-cli kestrovane)
  list(PREPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/StripLikeDebian.cmake
       ${CMAKE_CURRENT_SOURCE_DIR}/LintianOverrides.cmake)
  # The packages install where the build was configured to (scripts/package: /usr).
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

  set(CPACK_DEBIAN_CLI_PACKAGE_NAME kestrovane-cli)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME kestrovane)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS kestrovane-cli)
  # The descriptions are the source package's (debian/control): the first line the synopsis,
  # which says what the package holds, the rest the extended description, one paragraph per
  # block of lines. (CPack would put a project-wide CPACK_PACKAGE_DESCRIPTION_SUMMARY in front
  # as the synopsis of both: none is set here.)
  include(${CMAKE_CURRENT_LIST_DIR}/ControlDescriptions.cmake)
  kestrovane_control_description(kestrovane-cli CPACK_DEBIAN_CLI_DESCRIPTION)
  kestrovane_control_description(kestrovane CPACK_DEBIAN_WINDOW_DESCRIPTION)
endif()

include(CPack)
