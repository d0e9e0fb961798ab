/*
 * Implements CWnd, a window object that outlives its native window. Objects are linked in a tree:
 * children_ lists every child, and owned_ holds the children this window deletes. CreateWindowCore
 * links the object, sets its fields and asks the Ui's backend for a native window. DestroyWindow
 * sends WM_DESTROY, destroys the children, drops the native window and unlinks. SendMessage pushes
 * each message onto current_ so that Default and DefaultRoute can rerun the message being handled.
 * WindowProc tries a registered handler first, then OnWndMsg's virtual hooks, then DefWindowProc.
 */
#include "framework/wnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "framework/controls.h"
#include "framework/menu.h"
#include "framework/ui.h"

namespace wlan {
namespace {

// SetTimer clamps every period into this range.
constexpr uint32_t kMinTimerMs = 10;
constexpr uint32_t kMaxTimerMs = 0x7FFFFFFF;

bool IsMinimizeCommand(int command) {
  return command == kSwShowMinimized || command == kSwMinimize || command == kSwShowMinNoActive;
}

bool IsRestoreCommand(int command) {
  return command == kSwShowNormal || command == kSwRestore || command == kSwShowNoActivate;
}

// Calls call on the window before its children, depth first. Each level iterates over a copy of
// Children(), so a callback that adds or removes children does not disturb the loop.
void FinishCreate(CWnd& wnd, void (*call)(CWnd&)) {
  call(wnd);
  for (CWnd* child : std::vector<CWnd*>(wnd.Children())) FinishCreate(*child, call);
}

}  // namespace

// Skips leading spaces and tabs, takes one sign, then as many digits as follow. Anything after the
// digits is ignored, so "12ab" reads as 12. A minus is refused when unsigned, but a plus is
// accepted in both modes.
std::optional<int> ParseDlgInt(std::string_view text, bool is_signed) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    if (negative && !is_signed) return std::nullopt;
    ++i;
  }
  size_t first_digit = i;
  int64_t value = 0;
  // The largest magnitude allowed: INT_MAX, or INT_MAX+1 for a negative number so that -2147483648
  // fits; unsigned allows up to UINT_MAX. The check after each digit keeps value far inside
  // int64_t.
  const int64_t limit = is_signed ? (negative ? int64_t{INT_MAX} + 1 : INT_MAX) : int64_t{UINT_MAX};
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    if (value > limit) return std::nullopt;
    ++i;
  }
  // Text with no digits, such as "", " " or "-", is not a number.
  if (i == first_digit) return std::nullopt;
  if (negative) value = -value;
  // Unsigned values above INT_MAX wrap through uint32_t, so "4294967295" comes back as -1, which
  // has the same bits.
  return static_cast<int>(static_cast<uint32_t>(value));
}

CWnd::CWnd() = default;

CWnd::CWnd(Ui& ui) : ui_(&ui) {}

CWnd::CWnd(WindowKind kind) : kind_(kind) {}

CWnd::~CWnd() {
  // Handlers may refer to the parts of a derived object that are gone by now.
  DropHandlers();
  // DestroyWindow sends WM_DESTROY, but inside the base destructor virtual calls resolve to CWnd's
  // own hooks, and the handlers are already gone.
  if (created_) DestroyWindow();
  // What is still linked has no window. Children that are ours go with us; the program's stay its own.
  for (CWnd* child : children_) child->parent_ = nullptr;
  children_.clear();
  // Clearing owned_ deletes the owned children; each of their destructors sees a null parent_ and
  // leaves this window's vectors alone.
  owned_.clear();
  if (parent_) {
    std::erase(parent_->children_, this);
    // Only the parent's own pointer can be deleting us here; it must not do so twice.
    for (std::unique_ptr<CWnd>& owned : parent_->owned_) {
      if (owned.get() == this) (void)owned.release();
    }
    // The entry released above is now null, and erasing all nulls removes it.
    std::erase(parent_->owned_, nullptr);
    parent_ = nullptr;
  }
  if (ui_) ui_->ForgetObject(this);
}

bool CWnd::CreateEx(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kWindow, text, style, rect, parent, id);
}

