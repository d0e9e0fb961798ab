/*
 * Turns a scripted user action into what a real user's action would cause in the framework's
 * controls. Most entry points first refuse a target that has no window, is hidden or is disabled,
 * giving the reason as text. Then they open a dispatch scope and offer mouse and key messages to
 * PreTranslateMessage along the parent chain and then the main window. Only if none takes the
 * message do they call the control's own User* method or send a message. Results are InputResult:
 * Refused with a reason, or Ok with an optional note such as "swallowed". Because any handler may
 * destroy the target, IsWindow is checked again after each call that runs program code.
 */
#include "framework/input.h"

#include "framework/controls.h"
#include "framework/tree_prop_sheet.h"
#include "framework/ui.h"

namespace wlan::user_input {
namespace {

// Why target cannot take input now, empty if it can.
std::string Unreachable(const CWnd& target) {
  // The checks run in this order and the first failure is returned, so a destroyed window is
  // always reported as having no window, never as hidden.
  if (!target.IsWindow()) return "has no window";
  if (!target.IsWindowVisible()) return "is hidden";
  if (!target.IsReachable()) return "is disabled";
  return {};
}

// Every kind handled here reacts to a click, or to Space in Key, through CButton::UserClick.
bool IsButtonKind(WindowKind kind) {
  return kind == WindowKind::kButton || kind == WindowKind::kCheckBox || kind == WindowKind::kRadio ||
         kind == WindowKind::kFlatButton;
}

// Only push-style buttons: in Key, Return on one of these clicks it instead of the dialog's
// default button.
bool IsPushKind(WindowKind kind) {
  return kind == WindowKind::kButton || kind == WindowKind::kFlatButton;
}

// Gives the kind's name and the control ID, for example a kind name followed by 1001, which starts
// every refusal text below.
std::string Describe(const CWnd& target) {
  return std::string(KindName(target.Kind())) + " " + std::to_string(target.GetDlgCtrlID());
}

InputResult CannotTake(const CWnd& target, const char* what) {
  return InputResult::Refused(Describe(target) + " cannot take " + what);
}

// Moves the focus to target as a click or typing does; false if a handler took the window away meanwhile.
bool Focus(CWnd& target) {
  target.SetFocus();
  return target.IsWindow();
}

}  // namespace

// Returns true when a filter took the message or destroyed the target, and false without a Ui;
// callers treat true as the end of the input.
bool PreTranslate(CWnd& target, uint32_t message, WParam wparam, LParam lparam) {
  Ui* ui = target.GetUi();
  if (!ui) return false;
  Ui::DispatchScope scope(*ui);
  Message msg{&target, message, wparam, lparam};
  for (CWnd* wnd = &target; wnd; wnd = wnd->GetParent()) {
    if (wnd->PreTranslateMessage(msg)) return true;
    // If a filter destroyed the target, the walk stops and reports the message as taken, so
    // neither later filters nor the caller touch a dead window.
    if (!target.IsWindow()) return true;
  }
  // The main window filters last, and only when the target lies under another top-level window;
  // otherwise it was already asked in the parent walk and would see the message twice.
  CWnd* main = ui->MainWnd();
  if (main && main->IsWindow() && target.GetTopLevelParent() != main && main->PreTranslateMessage(msg))
    return true;
  return false;
}

InputResult Click(CWnd& target) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  WindowKind kind = target.Kind();
  // A list view is clicked on the row GetNextItem reports as selected, so the click goes through
  // ClickRow's row checks.
  if (kind == WindowKind::kListView) {
    auto& list = static_cast<CListCtrl&>(target);
    return ClickRow(target, list.GetNextItem(-1, kLvniSelected));
  }
  if (PreTranslate(target, kWmLButtonDown, 0, 0)) return InputResult::Ok("swallowed");
  // The main window's filter may destroy the target without taking the message, which PreTranslate
  // does not report.
  if (!target.IsWindow()) return InputResult::Ok();
  if (IsButtonKind(kind)) {
    // If giving the focus destroyed the button, the click is dropped but the input still counts as
    // accepted.
    if (!Focus(target)) return InputResult::Ok();
    static_cast<CButton&>(target).UserClick();
    return InputResult::Ok();
  }
  switch (kind) {
    case WindowKind::kHyperlink:
      static_cast<CHyperLink&>(target).UserClick();
      return InputResult::Ok();
    // These controls only take the focus from a plain click; choosing an item goes through Select
    // or ClickRow.
    case WindowKind::kEdit:
    case WindowKind::kIpAddress:
    case WindowKind::kComboBox:
    case WindowKind::kListBox:
    case WindowKind::kTree:
    case WindowKind::kTab:
      Focus(target);
      return InputResult::Ok();
    default:
      return CannotTake(target, "a click");
  }
}

