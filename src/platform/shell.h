// Running another program through the shell (the help viewer, the address tool).
#pragma once

#include <string>
#include <vector>

namespace wlan {

struct ShellRequest {
  std::string verb;  // "open"
  std::string file;  // "hh.exe"
  std::string parameters;
  int show = 1;  // SW_SHOWNORMAL
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts the program without the shell's error dialogs; false when it could not be started.
  virtual bool Execute(const ShellRequest& request) = 0;
  // Makes path the process's current folder (files the libraries write without a folder land there).
  virtual bool EnterDirectory(const std::string& path) = 0;
};

// Keeps what was asked, for tests; starts nothing and stays in the current folder.
class RecordingShell final : public Shell {
 public:
  bool Execute(const ShellRequest& request) override {
    requests.push_back(request);
    return succeed;
  }
  bool EnterDirectory(const std::string& path) override {
    directories.push_back(path);
    return true;
  }
  std::vector<ShellRequest> requests;
  std::vector<std::string> directories;
  bool succeed = true;
};

}  // namespace wlan
