# Shared part of the MinGW-w64 toolchains; the including file sets
# TOVRA_MINGW_TRIPLET (i686-w64-mingw32 or x86_64-w64-mingw32) first.
#
# Thread model: Debian ships each compiler twice, -win32 and -posix. GCC 12's
# win32 model has no std::thread, std::mutex or std::condition_variable (they
# came to it in GCC 13), and the tests start threads (COM is per thread), so
# the posix model it is. Its winpthread runtime links in statically below,
# so no libwinpthread-1.dll goes beside the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 5.1)

set(CMAKE_C_COMPILER ${TOVRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOVRA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOVRA_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${TOVRA_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TOVRA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that needs only the system's DLLs: libgcc, libstdc++ and
# winpthread go into every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