bool CWnd::CreateWindowCore(WindowKind kind, std::string_view text, uint32_t style, const Rect& rect,
                            CWnd* parent, int id) {
  // A created window cannot be created again. A child needs a created parent and borrows the
  // parent's Ui if it has none; without any Ui nothing is made.
  if (created_) return false;
  if (parent) {
    if (!parent->created_) return false;
    if (!ui_) ui_ = parent->ui_;
  }
  if (!ui_) return false;
  kind_ = kind;
  text_ = std::string(text);
  // Visible and disabled live in visible_ and enabled_ rather than style_, so GetStyle never
  // reports them.
  style_ = style & ~(kWsVisible | kWsDisabled);
  visible_ = (style & kWsVisible) != 0;
  enabled_ = (style & kWsDisabled) == 0;
  minimized_ = false;
  rect_ = rect;
  id_ = id;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  }
  // Children already linked, as BuildControls makes them, share this Ui before the backend is
  // asked.
  for (CWnd* child : children_) child->ui_ = ui_;
  created_ = true;
  if (!parent) ui_->AddTopLevel(this);
  ui_->Backend().CreateNative(*this);
  // Only a top-level window is checked; a child whose native id stays 0 still counts as created.
  if (!parent && native_ == 0) {
    // The system made no window (no display to make it on): nothing to run, so the caller must hear it.
    ui_->Backend().DestroyNative(*this);
    created_ = false;
    visible_ = false;
    ui_->ForgetWindow(this);
    return false;
  }
  // OnCreated runs for this window and then for every descendant, only once the backend call has
  // returned.
  FinishCreate(*this, [](CWnd& w) { w.OnCreated(); });
  return true;
}

// Moves ownership of the child here and overwrites its parent_ and ui_. The returned pointer stays
// valid while this window owns the child.
CWnd* CWnd::AdoptChild(std::unique_ptr<CWnd> child) {
  CWnd* raw = child.get();
  raw->parent_ = this;
  raw->ui_ = ui_;
  children_.push_back(raw);
  owned_.push_back(std::move(child));
  return raw;
}

void CWnd::BuildControls(const std::vector<DialogItem>& items) {
  for (const DialogItem& item : items) {
    // Items that are not controls are skipped. Each control is marked created without any backend
    // call; as the header says, the caller tells the backend.
    if (!IsControlKind(item.kind)) continue;
    std::unique_ptr<CWnd> control = MakeControl(item.kind);
    control->kind_ = item.kind;
    control->id_ = item.id;
    control->text_ = item.text;
    control->style_ = item.style & ~(kWsVisible | kWsDisabled);
    // Visibility comes from the item's hidden flag, not from kWsVisible in its style.
    control->visible_ = !item.hidden;
    control->enabled_ = (item.style & kWsDisabled) == 0;
    control->rect_ = DialogUnitsToPixels(item.rect);
    control->picture_ = item.picture;
    control->created_ = true;
    control->InitFromItem(item);
    AdoptChild(std::move(control));
  }
}

bool CWnd::DestroyWindow() {
  if (!created_ || !ui_) return false;
  Ui& ui = *ui_;
  Ui::DispatchScope scope(ui);  // keeps this object alive if its parent owns it
  // WM_DESTROY reaches this window before its children are destroyed, and OnDestroyed runs after
  // both. The native window is dropped only after that.
  SendMessage(kWmDestroy);
  DestroyChildren();
  OnDestroyed();
  ui.Backend().DestroyNative(*this);
  created_ = false;
  visible_ = false;
  minimized_ = false;
  native_ = 0;
  ui.ForgetWindow(this);
  // Unlink comes last: for an owned window it hands the object to Retire while the dispatch scope
  // above still holds it.
  Unlink();
  return true;
}

void CWnd::DestroyChildren() {
  // Iterates over a copy because destroying or unlinking a child removes it from children_.
  // Children that never got a window are only unlinked.
  for (CWnd* child : std::vector<CWnd*>(children_)) {
    if (child->created_) {
      child->DestroyWindow();
    } else {
      child->Unlink();
    }
  }
}

void CWnd::Unlink() {
  if (!parent_) return;
  CWnd* parent = parent_;
  parent_ = nullptr;
  std::erase(parent->children_, this);
  auto owned = std::find_if(parent->owned_.begin(), parent->owned_.end(),
                            [this](const std::unique_ptr<CWnd>& p) { return p.get() == this; });
  if (owned != parent->owned_.end()) {
    // Called from DestroyWindow only, which keeps a dispatch scope open: the object outlives this call.
    std::unique_ptr<CWnd> self = std::move(*owned);
    parent->owned_.erase(owned);
    ui_->Retire(std::move(self));
  }
}

