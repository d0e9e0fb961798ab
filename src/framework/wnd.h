// CWnd: a window of the framework. The object lives as long as its owner keeps it; its window exists
// between creation and DestroyWindow (as with MFC, the object outlives the window and can create it again).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/backend.h"
#include "framework/resources.h"
#include "framework/types.h"

namespace wlan {

class CMenu;
class Ui;

// The data of a WM_NOTIFY; lParam points to it. Fields beyond the header apply to the code that uses them.
struct NotifyInfo {
  CWnd* from = nullptr;
  int id = 0;
  uint32_t code = 0;
  int item = -1;  // list row, tree item, tab or page index
  int sub_item = -1;
  uint32_t new_state = 0;  // list view item states
  uint32_t old_state = 0;
  uint32_t changed = 0;
  int old_item = -1;    // tree: the item that loses the selection
  uint32_t action = 0;  // tree: kTvcByMouse or kTvcUnknown
  int pos = 0;          // up-down: position before the change
  int delta = 0;        // up-down: proposed change
  int field = -1;       // IP address: field index
  int value = 0;        // IP address: field value, -1 when blank
  uint32_t key = 0;     // list view key
  LParam param = 0;     // item data
};

// What WM_HELP's lParam points to.
struct HelpInfo {
  int control_id = 0;
  CWnd* control = nullptr;
};

// A message as PreTranslateMessage sees it.
// What a pop-up that draws itself shows (the program's hint windows): a rounded shape filled and framed,
// its text on one line when it fits, else wrapped with a second text below it. Colours are 0xRRGGBB.
struct DrawnPopup {
  Rect shape;
  int corner = 0;
  uint32_t fill = 0;
  uint32_t frame = 0;
  std::string font;
  int font_height = 0;
  int font_weight = 0;
  std::string text;
  Rect text_rect;
  std::string wrapped_extra;
  Rect wrapped_extra_rect;
  uint32_t wrapped_extra_colour = 0;
};

struct Message {
  CWnd* target = nullptr;
  uint32_t message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
};

class CWnd {
 public:
  using MessageHandler = std::function<LResult(WParam, LParam)>;
  using CommandHandler = std::function<void()>;
  using NotifyHandler = std::function<void(const NotifyInfo&)>;
  using NotifyResultHandler = std::function<LResult(const NotifyInfo&)>;

  CWnd();
  explicit CWnd(Ui& ui);
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // A plain window (kind kWindow): top-level without a parent, else a child.
  bool CreateEx(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id = 0);
  bool DestroyWindow();

  WindowKind Kind() const { return kind_; }
  Ui* GetUi() const { return ui_; }
  void SetUi(Ui& ui) { ui_ = &ui; }
  bool IsWindow() const { return created_; }
  WindowId GetSafeHwnd() const { return created_ ? native_ : 0; }
  int GetDlgCtrlID() const { return id_; }
  CWnd* GetParent() const { return parent_; }
  // This window when it has no parent.
  CWnd* GetTopLevelParent();
  const CWnd* GetTopLevelParent() const;
  bool IsChildOf(const CWnd& ancestor) const;
  const std::vector<CWnd*>& Children() const { return children_; }
  // The first child with that id, nullptr if none.
  CWnd* GetDlgItem(int id) const;
  template <class T>
  T* GetDlgItemAs(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  // The template this window was built from (dialogs and pages), 0 otherwise.
  int TemplateId() const { return template_id_; }

  void SetWindowText(std::string_view text);
  std::string GetWindowText() const { return CurrentText(); }
  int GetWindowTextLength() const { return static_cast<int>(CurrentText().size()); }

  // Returns whether the window was visible before.
  bool ShowWindow(int command);
  // Visible itself and every ancestor.
  bool IsWindowVisible() const;
  bool HasVisibleStyle() const { return visible_; }
  bool IsIconic() const { return minimized_; }
  // Whether the last show command left the activation where it was (kSwShowNa, kSwShowNoActivate, ...).
  bool ShownWithoutActivation() const { return shown_without_activation_; }
  // Returns whether the window was disabled before.
  bool EnableWindow(bool enable = true);
  bool IsWindowEnabled() const { return enabled_; }
  // Enabled itself and every ancestor: what input needs.
  bool IsReachable() const;
  uint32_t GetStyle() const { return style_; }
  bool ModifyStyle(uint32_t remove, uint32_t add);
  Rect GetWindowRect() const { return rect_; }
  void MoveWindow(const Rect& rect);
  // For backends: where the native window is now (a top-level window placed or moved by the system), taken
  // without any message.
  void NoteNativeRect(const Rect& rect) { rect_ = rect; }
  // Returns the window that had the focus.
  CWnd* SetFocus();
  bool SetForegroundWindow();
  void SetIcon(int icon, bool big);
  int GetIcon(bool big) const { return big ? icon_big_ : icon_small_; }
  // The window's system menu, made on first use with Restore, Minimize and Close.
  CMenu* GetSystemMenu();
  // The colour (0xRRGGBB) this window and its controls are painted on, as its answer to the control-colour
  // query; none leaves the system's colours.
  void SetControlBackground(std::optional<uint32_t> rgb) { control_background_ = rgb; }
  std::optional<uint32_t> ControlBackground() const { return control_background_; }

  void SetDlgItemText(int id, std::string_view text);
  std::string GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, int value, bool is_signed = true);
  // Reads the number as GetDlgItemInt does; ok (if given) tells whether the text was one.
  int GetDlgItemInt(int id, bool* ok = nullptr, bool is_signed = true) const;
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first_id, int last_id, int check_id);
  int GetCheckedRadioButton(int first_id, int last_id) const;

