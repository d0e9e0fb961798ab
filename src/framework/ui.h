// The user interface of one program instance: its backend, resources, application name and main window,
// the keyboard focus and the open modal windows. Every window reaches it through its parent or is given it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/backend.h"
#include "framework/resources.h"

namespace wlan {

class CWnd;

class Ui {
 public:
  explicit Ui(UiBackend& backend, const ResourceSource* resources = nullptr);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  UiBackend& Backend() const { return backend_; }
  const ResourceSource* Resources() const { return resources_; }
  void SetResources(const ResourceSource* resources) { resources_ = resources; }
  const DialogTemplate* FindDialog(int id) const;
  const MenuTemplate* FindMenu(int id) const;
  // The string resource, empty when there is none.
  std::string LoadString(int id) const;
  // A fixed text of the program in the language of its resources.
  std::string Localize(std::string_view text) const;

  // The caption of message boxes shown without one.
  void SetAppName(std::string name) { app_name_ = std::move(name); }
  const std::string& AppName() const { return app_name_; }
  // The window that owns dialogs and message boxes shown without a parent.
  void SetMainWnd(CWnd* wnd) { main_wnd_ = wnd; }
  CWnd* MainWnd() const { return main_wnd_; }

  // A message box owned by owner, or by the safe owner when there is none. No caption means the application
  // name. Text and caption are localized. From another thread the box has no owner.
  int MessageBox(CWnd* owner, std::string_view text, std::optional<std::string_view> caption = std::nullopt,
                 uint32_t type = kMbOk);
  uint32_t RegisterWindowMessage(std::string_view name) { return backend_.RegisterWindowMessage(name); }
  bool ShellNotifyIcon(NotifyIconOp op, const NotifyIconData& data) { return backend_.NotifyIcon(op, data); }
  Point GetCursorPos() { return backend_.CursorPos(); }
  WindowId FindWindow(std::string_view caption) { return backend_.FindWindow(caption); }

  // The owner of a window shown without a parent: the innermost modal window of this instance, else the main
  // window. With a parent, the parent's top-level window.
  CWnd* SafeOwner(CWnd* parent) const;
  CWnd* InnermostModal() const { return modal_.empty() ? nullptr : modal_.back(); }

  CWnd* Focus() const { return focus_; }
  // Moves the focus, sending WM_KILLFOCUS and WM_SETFOCUS (and the controls' notifications).
  CWnd* SetFocus(CWnd* wnd);

  // Created top-level windows of this instance, in creation order.
  const std::vector<CWnd*>& TopLevelWindows() const { return top_level_; }

  // For the framework classes.
  void PushModal(CWnd* wnd) { modal_.push_back(wnd); }
  void PopModal(CWnd* wnd);
  void AddTopLevel(CWnd* wnd);
  void RemoveTopLevel(CWnd* wnd);
  // The window of wnd is gone / the object itself goes away.
  void ForgetWindow(CWnd* wnd);
  void ForgetObject(CWnd* wnd);
  // A framework-owned window whose native window is gone; freed when no message is being handled, so code
  // still running on it (a handler that destroyed its own dialog) stays valid.
  void Retire(std::unique_ptr<CWnd> wnd);
  // Counts messages being handled.
  class DispatchScope {
   public:
    explicit DispatchScope(Ui& ui);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Ui& ui_;
  };

 private:
  UiBackend& backend_;
  const ResourceSource* resources_;
  std::string app_name_;
  CWnd* main_wnd_ = nullptr;
  CWnd* focus_ = nullptr;
  std::vector<CWnd*> modal_;
  std::vector<CWnd*> top_level_;
  std::vector<std::unique_ptr<CWnd>> retired_;
  int dispatch_depth_ = 0;
};

}  // namespace wlan
