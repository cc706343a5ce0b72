# cmake -DPROGRAM=x.exe -DOBJDUMP=objdump -DCXX=g++ -DPROBE=probe.cpp [-DEXPECT_REFUSED=a|b] -P CheckImportsForXp.cmake
# A program that loads on Windows XP SP3: Wine's own DLLs export later calls whatever system it
# plays, so its loader proves nothing; the import table does. Each of these must hold:
# - every DLL it imports from is one that Windows XP has;
# - every function it imports from them, but the C run-time library's, is declared by the
#   mingw-w64 headers for Windows XP SP3 (_WIN32_WINNT 0x0501): a probe that takes the address of
#   each one is compiled with the cross compiler;
# - nothing it imports from msvcrt.dll came with a later system's msvcrt.dll: the secure "_s"
#   functions, the "_l" locale ones, the debug ones, and the others that Vista's added;
# - its PE header asks for no later system than 5.1 (Windows XP), for the system and the subsystem.
# Every refusal is printed, and any fails the check. With EXPECT_REFUSED, the check of a program
# made to break these rules: it passes only if each item of the list (split at "|") is named by
# a refusal.
set(XpDlls advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32
    version winmm ws2_32)
# msvcrt.dll of Windows Vista and later, by the form of the name and by name.
set(LaterMsvcrtForms "_s$" "_s_l$" "_l$" "_dbg$" "^_Crt" "^__ExceptionPtr" "^_?_libm_sse2_" "^_W_Get")
set(LaterMsvcrtNames
    _fseeki64 _ftelli64 _mkgmtime _mkgmtime64 _mkgmtime32 __CxxFrameHandler2 __CxxFrameHandler3
    ___lc_collate_cp_func _wctype __pwctype_func _abs64 _rotl64 _rotr64 _initterm_e _invalid_parameter
    _freea _ftol2 _ftol2_sse _ftol2_sse_excpt _except_handler4_common _local_unwind4 __daylight
    __dstbias __strncnt __wcsncnt _difftime32 _difftime64 _time32 _ctime32 _gmtime32 _localtime32
    _mktime32 _utime32 _futime32 _ftime32 _wctime32 _wutime32 _vcprintf _vcwprintf _snprintf_c
    _swprintf_c _vsnprintf_c _vswprintf_c _mbsnlen _mbstrnlen _chvalidator _crtAssertBusy
    _crtBreakAlloc _crtDbgFlag _Wcsftime __AdjustPointer _create_locale _free_locale
    _get_current_locale btowc mbrlen mbrtowc mbsrtowcs wcrtomb wcsrtombs wctob strnlen wcsnlen
    _get_errno _set_errno _get_doserrno _set_doserrno _get_fmode _set_fmode _get_environ
    _get_wenviron _get_pgmptr _get_wpgmptr _get_output_format _set_output_format _get_osplatform
    _get_osver _get_winmajor _get_winminor _get_winver _set_controlfp _get_fileinfo _set_fileinfo
    _get_invalid_parameter_handler _set_invalid_parameter_handler _swprintf _vswprintf utime)
# Calls of Vista and later that the headers might declare for XP all the same: named, to be sure.
set(LaterSystemNames GetTickCount64 InitializeSRWLock AcquireSRWLockExclusive
    InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW
    WakeAllConditionVariable InitOnceExecuteOnce InitOnceBeginInitialize GetFileInformationByHandleEx
    SetFileInformationByHandle CreateSymbolicLinkA CreateSymbolicLinkW GetFinalPathNameByHandleA
    GetFinalPathNameByHandleW)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

set(refusals)
macro(refuse text)
  list(APPEND refusals "${text}")
  message(STATUS "refused: ${text}")
endmacro()