InputResult ClickRow(CWnd& target, int row) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  if (target.Kind() == WindowKind::kListBox) return Select(target, row);
  if (target.Kind() != WindowKind::kListView) return CannotTake(target, "a row click");
  auto& list = static_cast<CListCtrl&>(target);
  // Row -1 passes the check and is handed on as is: with 3 items, rows -1 to 2 are taken and 3 is
  // refused.
  if (row < -1 || row >= list.GetItemCount()) return InputResult::Refused("no row " + std::to_string(row));
  Ui::DispatchScope scope(*target.GetUi());
  if (PreTranslate(target, kWmLButtonDown, 0, 0)) return InputResult::Ok("swallowed");
  if (!target.IsWindow() || !Focus(target)) return InputResult::Ok();
  list.UserClick(row);
  return InputResult::Ok();
}

InputResult DoubleClick(CWnd& target, int row) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  // A list box gets the selection first and the double-click notification after it, the latter
  // only while the list still exists; the result of the selection is returned.
  if (target.Kind() == WindowKind::kListBox) {
    auto& list = static_cast<CListBox&>(target);
    if (row < 0 || row >= list.GetCount()) return InputResult::Refused("no item " + std::to_string(row));
    InputResult selected = Select(target, row);
    if (target.IsWindow()) list.NotifyParent(kLbnDblClk);
    return selected;
  }
  if (target.Kind() != WindowKind::kListView) return CannotTake(target, "a double click");
  auto& list = static_cast<CListCtrl&>(target);
  if (row < -1 || row >= list.GetItemCount()) return InputResult::Refused("no row " + std::to_string(row));
  // The filters see a double-click message here, not a button-down.
  if (PreTranslate(target, kWmLButtonDblClk, 0, 0)) return InputResult::Ok("swallowed");
  if (!target.IsWindow() || !Focus(target)) return InputResult::Ok();
  list.UserDoubleClick(row);
  return InputResult::Ok();
}

InputResult RightClick(CWnd& target, int row) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  if (PreTranslate(target, kWmRButtonDown, 0, 0)) return InputResult::Ok("swallowed");
  if (!target.IsWindow()) return InputResult::Ok();
  if (target.Kind() == WindowKind::kListView) {
    auto& list = static_cast<CListCtrl&>(target);
    if (row < -1 || row >= list.GetItemCount()) return InputResult::Refused("no row " + std::to_string(row));
    if (!Focus(target)) return InputResult::Ok();
    list.UserRightClick(row);
    return InputResult::Ok();
  }
  // Other kinds get a context-menu request carrying their own window id and the (0xFFFF, 0xFFFF)
  // position Windows uses for a menu asked for from the keyboard.
  target.SendMessage(kWmContextMenu, static_cast<WParam>(target.NativeId()), MakeLParam(0xFFFF, 0xFFFF));
  return InputResult::Ok();
}

InputResult Select(CWnd& target, int index) {
  // A sheet goes to SelectPage before the reachability check, because SelectPage checks the sheet
  // with its own wording.
  if (target.Kind() == WindowKind::kSheet) return SelectPage(target, index);
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  switch (target.Kind()) {
    case WindowKind::kComboBox:
    case WindowKind::kListBox: {
      auto& list = static_cast<CItemListControl&>(target);
      if (index < 0 || index >= list.GetCount())
        return InputResult::Refused("no item " + std::to_string(index));
      if (!Focus(target)) return InputResult::Ok();
      list.SetCurSel(index);
      // The control's own selection-change code is sent to the parent after the selection is set,
      // so handlers read the new selection.
      list.NotifyParent(list.SelChangeCode());
      return InputResult::Ok();
    }
    case WindowKind::kListView: {
      auto& list = static_cast<CListCtrl&>(target);
      if (index < -1 || index >= list.GetItemCount())
        return InputResult::Refused("no row " + std::to_string(index));
      if (!Focus(target)) return InputResult::Ok();
      list.UserSelect(index);
      return InputResult::Ok();
    }
    case WindowKind::kTree: {
      auto& tree = static_cast<CTreeCtrl&>(target);
      // The index counts tree items in ItemsInOrder's order: index 2 selects the third item in
      // that list, not a tree item handle.
      std::vector<int> items = tree.ItemsInOrder();
      if (index < 0 || index >= static_cast<int>(items.size())) {
        return InputResult::Refused("no item " + std::to_string(index));
      }
      if (!Focus(target)) return InputResult::Ok();
      // A selection vetoed by the program is still an accepted input, reported only by its note.
      if (!tree.UserSelect(items[static_cast<size_t>(index)]))
        return InputResult::Ok("the selection was refused");
      return InputResult::Ok();
    }
    // A tab strip is not given the focus; UserSelect alone decides whether the change happens.
    case WindowKind::kTab: {
      auto& tab = static_cast<CTabCtrl&>(target);
      if (index < 0 || index >= tab.GetItemCount())
        return InputResult::Refused("no tab " + std::to_string(index));
      if (!tab.UserSelect(index)) return InputResult::Ok("the selection was refused");
      return InputResult::Ok();
    }
    default:
      return CannotTake(target, "a selection");
  }
}

