// Running another program through the shell (the help viewer, the address tool), and what the system tells
// of the computer on the network: its host name and its network interfaces.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

struct ShellRequest {
  std::string verb;  // "open"
  std::string file;  // "hh.exe"
  std::string parameters;
  int show = 1;  // SW_SHOWNORMAL
};

// One network interface as the host information page needs it: dotted texts of its first address, mask and
// gateway (the gateway empty when it has none).
struct HostInterface {
  std::string name;
  std::string description;
  std::string address;
  std::string mask;
  std::string gateway;
};

enum class HostNameResult {
  kOk,
  kNoSockets,  // the socket library could not be started: no name, nothing to report
  kFailed,     // the system would not give the name
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts the program without the shell's error dialogs; false when it could not be started.
  virtual bool Execute(const ShellRequest& request) = 0;
  // Makes path the process's current folder (files the libraries write without a folder land there).
  virtual bool EnterDirectory(const std::string& path) = 0;
  // The computer's host name, at most 254 characters.
  virtual HostNameResult HostName(std::string& name) = 0;
  // The network interfaces in the system's order; nullopt when the system would not list them.
  virtual std::optional<std::vector<HostInterface>> Interfaces() = 0;
};

// Keeps what was asked and starts nothing; the host's name and interfaces are what a test or script declares.
// The address tool's release and renew act on the declared interfaces that hold a lease.
class RecordingShell final : public Shell {
 public:
  struct DeclaredInterface {
    HostInterface leased;  // what the interface shows while it holds its lease
    bool dhcp = false;     // release and renew act on it
    bool released = false;
  };

  bool Execute(const ShellRequest& request) override {
    requests.push_back(request);
    if (succeed && request.file == "ipconfig") {
      bool release = request.parameters.starts_with("/release");
      bool renew = request.parameters.starts_with("/renew");
      for (DeclaredInterface& declared : interfaces) {
        if (!declared.dhcp) continue;
        if (release) declared.released = true;
        if (renew) declared.released = false;
      }
    }
    return succeed;
  }
  bool EnterDirectory(const std::string& path) override {
    directories.push_back(path);
    return enter ? enter(path) : true;
  }
  HostNameResult HostName(std::string& name) override {
    name = host_name_result == HostNameResult::kOk ? host_name : std::string();
    return host_name_result;
  }
  std::optional<std::vector<HostInterface>> Interfaces() override {
    if (interfaces_fail) return std::nullopt;
    std::vector<HostInterface> out;
    for (const DeclaredInterface& declared : interfaces) {
      HostInterface shown = declared.leased;
      // A released lease leaves the interface without an address, as the system lists it.
      if (declared.released) shown.address = shown.mask = "0.0.0.0", shown.gateway.clear();
      out.push_back(std::move(shown));
    }
    return out;
  }
  // The declared interface of that name, or null.
  DeclaredInterface* FindInterface(std::string_view name) {
    for (DeclaredInterface& declared : interfaces) {
      if (declared.leased.name == name) return &declared;
    }
    return nullptr;
  }

  std::vector<ShellRequest> requests;
  std::vector<std::string> directories;
  // Also makes the folder current when set (the automation driver does, as the system would).
  std::function<bool(const std::string&)> enter;
  bool succeed = true;
  std::string host_name = "TESTHOST";
  HostNameResult host_name_result = HostNameResult::kOk;
  std::vector<DeclaredInterface> interfaces;
  bool interfaces_fail = false;
};

}  // namespace wlan
