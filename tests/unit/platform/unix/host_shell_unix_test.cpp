// The host side of the shell port on Unix-like systems: what the system lists, and the gateway table's form.
#ifndef _WIN32
#include "platform/unix/host_shell_unix.h"

#include <gtest/gtest.h>

namespace wlan {
namespace {

TEST(UnixHostShellTest, GivesTheHostNameAndTheLoopbackInterface) {
  UnixHostShell shell;
  std::string name;
  EXPECT_EQ(shell.HostName(name), HostNameResult::kOk);
  EXPECT_FALSE(name.empty());
  std::optional<std::vector<HostInterface>> interfaces = shell.Interfaces();
  ASSERT_TRUE(interfaces.has_value());
  bool loopback = false;
  for (const HostInterface& one : *interfaces)
    loopback |= one.address == "127.0.0.1" && one.mask == "255.0.0.0";
  EXPECT_TRUE(loopback);
  // A command the Unix shell is expected to refuse.
  EXPECT_FALSE(shell.Execute({"open", "ipconfig", "/release", 0}));
}

TEST(UnixHostShellTest, DefaultGatewaysFromTheRouteTable) {
  // Only the first row is expected to yield a gateway. The wlan0 row has a zero gateway and flags
  // 0001, the second eth0 row has a non-zero destination, and the last row has an unreadable
  // gateway and too few columns.
  const char table[] =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
      "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
      "wlan0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"
      "bad\t00000000\tXYZ\t0003\n";
  EXPECT_EQ(DefaultGateways(table),
            (std::vector<std::pair<std::string, std::string>>{{"eth0", "192.168.1.1"}}));
}

}  // namespace
}  // namespace wlan
#endif
