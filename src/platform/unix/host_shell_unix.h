// The shell port's host side on Unix-like systems: the host name and the IPv4 interfaces as the system lists
// them. An interface has no description there, so its name stands for one. Starting programs is refused: the
// portable face has no address tool to run.
#pragma once

#include "platform/shell.h"

namespace wlan {

class UnixHostShell final : public Shell {
 public:
  bool Execute(const ShellRequest&) override { return false; }
  bool EnterDirectory(const std::string& path) override;
  HostNameResult HostName(std::string& name) override;
  std::optional<std::vector<HostInterface>> Interfaces() override;
};

// The default gateway of each interface from a routing table in the form of /proc/net/route (little-endian
// hex addresses), by interface name.
std::vector<std::pair<std::string, std::string>> DefaultGateways(std::string_view route_table);

}  // namespace wlan
