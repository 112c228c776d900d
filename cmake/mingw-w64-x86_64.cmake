# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The whole launcher is built this way against Qt cross-built by
# scripts/build-windows-deps.sh (pass its prefix in CMAKE_PREFIX_PATH, with
# QT_HOST_PATH=/usr for the host's moc and uic). Tests run under Wine
# (scripts/test-windows.sh).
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
# Packages from the root path, and from the prefixes given (the cross-built
# Qt lives outside it).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The programs use the MinGW runtime's DLLs (libstdc++, libgcc, winpthread),
# as Qt's DLLs do, so that one C++ runtime serves all of them; the package
# ships them beside the executable, and the test run points Wine at them
# (WINEPATH).
set(VELKRIN_MINGW_RUNTIME_DIRS /usr/lib/gcc/${VELKRIN_MINGW_PREFIX}/12-posix /usr/${VELKRIN_MINGW_PREFIX}/lib)

# Test programs run under Wine: ctest starts them through it. The caller chooses the prefix (WINEPREFIX) and the locale.
find_program(VELKRIN_WINE NAMES wine64 wine)
if(VELKRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKRIN_WINE})
endif()