# The import tables: a "DLL Name:" line, then one line per function, "<hint> <name>".
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(systemFunctions)
set(functionCount 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[\t ]*DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    string(REGEX REPLACE "\\.dll$" "" dll "${dll}")
    list(FIND XpDlls "${dll}" known)
    if(known EQUAL -1)
      refuse("${dll}.dll, which Windows XP does not have")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@?$]*)$")
    set(function "${CMAKE_MATCH_1}")
    math(EXPR functionCount "${functionCount} + 1")
    if(dll STREQUAL "msvcrt")
      list(FIND LaterMsvcrtNames "${function}" later)
      foreach(form IN LISTS LaterMsvcrtForms)
        if(function MATCHES "${form}")
          set(later 0)
        endif()
      endforeach()
      if(NOT later EQUAL -1)
        refuse("msvcrt.dll's ${function}, which Windows XP's msvcrt.dll does not have")
      endif()
    else()
      list(FIND LaterSystemNames "${function}" later)
      if(NOT later EQUAL -1)
        refuse("${dll}.dll's ${function}, which came with Windows Vista or later")
      endif()
      list(APPEND systemFunctions "${function}")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ *$")
    refuse("a function of ${dll}.dll imported by its number, which the headers cannot vouch for")
  elseif(line MATCHES "^[A-Z]")  # the next part of the dump
    set(dll "")
  endif()
endforeach()
if(functionCount EQUAL 0)
  message(FATAL_ERROR "no imported function found in ${PROGRAM}: the dump's form has changed")
endif()

# The probe: each system function by its name, as the XP SP3 headers declare it, or a compile
# error naming it.
list(REMOVE_DUPLICATES systemFunctions)
set(probe "// Made by CheckImportsForXp.cmake from the import table of ${PROGRAM}.\n")
string(APPEND probe "#include <windows.h>\n#include <commctrl.h>\n#include <commdlg.h>\n#include <shlobj.h>\n")
string(APPEND probe "#include <wincrypt.h>\n#include <process.h>\n\nvoid Probe()\n{\n")
foreach(function IN LISTS systemFunctions)
  string(APPEND probe "    { auto* imported = &::${function}; (void)imported; }\n")
endforeach()
string(APPEND probe "}\n")
file(WRITE "${PROBE}" "${probe}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${CXX}" -std=c++20 -fsyntax-only -D_WIN32_WINNT=0x0501 -DWINVER=0x0501
                        -DNTDDI_VERSION=0x05010300 -DWIN32_LEAN_AND_MEAN "${PROBE}"
                ERROR_VARIABLE probeErrors RESULT_VARIABLE probeFailed)
if(probeFailed)
  string(REGEX MATCHALL "'::[A-Za-z0-9_]+' has not been declared" undeclared "${probeErrors}")
  foreach(error IN LISTS undeclared)
    string(REGEX REPLACE "^'::([A-Za-z0-9_]+).*$" "\\1" function "${error}")
    refuse("${function}, which the headers do not declare for Windows XP SP3")
  endforeach()
  if(NOT undeclared)
    refuse("the probe of the imported functions did not compile: ${probeErrors}")
  endif()
endif()

# The system the program asks for, in its PE header.
foreach(field OSystem Subsystem)
  if(NOT dump MATCHES "Major${field}Version\t+([0-9]+)" )
    message(FATAL_ERROR "no Major${field}Version in the dump of ${PROGRAM}")
  endif()
  set(major ${CMAKE_MATCH_1})
  string(REGEX MATCH "Minor${field}Version\t+([0-9]+)" ignored "${dump}")
  set(minor ${CMAKE_MATCH_1})
  if(major GREATER 5 OR (major EQUAL 5 AND minor GREATER 1))
    refuse("a PE header that asks for ${field} version ${major}.${minor}, later than Windows XP's 5.1")
  endif()
endforeach()

if(DEFINED EXPECT_REFUSED)
  string(REPLACE "|" ";" EXPECT_REFUSED "${EXPECT_REFUSED}")
  foreach(expected IN LISTS EXPECT_REFUSED)
    set(named FALSE)
    foreach(refusal IN LISTS refusals)
      string(FIND "${refusal}" "${expected}" at)
      if(NOT at EQUAL -1)
        set(named TRUE)
      endif()
    endforeach()
    if(NOT named)
      message(FATAL_ERROR "the check did not refuse ${expected} in ${PROGRAM}")
    endif()
  endforeach()
  message(STATUS "${PROGRAM}: every rule broken on purpose was refused")
elseif(refusals)
  list(LENGTH refusals count)
  message(FATAL_ERROR "${PROGRAM} would not load on Windows XP SP3 (${count} refusals above)")
else()
  list(LENGTH systemFunctions systemCount)
  message(STATUS "${PROGRAM}: loads on Windows XP SP3 (${functionCount} imports, ${systemCount} of the system's declared for XP)")
endif()
