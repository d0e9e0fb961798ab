// WlanUtility.exe: the program on the Windows ports and the Win32 user interface.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/win32/win32_backend.h"
#include "platform/command_line_split.h"
#include "platform/real_clock.h"
#include "platform/win32/instance_gate_win32.h"
#include "platform/win32/profile_file_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/secret_box_win32.h"
#include "platform/win32/shell_win32.h"
#include "resources/program_resources.h"
#include "startup/wlan_ui_app.h"

namespace {

// The program's path as the system gives it into the program's 256-character buffer: a longer path is cut.
std::string ModulePath() {
  char path[256] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  // A zero length means the call failed, so the path comes back empty rather than holding whatever
  // the buffer held.
  if (length == 0) return {};
  // When the path fills the buffer the system may leave it unterminated, so the last character is
  // forced to the terminator. strnlen also never reads past the buffer.
  path[sizeof(path) - 1] = '\0';
  return std::string(path, strnlen(path, sizeof(path)));
}

}  // namespace

// The parameters go unused: the whole command line is read through GetCommandLineA and split by
// SplitCommandLineArguments.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wlan::Win32SettingsStore user;
  wlan::Win32MachineRegistry machine;
  wlan::Win32ProfileFile files;
  wlan::DpapiSecretBox secrets;
  wlan::RealClock clock;
  wlan::Win32Shell shell;
  wlan::Win32InstanceGate instances;
  wlan::Win32Backend backend;
  // The port objects are declared before the application, so they are destroyed after it. The
  // bundle also carries the resources, the module path and the split arguments.
  wlan::ProgramPorts ports{user,
                           machine,
                           files,
                           secrets,
                           clock,
                           shell,
                           instances,
                           backend,
                           wlan::ProgramResources(),
                           ModulePath(),
                           wlan::SplitCommandLineArguments(GetCommandLineA())};
  wlan::CWlanUIApp app(std::move(ports));
  // The process exit code is InitInstance's: 0, or 1 when no main window could be made. No message
  // loop runs after it.
  return app.InitInstance();
}
