// The headless backend: windows live only in the framework's state, time is a VirtualClock, and the user is
// a queue of inputs. Modal loops (DoModal, message boxes, tracked menus) take their input from the queue, so
// a script that queues "click OK" before the code that opens a dialog runs deterministically.
//
// The loop, at every step: a modal wait that has ended returns; else the oldest posted message is delivered;
// else, while an "advance" runs, the earliest due timer fires (due time, then the order timers were set) or
// time moves towards the advance's target (to the next timer or the target); else the next input is taken;
// else, with nothing else queued (as Windows makes WM_TIMER), the earliest due timer fires. A timer due
// several times while the thread was busy fires once; when its handler lasted its period, its next period
// counts from the handler's end, so input always gets a turn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/backend.h"
#include "framework/input.h"
#include "platform/virtual_clock.h"

namespace wlan {

class CWnd;

// The window an input is for, found when the input is taken (the window may not exist when it is queued).
struct InputTarget {
  std::function<CWnd*()> window;
  int control = 0;  // 0: the window itself
  std::string label;
  CWnd* Resolve() const;
};

class HeadlessBackend;

// A window given by the test.
InputTarget On(CWnd& window, int control = 0);
// The newest window made from that dialog template (a dialog or a page), found when the input is taken.
InputTarget OnTemplate(HeadlessBackend& backend, int template_id, int control = 0);
// The innermost modal dialog or sheet, found when the input is taken.
InputTarget OnModal(HeadlessBackend& backend, int control = 0);

struct Input {
  enum class Kind {
    kAdvance,  // let number ms of time pass
    kClick,
    kClickRow,
    kDoubleClick,
    kRightClick,
    kSelect,
    kType,
    kCheck,
    kBlur,
    kKey,
    kHover,  // the mouse comes over the target (the cursor moves to its middle)
    kSpin,
    kPage,
    kClose,
    kMinimize,
    kAnswer,           // the open message box: number is the button (kIdOk...)
    kCloseMessageBox,  // Escape or the close box of the open message box
    kChoose,           // the open menu: number is the command
    kDismissMenu,      // the open menu goes away without a choice
    kTray,             // number is the mouse message (kWmLButtonDown, kWmRButtonDown, kWmLButtonDblClk)
    kSysCommand,       // a system-menu command (number: SC_...) to the target's top-level window
    kMessage,  // number sent with wparam and lparam to the target, as the system or another program would
  };

  Kind kind = Kind::kAdvance;
  InputTarget target;
  int64_t number = 0;
  std::string text;
  WParam wparam = 0;
  LParam lparam = 0;

  static Input Advance(uint64_t ms);
  static Input Click(InputTarget target);
  static Input ClickRow(InputTarget target, int row);
  static Input DoubleClick(InputTarget target, int row);
  static Input RightClick(InputTarget target, int row);
  static Input Select(InputTarget target, int index);
  static Input Type(InputTarget target, std::string text);
  static Input Check(InputTarget target, int state);
  static Input Blur(InputTarget target);
  static Input Key(InputTarget target, uint32_t vk);
  static Input Hover(InputTarget target);
  static Input Spin(InputTarget target, int steps);
  static Input Page(InputTarget sheet, int page);
  static Input Close(InputTarget window);
  static Input Minimize(InputTarget window);
  static Input Answer(int button);
  static Input CloseMessageBox();
  static Input Choose(uint32_t command);
  static Input DismissMenu();
  static Input TrayLeft() { return Tray(kWmLButtonDown); }
  static Input TrayRight() { return Tray(kWmRButtonDown); }
  static Input TrayDouble() { return Tray(kWmLButtonDblClk); }
  static Input Tray(uint32_t mouse_message);
  static Input SysCommand(InputTarget window, uint32_t command);
  static Input Message(InputTarget window, uint32_t message, WParam wparam, LParam lparam);

  // "click dlg 226:1", "answer 6": for logs.
  std::string Describe() const;
};

struct MessageBoxRecord {
  std::string owner;  // caption of the owner window, empty if none
  std::string text;
  std::string caption;
  uint32_t type = 0;
  int answer = 0;
  // Shown off the user-interface thread: answered with its default button at once, or held until answered
  // (SetHoldThreadBoxes).
  bool other_thread = false;
  uint64_t at_ms = 0;
};

struct MenuRecord {
  std::string items;  // CMenu::Describe()
  Point at;
  uint32_t chosen = 0;
  uint64_t at_ms = 0;
};

struct InputRecord {
  std::string input;  // Input::Describe()
  bool accepted = true;
  std::string note;
  uint64_t at_ms = 0;
};

struct TrayIconState {
  CWnd* owner = nullptr;
  uint32_t id = 0;
  uint32_t callback_message = 0;
  int icon = 0;
  std::string tip;
};

struct TimerState {
  CWnd* window = nullptr;
  uint32_t id = 0;
  uint32_t period_ms = 0;
  uint64_t due_ms = 0;
};

class HeadlessBackend final : public UiBackend {
 public:
  // A bound on messages handled at one moment with no input taken: a handler that keeps posting to itself
  // fails the run instead of hanging it.
  static constexpr uint64_t kRunawayLimit = 1000000;
  // Timer handlers in a row that each lasted their period with no input taken and no time moved by the loop
  // between them (timers taking turns): the program would never wait for input, and the run fails at once.
  static constexpr uint32_t kLateTimerLimit = 100;

  // The constructing thread is the user-interface thread and must drive clock.
  explicit HeadlessBackend(VirtualClock& clock);
  ~HeadlessBackend() override;

