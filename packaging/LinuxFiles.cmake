# The Linux install, in the components cli and window (see CMakeLists.txt beside this file).
include(GNUInstallDirs)
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)

# The changelog and the copyright are the Debian source package's (debian/ at the top), shipped
# in both kinds of package.
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set(copyright ${PROJECT_SOURCE_DIR}/debian/copyright)

# The release this build is: the date of the changelog's newest entry (" -- NAME <MAIL>  Tue,
# 22 Dec 2026 00:00:00 +0000"), as YYYY-MM-DD, for the metainfo.
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
if(NOT trailer MATCHES ",  ?([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in its newest entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(day LESS 10)
  string(PREPEND day 0)
endif()
if(month LESS 10)
  string(PREPEND month 0)
endif()
set(KESTROVANE_RELEASE_DATE ${year}-${month}-${day})

# Writes a man page from its scdoc source (man/WriteManPage.cmake: no word broken by a hyphen),
# with the version in its header, compressed as Debian wants it (gzip -n: no name and no time
# stamp inside). scdoc dates the page by SOURCE_DATE_EPOCH.
function(kestrovane_man_page page component)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.scd)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1)
  set(writer ${CMAKE_CURRENT_SOURCE_DIR}/man/WriteManPage.cmake)
  configure_file(man/${page}.1.scd ${source} @ONLY)
  add_custom_command(OUTPUT ${output}.gz
                     COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC} -DSOURCE=${source} -DOUTPUT=${output}
                             -P ${writer}
                     COMMAND ${GZIP} -9 -n -f ${output}
                     DEPENDS ${source} ${writer}
                     COMMENT "Writing the man page ${page}(1)")
  add_custom_target(kestrovane_man_page_${page} ALL DEPENDS ${output}.gz)
  install(FILES ${output}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

# The documents, compressed: the user's README and the changelog. Each package has them, with the
# copyright, in share/doc/PACKAGE, where Debian looks for a package's documents.
set(documents)
foreach(document ${CMAKE_CURRENT_SOURCE_DIR}/doc/README ${changelog})
  get_filename_component(name ${document} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/doc
                     COMMAND ${GZIP} -9 -n -c ${document} > ${compressed}
                     DEPENDS ${document}
                     COMMENT "Compressing ${name}")
  list(APPEND documents ${compressed})
endforeach()
add_custom_target(kestrovane_documents ALL DEPENDS ${documents})
function(kestrovane_documents package component)
  install(FILES ${documents} ${copyright} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${component})
endfunction()

# The command line.
install(TARGETS kestrovane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
kestrovane_man_page(kestrovane-cli cli)
kestrovane_documents(kestrovane-cli cli)
configure_file(${KESTROVANE_APP_ID}.cli.metainfo.xml.in ${KESTROVANE_APP_ID}.cli.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KESTROVANE_APP_ID}.cli.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT cli)

# The window.
if(KESTROVANE_GUI)
  install(TARGETS kestrovane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
  # The window tells the desktop which entry it belongs to (QGuiApplication::setDesktopFileName).
  target_compile_definitions(kestrovane PRIVATE KESTROVANE_APP_ID="${KESTROVANE_APP_ID}")
  kestrovane_man_page(kestrovane window)
  kestrovane_documents(kestrovane window)

  # The desktop entry starts the program by its full path, so it works from any prefix.
  set(KESTROVANE_WINDOW_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/kestrovane)
  configure_file(${KESTROVANE_APP_ID}.desktop.in ${KESTROVANE_APP_ID}.desktop @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KESTROVANE_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)

  # The metainfo's screenshots are the README's pictures, with their sizes read from the files.
  foreach(picture main-window instructions-window)
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    set(png ${PROJECT_SOURCE_DIR}/docs/screenshots/${picture}.png)
    file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
    string(SUBSTRING ${header} 0 8 width)
    string(SUBSTRING ${header} 8 8 height)
    string(MAKE_C_IDENTIFIER ${picture} key)
    math(EXPR KESTROVANE_${key}_WIDTH "0x${width}")
    math(EXPR KESTROVANE_${key}_HEIGHT "0x${height}")
  endforeach()
  configure_file(${KESTROVANE_APP_ID}.metainfo.xml.in ${KESTROVANE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KESTROVANE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)

  # The window icon in the hicolor theme, a PNG for each size, made from its pixel maps.
  add_subdirectory(icons)
endif()
