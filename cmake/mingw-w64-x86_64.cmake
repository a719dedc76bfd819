# Debian's MinGW-w64 for 64-bit Windows: the same sources, and the build that
# every machine here can run under the 64-bit Wine loader.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TOVRA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
