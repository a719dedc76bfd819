# Debian's MinGW-w64 for 32-bit Windows: the program that ships.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TOVRA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
