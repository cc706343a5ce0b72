# The test helpers on Windows, included by tests/support/CMakeLists.txt in place of the POSIX
# ones: the desktop through the shell's folder setting, the read-only attribute, and a second
# program (kestrovane-test-holder.exe, beside the tests) that holds a file with share mode 0.
add_library(kestrovane_test_support STATIC
  TestFiles.cpp
  windows/TempDesktop.cpp
  windows/HostFiles.cpp
  windows/HeldFile.cpp
  windows/EndedProcess.cpp
  windows/ChildProcess.cpp
  OneProcessor.cpp)
target_include_directories(kestrovane_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/windows)
target_link_libraries(kestrovane_test_support PUBLIC kestrovane_engine kestrovane_platform GTest::gtest)

add_executable(kestrovane-test-holder windows/HoldFile.cpp)
add_dependencies(kestrovane_test_support kestrovane-test-holder)

# The file calls are kernel32's own here and cannot be wrapped at link time: the library is
# empty, and the tests that arm a fault are POSIX-only.
add_library(kestrovane_fault_injection INTERFACE)
target_include_directories(kestrovane_fault_injection INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
