#include "startup/command_line.h"

#include <cctype>

namespace wlan {

void CWlanUICommandLineInfo::ParseParam(std::string_view param, bool flag) {
  if (!flag) return;
  std::string upper;
  for (char c : param) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "EXIT") exit_requested = 1;
}

void CWlanUICommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    bool flag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
    ParseParam(flag ? std::string_view(arg).substr(1) : std::string_view(arg), flag);
  }
}

}  // namespace wlan
