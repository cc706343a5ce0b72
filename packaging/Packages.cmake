# CPack: a .deb from a Linux build, a .zip from a Windows build. scripts/package makes both.
set(CPACK_PACKAGE_NAME kestrovane)
set(CPACK_PACKAGE_VENDOR "The Kestrovane team")
set(CPACK_PACKAGE_CONTACT "The Kestrovane team <kestrovane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut files into 1.44 MB diskette pieces and join them back")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kestrovane.example.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Unpacks into one folder of that name.
  set(CPACK_PACKAGE_FILE_NAME kestrovane-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kestrovane_1.0_amd64.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The package installs where the build was configured to (scripts/package: /usr).
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  # CPack writes the summary as the synopsis and this as the extended description, one
  # paragraph per block of lines.
  set(CPACK_PACKAGE_DESCRIPTION
      "Kestrovane cuts any file into pieces that each fit a 1.44 MB floppy
diskette, and later joins the pieces back into a byte-for-byte copy of the
file. A split writes an empty file that bears the name of the file, and the
pieces FILE Disk 1, FILE Disk 2 and so on, each at most 1,457,644 bytes, into
the folder Kestrovane1 on the desktop. The names and the lengths are the whole
layout, with no header and no checksum.

The package holds the window program kestrovane (Qt 6) and the command-line
program kestrovane-cli.")
endif()

include(CPack)
