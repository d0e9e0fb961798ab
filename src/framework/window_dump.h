// Text pictures of windows for dumps, logs and test messages. Deterministic: the same state gives the same
// text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wlan {

class CWnd;

// The text in double quotes with \", \\, \n, \r, \t and other control bytes (\xNN) escaped.
std::string Quoted(std::string_view text);
// One line: kind, id, template, text, visibility, state.
std::string DescribeWindow(const CWnd& wnd);
// The window and everything below it, two spaces of indent per level, one line each, ending in '\n'.
void DumpWindow(const CWnd& wnd, std::string& out, int indent = 0);
std::string DumpWindows(const std::vector<CWnd*>& windows);

}  // namespace wlan
