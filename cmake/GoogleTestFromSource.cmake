# GoogleTest compiled with the cross compiler from Debian's sources (package
# googletest), as GTest::gtest and GTest::gtest_main like the host's package.
set(TOVRA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS ${TOVRA_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TOVRA_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Win32 threads inside GoogleTest; it does not use pthreads on MinGW anyway.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${TOVRA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Test code: not optimised, as the tests' own sources (tests/CMakeLists.txt).
target_compile_options(gtest PRIVATE -O0)
target_compile_options(gtest_main PRIVATE -O0)