CWnd* CWnd::GetTopLevelParent() {
  CWnd* wnd = this;
  while (wnd->parent_) wnd = wnd->parent_;
  return wnd;
}

const CWnd* CWnd::GetTopLevelParent() const {
  const CWnd* wnd = this;
  while (wnd->parent_) wnd = wnd->parent_;
  return wnd;
}

bool CWnd::IsChildOf(const CWnd& ancestor) const {
  // The walk starts at the parent, so a window is never its own child.
  for (const CWnd* wnd = parent_; wnd; wnd = wnd->parent_) {
    if (wnd == &ancestor) return true;
  }
  return false;
}

// Searches the given list only, not deeper; when ids repeat, the first match wins.
CWnd* CWnd::Find(const std::vector<CWnd*>& list, int id) {
  for (CWnd* wnd : list) {
    if (wnd->id_ == id) return wnd;
  }
  return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
  return Find(children_, id);
}

void CWnd::SetWindowText(std::string_view text) {
  ApplyText(std::string(text));
}

void CWnd::ApplyText(std::string text) {
  // The same text again shows nothing new; under Windows each change costs the control messages.
  if (text == text_) return;
  text_ = std::move(text);
  Changed(Change::kText);
}

bool CWnd::ShowWindow(int command) {
  if (!created_) return false;
  bool was_visible = visible_;
  bool show = command != kSwHide;
  // Minimise and restore apply only to top-level windows and only as a change: minimising a
  // minimised window, or restoring a normal one, does nothing.
  bool minimize = !parent_ && IsMinimizeCommand(command) && !minimized_;
  bool restore = !parent_ && IsRestoreCommand(command) && minimized_;
  // The system gives a window restored from its minimised state the focus, whatever the command said.
  if (show)
    shown_without_activation_ =
        !restore && (command == kSwShowNa || command == kSwShowNoActivate || command == kSwShowMinNoActive);
  // True only when the shown state flips; kSwShowNormal on a visible window sends no
  // WM_SHOWWINDOW.
  bool visibility = show != visible_;
  if (visibility) {
    SendMessage(kWmShowWindow, show ? 1 : 0, 0);
    // A WM_SHOWWINDOW handler may have destroyed the window; then nothing more changes and the
    // earlier visibility is returned.
    if (!created_) return was_visible;
    // Hiding takes the focus away from this window or any of its descendants.
    if (!show && ui_->Focus() && (ui_->Focus() == this || ui_->Focus()->IsChildOf(*this)))
      ui_->SetFocus(nullptr);
    visible_ = show;
  }
  // One change for both, as the system makes it: a window shown minimised never appears at its normal size.
  if (minimize || restore) minimized_ = minimize;
  if (visibility || minimize || restore) Changed(Change::kVisible);
  if (minimize) {
    SendMessage(kWmSize, kSizeMinimized, 0);
  } else if (restore) {
    // The normal size goes in lParam, width in the low word and height in the high word, each cut
    // to 16 bits.
    SendMessage(kWmSize, kSizeRestored,
                MakeLParam(static_cast<uint16_t>(rect_.Width()), static_cast<uint16_t>(rect_.Height())));
  }
  return was_visible;
}

bool CWnd::IsWindowVisible() const {
  for (const CWnd* wnd = this; wnd; wnd = wnd->parent_) {
    if (!wnd->created_ || !wnd->visible_) return false;
  }
  return true;
}

bool CWnd::EnableWindow(bool enable) {
  bool was_disabled = !enabled_;
  // With no change it returns without notifying. Without a window the flag still changes, but the
  // focus and the backend are left alone.
  if (enabled_ == enable) return was_disabled;
  enabled_ = enable;
  if (!created_) return was_disabled;
  if (!enable && ui_->Focus() && (ui_->Focus() == this || ui_->Focus()->IsChildOf(*this))) {
    ui_->SetFocus(nullptr);  // a disabled window cannot keep the focus
  }
  Changed(Change::kEnabled);
  return was_disabled;
}

