// What a backend does for the framework: native windows, timers, posted messages, modal loops, message
// boxes, popup menus and the notification area.
//
// The framework keeps the state of every window and control (text, visibility, check, items, rows...) and
// gives it Win32 semantics, including the notifications that follow a change. A backend mirrors that state
// into native windows (Win32) or keeps nothing more (headless), and turns user actions into the calls of
// framework/input.h, which change the state and notify as Win32 does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/types.h"

namespace wlan {

class CWnd;
class CMenu;

// The part of a window's state that changed, so a mirroring backend updates only that.
enum class Change {
  kText,
  kVisible,
  kEnabled,
  kRect,
  kStyle,
  kState,    // check, selection, position, value, address
  kContent,  // items, rows, columns, tree items, tabs
  kImages,   // image lists and pictures
  kIcon,     // a top-level window's icons
};

// One modal run (DoModal of a dialog or sheet). EndModalLoop is called once ended is set.
struct ModalFrame {
  CWnd* window = nullptr;
  bool ended = false;
  int result = 0;
};

struct MessageBoxRequest {
  CWnd* owner = nullptr;  // none for a box shown off the user-interface thread
  std::string text;
  std::string caption;
  uint32_t type = kMbOk;
};

enum class NotifyIconOp { kAdd, kModify, kDelete };

// The notification-area record. The tip holds at most kMaxTipLength characters; longer ones are cut.
struct NotifyIconData {
  static constexpr size_t kMaxTipLength = 127;
  CWnd* owner = nullptr;
  uint32_t id = 0;
  uint32_t flags = 0;  // kNifMessage | kNifIcon | kNifTip: which of the fields below apply
  uint32_t callback_message = 0;
  int icon = 0;  // resource id of the picture
  std::string tip;
};

// What a backend holds for the program at one moment. A program that idles holds the same; a count that
// grows tick by tick is a leak that ends the program after days.
struct HeldObjects {
  size_t windows = 0;  // native windows
  size_t timers = 0;
  size_t posted = 0;  // posted messages not delivered yet
  size_t tray_icons = 0;
  size_t pictures = 0;     // icons, bitmaps and image lists made from the program's pictures
  size_t gdi_objects = 0;  // the backend's other drawing objects (brushes, fonts) that outlive a message
  bool operator==(const HeldObjects&) const = default;
};

class UiBackend {
 public:
  virtual ~UiBackend() = default;

  // Gives wnd and each descendant that has none a native window (wnd.AttachNative), building them from the
  // framework's state. Called once per window, parents before children. A top-level window left without one
  // could not be made: its creation fails.
  virtual void CreateNative(CWnd& wnd) = 0;
  // The window goes away: its native window, its timers and the messages posted to it that wait.
  virtual void DestroyNative(CWnd& wnd) = 0;
  // The framework changed part of wnd's state.
  virtual void Changed(CWnd& wnd, Change what) = 0;

  // A window timer: WM_TIMER with wParam id every elapse_ms. Setting an existing id restarts it.
  virtual bool SetTimer(CWnd& wnd, uint32_t id, uint32_t elapse_ms) = 0;
  virtual bool KillTimer(CWnd& wnd, uint32_t id) = 0;
  // Delivered after the current message has been handled, in posting order, before any timer.
  virtual bool PostMessage(CWnd& wnd, uint32_t message, WParam wparam, LParam lparam) = 0;
  // The same name gives the same number, in kFirstRegisteredMessage..kLastRegisteredMessage; 0 on failure.
  virtual uint32_t RegisterWindowMessage(std::string_view name) = 0;

  // Dispatches messages, timers and input until frame.ended; EndModalLoop wakes a loop that waits.
  virtual void RunModalLoop(ModalFrame& frame) = 0;
  virtual void EndModalLoop(ModalFrame& frame) = 0;
  // Shows a message box and returns the button chosen (kIdOk...), 0 if none could be shown. The caption is
  // final (the framework has applied its defaults). Callable from any thread.
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // The system's default sound; a backend without sound makes none.
  virtual void Beep() {}
  // Shows a popup menu and returns the command id chosen, 0 when dismissed. Items that are grayed,
  // disabled, separators or submenus cannot be chosen.
  virtual uint32_t TrackPopupMenu(const CMenu& menu, uint32_t flags, Point at, CWnd* owner) = 0;

  // The notification area (one owner window and id per icon).
  virtual bool NotifyIcon(NotifyIconOp op, const NotifyIconData& data) = 0;
  virtual Point CursorPos() = 0;
  // Inverts a 2-pixel outline of rect on the screen (drawing it again wipes it out); nothing where the
  // backend has no screen.
  virtual void DrawZoomFrame(const Rect& /*rect*/) {}
  // The screen's rectangle; a backend without one has a 1024 x 768 screen.
  virtual Rect ScreenRect() { return Rect{0, 0, 1024, 768}; }
  // Top-level windows, also of other instances of the program.
  virtual WindowId FindWindow(std::string_view caption) = 0;
  virtual bool SetForegroundWindow(WindowId window) = 0;
  virtual bool ShowWindow(WindowId window, int command) = 0;

  // True on the thread that runs the user interface.
  virtual bool IsUiThread() const = 0;
  // User-interface thread only.
  virtual HeldObjects Held() const = 0;
};

}  // namespace wlan
