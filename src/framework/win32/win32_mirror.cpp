// Keeping native windows in step with the framework's state, and drawing the program's drawn controls.
#include "framework/win32/win32_api.h"

#include <algorithm>
#include <cstdio>

#include "framework/win32/win32_impl.h"

namespace wlan {
namespace {

using win32::HwndOf;

// Width in pixels given to a list-view column whose framework width is negative.
constexpr int kDefaultColumnWidth = 80;
// Spacing in pixels between history-graph grid lines. The lines are counted back from the right
// and bottom edges, so those edges always carry a line.
constexpr int kGraphGrid = 10;

// Kinds whose native text is never set from the framework, because MirrorText returns at once for
// them. Every other kind passes, including the drawn meter, graph, hyperlink and flat button.
bool HasText(WindowKind kind) {
  switch (kind) {
    case WindowKind::kComboBox:
    case WindowKind::kListBox:
    case WindowKind::kListView:
    case WindowKind::kProgress:
    case WindowKind::kSpin:
    case WindowKind::kIpAddress:
    case WindowKind::kTree:
    case WindowKind::kTab:
    case WindowKind::kPicture:
      return false;
    default:
      return true;
  }
}

// Kinds this file paints itself (Paint, DrawFlatButton). Framework changes reach them by
// invalidating the window rather than by native control state.
bool IsDrawn(WindowKind kind) {
  return kind == WindowKind::kMeter || kind == WindowKind::kHistoryGraph || kind == WindowKind::kHyperlink ||
         kind == WindowKind::kFlatButton;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendMessageA(hwnd, message, wparam, lparam);
}

// Moves each channel part/whole of the way from `from` to `to`, with integer division rounding
// toward `from`. Example: part 25 of 50 takes red from 208 to 240 as 208 + 32*25/50 = 224. A whole
// of zero or less returns `from` instead of dividing by zero.
COLORREF Blend(COLORREF from, COLORREF to, int part, int whole) {
  if (whole <= 0) return from;
  auto mix = [&](int a, int b) { return a + (b - a) * part / whole; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

// Asks the parent for its font when there is one, since controls follow their dialog's font;
// otherwise it asks the window itself. It falls back to the stock GUI font when WM_GETFONT returns
// null.
HFONT FontOf(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  auto font = reinterpret_cast<HFONT>(Send(parent ? parent : hwnd, WM_GETFONT));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The four field edits of an IP address control, left to right.
std::vector<HWND> IpFields(HWND hwnd) {
  // Takes every child window and sorts by screen left edge, so the result is in visual order
  // whatever the child list order is.
  std::vector<std::pair<LONG, HWND>> fields;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    fields.emplace_back(rect.left, child);
  }
  std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HWND> out;
  for (auto& [left, child] : fields) out.push_back(child);
  return out;
}

}  // namespace

// Builds the dotted text from the four field edits when exactly four exist, so partly typed fields
// keep their text, e.g. "10..5.". Otherwise it asks IPM_GETADDRESS, which returns the count of
// non-blank fields; zero yields "...". The packed address holds the first octet in its top byte,
// so 0xC0A80001 prints as 192.168.0.1.
std::string Win32Backend::Impl::IpText(HWND hwnd) {
  std::vector<HWND> fields = IpFields(hwnd);
  std::string text;
  if (fields.size() == 4) {
    for (size_t i = 0; i < 4; ++i) {
      if (i > 0) text += '.';
      text += win32::WindowText(fields[i]);
    }
    return text;
  }
  DWORD address = 0;
  if (Send(hwnd, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)) == 0) return "...";
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%lu.%lu.%lu.%lu", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                (address >> 8) & 0xFF, address & 0xFF);
  return buffer;
}

// Returns the parent's ControlBackground (0xRRGGBB) converted to a COLORREF, which keeps red in
// its low byte. When there is no parent or it sets no colour, the system button face is used.
// Picture bitmaps of static controls take this as their transparent colour.
COLORREF Win32Backend::Impl::BackgroundBehind(const CWnd& control) {
  const CWnd* parent = control.GetParent();
  std::optional<uint32_t> rgb = parent ? parent->ControlBackground() : std::nullopt;
  if (!rgb) return GetSysColor(COLOR_BTNFACE);
  return RGB((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF);
}

// Applies the same choice as BackgroundBehind, but returns a brush. Paint fills the hyperlink with
// it and never deletes it.
HBRUSH Win32Backend::Impl::BackgroundBrushBehind(const CWnd& control) {
  const CWnd* parent = control.GetParent();
  std::optional<uint32_t> rgb = parent ? parent->ControlBackground() : std::nullopt;
  return rgb ? BackgroundBrush(*rgb) : GetSysColorBrush(COLOR_BTNFACE);
}

// Applies one framework change to the native window. Nothing happens when no native record exists
// for the handle, or when the record belongs to a different CWnd object.
void Win32Backend::Impl::Mirror(CWnd& wnd, Change what) {
  HWND hwnd = HwndOf(wnd);
  Native* native = Find(hwnd);
  if (!native || native->wnd != &wnd) return;
  Quiet quiet(*this);
  switch (what) {
    case Change::kText:
      MirrorText(hwnd, *native);
      break;
    case Change::kVisible:
      MirrorVisible(hwnd, *native);
      break;
    case Change::kEnabled:
      ::EnableWindow(hwnd, wnd.IsWindowEnabled());
      // The drawn kinds grey their text when disabled, so enabling or disabling them needs a
      // repaint as well as EnableWindow.
      if (IsDrawn(native->kind)) Redraw(hwnd, wnd);
      break;
    case Change::kRect:
      MirrorRect(hwnd, *native);
      break;
    case Change::kStyle:
      MirrorStyle(hwnd, *native);
      break;
    case Change::kState:
      MirrorState(hwnd, *native);
      break;
    case Change::kContent:
      MirrorContent(hwnd, *native);
      break;
    case Change::kImages:
      MirrorImages(hwnd, *native);
      break;
    case Change::kIcon:
      MirrorIcon(hwnd, *native);
      break;
  }
}

// Pushes every aspect of a window. Content precedes state because MirrorContent refills list items
// and tabs that selections and checks refer to. The rect is not pushed here.
void Win32Backend::Impl::MirrorAll(CWnd& wnd) {
  HWND hwnd = HwndOf(wnd);
  Native* native = Find(hwnd);
  if (!native) return;
  Quiet quiet(*this);
  MirrorText(hwnd, *native);
  MirrorStyle(hwnd, *native);
  MirrorContent(hwnd, *native);
  MirrorState(hwnd, *native);
  MirrorImages(hwnd, *native);
  // Only top-level windows get their icon and visibility pushed here. A child's visibility changes
  // only through a kVisible change.
  if (!wnd.GetParent()) {
    MirrorIcon(hwnd, *native);
    MirrorVisible(hwnd, *native);
  }
}

void Win32Backend::Impl::MirrorText(HWND hwnd, Native& native) {
  // Drawn kinds are repainted first. The meter and graph paint their own text and stop there; the
  // hyperlink and flat button also get their native text set.
  if (!HasText(native.kind)) return;
  if (IsDrawn(native.kind)) Redraw(hwnd, *native.wnd);
  if (native.kind == WindowKind::kMeter || native.kind == WindowKind::kHistoryGraph) return;
  std::string text = native.wnd->GetWindowText();
  // Sets the text only when it differs. This avoids a redundant WM_SETTEXT, which for an edit also
  // raises EN_CHANGE.
  if (win32::WindowText(hwnd) != text) SetWindowTextA(hwnd, text.c_str());
}

// A child only follows its visible style and is shown without activation. A top-level window has
// four cases, tried in order: hide it, show it minimized, restore it from native minimize, or show
// it plainly.
void Win32Backend::Impl::MirrorVisible(HWND hwnd, Native& native) {
  CWnd& wnd = *native.wnd;
  bool shown = (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
  if (wnd.GetParent()) {
    if (shown != wnd.HasVisibleStyle()) ::ShowWindow(hwnd, wnd.HasVisibleStyle() ? SW_SHOWNA : SW_HIDE);
    return;
  }
  if (!wnd.HasVisibleStyle()) {
    if (shown) {
      ::ShowWindow(hwnd, SW_HIDE);
      AdoptNativeFocus(wnd.GetUi());
    }
  } else if (wnd.IsIconic()) {
    // SW_SHOWMINNOACTIVE both shows and minimizes. It is sent when the window is either hidden or
    // shown but not yet iconic.
    if (!shown || !::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  } else if (::IsIconic(hwnd)) {
    ::ShowWindow(hwnd, SW_RESTORE);
  } else if (!shown) {
    ::ShowWindow(hwnd, wnd.ShownWithoutActivation() ? SW_SHOWNA : SW_SHOW);
  }
}

// Hiding an active window activates another, whose dialog manager gives the focus back to the control that
// had it; that happened while the framework's own change was being mirrored, so the framework learns it here.
void Win32Backend::Impl::AdoptNativeFocus(Ui* ui) {
  // Does nothing when the native focus is already the framework's, or lies outside this Ui. It
  // also does nothing when the window is a kind that win32::IsWindowKind accepts. Otherwise
  // SetFocus runs inside a DispatchScope on the Ui.
  if (!ui) return;
  CWnd* focused = FindWnd(::GetFocus());
  if (!focused || focused == ui->Focus() || win32::IsWindowKind(focused->Kind()) || focused->GetUi() != ui)
    return;
  Ui::DispatchScope scope(*ui);
  ui->SetFocus(focused);
}

void Win32Backend::Impl::MirrorRect(HWND hwnd, Native& native) {
  Place(hwnd, *native.wnd, false);
}

// Mirrors only the style bits it can change on a live control. These are an edit's read-only flag,
// the list-view extended style, default versus plain push button, and the caption boxes of
// top-level frames.
void Win32Backend::Impl::MirrorStyle(HWND hwnd, Native& native) {
  CWnd& wnd = *native.wnd;
  uint32_t style = wnd.GetStyle();
  switch (native.kind) {
    case WindowKind::kEdit:
      // Read-only is changed through EM_SETREADONLY, and only when the native ES_READONLY bit
      // disagrees with the framework's.
      if (((GetWindowLongPtrA(hwnd, GWL_STYLE) & ES_READONLY) != 0) != ((style & kEsReadOnly) != 0))
        Send(hwnd, EM_SETREADONLY, (style & kEsReadOnly) ? TRUE : FALSE);
      break;
    case WindowKind::kListView:
      Send(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<CListCtrl&>(wnd).GetExtendedStyle());
      break;
    case WindowKind::kButton: {
      // Any framework button type other than default push becomes BS_PUSHBUTTON. BM_SETSTYLE with
      // TRUE redraws it, so the default border appears or goes at once.
      DWORD type = (style & kBsTypeMask) == kBsDefPushButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_TYPEMASK) != type) Send(hwnd, BM_SETSTYLE, type, TRUE);
      break;
    }
    case WindowKind::kDialog:
    case WindowKind::kSheet:
    case WindowKind::kWindow: {
      // Child dialogs and windows keep their native style; only top-level frames carry caption
      // boxes.
      if (wnd.GetParent()) break;
      constexpr LONG_PTR kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;
      LONG_PTR current = GetWindowLongPtrA(hwnd, GWL_STYLE);
      // Keeps every native bit except the minimize, maximize and system-menu bits, which come from
      // the framework style read at the same Win32 bit positions. Example: clearing WS_MAXIMIZEBOX
      // in the framework removes only that box.
      LONG_PTR wanted = (current & ~kBoxes) | (static_cast<LONG_PTR>(style) & kBoxes);
      if (wanted != current) {
        SetWindowLongPtrA(hwnd, GWL_STYLE, wanted);
        // The frame is not redrawn from the new style until SWP_FRAMECHANGED is sent. The other
        // flags keep position, size, z-order and activation unchanged.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    default:
      break;
  }
}

void Win32Backend::Impl::MirrorState(HWND hwnd, Native& native) {
  CWnd& wnd = *native.wnd;
  switch (native.kind) {
    case WindowKind::kCheckBox:
    case WindowKind::kRadio: {
      auto check = static_cast<WPARAM>(static_cast<CButton&>(wnd).GetCheck());
      // The check state is written only when the native check differs from the framework's.
      if (static_cast<WPARAM>(Send(hwnd, BM_GETCHECK)) != check) Send(hwnd, BM_SETCHECK, check);
      break;
    }
    case WindowKind::kEdit: {
      int limit = static_cast<CEdit&>(wnd).GetLimitText();
      // The limit is resent on every call. Limits of 0x7FFFFFFE and above become 0, which
      // EM_SETLIMITTEXT treats as the control's maximum.
      Send(hwnd, EM_SETLIMITTEXT, limit >= 0x7FFFFFFE ? 0 : static_cast<WPARAM>(limit));
      break;
    }
    case WindowKind::kComboBox:
    case WindowKind::kListBox: {
      bool combo = native.kind == WindowKind::kComboBox;
      // A framework selection of -1 becomes the all-ones WPARAM. That equals what CB_GETCURSEL and
      // LB_GETCURSEL return when nothing is selected, and is what the SETCURSEL messages take to
      // clear, so "none" compares and applies correctly.
      auto selection = static_cast<WPARAM>(static_cast<CItemListControl&>(wnd).GetCurSel());
      if (static_cast<WPARAM>(Send(hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL)) != selection)
        Send(hwnd, combo ? CB_SETCURSEL : LB_SETCURSEL, selection);
      break;
    }
    case WindowKind::kListView: {
      const auto& rows = static_cast<CListCtrl&>(wnd).Rows();
      // Visits only rows that exist in both the framework and the native list, so neither side is
      // indexed past its end.
      auto count =
          static_cast<int>(std::min<size_t>(rows.size(), static_cast<size_t>(Send(hwnd, LVM_GETITEMCOUNT))));
      // Only selection and focus are mirrored; other item state bits are left to the control.
      constexpr UINT kMask = LVIS_SELECTED | LVIS_FOCUSED;
      for (int row = 0; row < count; ++row) {
        UINT wanted = rows[static_cast<size_t>(row)].state & kMask;
        if ((static_cast<UINT>(Send(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), kMask)) & kMask) ==
            wanted)
          continue;
        LVITEMA item{};
        item.stateMask = kMask;
        item.state = wanted;
        Send(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      }
      break;
    }
    case WindowKind::kProgress: {
      auto& progress = static_cast<CProgressCtrl&>(wnd);
      int lower = 0;
      int upper = 0;
      progress.GetRange(lower, upper);
      // Range and position are always resent. PBM_SETRANGE32 takes both bounds as full ints, and
      // the position is set after the range so it is not clamped to the old range.
      Send(hwnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
      Send(hwnd, PBM_SETPOS, static_cast<WPARAM>(progress.GetPos()));
      break;
    }
    case WindowKind::kSpin: {
      // A buddy whose window does not exist yet maps to null.
      CWnd* buddy = static_cast<CSpinButtonCtrl&>(wnd).GetBuddy();
      HWND buddy_hwnd = buddy && buddy->IsWindow() ? HwndOf(*buddy) : nullptr;
      // The buddy is attached only once its native window is in this backend's table, or when it
      // is being cleared. Otherwise native.buddy stays as it was, so a later state mirror tries
      // again.
      if (buddy_hwnd != native.buddy && (!buddy_hwnd || Find(buddy_hwnd))) {
        native.buddy = buddy_hwnd;
        Send(hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_hwnd));
      }
      break;
    }
    // The framework text is dotted and is first compared with IpText. Without exactly four field
    // edits, the packed address from GetAddress goes through IPM_SETADDRESS.
    case WindowKind::kIpAddress: {
      std::string text = wnd.GetWindowText();
      if (IpText(hwnd) == text) break;
      std::vector<HWND> fields = IpFields(hwnd);
      if (fields.size() != 4) {
        uint32_t address = 0;
        static_cast<CIPAddressCtrl&>(wnd).GetAddress(address);
        Send(hwnd, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
        break;
      }
      // Each field gets its segment of the text, and missing segments become empty. Example:
      // "10.1" gives fields "10", "1", "", "" because start jumps to text.size() once no dot
      // remains.
      size_t start = 0;
      for (HWND field : fields) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (win32::WindowText(field) != part) SetWindowTextA(field, part.c_str());
        start = dot == std::string::npos ? text.size() : dot + 1;
      }
      break;
    }
    // native.tree_items maps framework handles to HTREEITEMs, and nodes with no native item are
    // skipped.
    case WindowKind::kTree: {
      auto& tree = static_cast<CTreeCtrl&>(wnd);
      for (const TreeNode& node : native.tree) {
        auto it = native.tree_items.find(node.handle);
        if (it == native.tree_items.end()) continue;
        bool open = (Send(hwnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(it->second), TVIS_EXPANDED) &
                     TVIS_EXPANDED) != 0;
        // Expansion is changed only where it differs, so unchanged nodes get no TVM_EXPAND.
        if (open != tree.IsExpanded(node.handle))
          Send(hwnd, TVM_EXPAND, tree.IsExpanded(node.handle) ? TVE_EXPAND : TVE_COLLAPSE,
               reinterpret_cast<LPARAM>(it->second));
      }
      // A framework selection with no native item becomes null, and TVM_SELECTITEM with null
      // clears the caret selection.
      auto it = native.tree_items.find(tree.GetSelectedItem());
      HTREEITEM wanted = it == native.tree_items.end() ? nullptr : it->second;
      if (reinterpret_cast<HTREEITEM>(Send(hwnd, TVM_GETNEXTITEM, TVGN_CARET)) != wanted)
        Send(hwnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(wanted));
      break;
    }
    case WindowKind::kTab: {
      // TCM_GETCURSEL returns -1 when no tab is selected, so a framework -1 compares equal and
      // nothing is sent.
      auto selection = static_cast<CTabCtrl&>(wnd).GetCurSel();
      if (static_cast<int>(Send(hwnd, TCM_GETCURSEL)) != selection)
        Send(hwnd, TCM_SETCURSEL, static_cast<WPARAM>(selection));
      break;
    }
    // These drawn kinds keep their state only in the framework, so a state change is just a
    // repaint.
    case WindowKind::kMeter:
    case WindowKind::kHistoryGraph:
    case WindowKind::kFlatButton:
      Redraw(hwnd, wnd);
      break;
    default:
      break;
  }
}

// Rebuilds list content only when the framework's item texts differ from the copy last sent, which
// is kept in native.items.
void Win32Backend::Impl::MirrorContent(HWND hwnd, Native& native) {
  CWnd& wnd = *native.wnd;
  switch (native.kind) {
    case WindowKind::kComboBox:
    case WindowKind::kListBox: {
      auto& list = static_cast<CItemListControl&>(wnd);
      std::vector<std::string> items;
      for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetItemText(i));
      if (items == native.items) break;
      bool combo = native.kind == WindowKind::kComboBox;
      Send(hwnd, combo ? CB_RESETCONTENT : LB_RESETCONTENT);
      for (const std::string& item : items)
        Send(hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      native.items = std::move(items);
      // Resetting the content drops the native selection, so it is applied again from the
      // framework.
      MirrorState(hwnd, native);
      break;
    }
    case WindowKind::kTab: {
      auto& tab = static_cast<CTabCtrl&>(wnd);
      std::vector<std::string> items;
      for (int i = 0; i < tab.GetItemCount(); ++i) items.push_back(tab.GetItemText(i));
      if (items != native.items) {
        Send(hwnd, TCM_DELETEALLITEMS);
        for (size_t i = 0; i < items.size(); ++i) {
          TCITEMA item{};
          item.mask = TCIF_TEXT;
          item.pszText = items[i].data();
          Send(hwnd, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        native.items = std::move(items);
      }
      // Tabs resync their selection on every content mirror, even when the items did not change.
      MirrorState(hwnd, native);
      break;
    }
    case WindowKind::kListView:
      MirrorListView(hwnd, native);
      break;
    case WindowKind::kTree:
      MirrorTree(hwnd, native);
      break;
    default:
      break;
  }
}

// Works in three passes: columns, then row count, then per-cell text and row image.
// native.columns, native.cells and native.row_images record what the control was last given, so
// only differences cause messages. Selection is applied last, once all rows exist.
void Win32Backend::Impl::MirrorListView(HWND hwnd, Native& native) {
  auto& list = static_cast<CListCtrl&>(*native.wnd);
  const std::vector<CListCtrl::Column>& columns = list.Columns();
  bool same_columns = columns.size() == native.columns.size();
  for (size_t i = 0; same_columns && i < columns.size(); ++i) {
    same_columns = columns[i].heading == native.columns[i].heading &&
                   columns[i].width == native.columns[i].width &&
                   columns[i].format == native.columns[i].format;
  }
  if (!same_columns) {
    // Columns are deleted from the last index down, so each index is still valid when its turn
    // comes.
    for (size_t i = native.columns.size(); i > 0; --i) Send(hwnd, LVM_DELETECOLUMN, i - 1);
    for (size_t i = 0; i < columns.size(); ++i) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
      column.fmt = columns[i].format;
      column.cx = columns[i].width >= 0 ? columns[i].width : kDefaultColumnWidth;
      // The heading is copied because LVCOLUMNA needs a mutable char pointer and the framework
      // columns are const.
      std::string heading = columns[i].heading;
      column.pszText = heading.data();
      column.iSubItem = static_cast<int>(i);
      Send(hwnd, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    native.columns = columns;
    for (auto& cells : native.cells) cells.clear();  // the sub-items went with their columns
  }
  const std::vector<CListCtrl::Row>& rows = list.Rows();
  // native.cells and native.row_images stay the same length as the control's row count. Rows are
  // removed from the end.
  while (native.cells.size() > rows.size()) {
    Send(hwnd, LVM_DELETEITEM, native.cells.size() - 1);
    native.cells.pop_back();
    native.row_images.pop_back();
  }
  while (native.cells.size() < rows.size()) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // New rows are appended at the current count with empty text; their cells are written in the
    // loop below.
    item.iItem = static_cast<int>(native.cells.size());
    item.pszText = const_cast<char*>("");
    Send(hwnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    native.cells.emplace_back();
    native.row_images.push_back(I_IMAGENONE - 1);  // no image shown yet: differs from every framework value
  }
  // At least one column is written even when none is defined, because an item's own text is
  // sub-item 0.
  size_t shown_columns = std::max<size_t>(columns.size(), 1);
  for (size_t row = 0; row < rows.size(); ++row) {
    std::vector<std::string>& shown = native.cells[row];
    // New rows, and rows cleared by a column change, are padded with a one-character placeholder.
    // Each padded cell then differs from its framework text and gets written, unless the text is
    // that same character.
    if (shown.size() < shown_columns) shown.resize(shown_columns, std::string(1, '\x7F'));
    for (size_t column = 0; column < shown_columns; ++column) {
      const std::vector<std::string>& cells = rows[row].cells;
      // A row with fewer cells than columns shows the rest as empty.
      std::string text = column < cells.size() ? cells[column] : std::string();
      if (shown[column] == text) continue;
      LVITEMA item{};
      item.iSubItem = static_cast<int>(column);
      item.pszText = text.data();
      Send(hwnd, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
      shown[column] = std::move(text);
    }
    // Any negative framework image becomes I_IMAGENONE.
    int image = rows[row].image >= 0 ? rows[row].image : I_IMAGENONE;
    if (native.row_images[row] != image) {
      LVITEMA item{};
      item.mask = LVIF_IMAGE;
      item.iItem = static_cast<int>(row);
      item.iImage = image;
      Send(hwnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      native.row_images[row] = image;
    }
  }
  MirrorState(hwnd, native);
}

// Snapshots the framework nodes in ItemsInOrder order. If handles and parents match the last
// snapshot position for position, only changed nodes are updated in place. Otherwise the whole
// tree is deleted and reinserted, which loses native expansion and selection; the MirrorState call
// at the end puts them back.
void Win32Backend::Impl::MirrorTree(HWND hwnd, Native& native) {
  auto& tree = static_cast<CTreeCtrl&>(*native.wnd);
  std::vector<TreeNode> nodes;
  for (int handle : tree.ItemsInOrder()) {
    TreeNode node;
    node.handle = handle;
    node.parent = tree.GetParentItem(handle);
    node.text = tree.GetItemText(handle);
    tree.GetItemImage(handle, node.image, node.selected_image);
    nodes.push_back(std::move(node));
  }
  // The framework handle is stored in lParam. The image fields are sent only for a non-negative
  // image, and the selected image defaults to the normal one.
  auto fill = [](TVITEMA& item, TreeNode& node) {
    item.mask |= TVIF_TEXT | TVIF_PARAM;
    item.pszText = node.text.data();
    item.lParam = node.handle;
    if (node.image >= 0) {
      item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      item.iImage = node.image;
      item.iSelectedImage = node.selected_image >= 0 ? node.selected_image : node.image;
    }
  };
  bool same_shape = nodes.size() == native.tree.size();
  for (size_t i = 0; same_shape && i < nodes.size(); ++i)
    same_shape = nodes[i].handle == native.tree[i].handle && nodes[i].parent == native.tree[i].parent;
  if (same_shape) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i] == native.tree[i]) continue;
      TVITEMA item{};
      item.mask = TVIF_HANDLE;
      item.hItem = native.tree_items[nodes[i].handle];
      fill(item, nodes[i]);
      Send(hwnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
  } else {
    // Deleting TVI_ROOT removes every item in the control.
    Send(hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    native.tree_items.clear();
    for (TreeNode& node : nodes) {
      TVINSERTSTRUCTA insert{};
      auto parent = native.tree_items.find(node.parent);
      // A parent must come before its children in ItemsInOrder to be found here. A node whose
      // parent has no native item is inserted at the root.
      insert.hParent = parent == native.tree_items.end() ? TVI_ROOT : parent->second;
      insert.hInsertAfter = TVI_LAST;
      fill(insert.item, node);
      auto item =
          reinterpret_cast<HTREEITEM>(Send(hwnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
      // A failed insert is not recorded. Its children then go to the root, and MirrorState skips
      // its expansion and selection.
      if (item) native.tree_items[node.handle] = item;
    }
  }
  native.tree = std::move(nodes);
  MirrorState(hwnd, native);
}

// Image lists and pictures are taken from the PictureCache, which keeps ownership of the handles.
// A static picture's bitmap uses the colour behind the control as its transparent colour; buttons
// use the button face.
void Win32Backend::Impl::MirrorImages(HWND hwnd, Native& native) {
  CWnd& wnd = *native.wnd;
  switch (native.kind) {
    case WindowKind::kListView: {
      auto& list = static_cast<CListCtrl&>(wnd);
      Send(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL,
           reinterpret_cast<LPARAM>(pictures.ImageList(list.GetImageList(kLvsilSmall))));
      Send(hwnd, LVM_SETIMAGELIST, LVSIL_NORMAL,
           reinterpret_cast<LPARAM>(pictures.ImageList(list.GetImageList(kLvsilNormal))));
      break;
    }
    case WindowKind::kTree:
      Send(hwnd, TVM_SETIMAGELIST, TVSIL_NORMAL,
           reinterpret_cast<LPARAM>(pictures.ImageList(static_cast<CTreeCtrl&>(wnd).GetImageList())));
      break;
    case WindowKind::kPicture: {
      int picture = static_cast<CStatic&>(wnd).GetIcon();
      if (pictures.IsIcon(picture)) {
        Send(hwnd, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(pictures.Icon(picture)));
      } else {
        Send(hwnd, STM_SETIMAGE, IMAGE_BITMAP,
             reinterpret_cast<LPARAM>(pictures.Bitmap(picture, BackgroundBehind(wnd))));
      }
      break;
    }
    case WindowKind::kButton:
    case WindowKind::kCheckBox:
    case WindowKind::kRadio: {
      int picture = static_cast<CButton&>(wnd).GetBitmap();
      // A button bitmap of 0 leaves the native image untouched.
      if (picture == 0) break;
      if (pictures.IsIcon(picture)) {
        Send(hwnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(pictures.Icon(picture)));
      } else {
        Send(hwnd, BM_SETIMAGE, IMAGE_BITMAP,
             reinterpret_cast<LPARAM>(pictures.Bitmap(picture, GetSysColor(COLOR_BTNFACE))));
      }
      break;
    }
    case WindowKind::kFlatButton:
      Redraw(hwnd, wnd);
      break;
    default:
      break;
  }
}

// A window that shows is painted whole: one hidden (the program idle in the tray) is not invalidated on every
// change meanwhile, which would be a round trip to Wine's server each time for nothing.
void Win32Backend::Impl::Redraw(HWND hwnd, const CWnd& wnd) {
  if (wnd.IsWindowVisible()) InvalidateRect(hwnd, nullptr, TRUE);
}

// Zero means no icon. The small icon falls back to the big one, and each is rendered at the
// system's icon size for its slot.
void Win32Backend::Impl::MirrorIcon(HWND hwnd, Native& native) {
  int big = native.wnd->GetIcon(true);
  int small = native.wnd->GetIcon(false);
  if (small == 0) small = big;
  if (big != 0)
    Send(hwnd, WM_SETICON, ICON_BIG,
         reinterpret_cast<LPARAM>(pictures.Icon(big, GetSystemMetrics(SM_CXICON))));
  if (small != 0)
    Send(hwnd, WM_SETICON, ICON_SMALL,
         reinterpret_cast<LPARAM>(pictures.Icon(small, GetSystemMetrics(SM_CXSMICON))));
}

// ---- Drawn controls

void Win32Backend::Impl::Paint(HWND hwnd, Native& native) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  // Width and height are at least 1, so a zero-sized window still gets a valid 1x1 canvas.
  int width = std::max<int>(client.right, 1);
  int height = std::max<int>(client.bottom, 1);
  // Drawn off screen first, so a fast-changing meter does not flicker.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old_bitmap = SelectObject(dc, canvas);
  // The font and transparent background mode are set once here and used by both text-drawing
  // kinds.
  HGDIOBJ old_font = SelectObject(dc, FontOf(hwnd));
  SetBkMode(dc, TRANSPARENT);
  CWnd& wnd = *native.wnd;
  switch (native.kind) {
    case WindowKind::kMeter: {
      int value = static_cast<CMeter&>(wnd).GetValue();
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      // Counts the filled columns inside the one-pixel frame. Example: width 102 and value 50 give
      // 100*50/100 = 50 stripes.
      int filled = (width - 2) * value / 100;
      // From red at the low end through yellow to green at the high end.
      for (int x = 0; x < filled; ++x) {
        // `at` is the stripe's percentage across the inner width. Example: width 102 and x 75 give
        // at = 75, which blends yellow toward green 25/50 of the way, giving RGB(136, 192, 40).
        int at = x * 100 / std::max(width - 2, 1);
        COLORREF colour = at < 50 ? Blend(RGB(208, 32, 32), RGB(240, 208, 48), at, 50)
                                  : Blend(RGB(240, 208, 48), RGB(32, 176, 32), at - 50, 50);
        RECT stripe{1 + x, 1, 2 + x, height - 1};
        // Each one-pixel stripe gets its own solid brush, which is deleted right after use.
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &stripe, brush);
        DeleteObject(brush);
      }
      // The frame is drawn after the stripes so it stays on top of them.
      FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
      std::string text = wnd.GetWindowText();
      SetTextColor(dc, wnd.IsWindowEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
      DrawTextA(dc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    case WindowKind::kHistoryGraph: {
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      HPEN grid = CreatePen(PS_SOLID, 1, RGB(0, 80, 0));
      HGDIOBJ old_pen = SelectObject(dc, grid);
      // Grid lines are stepped back from the right and bottom edges.
      for (int x = width - 1; x >= 0; x -= kGraphGrid) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, height);
      }
      for (int y = height - 1; y >= 0; y -= kGraphGrid) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, width, y);
      }
      const auto& samples = static_cast<CHistoryGraph&>(wnd).Samples();
      std::vector<POINT> points;
      // Samples are right-aligned across kCapacity slots spanning x 0 to width-1, so a graph that
      // is still filling grows from the right edge. Example: with capacity 11 and width 101, three
      // samples sit at slots 8 to 10, x 80, 90, 100. A sample of 100 is drawn on the top row and 0
      // on the bottom.
      int capacity = static_cast<int>(CHistoryGraph::kCapacity);
      int first = capacity - static_cast<int>(samples.size());
      for (size_t i = 0; i < samples.size(); ++i) {
        int x = (first + static_cast<int>(i)) * (width - 1) / std::max(capacity - 1, 1);
        int y = (height - 1) - samples[i] * (height - 1) / 100;
        points.push_back({x, y});
      }
      HPEN line = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
      SelectObject(dc, line);
      // A line needs two points, so a single sample draws nothing.
      if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
      SelectObject(dc, old_pen);
      DeleteObject(grid);
      DeleteObject(line);
      break;
    }
    case WindowKind::kHyperlink: {
      FillRect(dc, &client, BackgroundBrushBehind(wnd));
      // Created once from the hyperlink's font with underline added, then kept in link_font and
      // reused on later paints.
      if (!link_font) {
        LOGFONTA font{};
        GetObjectA(FontOf(hwnd), sizeof(font), &font);
        font.lfUnderline = TRUE;
        link_font = CreateFontIndirectA(&font);
      }
      if (link_font) SelectObject(dc, link_font);
      SetTextColor(dc, wnd.IsWindowEnabled() ? RGB(0, 0, 255) : GetSysColor(COLOR_GRAYTEXT));
      std::string text = wnd.GetWindowText();
      DrawTextA(dc, text.c_str(), -1, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      break;
    }
    default:
      break;
  }
  // The finished canvas is copied to the screen in one blit. The original objects are selected
  // back before the canvas and DC are deleted.
  BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(canvas);
  DeleteDC(dc);
  EndPaint(hwnd, &paint);
}

// Fills and frames a rounded region. The text goes on one line, vertically centred, when it fits;
// otherwise it is word-wrapped, with wrapped_extra drawn below in its own colour and rectangle.
void Win32Backend::Impl::PaintPopup(HWND hwnd, const DrawnPopup& d) {
  auto colour = [](uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  // CreateRoundRectRgn leaves out the right and bottom edges, so both are passed one greater to
  // include d.shape's edges.
  HRGN shape = CreateRoundRectRgn(d.shape.left, d.shape.top, d.shape.right + 1, d.shape.bottom + 1, d.corner,
                                  d.corner);
  HBRUSH fill = CreateSolidBrush(colour(d.fill));
  HBRUSH frame = CreateSolidBrush(colour(d.frame));
  if (shape) {
    FillRgn(dc, shape, fill);
    // The frame is two pixels wide at the sides and one pixel at the top and bottom.
    FrameRgn(dc, shape, frame, 2, 1);
  }
  // A negative height asks for that character height in pixels. The font is made for each paint
  // and deleted at the end; if creation fails, the window's font is used.
  HFONT font =
      CreateFontA(-d.font_height, 0, 0, 0, d.font_weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, d.font.c_str());
  HGDIOBJ old_font = SelectObject(dc, font ? font : FontOf(hwnd));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT text{d.text_rect.left, d.text_rect.top, d.text_rect.right, d.text_rect.bottom};
  SIZE one_line{};
  GetTextExtentPoint32A(dc, d.text.c_str(), static_cast<int>(d.text.size()), &one_line);
  // Measures the whole text as one line. It counts as fitting only when it is strictly narrower
  // than the text rectangle.
  if (one_line.cx < text.right - text.left) {
    DrawTextA(dc, d.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else {
    DrawTextA(dc, d.text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
    RECT extra{d.wrapped_extra_rect.left, d.wrapped_extra_rect.top, d.wrapped_extra_rect.right,
               d.wrapped_extra_rect.bottom};
    SetTextColor(dc, colour(d.wrapped_extra_colour));
    DrawTextA(dc, d.wrapped_extra.c_str(), -1, &extra, DT_WORDBREAK | DT_NOPREFIX);
  }
  SelectObject(dc, old_font);
  if (font) DeleteObject(font);
  DeleteObject(fill);
  DeleteObject(frame);
  if (shape) DeleteObject(shape);
  EndPaint(hwnd, &paint);
}

// Draws an owner-drawn flat button into the DC it is given. A pressed button gets a sunken edge
// and its content shifts one pixel right and down. A raised edge is drawn only when IsFramed is
// true and the button is not pressed.
void Win32Backend::Impl::DrawFlatButton(const DRAWITEMSTRUCT& item, CWnd& wnd) {
  auto& button = static_cast<CFlatButton&>(wnd);
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  bool pressed = (item.itemState & ODS_SELECTED) != 0;
  if (pressed) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  } else if (button.IsFramed()) {
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }
  int left = rect.left + 4 + (pressed ? 1 : 0);
  int top_shift = pressed ? 1 : 0;
  int picture = button.GetBitmap();
  if (picture != 0) {
    int size = 16;
    // Centres the 16x16 picture vertically. Example: a 24-pixel-high rect gives top + (24-16)/2 =
    // top + 4, one more when pressed. A rect shorter than 16 clamps the offset to 0.
    int y = rect.top + std::max<int>(0, (rect.bottom - rect.top - size) / 2) + top_shift;
    if (pictures.IsIcon(picture)) {
      DrawIconEx(dc, left, y, pictures.Icon(picture, size), size, size, 0, nullptr, DI_NORMAL);
    } else if (HBITMAP bitmap = pictures.Bitmap(picture, GetSysColor(COLOR_BTNFACE), size, size)) {
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, bitmap);
      BitBlt(dc, left, y, size, size, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
    }
    left += size + 4;
  }
  RECT text_rect{left, rect.top + top_shift, rect.right - 2, rect.bottom + top_shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc,
               (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
  std::string text = wnd.GetWindowText();
  DrawTextA(dc, text.c_str(), -1, &text_rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = rect;
    // The focus rectangle is drawn three pixels inside the button's edge.
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace wlan
