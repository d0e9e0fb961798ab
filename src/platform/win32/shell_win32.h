// The shell port on Windows: ShellExecuteExA without the shell's own error dialogs, and the process's current
// folder.
#pragma once

#include "platform/shell.h"

namespace wlan {

class Win32Shell final : public Shell {
 public:
  bool Execute(const ShellRequest& request) override;
  bool EnterDirectory(const std::string& path) override;
};

}  // namespace wlan