  LResult SendMessage(uint32_t message, WParam wparam = 0, LParam lparam = 0);
  bool PostMessage(uint32_t message, WParam wparam = 0, LParam lparam = 0);
  // Returns id (non-zero) when the timer runs; periods below 10 ms are 10 ms.
  uint32_t SetTimer(uint32_t id, uint32_t elapse_ms);
  bool KillTimer(uint32_t id);
  int MessageBox(std::string_view text, std::optional<std::string_view> caption = std::nullopt,
                 uint32_t type = kMbOk);

  // Handlers registered per message, command or notification; one per key, a later one replaces it. A message
  // handler takes the place of the virtual hooks below; DefaultRoute() from inside it runs them.
  void HandleMessage(uint32_t message, MessageHandler handler);
  // WM_COMMAND with the code kBnClicked (buttons, menus) or the code given.
  void HandleCommand(int id, CommandHandler handler);
  void HandleCommand(int id, uint16_t code, CommandHandler handler);
  void HandleNotify(int id, uint32_t code, NotifyHandler handler);
  void HandleNotifyResult(int id, uint32_t code, NotifyResultHandler handler);

  // Called for input before it is dispatched, from the target up to its top-level window (and then the main
  // window, for targets in another top-level window); true swallows the message.
  virtual bool PreTranslateMessage(Message& message);
  // A pop-up that draws itself describes what it shows; null for every other window.
  virtual const DrawnPopup* Drawing() const { return nullptr; }

  // The message being handled: its default window procedure / its handling without a registered handler.
  LResult Default();
  LResult DefaultRoute();

  // For the framework and its backends.
  void AttachNative(WindowId id) { native_ = id; }
  WindowId NativeId() const { return native_; }
  // Sends WM_COMMAND with this control's id and code to the parent.
  void NotifyParent(uint16_t code);
  // Sends WM_NOTIFY to the parent, filling the header.
  LResult NotifyParent(NotifyInfo& info);
  // The text as the screen shows it (a password edit shows stars), for dumps.
  virtual std::string ShownText() const { return CurrentText(); }
  // One line of the window's state for dumps ("edit 1026 \"abc\" limit=32"), and further lines (rows, items).
  virtual void DescribeState(std::string& line) const;
  virtual void DescribeContent(std::vector<std::string>& lines) const;
  // Default action of a key that no dialog rule took (arrows in lists); false if the control has none.
  virtual bool DefaultKey(uint32_t vk);
  // For a top-level dialog or sheet: the command Enter sends when the focus is not on a push button; 0 when
  // the window has no dialog keys.
  virtual int DialogDefaultId() const { return 0; }

