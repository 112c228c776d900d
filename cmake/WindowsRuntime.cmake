# What a Windows machine with nothing installed needs beside the launcher:
# Qt's DLLs, the windows platform plugin, the native style plugin and the
# MinGW runtime, and Qt's own translations. `cmake --install` lays them out with the executable, so the
# installed folder is the portable package.
if(NOT WIN32 OR NOT TARGET velkrin-launcher)
  return()
endif()

foreach(module Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()

# libssp-0.dll is the stack protector's (the build's hardening). The list of
# the files found goes to release/windows-runtime.txt, for the notices that
# name where each one comes from (scripts/windows-notices.sh).
set(velkrin_runtime_found "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  find_file(velkrin_runtime_${dll} ${dll} PATHS ${VELKRIN_MINGW_RUNTIME_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT velkrin_runtime_${dll})
    message(FATAL_ERROR "${dll} of the MinGW runtime not found in ${VELKRIN_MINGW_RUNTIME_DIRS}")
  endif()
  install(FILES ${velkrin_runtime_${dll}} DESTINATION .)
  string(APPEND velkrin_runtime_found "${velkrin_runtime_${dll}}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/release/windows-runtime.txt "${velkrin_runtime_found}")

# Qt's own texts (its buttons, the file dialogs) in the player's language:
# the translation files of Debian's qt6-translations-l10n, which are the same
# on every platform, in translations\ beside the executable, where the
# launcher looks for them.
set(VELKRIN_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "The folder holding Qt's qtbase_*.qm translation files")
file(GLOB velkrin_qt_translations ${VELKRIN_QT_TRANSLATIONS_DIR}/qtbase_*.qm)
if(NOT velkrin_qt_translations)
  message(FATAL_ERROR "no qtbase_*.qm in ${VELKRIN_QT_TRANSLATIONS_DIR} (Debian package qt6-translations-l10n)")
endif()
install(FILES ${velkrin_qt_translations} DESTINATION translations)
