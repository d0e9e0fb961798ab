// The shell port on Windows: ShellExecuteExA without the shell's own error dialogs, the process's current
// folder, the host name through Winsock and the interfaces through the IP helper.
#pragma once

#include "platform/shell.h"

namespace wlan {

class Win32Shell final : public Shell {
 public:
  bool Execute(const ShellRequest& request) override;
  bool EnterDirectory(const std::string& path) override;
  HostNameResult HostName(std::string& name) override;
  std::optional<std::vector<HostInterface>> Interfaces() override;
};

}  // namespace wlan
