// A Windows command line split into arguments the way the C runtime splits it for main().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wlan {

// Blanks and tabs separate arguments; double quotes group them (a doubled quote inside quotes is a quote);
// backslashes are literal unless they come before a quote: 2n of them before a quote give n and the quote
// groups, 2n + 1 give n and a literal quote. The first argument, the program's name, ends at the first blank
// outside quotes and takes no backslash rules; it is left out.
std::vector<std::string> SplitCommandLineArguments(std::string_view line);

}  // namespace wlan
