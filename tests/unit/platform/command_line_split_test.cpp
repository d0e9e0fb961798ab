// The command line as the C runtime hands it to main(): the program's own name left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line_split.h"

namespace wlan {
namespace {

// SplitCommandLineArguments treats the first word as the program name and drops it, so each
// expected vector holds only the later arguments.
TEST(CommandLineSplitTest, SplitsAsTheRuntimeDoes) {
  struct Case {
    const char* name;
    const char* line;
    std::vector<std::string> args;
  };
  // Worked case for three backslashes before a quote: one pair gives one backslash and the odd one
  // escapes the quote, so a\\\"b becomes a\"b. With two backslashes inside quotes, the pair halves
  // to one and the quote closes the group.
  const Case cases[] = {
      {"no arguments", "WlanUtility.exe", {}},
      {"empty line", "", {}},
      {"one flag", "WlanUtility.exe -exit", {"-exit"}},
      {"blanks and tabs between", "prog  \t-a \t b  ", {"-a", "b"}},
      {"quoted program name with a blank", "\"C:\\Program Files\\Wlan\\WlanUtility.exe\" /exit", {"/exit"}},
      {"the name takes no backslash rules", "C:\\dir\\\"odd name\".exe x", {"x"}},
      {"quotes group blanks", "p \"a b\" c", {"a b", "c"}},
      {"quotes inside an argument", "p a\"b c\"d", {"ab cd"}},
      {"empty quoted argument", "p \"\" x", {"", "x"}},
      {"backslashes alone are literal", "p C:\\dir\\file", {"C:\\dir\\file"}},
      {"an odd count before a quote escapes it", "p a\\\"b", {"a\"b"}},
      {"an even count before a quote halves and groups", "p \"a\\\\\" b", {"a\\", "b"}},
      {"three before a quote", "p a\\\\\\\"b", {"a\\\"b"}},
      {"a doubled quote inside quotes", "p \"a\"\"b\"", {"a\"b"}},
      {"an unclosed quote runs to the end", "p \"a b", {"a b"}},
      {"trailing backslashes", "p a\\\\", {"a\\\\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result must match in count and text, so an empty quoted argument has to appear as an
    // empty string.
    EXPECT_EQ(SplitCommandLineArguments(c.line), c.args);
  }
}

}  // namespace
}  // namespace wlan