bool CWnd::IsReachable() const {
  for (const CWnd* wnd = this; wnd; wnd = wnd->parent_) {
    if (!wnd->created_ || !wnd->enabled_) return false;
  }
  return true;
}

bool CWnd::ModifyStyle(uint32_t remove, uint32_t add) {
  uint32_t before = GetStyle();
  // kWsVisible and kWsDisabled in either mask set visible_ and enabled_, then are stripped from
  // style_, so the result compares only the other style bits.
  if (remove & kWsVisible) visible_ = false;
  if (add & kWsVisible) visible_ = true;
  if (remove & kWsDisabled) enabled_ = true;
  if (add & kWsDisabled) enabled_ = false;
  style_ = (style_ & ~remove) | add;
  style_ &= ~(kWsVisible | kWsDisabled);
  if (GetStyle() == before) return false;
  Changed(Change::kStyle);
  return true;
}

void CWnd::MoveWindow(const Rect& rect) {
  // An equal rect sends nothing. Otherwise the backend is told and, if the window exists, WM_SIZE
  // carries the new size together with the current minimised state.
  if (rect_ == rect) return;
  rect_ = rect;
  Changed(Change::kRect);
  if (created_) {
    SendMessage(kWmSize, minimized_ ? kSizeMinimized : kSizeRestored,
                MakeLParam(static_cast<uint16_t>(rect.Width()), static_cast<uint16_t>(rect.Height())));
  }
}

CWnd* CWnd::SetFocus() {
  if (!ui_) return nullptr;
  // Without a window this clears the focus instead of moving it here.
  return ui_->SetFocus(created_ ? this : nullptr);
}

bool CWnd::SetForegroundWindow() {
  if (!created_) return false;
  // The top-level window is the one brought forward, whichever descendant asks.
  return ui_->Backend().SetForegroundWindow(GetTopLevelParent()->native_);
}

void CWnd::SetIcon(int icon, bool big) {
  (big ? icon_big_ : icon_small_) = icon;
  Changed(Change::kIcon);
}

CMenu* CWnd::GetSystemMenu() {
  if (!system_menu_) {
    system_menu_ = std::make_unique<CMenu>();
    system_menu_->CreatePopupMenu();
    system_menu_->AppendMenu(kMfString, kScRestore, "&Restore");
    system_menu_->AppendMenu(kMfString, kScMinimize, "Mi&nimize");
    system_menu_->AppendMenu(kMfSeparator);
    system_menu_->AppendMenu(kMfString, kScClose, "&Close");
  }
  return system_menu_.get();
}

