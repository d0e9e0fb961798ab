/*
 * Skips the program's name, then builds each argument one character at a time while tracking
 * whether it is inside quotes. A run of backslashes is counted as a whole, so the quote after it
 * can be judged by whether the count is even or odd.
 */
#include "platform/command_line_split.h"

namespace wlan {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> SplitCommandLineArguments(std::string_view line) {
  size_t i = 0;
  // The program's name: quotes group, nothing else is special.
  bool quoted = false;
  while (i < line.size() && (quoted || !IsBlank(line[i]))) {
    if (line[i] == '"') quoted = !quoted;
    ++i;
  }
  std::vector<std::string> args;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < line.size() && line[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < line.size() && line[i] == '"') {
          // Three backslashes before a quote give one backslash and a literal quote; two give one
          // backslash, and the quote then toggles grouping.
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            ++i;
          }
          // An even count leaves the quote to group below.
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (line[i] == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += line[i++];
    }
    // An argument made only of quotes is kept as an empty string: "prog a \"\" b" gives "a", "",
    // "b".
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace wlan
