; The installer of the i686 program: built by scripts/installer, which passes
;   BUILD   the i686 build folder (WlanUtility.exe, the help file, the stand-in libraries under sim/adapter)
;   SOURCE  the repository (language files, configuration file, product header, demonstration scenario)
;   OUT     the folder the installer is written to
; Silent use: /S installs the default components; /DEMO adds the demonstration component, /NOLOGON leaves
; the start at logon out, /GERMAN chooses the German interface. The uninstaller takes /S and /REMOVESETTINGS (the box on its components page).
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

; The version is the program's own version resource; the maker comes from the header that resource uses.
!getdllversion "${BUILD}/WlanUtility.exe" PROGRAM_VERSION_
!define VERSION "${PROGRAM_VERSION_1}.${PROGRAM_VERSION_2}.${PROGRAM_VERSION_3}.${PROGRAM_VERSION_4}"
!searchparse /file "${SOURCE}/src/resources/product_version.h" '#define WLAN_PUBLISHER "' PUBLISHER '"'

!define PRODUCT "Ostrel Brightlane Wireless Utility"
!define PROGRAM "WlanUtility.exe"
; Company_Abbrev of the configuration file names the settings key and the running program's gate; the help
; folder is recorded under the maker's key whatever that setting says.
!define COMPANY_KEY "Software\OSTREL"
!define SETTINGS_KEY "${COMPANY_KEY}\WlanUtility"
!define INSTANCE_GATE "Local\OSTREL_WlanUtility"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\WlanUtility"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "WlanUtility"
!define STARTMENU "$SMPROGRAMS\${PRODUCT}"
; What a running program is given to end on its own: a few of its ticks under a slow system.
!define EXIT_WAIT_STEPS 120
!define EXIT_WAIT_MS 250

Name "${PRODUCT}"
OutFile "${OUT}/WlanUtility-${VERSION}-setup.exe"
InstallDir "$PROGRAMFILES\Ostrel\WlanUtility"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${PUBLISHER}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Asks a running program to end ("-exit") and waits until its gate is free. $0: 1 when it has ended (or none
; ran), 0 when it still runs.
!macro PROGRAM_RUNNING_TEST
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_GATE}") i .r1'
  ${If} $1 <> 0
    System::Call 'kernel32::CloseHandle(i r1)'
  ${EndIf}
!macroend
!macro END_RUNNING_PROGRAM UN
Function ${UN}EndRunningProgram
  Exch $R9 ; the program to start with -exit
  Push $1
  Push $2
  StrCpy $0 1
  !insertmacro PROGRAM_RUNNING_TEST
  ${If} $1 <> 0
    DetailPrint "Asking the running ${PROGRAM} to end"
    ExecWait '"$R9" -exit'
    StrCpy $2 0
    ${Do}
      !insertmacro PROGRAM_RUNNING_TEST
      ${IfThen} $1 = 0 ${|} ${ExitDo} ${|}
      IntOp $2 $2 + 1
      ${IfThen} $2 >= ${EXIT_WAIT_STEPS} ${|} ${ExitDo} ${|}
      Sleep ${EXIT_WAIT_MS}
    ${Loop}
    ${IfThen} $1 <> 0 ${|} StrCpy $0 0 ${|}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $R9
FunctionEnd
!macroend
!insertmacro END_RUNNING_PROGRAM ""
!insertmacro END_RUNNING_PROGRAM "un."

; Ends a running program or gives up: files in use cannot be replaced or removed. EXE asks for the end.
!macro END_PROGRAM_OR_ABORT UN EXE
  Push "${EXE}"
  Call ${UN}EndRunningProgram
  ${If} $0 = 0
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} is still running and did not end when asked. Exit it from its tray menu and try again." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
!macroend