void CWnd::SetDlgItemText(int id, std::string_view text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const {
  CWnd* item = GetDlgItem(id);
  return item ? item->GetWindowText() : std::string();
}

void CWnd::SetDlgItemInt(int id, int value, bool is_signed) {
  // 16 bytes hold any 32-bit value: "-2147483648" is 11 characters plus the terminator.
  char text[16];
  if (is_signed) {
    std::snprintf(text, sizeof(text), "%d", value);
  } else {
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
  }
  SetDlgItemText(id, text);
}

int CWnd::GetDlgItemInt(int id, bool* ok, bool is_signed) const {
  CWnd* item = GetDlgItem(id);
  // A missing item reads as not a number: ok becomes false and the result is 0.
  std::optional<int> value = item ? ParseDlgInt(item->GetWindowText(), is_signed) : std::nullopt;
  if (ok) *ok = value.has_value();
  return value.value_or(0);
}

void CWnd::CheckDlgButton(int id, int check) {
  if (auto* button = GetDlgItemAs<CButton>(id)) button->SetCheck(check);
}

int CWnd::IsDlgButtonChecked(int id) const {
  auto* button = GetDlgItemAs<CButton>(id);
  return button ? button->GetCheck() : 0;
}

void CWnd::CheckRadioButton(int first_id, int last_id, int check_id) {
  // Every child button whose id lies in first_id..last_id inclusive is set: the one with check_id
  // to 1, the rest to 0. Children that are not CButton are skipped.
  for (CWnd* child : children_) {
    if (child->id_ < first_id || child->id_ > last_id) continue;
    if (auto* button = dynamic_cast<CButton*>(child)) button->SetCheck(child->id_ == check_id ? 1 : 0);
  }
}

// Returns the first button in the range, in child order, whose check state is exactly 1; 0 when
// there is none.
int CWnd::GetCheckedRadioButton(int first_id, int last_id) const {
  for (CWnd* child : children_) {
    if (child->id_ < first_id || child->id_ > last_id) continue;
    auto* button = dynamic_cast<CButton*>(child);
    if (button && button->GetCheck() == 1) return child->id_;
  }
  return 0;
}

LResult CWnd::SendMessage(uint32_t message, WParam wparam, LParam lparam) {
  // A message to a window that does not exist is dropped and answers 0.
  if (!created_ || !ui_) return 0;
  Ui::DispatchScope scope(*ui_);
  // current_ works as a stack: a message sent while another is handled is popped on return,
  // leaving the outer one for Default.
  current_.push_back({this, message, wparam, lparam});
  LResult result = WindowProc(message, wparam, lparam);
  current_.pop_back();
  return result;
}

bool CWnd::PostMessage(uint32_t message, WParam wparam, LParam lparam) {
  if (!created_ || !ui_) return false;
  return ui_->Backend().PostMessage(*this, message, wparam, lparam);
}

uint32_t CWnd::SetTimer(uint32_t id, uint32_t elapse_ms) {
  if (!created_ || !ui_) return 0;
  elapse_ms = std::clamp(elapse_ms, kMinTimerMs, kMaxTimerMs);
  if (!ui_->Backend().SetTimer(*this, id, elapse_ms)) return 0;
  // An id of 0 is reported as 1, so SetTimer(0, 5) runs every 10 ms and returns 1.
  return id != 0 ? id : 1;
}

bool CWnd::KillTimer(uint32_t id) {
  if (!created_ || !ui_) return false;
  return ui_->Backend().KillTimer(*this, id);
}

int CWnd::MessageBox(std::string_view text, std::optional<std::string_view> caption, uint32_t type) {
  if (!ui_) return 0;
  // Without a window the box has no owner window.
  return ui_->MessageBox(created_ ? this : nullptr, text, caption, type);
}

void CWnd::DropHandlers() {
  message_handlers_.clear();
  command_handlers_.clear();
  notify_handlers_.clear();
}

void CWnd::HandleMessage(uint32_t message, MessageHandler handler) {
  message_handlers_[message] = std::move(handler);
}

void CWnd::HandleCommand(int id, CommandHandler handler) {
  HandleCommand(id, kBnClicked, std::move(handler));
}

void CWnd::HandleCommand(int id, uint16_t code, CommandHandler handler) {
  command_handlers_[{id, code}] = std::move(handler);
}

void CWnd::HandleNotify(int id, uint32_t code, NotifyHandler handler) {
  // Wrapped to answer 0 so that both notify kinds share one map. A later registration of either
  // kind replaces the earlier one for the same id and code.
  notify_handlers_[{id, code}] = [handler = std::move(handler)](const NotifyInfo& info) -> LResult {
    handler(info);
    return 0;
  };
}

void CWnd::HandleNotifyResult(int id, uint32_t code, NotifyResultHandler handler) {
  notify_handlers_[{id, code}] = std::move(handler);
}

bool CWnd::PreTranslateMessage(Message&) {
  return false;
}

LResult CWnd::Default() {
  if (current_.empty()) return 0;
  // Copied because DefWindowProc may send further messages that push onto current_ and reallocate
  // it. Outside any message it answers 0.
  Message message = current_.back();
  return DefWindowProc(message.message, message.wparam, message.lparam);
}

LResult CWnd::DefaultRoute() {
  if (current_.empty()) return 0;
  Message message = current_.back();
  // Runs the virtual hooks for the current message without the registered handler, so a handler
  // can call it without recursing into itself.
  return OnWndMsg(message.message, message.wparam, message.lparam);
}

void CWnd::NotifyParent(uint16_t code) {
  // lParam carries this object for WndFromLParam to read; wParam packs the id, cut to 16 bits,
  // with the code.
  if (parent_)
    parent_->SendMessage(kWmCommand, MakeWParam(static_cast<uint16_t>(id_), code),
                         reinterpret_cast<LParam>(this));
}

LResult CWnd::NotifyParent(NotifyInfo& info) {
  // The header is filled even when there is no parent, in which case the answer is 0.
  info.from = this;
  info.id = id_;
  if (!parent_) return 0;
  return parent_->SendMessage(kWmNotify, static_cast<WParam>(id_), reinterpret_cast<LParam>(&info));
}

void CWnd::DescribeState(std::string&) const {}

void CWnd::DescribeContent(std::vector<std::string>&) const {}

bool CWnd::DefaultKey(uint32_t) {
  return false;
}

LResult CWnd::WindowProc(uint32_t message, WParam wparam, LParam lparam) {
  auto it = message_handlers_.find(message);
  if (it != message_handlers_.end()) {
    MessageHandler handler = it->second;  // the handler may replace itself
    return handler(wparam, lparam);
  }
  return OnWndMsg(message, wparam, lparam);
}

LResult CWnd::OnWndMsg(uint32_t message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmCommand:
      // A command or notification that no handler took falls through to DefWindowProc.
      if (OnCommand(wparam, lparam)) return 0;
      break;
    case kWmNotify: {
      LResult result = 0;
      if (OnNotify(wparam, lparam, &result)) return result;
      break;
    }
    case kWmTimer:
      OnTimer(static_cast<uint32_t>(wparam));
      return 0;
    case kWmDestroy:
      OnDestroy();
      return 0;
    case kWmClose:
      OnClose();
      return 0;
    case kWmSize:
      // lParam's low word is the width and its high word the height.
      OnSize(static_cast<uint32_t>(wparam), LowWord(static_cast<uintptr_t>(lparam)),
             HighWord(static_cast<uintptr_t>(lparam)));
      return 0;
    case kWmSysCommand:
      OnSysCommand(static_cast<uint32_t>(wparam), lparam);
      return 0;
    default:
      break;
  }
  return DefWindowProc(message, wparam, lparam);
}

