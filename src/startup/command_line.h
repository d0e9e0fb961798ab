// The command line as the program reads it: only the flag EXIT matters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wlan {

class CWlanUICommandLineInfo {
 public:
  // Flags are the arguments starting with '-' or '/', handed over without that character.
  void ParseParam(std::string_view param, bool flag);
  void ParseCommandLine(const std::vector<std::string>& args);

  int exit_requested = 0;
};

}  // namespace wlan
