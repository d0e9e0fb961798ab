#include "platform/win32/shell_win32.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
// This needs winsock2.h first.
#include <windows.h>
// These need windows.h first.
#include <iphlpapi.h>
#include <shellapi.h>

#include <array>
#include <vector>

namespace wlan {
namespace {

// The first try's size; the system names a larger one when the machine has more interfaces.
constexpr ULONG kFirstListBytes = 6400;
// Interfaces can appear between the two calls; give up after a few rounds.
constexpr int kListTries = 4;
constexpr int kHostNameBytes = 255;

}  // namespace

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

HostNameResult Win32Shell::HostName(std::string& name) {
  name.clear();
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return HostNameResult::kNoSockets;
  std::array<char, kHostNameBytes + 1> buffer{};
  bool ok = gethostname(buffer.data(), kHostNameBytes) == 0;
  WSACleanup();
  if (!ok) return HostNameResult::kFailed;
  name = buffer.data();
  return HostNameResult::kOk;
}

std::optional<std::vector<HostInterface>> Win32Shell::Interfaces() {
  ULONG size = kFirstListBytes;
  std::vector<unsigned char> buffer;
  DWORD result = ERROR_BUFFER_OVERFLOW;
  for (int i = 0; i < kListTries && result == ERROR_BUFFER_OVERFLOW; ++i) {
    buffer.assign(size, 0);
    result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
  }
  if (result != ERROR_SUCCESS) return std::nullopt;
  std::vector<HostInterface> out;
  for (const IP_ADAPTER_INFO* entry = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); entry;
       entry = entry->Next) {
    HostInterface one;
    one.name = entry->AdapterName;
    one.description = entry->Description;
    one.address = entry->IpAddressList.IpAddress.String;
    one.mask = entry->IpAddressList.IpMask.String;
    one.gateway = entry->GatewayList.IpAddress.String;
    out.push_back(std::move(one));
  }
  return out;
}

}  // namespace wlan