  void Queue(Input input);
  size_t QueuedInputs() const { return inputs_.size(); }
  // Input queued or a message posted: the loop has something to do.
  bool HasPendingWork() const { return !inputs_.empty() || !posted_.empty(); }
  // Handles what is posted, due and queued until the queue is empty and nothing is due.
  void RunUntilIdle();
  // Queues an advance of ms and runs until idle.
  void Advance(uint64_t ms);
  // Asked when a modal wait has nothing to do; it may queue more input. If the queue stays empty the wait
  // stalls: it is recorded in Stalls() and ends (a dialog with -1, a message box and a menu with 0).
  void SetIdleHook(std::function<void()> hook) { idle_hook_ = std::move(hook); }
  void SetCursorPos(Point at) { cursor_ = at; }
  // As a system without a display: no top-level window can be made.
  void SetNoDisplay(bool none) { no_display_ = none; }
  // Message boxes of other threads wait for an answer (an Answer or CloseMessageBox input taken while no box
  // of the user-interface thread is open, the oldest such box first) instead of taking their default button
  // at once. Their threads must take part in the clock: they wait idle.
  void SetHoldThreadBoxes(bool hold) { hold_thread_boxes_ = hold; }
  // Answers every held box with its default button; returns how many there were.
  size_t ReleaseThreadBoxes();
  bool ThreadBoxOpen() const;

  // Inspection.
  std::vector<CWnd*> TopLevelWindows() const;
  CWnd* FindByNativeId(WindowId id) const;
  CWnd* NewestWithTemplate(int template_id) const;
  CWnd* InnermostModal() const;
  std::string Dump() const;
  std::vector<MessageBoxRecord> MessageBoxes() const;
  const std::vector<MenuRecord>& Menus() const { return menus_; }
  const std::vector<InputRecord>& Inputs() const { return input_log_; }
  const std::vector<std::string>& Stalls() const { return stalls_; }
  const std::vector<TrayIconState>& TrayIcons() const { return tray_; }
  std::vector<TimerState> Timers() const;
  WindowId Foreground() const { return foreground_; }
  // True while a message box or menu waits for input.
  bool MessageBoxOpen() const;
  bool MenuOpen() const;
  // Changes of created windows so far: what a native backend would carry over to its windows.
  uint64_t ChangeCount() const { return changes_; }

  // UiBackend.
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
  uint32_t TrackPopupMenu(const CMenu& menu, uint32_t flags, Point at, CWnd* owner) override;
  bool NotifyIcon(NotifyIconOp op, const NotifyIconData& data) override;
  Point CursorPos() override { return cursor_; }
  WindowId FindWindow(std::string_view caption) override;
  bool SetForegroundWindow(WindowId window) override;
  bool ShowWindow(WindowId window, int command) override;
  bool IsUiThread() const override { return std::this_thread::get_id() == ui_thread_; }
  // Windows, timers, posted messages and tray icons; no drawing objects are made here.
  HeldObjects Held() const override;
  // Forgets the records of inputs, message boxes, menus and stalls so far, which a long run would pile up.
  void ClearRecords();

 private:
  enum class WaitKind { kTop, kModal, kMessageBox, kMenu };
  struct Wait {
    WaitKind kind = WaitKind::kTop;
    ModalFrame* frame = nullptr;
    uint32_t box_type = 0;
    const CMenu* menu = nullptr;
    bool done = false;
    int result = 0;
    std::string what;
    std::string caption;  // of a message box
  };
  static constexpr WindowId kMessageBoxWindowBase = 0x7F000000;
  struct Timer {
    CWnd* window;
    uint32_t id;
    uint32_t period;
    uint64_t due;
    uint64_t order;
    uint64_t serial;  // changes when the timer is set again
    // Its last handler lasted its period, and it runs again at once to catch up.
    bool catching_up = false;
  };
  struct Posted {
    CWnd* window;
    uint32_t message;
    WParam wparam;
    LParam lparam;
  };

  void Run(Wait& wait);
  void Fire(Timer& timer, uint64_t now);
  bool Finished(const Wait& wait) const;
  Timer* EarliestDue(uint64_t now);
  uint64_t NextDue() const;
  void Apply(const Input& input);
  InputResult ApplyWindowInput(const Input& input);
  InputResult ApplyTray(const Input& input);
  InputResult AnswerThreadBox(const Input& input);
  Wait* Innermost(WaitKind kind);
  void Log(const Input& input, const InputResult& result);
  void Progress() {
    steps_without_progress_ = 0;
    late_timer_runs_ = 0;
  }
  void Step();
  void Forget(CWnd& wnd);

  VirtualClock& clock_;
  std::thread::id ui_thread_;
  std::deque<Input> inputs_;
  std::deque<Posted> posted_;
  std::vector<Timer> timers_;
  uint64_t timer_order_ = 0;
  std::vector<Wait*> waits_;
  std::map<WindowId, CWnd*> windows_;
  std::vector<CWnd*> top_level_;
  WindowId next_id_ = 0x100;
  std::map<std::string, uint32_t> registered_;
  std::function<void()> idle_hook_;
  Point cursor_{100, 100};
  bool no_display_ = false;
  WindowId foreground_ = 0;
  uint64_t changes_ = 0;
  mutable std::mutex box_mutex_;  // message boxes may come from other threads
  std::condition_variable thread_box_answered_;
  bool hold_thread_boxes_ = false;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<MenuRecord> menus_;
  std::vector<InputRecord> input_log_;
  std::vector<std::string> stalls_;
  std::vector<TrayIconState> tray_;
  uint64_t steps_without_progress_ = 0;
  uint32_t late_timer_runs_ = 0;
};

}  // namespace wlan