LResult CWnd::DefWindowProc(uint32_t message, WParam wparam, LParam lparam) {
  switch (message) {
    // The default for close destroys the window. An OnClose override or WM_CLOSE handler that
    // never calls Default keeps it open.
    case kWmClose:
      DestroyWindow();
      return 0;
    case kWmSysCommand:
      // The low four bits of a system command are masked off before matching, so kScClose with
      // extra low bits still closes.
      switch (wparam & 0xFFF0) {
        case kScClose:
          SendMessage(kWmClose);
          break;
        case kScMinimize:
          ShowWindow(kSwMinimize);
          break;
        case kScRestore:
          ShowWindow(kSwRestore);
          break;
        default:
          break;
      }
      return 0;
    case kWmHelp:
    case kWmContextMenu:
      // Children pass these on to their parents.
      if (parent_) return parent_->SendMessage(message, wparam, lparam);
      return 0;
    case kWmKeyDown:
      DefaultKey(static_cast<uint32_t>(wparam));
      return 0;
    case kWmSetFocus:
    case kWmKillFocus:
      OnFocusChange(message == kWmSetFocus);
      return 0;
    default:
      return 0;
  }
}

bool CWnd::OnCommand(WParam wparam, LParam) {
  // The key is the control id from wParam's low word and the code from its high word. The handler
  // is copied so that it may replace or drop itself while it runs.
  auto it = command_handlers_.find({LowWord(wparam), HighWord(wparam)});
  if (it == command_handlers_.end()) return false;
  CommandHandler handler = it->second;
  handler();
  return true;
}

bool CWnd::OnNotify(WParam, LParam lparam, LResult* result) {
  // lParam must point to a NotifyInfo; the lookup uses its id and code, not wParam.
  const NotifyInfo& info = NotifyFromLParam(lparam);
  auto it = notify_handlers_.find({info.id, info.code});
  if (it == notify_handlers_.end()) return false;
  NotifyResultHandler handler = it->second;
  *result = handler(info);
  return true;
}

// Each hook below defaults to DefWindowProc for the message currently being handled.
void CWnd::OnTimer(uint32_t) {
  Default();
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnSize(uint32_t, int, int) {
  Default();
}
void CWnd::OnSysCommand(uint32_t, LParam) {
  Default();
}
void CWnd::OnFocusChange(bool) {}

// Without a window or a Ui, the backend hears nothing.
void CWnd::Changed(Change what) {
  if (created_ && ui_) ui_->Backend().Changed(*this, what);
}

}  // namespace wlan