InputResult Type(CWnd& target, std::string_view text) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  if (target.Kind() == WindowKind::kEdit) {
    auto& edit = static_cast<CEdit&>(target);
    if (edit.IsReadOnly()) return InputResult::Refused(Describe(target) + " is read-only");
    if (!Focus(target)) return InputResult::Ok();
    bool truncated = false;
    // FilterTyped may cut the text, and the flag travels both into the edit and into the result's
    // note.
    std::string typed = edit.FilterTyped(text, &truncated);
    edit.UserReplaceText(std::move(typed), truncated);
    return InputResult::Ok(truncated ? "cut at the limit" : "");
  }
  if (target.Kind() == WindowKind::kIpAddress) {
    if (!Focus(target)) return InputResult::Ok();
    if (!static_cast<CIPAddressCtrl&>(target).UserType(text)) {
      return InputResult::Refused(std::string(text) + " is not an address");
    }
    return InputResult::Ok();
  }
  return CannotTake(target, "typing");
}

InputResult Check(CWnd& target, int state) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  if (target.Kind() == WindowKind::kRadio) {
    // Radio buttons accept only state 1; clearing one is refused rather than simulated.
    if (state != 1) return InputResult::Refused("a radio button is cleared by checking another");
    if (static_cast<CButton&>(target).GetCheck() == 1) return InputResult::Ok("already checked");
    return Click(target);
  }
  if (target.Kind() != WindowKind::kCheckBox) return CannotTake(target, "a check");
  auto& box = static_cast<CButton&>(target);
  // The allowed range is 0 to 1, or 0 to 2 for a three-state box.
  if (state < 0 || state > (box.IsThreeState() ? 2 : 1))
    return InputResult::Refused("no state " + std::to_string(state));
  if (box.GetCheck() == state) return InputResult::Ok("already in that state");
  if (!box.IsAutomatic()) return Click(target);  // the program decides what the click does
  // An automatic three-state box goes 0, 1, 2, 0: at most two clicks.
  for (int clicks = 0; clicks < 2 && target.IsWindow() && box.GetCheck() != state; ++clicks) {
    InputResult result = Click(target);
    // Stops at the first click that was refused or came back with a note, such as one swallowed by
    // a filter, and returns that result.
    if (!result.accepted || !result.note.empty()) return result;
  }
  // Also reached when a click destroyed the box before the wanted state was seen.
  return InputResult::Ok();
}

InputResult Blur(CWnd& target) {
  Ui* ui = target.GetUi();
  if (!ui || !target.IsWindow()) return InputResult::Refused(Describe(target) + " has no window");
  CWnd* focus = ui->Focus();
  // The focus must be on the target or a window inside it; blurring clears the focus entirely
  // rather than moving it elsewhere.
  if (!focus || (focus != &target && !focus->IsChildOf(target))) {
    return InputResult::Refused(Describe(target) + " does not have the focus");
  }
  Ui::DispatchScope scope(*ui);
  ui->SetFocus(nullptr);
  return InputResult::Ok();
}

InputResult Hover(CWnd& target) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  // Only the filters see the move; whether they took it does not change the result.
  PreTranslate(target, kWmMouseMove, 0, 0);
  return InputResult::Ok();
}