 protected:
  explicit CWnd(WindowKind kind);

  virtual LResult WindowProc(uint32_t message, WParam wparam, LParam lparam);
  // The virtual hooks of the messages below; everything else goes to DefWindowProc.
  virtual LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam);
  virtual LResult DefWindowProc(uint32_t message, WParam wparam, LParam lparam);
  virtual bool OnCommand(WParam wparam, LParam lparam);
  virtual bool OnNotify(WParam wparam, LParam lparam, LResult* result);
  virtual void OnTimer(uint32_t id);
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnSize(uint32_t type, int cx, int cy);
  virtual void OnSysCommand(uint32_t id, LParam lparam);
  // Controls tell their parents about focus (EN_SETFOCUS, NM_KILLFOCUS...).
  virtual void OnFocusChange(bool gained);

  // Text as GetWindowText reads it, and what SetWindowText does (controls differ: combo boxes show their
  // selection, edits notify).
  virtual std::string CurrentText() const { return text_; }
  virtual void ApplyText(std::string text);

  // Makes this window exist: links it under parent (not owned), sets its fields and asks the backend for
  // a native window. Children present in children_ are created with it.
  bool CreateWindowCore(WindowKind kind, std::string_view text, uint32_t style, const Rect& rect,
                        CWnd* parent, int id);
  // Adds a child owned by this window (template controls).
  CWnd* AdoptChild(std::unique_ptr<CWnd> child);
  // Builds controls from template items as owned children; the backend is told by the caller.
  void BuildControls(const std::vector<DialogItem>& items);
  void SetCreatedState(bool created) { created_ = created; }
  void MarkTemplate(int template_id) { template_id_ = template_id; }
  void SetKind(WindowKind kind) { kind_ = kind; }
  // Backend notification for a change of this window.
  void Changed(Change what);
  // Forgets the registered handlers: destructors that end a window call it first.
  void DropHandlers();
  // A control made from a template item takes its kind-specific settings from it.
  virtual void InitFromItem(const DialogItem&) {}
  // Called once the native window exists, before any message; controls finish their setup (buddies).
  virtual void OnCreated() {}
  // Called after the window's WM_DESTROY and its children's, before the backend drops it.
  virtual void OnDestroyed() {}

  Ui* ui_ = nullptr;
  std::string text_;
  uint32_t style_ = 0;
  int picture_ = 0;

 private:
  friend class CDialog;
  void Unlink();
  void DestroyChildren();
  static CWnd* Find(const std::vector<CWnd*>& list, int id);

  WindowKind kind_ = WindowKind::kWindow;
  CWnd* parent_ = nullptr;
  int id_ = 0;
  int template_id_ = 0;
  Rect rect_;
  bool visible_ = false;
  bool enabled_ = true;
  bool minimized_ = false;
  bool shown_without_activation_ = false;
  bool created_ = false;
  WindowId native_ = 0;
  int icon_big_ = 0;
  int icon_small_ = 0;
  std::optional<uint32_t> control_background_;
  std::vector<CWnd*> children_;
  std::vector<std::unique_ptr<CWnd>> owned_;
  std::unique_ptr<CMenu> system_menu_;
  std::map<uint32_t, MessageHandler> message_handlers_;
  std::map<std::pair<int, uint16_t>, CommandHandler> command_handlers_;
  std::map<std::pair<int, uint32_t>, NotifyResultHandler> notify_handlers_;
  std::vector<Message> current_;
};

// A control's own object from the lParam of a WM_COMMAND.
inline CWnd* WndFromLParam(LParam lparam) {
  return reinterpret_cast<CWnd*>(lparam);
}
inline const NotifyInfo& NotifyFromLParam(LParam lparam) {
  return *reinterpret_cast<const NotifyInfo*>(lparam);
}

// Reads a number the way GetDlgItemInt does: blanks, an optional sign (signed only), digits; nullopt when
// the text is not a number or does not fit.
std::optional<int> ParseDlgInt(std::string_view text, bool is_signed);

}  // namespace wlan
