; The Windows installer: installs Tavlo for the current user without administrator rights, in
; Korean, with a Start-menu and a desktop shortcut; its uninstaller removes the program and leaves
; the player's records (in %APPDATA%\Tavlo) where they are.
; makensis /DSTAGE=<staged files> /DART=<installer pictures> /DVERSION=<x.y.z> /DOUTFILE=<installer>
;     tavlo.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavlo"

Name "Tavlo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavlo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tavlo ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1042 "ProductName" "Tavlo"
VIAddVersionKey /LANG=1042 "FileDescription" "Tavlo 설치 프로그램"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "CompanyName" "Tavlo team"
VIAddVersionKey /LANG=1042 "LegalCopyright" "Tavlo team"

!define MUI_ICON "${STAGE}/tavlo.ico"
!define MUI_UNICON "${STAGE}/tavlo.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}/installer-side.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}/installer-side.bmp"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "시간 지남력 훈련 게임 Tavlo를 이 컴퓨터에 설치합니다.$\r$\n$\r$\n관리자 권한 없이, 지금 사용하는 분의 계정에 설치됩니다.$\r$\n$\r$\n계속하려면 '다음'을 누르세요."
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavlo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "지금 Tavlo 시작하기"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Tavlo 프로그램을 지웁니다. 게임 기록은 지우지 않고 그대로 둡니다."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

Section "Tavlo"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}/tavlo.exe"
    File "${STAGE}/tavlo.ico"
    File "${STAGE}/RESEARCH_BASIS.md"
    File /r "${STAGE}/assets"
    File /r "${STAGE}/guides"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Tavlo.lnk" "$INSTDIR\tavlo.exe" "" "$INSTDIR\tavlo.ico" 0 \
        SW_SHOWNORMAL "" "시간 지남력 훈련 게임"
    CreateShortcut "$DESKTOP\Tavlo.lnk" "$INSTDIR\tavlo.exe" "" "$INSTDIR\tavlo.ico" 0 \
        SW_SHOWNORMAL "" "시간 지남력 훈련 게임"

    ; The entry of Windows's list of installed programs, for the current user.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tavlo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavlo.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavlo team"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there is removed: records, and anything else the player keeps in the
; folder, stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Tavlo.lnk"
    Delete "$DESKTOP\Tavlo.lnk"
    Delete "$INSTDIR\tavlo.exe"
    Delete "$INSTDIR\tavlo.ico"
    Delete "$INSTDIR\RESEARCH_BASIS.md"
    RMDir /r "$INSTDIR\assets"
    RMDir /r "$INSTDIR\guides"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