Section "-Program" SecProgram
  ; The new program asks, from a folder of its own: one running from elsewhere ends too.
  InitPluginsDir
  File "/oname=$PLUGINSDIR\${PROGRAM}" "${BUILD}/WlanUtility.exe"
  !insertmacro END_PROGRAM_OR_ABORT "" "$PLUGINSDIR\${PROGRAM}"
  SetOutPath "$INSTDIR"
  File "${BUILD}/WlanUtility.exe"
  File "${SOURCE}/src/resources/WlanUtility.INI"
  File "${SOURCE}/src/resources/lang/KVMLu.INI"
  File "${SOURCE}/src/resources/lang/KVMLa.INI"
  File "${BUILD}/OSTRELR58TMonitor.chm"
  WriteRegStr HKCU "${COMPANY_KEY}" "Target" "$INSTDIR"

  CreateDirectory "${STARTMENU}"
  CreateShortcut "${STARTMENU}\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}"
  CreateShortcut "${STARTMENU}\${PRODUCT} Help.lnk" "$INSTDIR\OSTRELR58TMonitor.chm"
  CreateShortcut "${STARTMENU}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
SectionEnd

Section "Start at logon" SecLogon
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${PROGRAM}"'
SectionEnd

; An upgrade that leaves the start at logon out takes back the one an earlier installation wrote.
Section "-Logon left out"
  ${IfNot} ${SectionIsSelected} ${SecLogon}
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
SectionEnd

; The interface language is the program's stored choice (LanguageId, 1 English, 2 German); English needs no
; value, and an upgrade without the choice keeps what the user chose in the program.
Section /o "Deutsche Oberfläche (German interface)" SecGerman
  WriteRegDWORD HKCU "${SETTINGS_KEY}" "LanguageId" 2
SectionEnd

Section /o "Demonstration: simulated adapter and 802.1X libraries" SecDemo
  SetOutPath "$INSTDIR"
  File "${BUILD}/sim/adapter/DUDIVO.dll"
  File "${BUILD}/sim/adapter/dot1x_dll.dll"
  File "/oname=DUDIVO.scenario" "${SOURCE}/sim/scenarios/demo.scenario"
SectionEnd

; An upgrade without the demonstration takes the simulated libraries of an earlier one away.
Section "-Demonstration left out"
  ${IfNot} ${SectionIsSelected} ${SecDemo}
    Delete "$INSTDIR\DUDIVO.dll"
    Delete "$INSTDIR\dot1x_dll.dll"
    Delete "$INSTDIR\DUDIVO.scenario"
  ${EndIf}
SectionEnd

Section "-Uninstall entry"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLogon} "Starts the utility in the notification area when you log on."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGerman} "Shows the utility in German. Without it the utility is in English; the language can be changed later in the settings it keeps."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDemo} "Simulated stand-ins for the adapter's and the 802.1X libraries with a made-up radio world, to try the utility without the adapter. Not for use with a real adapter: they replace its libraries."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DEMO" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDemo}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/GERMAN" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecGerman}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOLOGON" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecLogon}
  ${EndIf}
FunctionEnd

Section "un.Program" UnSecProgram
  SectionIn RO
  !insertmacro END_PROGRAM_OR_ABORT "un." "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\WlanUtility.exe"
  Delete "$INSTDIR\WlanUtility.INI"
  Delete "$INSTDIR\KVMLu.INI"
  Delete "$INSTDIR\KVMLa.INI"
  Delete "$INSTDIR\OSTRELR58TMonitor.chm"
  Delete "$INSTDIR\DUDIVO.dll"
  Delete "$INSTDIR\dot1x_dll.dll"
  Delete "$INSTDIR\DUDIVO.scenario"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; The maker's folder only where the installer made it.
  ${If} "$INSTDIR" == "$PROGRAMFILES\Ostrel\WlanUtility"
    RMDir "$PROGRAMFILES\Ostrel"
  ${EndIf}

  Delete "${STARTMENU}\${PRODUCT}.lnk"
  Delete "${STARTMENU}\${PRODUCT} Help.lnk"
  Delete "${STARTMENU}\Uninstall ${PRODUCT}.lnk"
  RMDir "${STARTMENU}"

  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegValue HKCU "${COMPANY_KEY}" "Target"
  DeleteRegKey /ifempty HKCU "${COMPANY_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Remove my profiles and settings" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${COMPANY_KEY}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecProgram} "The program, its help and its Start menu entries."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} "Also removes your stored profiles, keys and settings. Leave it unticked to keep them for a later installation."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
  ${un.GetParameters} $R0
  ClearErrors
  ${un.GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
