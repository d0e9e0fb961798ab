/*
 * Answers the shell's host queries on Unix-like systems: changing directory, the host name and the
 * IPv4 interfaces. Interfaces() walks the getifaddrs list, turns each address and mask into dotted
 * text with Dotted, and matches each interface by name to a default gateway that DefaultGateways
 * reads from /proc/net/route. When that file cannot be read, the interfaces simply get no gateway.
 */
#include "platform/unix/host_shell_unix.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace wlan {
namespace {

// gethostname gets this many bytes, one short of the buffer, so the zeroed last byte always ends
// the string even when the name is cut.
constexpr size_t kHostNameBytes = 255;

std::string Dotted(const sockaddr* address) {
  // Anything but IPv4, including a missing mask, gives empty text.
  if (!address || address->sa_family != AF_INET) return {};
  std::array<char, INET_ADDRSTRLEN> text{};
  const auto* in = reinterpret_cast<const sockaddr_in*>(address);
  if (!inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size())) return {};
  return text.data();
}

}  // namespace

bool UnixHostShell::EnterDirectory(const std::string& path) {
  return !path.empty() && chdir(path.c_str()) == 0;
}

HostNameResult UnixHostShell::HostName(std::string& name) {
  name.clear();
  std::array<char, kHostNameBytes + 1> buffer{};
  if (gethostname(buffer.data(), kHostNameBytes) != 0) return HostNameResult::kFailed;
  name = buffer.data();
  return HostNameResult::kOk;
}

std::vector<std::pair<std::string, std::string>> DefaultGateways(std::string_view route_table) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream lines{std::string(route_table)};
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway;
    // Rows with fewer than three fields, or with a destination other than all zeros, are not
    // default routes and are skipped.
    if (!(fields >> name >> destination >> gateway) || destination != "00000000") continue;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(gateway.data(), gateway.data() + gateway.size(), value, 16);
    // The gateway field must be hex from end to end; a partly parsed or zero value is skipped.
    if (error != std::errc() || end != gateway.data() + gateway.size() || value == 0) continue;
    // The table holds the address in memory order, which on these systems is the first number's byte first.
    in_addr address{};
    // Example: the text 0101A8C0 parses to 0x0101A8C0, whose bytes in memory on a little-endian
    // host are C0 A8 01 01, printed as 192.168.1.1.
    address.s_addr = value;
    std::array<char, INET_ADDRSTRLEN> text{};
    if (!inet_ntop(AF_INET, &address, text.data(), text.size())) continue;
    out.emplace_back(name, text.data());
  }
  return out;
}

std::optional<std::vector<HostInterface>> UnixHostShell::Interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::string routes;
  if (std::ifstream file("/proc/net/route"); file) {
    std::ostringstream text;
    text << file.rdbuf();
    routes = text.str();
  }
  std::vector<std::pair<std::string, std::string>> gateways = DefaultGateways(routes);
  std::vector<HostInterface> out;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    HostInterface one;
    one.name = entry->ifa_name;
    one.description = entry->ifa_name;
    one.address = Dotted(entry->ifa_addr);
    one.mask = Dotted(entry->ifa_netmask);
    // The first default route listed for an interface wins.
    for (const auto& [name, gateway] : gateways) {
      if (name == one.name) {
        one.gateway = gateway;
        break;
      }
    }
    out.push_back(std::move(one));
  }
  freeifaddrs(list);
  return out;
}

}  // namespace wlan
