# cmake -DSCDOC=... -DSOURCE=page.1.scd -DOUTPUT=page.1 -P WriteManPage.cmake
# Writes a man page from its scdoc source, with no word broken at a line's end, so that a command
# or a name copied out of the rendered page is the one to type. scdoc's ".nh" is undone by the
# man macros' .TH, which hyphenate by the register HY: it is set to 0 before .TH. And groff
# breaks a line after a hyphen a word already holds ("kestrovane-" then "cli") unless the
# hyphen characters lose that property (.cflags 0).
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE page RESULT_VARIABLE status
                ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc ${SOURCE}: ${error}")
endif()
string(REGEX REPLACE "\n\\.TH " "\n.nr HY 0\n.cflags 0 - \\\\- \\\\[hy]\n.TH " page "${page}")
if(NOT page MATCHES "\n\\.nr HY 0\n\\.cflags [^\n]*\n\\.TH ")
  message(FATAL_ERROR "${SOURCE}: scdoc wrote no .TH line")
endif()
file(WRITE ${OUTPUT} "${page}")
