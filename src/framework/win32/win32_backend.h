// The Win32 face of the framework: native windows built from the framework's state and kept in step with it,
// real timers, posted messages, message boxes, popup menus and the notification area. Native user actions
// become the framework's user calls (CButton::UserClick...), which change the state and notify as Win32 does.
#pragma once

#include <memory>

#include "framework/backend.h"

namespace wlan {

// A window property that marks the top-level windows of the framework, for other instances of the program
// and for tools that look for its windows.
inline constexpr char kFrameworkWindowProperty[] = "WlanUtility.Framework";
// A registered message a framework window answers with one count of what its backend holds (wParam: the
// HeldCount), so a look from outside tells a leak of the program from one of the system.
inline constexpr char kHeldMessage[] = "WlanUtility.Framework.Held";
enum class HeldCount { kWindows, kTimers, kPosted, kTrayIcons, kPictures, kGdiObjects, kEnd };

class Win32Backend final : public UiBackend {
 public:
  // The constructing thread is the user-interface thread. Registers the window classes and loads the common
  // controls.
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // The framework window behind a native one of this backend, nullptr if none.
  CWnd* FromNative(WindowId id) const;

  void CreateNative(CWnd& wnd) override;
  void DestroyNative(CWnd& wnd) override;
  void Changed(CWnd& wnd, Change what) override;
  bool SetTimer(CWnd& wnd, uint32_t id, uint32_t elapse_ms) override;
  bool KillTimer(CWnd& wnd, uint32_t id) override;
  bool PostMessage(CWnd& wnd, uint32_t message, WParam wparam, LParam lparam) override;
  uint32_t RegisterWindowMessage(std::string_view name) override;
  void RunModalLoop(ModalFrame& frame) override;
  void EndModalLoop(ModalFrame& frame) override;
  int MessageBox(const MessageBoxRequest& request) override;
  void Beep() override;
  Rect ScreenRect() override;
  uint32_t TrackPopupMenu(const CMenu& menu, uint32_t flags, Point at, CWnd* owner) override;
  bool NotifyIcon(NotifyIconOp op, const NotifyIconData& data) override;
  Point CursorPos() override;
  void DrawZoomFrame(const Rect& rect) override;
  WindowId FindWindow(std::string_view caption) override;
  bool SetForegroundWindow(WindowId window) override;
  bool ShowWindow(WindowId window, int command) override;
  bool IsUiThread() const override;
  HeldObjects Held() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace wlan