InputResult Key(CWnd& target, uint32_t vk) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  Ui::DispatchScope scope(*target.GetUi());
  if (PreTranslate(target, kWmKeyDown, vk, 0)) return InputResult::Ok("swallowed");
  if (!target.IsWindow()) return InputResult::Ok();
  CWnd* top = target.GetTopLevelParent();
  int default_id = top->DialogDefaultId();
  // Return and Escape act as in a dialog only when the top-level window has a default ID other
  // than 0; otherwise they fall through to a plain key-down.
  if (default_id != 0 && vk == kVkReturn) {
    if (IsPushKind(target.Kind())) return Click(target);
    CWnd* button = top->GetDlgItem(default_id);
    if (button && (!button->IsWindowVisible() || !button->IsWindowEnabled()))
      return InputResult::Ok("no default button");
    // With default ID 1 and the focus in an edit, the top window gets a command whose low word is
    // 1 and whose high word is the click code; the button pointer may be null when no child has
    // that ID.
    top->SendMessage(kWmCommand, MakeWParam(static_cast<uint16_t>(default_id), kBnClicked),
                     reinterpret_cast<LParam>(button));
    return InputResult::Ok();
  }
  if (default_id != 0 && vk == kVkEscape) {
    CWnd* cancel = top->GetDlgItem(kIdCancel);
    // A missing Cancel button still sends the cancel command; only a disabled one blocks it.
    if (cancel && !cancel->IsWindowEnabled()) return InputResult::Ok("Cancel is disabled");
    top->SendMessage(kWmCommand, MakeWParam(kIdCancel, kBnClicked), reinterpret_cast<LParam>(cancel));
    return InputResult::Ok();
  }
  if (vk == kVkF1) {
    HelpInfo info{target.GetDlgCtrlID(), &target};
    // The help record lives on this stack frame, so it is valid only while the message is being
    // handled.
    target.SendMessage(kWmHelp, 0, reinterpret_cast<LParam>(&info));
    return InputResult::Ok();
  }
  if (vk == kVkSpace && IsButtonKind(target.Kind())) return Click(target);
  target.SendMessage(kWmKeyDown, vk, 0);
  return InputResult::Ok();
}

InputResult Spin(CWnd& target, int steps) {
  if (std::string why = Unreachable(target); !why.empty())
    return InputResult::Refused(Describe(target) + ' ' + why);
  // steps is passed through unchanged to UserSpin.
  if (target.Kind() != WindowKind::kSpin) return CannotTake(target, "spinning");
  Ui::DispatchScope scope(*target.GetUi());
  static_cast<CSpinButtonCtrl&>(target).UserSpin(steps);
  return InputResult::Ok();
}

InputResult SelectPage(CWnd& sheet_window, int page) {
  auto* sheet = dynamic_cast<CPropertySheet*>(&sheet_window);
  if (!sheet) return CannotTake(sheet_window, "a page choice");
  if (std::string why = Unreachable(*sheet); !why.empty()) return InputResult::Refused("the sheet " + why);
  if (page < 0 || page >= sheet->GetPageCount())
    return InputResult::Refused("no page " + std::to_string(page));
  Ui::DispatchScope scope(*sheet->GetUi());
  // A tree sheet that has its page tree picks the page through the tree node; every other sheet
  // uses its tab strip.
  if (auto* tree_sheet = dynamic_cast<CTreePropSheet*>(sheet);
      tree_sheet && tree_sheet->GetPageTreeControl()) {
    CTreeCtrl& tree = *tree_sheet->GetPageTreeControl();
    if (std::string why = Unreachable(tree); !why.empty())
      return InputResult::Refused("the page tree " + why);
    int item = tree_sheet->PageToTreeItem(page);
    // Item 0 means the page has no node in the tree.
    if (item == 0) return InputResult::Refused("page " + std::to_string(page) + " has no tree node");
    if (!Focus(tree)) return InputResult::Ok();
    if (!tree.UserSelect(item)) return InputResult::Ok("the page change was refused");
    return InputResult::Ok();
  }
  CTabCtrl& tab = *sheet->GetTabControl();
  if (std::string why = Unreachable(tab); !why.empty()) return InputResult::Refused("the tab strip " + why);
  if (!tab.UserSelect(page)) return InputResult::Ok("the page change was refused");
  return InputResult::Ok();
}

InputResult Close(CWnd& target) {
  return SysCommand(target, kScClose);
}

InputResult Minimize(CWnd& target) {
  return SysCommand(target, kScMinimize);
}

// Only the top-level window is checked and addressed, so a command given on a hidden child still
// reaches a visible parent.
InputResult SysCommand(CWnd& target, uint32_t command) {
  CWnd* top = target.GetTopLevelParent();
  if (std::string why = Unreachable(*top); !why.empty()) return InputResult::Refused("the window " + why);
  Ui::DispatchScope scope(*top->GetUi());
  top->SendMessage(kWmSysCommand, command, MakeLParam(1, 1));
  return InputResult::Ok();
}

// Sends with no reachability check or filtering, as a message from the system or another program
// would arrive.
InputResult SendRaw(CWnd& target, uint32_t message, WParam wparam, LParam lparam) {
  Ui::DispatchScope scope(*target.GetUi());
  target.SendMessage(message, wparam, lparam);
  return InputResult::Ok();
}

}  // namespace wlan::user_input
