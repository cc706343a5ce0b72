# GoogleTest built from its source with this build's compiler, for a cross build whose programs
# cannot link the host's libraries (Debian's package googletest puts the source in /usr/src).
# Gives the targets GTest::gtest and GTest::gtest_main, and lets the tests' find_package(GTest)
# find them.
set(KESTROVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${KESTROVANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${KESTROVANE_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Windows' own threads and locks, not winpthreads'.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
# GoogleTest's own code is not held to this project's warnings.
get_directory_property(kestrovaneCompileOptions COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${KESTROVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${kestrovaneCompileOptions}")
# The compiler's C++ library has no std::mutex in this build (see the toolchain file): GoogleTest's
# Notification, which needs one, comes from a header of ours that takes the place of its custom one.
# (-iquote: searched for its #include "..." before every -I and -isystem folder).
target_compile_options(gtest PUBLIC -iquote ${CMAKE_SOURCE_DIR}/tests/support/windows/googletest)
target_link_libraries(gtest PUBLIC kestrovane_platform)
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# find_package(GTest) takes a package configuration first; this one says the targets are here.
file(WRITE ${CMAKE_BINARY_DIR}/googletest-config/GTestConfig.cmake
     "# GoogleTest is built inside this project (cmake/GoogleTestFromSource.cmake).\n")
set(GTest_DIR ${CMAKE_BINARY_DIR}/googletest-config CACHE PATH "" FORCE)
