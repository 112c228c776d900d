; The Windows installer, made with NSIS by scripts/make-installer.sh.
;
; It installs for the current user only, with no administrator prompt, into
; the user's programs folder (%LOCALAPPDATA%\Programs\Velkrin Launcher),
; where the launcher can write its Setting.ini beside itself. It adds a
; Start-menu entry and an entry in the list of installed programs (with a
; quiet uninstall command). Installing over an earlier version first removes
; that version's files through its own uninstaller; neither that nor the
; uninstaller ever removes Setting.ini or a file the player made (a language
; file of their own): only the files the installer put there. A shipped
; language file that the player changed (a translator's Russian.lng) counts
; as the player's: it is neither removed nor replaced by the shipped one.
;
; Windows keeps the files of a running program locked, so before it
; installs, upgrades or uninstalls, the installer looks for a running
; launcher and asks the player to close it (Retry / Cancel); a silent run
; (/S) gives up at once, changing nothing, with exit code 2.
;   /S installs and uninstalls silently.
;
; makensis -DRELEASE=installer-release.nsh -DFILES=files.nsh -DOUTFILE=setup.exe
;   RELEASE  the release's facts (name, version, ...), made by the build
;   FILES    the macros InstallFiles and UninstallFiles, made from the
;            laid-out launcher by scripts/make-installer.sh

; A 64-bit installer for the 64-bit launcher (it also runs where Wine has
; no 32-bit support).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "${RELEASE}"
!include "${FILES}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define EXE "velkrin-launcher.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VelkrinLauncher"
!define SHORTCUT "$SMPROGRAMS\${VELKRIN_NAME}.lnk"
; The mutex a running launcher holds (kRunningMarkName in
; src/platform/RunningMark.h).
!define RUNNING_MARK "Local\Velkrin Launcher running"
; Under the uninstall key: the write time of each language file the
; installer put there, to tell later whether the player has changed it.
!define INSTALLED_LANGUAGE "Installed Language\"

Name "${VELKRIN_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${VELKRIN_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${VELKRIN_NAME} ${VELKRIN_VERSION}"

!define MUI_ICON "${VELKRIN_ICON}"
!define MUI_UNICON "${VELKRIN_ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString LauncherRunning ${LANG_ENGLISH} "Velkrin Launcher is running. Close it, then choose Retry."
LangString LauncherRunning ${LANG_RUSSIAN} "Velkrin Launcher запущен. Закройте его и нажмите «Повтор»."

; Waits until no launcher runs, asking the player to close it; Cancel (and
; a silent run) ends the installer or uninstaller before it changes
; anything.
!macro WaitForNoLauncher
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(LauncherRunning)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
    ${EndIf}
!macroend

Function .onInit
  !insertmacro WaitForNoLauncher
FunctionEnd

Function un.onInit
  !insertmacro WaitForNoLauncher
FunctionEnd

; A shipped language file goes in only where none of that name is: one left
; there after the earlier version's uninstaller ran is the player's.
!macro InstallLanguageFile NAME SOURCE
  ${IfNot} ${FileExists} "$INSTDIR\Language\${NAME}"
    File "${SOURCE}"
    GetFileTime "$INSTDIR\Language\${NAME}" $1 $2
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${INSTALLED_LANGUAGE}${NAME}" "$1 $2"
  ${EndIf}
!macroend

; It is removed only as the installer left it.
!macro UninstallLanguageFile NAME
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "${INSTALLED_LANGUAGE}${NAME}"
  ClearErrors
  GetFileTime "$INSTDIR\Language\${NAME}" $1 $2
  ${IfNot} ${Errors}
  ${AndIf} $0 == "$1 $2"
    Delete "$INSTDIR\Language\${NAME}"
  ${EndIf}
!macroend

VIProductVersion "${VELKRIN_VERSION_QUAD}"
VIFileVersion "${VELKRIN_VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${VELKRIN_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VELKRIN_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VELKRIN_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${VELKRIN_NAME} ${VELKRIN_VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${VELKRIN_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${VELKRIN_COPYRIGHT}"

Section
  SetShellVarContext current

  ; An earlier version: its uninstaller removes its files, run in place so
  ; that it is done before the new files come.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    Delete "$0\${UNINSTALLER}"
  ${EndIf}

  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" "${VELKRIN_DESCRIPTION}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${VELKRIN_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VELKRIN_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${VELKRIN_PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro UninstallFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Stays when Setting.ini or a file of the player's is in it.
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
