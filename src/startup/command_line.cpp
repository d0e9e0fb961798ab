/*
 * Splits the argument list into flags, meaning arguments that start with '-' or '/' with that
 * character removed. It sets exit_requested when a flag, upper-cased, reads EXIT.
 */
#include "startup/command_line.h"

#include "platform/ascii_text.h"

namespace wlan {

void CWlanUICommandLineInfo::ParseParam(std::string_view param, bool flag) {
  if (!flag) return;
  // Every other flag and every plain argument is ignored.
  if (Upper(param) == "EXIT") exit_requested = 1;
}

void CWlanUICommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // An empty argument is never a flag, so arg[0] is read only when it exists.
    bool flag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
    ParseParam(flag ? std::string_view(arg).substr(1) : std::string_view(arg), flag);
  }
}

}  // namespace wlan
