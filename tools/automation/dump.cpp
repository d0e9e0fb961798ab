/*
 * Turns a headless run into one JSON object. StateJson reads everything through DumpSources:
 * top-level windows, tray icons, message boxes, menus, inputs, stalls, two registry hives, library
 * calls and shell requests. It hands each window to WindowJson, which writes the fields every
 * window has, lets AddKindState add fields for each control class the window casts to, and then
 * recurses into the children. Multi-line text, such as menu items and registry exports, goes
 * through Lines so it becomes an array of strings.
 */
#include "dump.h"

#include <sstream>

#include "framework/controls.h"
#include "framework/headless/headless_backend.h"
#include "framework/property_sheet.h"
#include "framework/ui.h"
#include "framework/window_dump.h"
#include "platform/portable/memory_registry.h"
#include "platform/shell.h"

namespace wlan::automation {
namespace {

using nlohmann::json;

// Splits on '\n' and drops one trailing '\r', so CRLF and LF text give the same lines:
// "a\r\nb\r\n" becomes ["a", "b"]. A final newline adds no empty line, and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Each cast is tested on its own rather than as else-if, so a window whose class matches several
// of these gets all their fields. A later match overwrites keys an earlier one already set, such
// as "picture", "items", "selection" or "value".
void AddKindState(const CWnd& wnd, json& j) {
  if (const auto* button = dynamic_cast<const CButton*>(&wnd)) {
    j["check"] = button->GetCheck();
    // A picture of 0 leaves the key out, so "picture" appears only when one is set.
    if (button->GetBitmap() != 0) j["picture"] = button->GetBitmap();
  }
  if (const auto* label = dynamic_cast<const CStatic*>(&wnd); label && label->GetIcon() != 0) {
    j["picture"] = label->GetIcon();
  }
  if (const auto* edit = dynamic_cast<const CEdit*>(&wnd)) {
    j["limit"] = edit->GetLimitText();
    if (edit->IsPassword()) j["password"] = true;
    if (edit->IsReadOnly()) j["read_only"] = true;
  }
  if (const auto* list = dynamic_cast<const CItemListControl*>(&wnd)) {
    j["selection"] = list->GetCurSel();
    json items = json::array();
    for (int i = 0; i < list->GetCount(); ++i) items.push_back(list->GetItemText(i));
    j["items"] = std::move(items);
  }
  if (const auto* view = dynamic_cast<const CListCtrl*>(&wnd)) {
    j["selection"] = view->GetNextItem(-1, kLvniSelected);
    json columns = json::array();
    for (const CListCtrl::Column& column : view->Columns()) columns.push_back(column.heading);
    j["columns"] = std::move(columns);
    json rows = json::array();
    for (const CListCtrl::Row& row : view->Rows()) {
      rows.push_back({{"cells", row.cells},
                      {"image", row.image},
                      {"selected", (row.state & kLvisSelected) != 0},
                      {"focused", (row.state & kLvisFocused) != 0}});
    }
    j["rows"] = std::move(rows);
  }
  if (const auto* tree = dynamic_cast<const CTreeCtrl*>(&wnd)) {
    json items = json::array();
    int index = 0;
    int selection = -1;
    // Items are listed in ItemsInOrder's flattened order. Depth counts parents up to item 0, so a
    // child of a root item has depth 1. The selection is the selected item's position in this
    // list, or -1 if it is not in it.
    for (int item : tree->ItemsInOrder()) {
      int depth = 0;
      for (int parent = tree->GetParentItem(item); parent != 0; parent = tree->GetParentItem(parent)) ++depth;
      items.push_back({{"text", tree->GetItemText(item)}, {"depth", depth}});
      if (item == tree->GetSelectedItem()) selection = index;
      ++index;
    }
    j["items"] = std::move(items);
    j["selection"] = selection;
  }
  if (const auto* tab = dynamic_cast<const CTabCtrl*>(&wnd)) {
    json items = json::array();
    for (int i = 0; i < tab->GetItemCount(); ++i) items.push_back(tab->GetItemText(i));
    j["items"] = std::move(items);
    j["selection"] = tab->GetCurSel();
  }
  if (const auto* meter = dynamic_cast<const CMeter*>(&wnd)) j["value"] = meter->GetValue();
  if (const auto* progress = dynamic_cast<const CProgressCtrl*>(&wnd)) j["value"] = progress->GetPos();
  if (const auto* graph = dynamic_cast<const CHistoryGraph*>(&wnd)) {
    // The samples are copied into a vector<int>, so they are written as a plain JSON array of
    // ints.
    j["samples"] = std::vector<int>(graph->Samples().begin(), graph->Samples().end());
  }
  if (const auto* sheet = dynamic_cast<const CPropertySheet*>(&wnd)) {
    j["active_page"] = sheet->GetActiveIndex();
    j["modal"] = sheet->IsModal();
  }
}

}  // namespace

json WindowJson(const CWnd& wnd) {
  json j;
  j["kind"] = std::string(KindName(wnd.Kind()));
  j["id"] = wnd.GetDlgCtrlID();
  // Optional keys such as "template", "minimized", "focus" and "children" are written only when
  // they apply, which keeps dumps of plain windows short.
  if (wnd.TemplateId() != 0) j["template"] = wnd.TemplateId();
  j["text"] = wnd.ShownText();
  j["exists"] = wnd.IsWindow();
  j["visible"] = wnd.HasVisibleStyle();
  j["enabled"] = wnd.IsWindowEnabled();
  if (wnd.IsIconic()) j["minimized"] = true;
  // GetUi is checked first because a window can have none; focus is found by comparing the focused
  // window's address with this one's.
  if (wnd.GetUi() && wnd.GetUi()->Focus() == &wnd) j["focus"] = true;
  AddKindState(wnd, j);
  // The framework's own description carries whatever the fields above leave out.
  j["state"] = DescribeWindow(wnd);
  json children = json::array();
  // Recursion goes as deep as the windows are nested.
  for (const CWnd* child : wnd.Children()) children.push_back(WindowJson(*child));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

json StateJson(const DumpSources& s) {
  json j;
  j["time_ms"] = s.time_ms;
  j["instances"] = s.instances;

  json windows = json::array();
  for (const CWnd* wnd : s.backend.TopLevelWindows()) windows.push_back(WindowJson(*wnd));
  j["windows"] = std::move(windows);

  json tray = json::array();
  for (const TrayIconState& icon : s.backend.TrayIcons()) {
    // A tray icon with no owner window gets an empty owner string rather than a null.
    tray.push_back({{"owner", icon.owner ? icon.owner->GetWindowText() : std::string()},
                    {"id", icon.id},
                    {"picture", icon.icon},
                    {"tip", icon.tip}});
  }
  j["tray"] = std::move(tray);

  json boxes = json::array();
  for (const MessageBoxRecord& box : s.backend.MessageBoxes()) {
    boxes.push_back({{"owner", box.owner},
                     {"text", box.text},
                     {"caption", box.caption},
                     {"type", box.type},
                     {"answer", box.answer},
                     {"other_thread", box.other_thread},
                     {"time_ms", box.at_ms}});
  }
  j["message_boxes"] = std::move(boxes);

  json menus = json::array();
  for (const MenuRecord& menu : s.backend.Menus()) {
    menus.push_back({{"items", Lines(menu.items)},
                     {"x", menu.at.x},
                     {"y", menu.at.y},
                     {"chosen", menu.chosen},
                     {"time_ms", menu.at_ms}});
  }
  j["menus"] = std::move(menus);

  json refused = json::array();
  for (const InputRecord& input : s.backend.Inputs()) {
    if (!input.accepted)
      refused.push_back({{"input", input.input}, {"note", input.note}, {"time_ms", input.at_ms}});
  }
  // inputs_taken counts every recorded input, accepted or not, while inputs_refused lists only the
  // ones that were not accepted, each with its note and time.
  j["inputs_taken"] = s.backend.Inputs().size();
  j["inputs_refused"] = std::move(refused);
  j["stalls"] = s.backend.Stalls();

  // Only these two hives are exported, each split into one string per line of its export text.
  j["registry"] = {{"HKEY_CURRENT_USER", Lines(s.registry.ExportReg("HKEY_CURRENT_USER"))},
                   {"HKEY_LOCAL_MACHINE", Lines(s.registry.ExportReg("HKEY_LOCAL_MACHINE"))}};
  j["calls"] = s.calls;
  j["calls_checked"] = s.calls_checked;

  json shell = json::array();
  for (const ShellRequest& request : s.shell.requests) {
    shell.push_back({{"verb", request.verb},
                     {"file", request.file},
                     {"parameters", request.parameters},
                     {"show", request.show}});
  }
  j["shell"] = std::move(shell);
  return j;
}

}  // namespace wlan::automation
