# The Windows test leg when cross-compiling with MinGW-w64: GoogleTest
# built from Debian's sources with the cross compiler (Debian ships no
# Windows build of it), and the test programs run under Wine.
#
# Included before the project's warning flags are set, so that GoogleTest's
# own sources are built with their defaults.

set(QUORVEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target when cross-compiling")
if(NOT EXISTS ${QUORVEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources missing in ${QUORVEL_GOOGLETEST_SOURCE_DIR}: run scripts/setup.sh")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Its targets already carry the GTest::gtest, GTest::gtest_main and
# GTest::gmock names that find_package(GTest) gives on Linux.
add_subdirectory(${QUORVEL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(name gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${name})
    add_library(GTest::${name} ALIAS ${name})
  endif()
endforeach()

# Wine runs the test programs: a prefix of their own inside the build
# folder, no debug chatter, no display. Wine maps the drive Z: to the Unix
# root, which is how the programs find the source tree's test data.
find_program(QUORVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUORVEL_WINE)
  message(FATAL_ERROR "wine64 is missing: run scripts/setup.sh")
endif()
set(QUORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${QUORVEL_WINE_PREFIX} WINEDEBUG=-all DISPLAY= ${QUORVEL_WINE})
