/*
 * Turns windows into deterministic text. DumpWindows walks each given window; DumpWindow writes
 * that window's DescribeWindow line, then its DescribeContent lines one step deeper, then recurses
 * into its children one level deeper. Quoted escapes text so that each window stays on one line.
 */
#include "framework/window_dump.h"

#include <cstdio>

#include "framework/ui.h"
#include "framework/wnd.h"

namespace wlan {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // A byte at or above 0x80 passes unchanged because the unsigned cast keeps it out of the
        // below-0x20 test, so UTF-8 text survives. Byte 0x01 becomes \x01.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof(hex), "\\x%02X", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string DescribeWindow(const CWnd& wnd) {
  std::string line(KindName(wnd.Kind()));
  line += ' ';
  line += std::to_string(wnd.GetDlgCtrlID());
  if (wnd.TemplateId() != 0) line += " template=" + std::to_string(wnd.TemplateId());
  std::string state;
  // The state is fetched before the window check but appended only for a live window, after the
  // flags.
  wnd.DescribeState(state);
  line += ' ' + Quoted(wnd.ShownText());
  if (!wnd.IsWindow()) {
    line += " (no window)";
    return line;
  }
  if (!wnd.HasVisibleStyle()) line += " hidden";
  if (wnd.IsIconic()) line += " minimized";
  if (!wnd.IsWindowEnabled()) line += " disabled";
  // Only the window that is the Ui's current focus gets the word.
  if (wnd.GetUi() && wnd.GetUi()->Focus() == &wnd) line += " focus";
  line += state;
  return line;
}

void DumpWindow(const CWnd& wnd, std::string& out, int indent) {
  std::string pad(static_cast<size_t>(indent) * 2, ' ');
  out += pad + DescribeWindow(wnd) + '\n';
  std::vector<std::string> lines;
  wnd.DescribeContent(lines);
  for (const std::string& line : lines) out += pad + "  " + line + '\n';
  for (const CWnd* child : wnd.Children()) DumpWindow(*child, out, indent + 1);
}

std::string DumpWindows(const std::vector<CWnd*>& windows) {
  std::string out;
  for (const CWnd* wnd : windows) DumpWindow(*wnd, out);
  return out;
}

}  // namespace wlan
