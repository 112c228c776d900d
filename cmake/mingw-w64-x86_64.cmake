# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# Only the Qt-free base library and its tests are built this way
# (-DVELKRIN_BASE_ONLY=ON); the tests run under Wine (scripts/test-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELKRIN_MINGW_PREFIX x86_64-w64-mingw32)
# The compilers of the POSIX thread model: GoogleTest needs std::mutex, which
# GCC 12's win32 thread model (Debian's default alternative) lacks.
set(CMAKE_C_COMPILER ${VELKRIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELKRIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELKRIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELKRIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW runtime (libgcc, libstdc++, winpthread) is linked in, so the
# programs run without its DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine: ctest and gtest_discover_tests start them
# through it. The caller chooses the prefix (WINEPREFIX) and the locale.
find_program(VELKRIN_WINE NAMES wine64 wine)
if(VELKRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKRIN_WINE})
endif()
