// User actions on the framework's windows, with what Win32 does around them: the focus moves, the message
// filters see the input first, disabled or hidden targets take nothing, and the parent is notified. The
// headless backend calls these for its input queue; the Win32 backend for what its native controls report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/types.h"

namespace wlan {

class CWnd;

// What became of one action; a refused one changed nothing.
struct InputResult {
  bool accepted = true;
  std::string note;  // why it was refused, or what happened instead ("swallowed")

  static InputResult Ok(std::string note = {}) { return {true, std::move(note)}; }
  static InputResult Refused(std::string why) { return {false, std::move(why)}; }
};

namespace user_input {

// Buttons, check boxes, radios, flat buttons and hyperlinks are pressed; a list view is clicked on its
// selected row; edits, combo boxes, lists and trees take the focus.
InputResult Click(CWnd& target);
// A list view row (-1: the empty space below the rows).
InputResult ClickRow(CWnd& target, int row);
InputResult DoubleClick(CWnd& target, int row);
InputResult RightClick(CWnd& target, int row);
// The item at index of a combo box, list box, list view or tab strip; for a tree the index counts items in
// display order; for a sheet it is a page.
InputResult Select(CWnd& target, int index);
// Replaces the text of an edit as typing it would (digits only in number edits, cut at the limit), or
// types an address "a.b.c.d" into an IP address control.
InputResult Type(CWnd& target, std::string_view text);
// Clicks a check box until it shows state; checks a radio button.
InputResult Check(CWnd& target, int state);
// The focus leaves target.
InputResult Blur(CWnd& target);
// A key pressed on target: Enter and Escape press the dialog's default and Cancel buttons, F1 asks for
// help, Space presses buttons, other keys go to the control.
InputResult Key(CWnd& target, uint32_t vk);
// The mouse moves over the target: only the message filters see it.
InputResult Hover(CWnd& target);
// The arrows of an up-down control: +1 up, -1 down.
InputResult Spin(CWnd& target, int steps);
// The user picks page of a sheet from its tab strip or tree.
InputResult SelectPage(CWnd& sheet, int page);
// The close box and the minimize box of target's top-level window.
InputResult Close(CWnd& target);
InputResult Minimize(CWnd& target);
// A command of the system menu of target's top-level window.
InputResult SysCommand(CWnd& target, uint32_t command);
// A message sent to target as the system or another program would: no user reaches it, so no state of the
// window refuses it.
InputResult SendRaw(CWnd& target, uint32_t message, WParam wparam, LParam lparam);
// Hands an input message to the PreTranslateMessage chain; true if something swallowed it.
bool PreTranslate(CWnd& target, uint32_t message, WParam wparam, LParam lparam);

}  // namespace user_input
}  // namespace wlan
