#include "platform/win32/shell_win32.h"

#include <windows.h>
// This needs windows.h first.
#include <shellapi.h>

namespace wlan {

bool Win32Shell::Execute(const ShellRequest& request) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  // A program that cannot be started is reported by the caller, not by a dialog of the shell.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpVerb = request.verb.empty() ? nullptr : request.verb.c_str();
  info.lpFile = request.file.c_str();
  info.lpParameters = request.parameters.empty() ? nullptr : request.parameters.c_str();
  info.nShow = request.show;
  return ShellExecuteExA(&info) != FALSE;
}

bool Win32Shell::EnterDirectory(const std::string& path) {
  return !path.empty() && SetCurrentDirectoryA(path.c_str()) != FALSE;
}

}  // namespace wlan
