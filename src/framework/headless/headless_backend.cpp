/*
 * Runs the framework's windows without a display. Tests queue inputs, each built by an Input
 * factory and aimed through an InputTarget that is resolved only when the input is applied. Run is
 * the one loop behind everything: top-level draining, modal runs, message boxes and popup menus.
 * It keeps a stack of Waits, one per nested call. Each turn it dispatches posted messages, fires
 * timers on the virtual clock, moves the clock toward the current advance, and takes the next
 * input. A wait that can get no more input is logged as a stall and ended. Message boxes from
 * other threads are recorded under box_mutex_ and either answered at once with their default
 * button or held until an answer or ReleaseThreadBoxes.
 */
#include "framework/headless/headless_backend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

#include "framework/menu.h"
#include "framework/ui.h"
#include "framework/window_dump.h"
#include "framework/wnd.h"
#include "platform/ascii_text.h"

namespace wlan {
namespace {

// Maps the button bits of a box type to its button ids, in the order an answer's index counts
// them. For example kMbYesNo gives {kIdYes, kIdNo}; any type not listed gives OK alone.
std::vector<int> ButtonsOf(uint32_t type) {
  switch (type & kMbTypeMask) {
    case kMbOkCancel:
      return {kIdOk, kIdCancel};
    case kMbAbortRetryIgnore:
      return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel:
      return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo:
      return {kIdYes, kIdNo};
    case kMbRetryCancel:
      return {kIdRetry, kIdCancel};
    default:
      return {kIdOk};
  }
}

// kMbDefButton3 is tested before kMbDefButton2. An index past the last button falls back to the
// first: kMbOkCancel | kMbDefButton3 asks for index 2, the box has two buttons, so the answer is
// kIdOk.
int DefaultButton(uint32_t type) {
  std::vector<int> buttons = ButtonsOf(type);
  size_t index = (type & kMbDefButton3) ? 2 : (type & kMbDefButton2) ? 1 : 0;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

// What Escape or the close box gives: Cancel if the box has it, OK for a lone OK button, nothing otherwise.
std::optional<int> CloseAnswer(uint32_t type) {
  std::vector<int> buttons = ButtonsOf(type);
  if (std::find(buttons.begin(), buttons.end(), kIdCancel) != buttons.end()) return kIdCancel;
  if (buttons.size() == 1) return kIdOk;
  return std::nullopt;
}

// Clamps instead of wrapping, so a huge period or advance gives a due time at the far end of the
// clock rather than one in the past. For example max-5 plus 10 gives max.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Log label: the kind name with the template id, or with the quoted caption when the window has no
// template id. A nonzero control follows after a colon, e.g. template 101 and control 1001 end in
// "101:1001".
std::string LabelOf(const CWnd& window, int control) {
  std::string label;
  if (window.TemplateId() != 0) {
    label = std::string(KindName(window.Kind())) + " " + std::to_string(window.TemplateId());
  } else {
    label = std::string(KindName(window.Kind())) + " " + Quoted(window.GetWindowText());
  }
  if (control != 0) label += ":" + std::to_string(control);
  return label;
}

}  // namespace

// Runs when the input is applied, not when it is queued, so a target may name a window made by
// earlier inputs. A missing function or window gives null; control 0 means the window itself.
CWnd* InputTarget::Resolve() const {
  CWnd* wnd = window ? window() : nullptr;
  if (!wnd || control == 0) return wnd;
  return wnd->GetDlgItem(control);
}

// The lambda holds a reference, so the window object must still exist when the input is applied.
InputTarget On(CWnd& window, int control) {
  return {[&window] { return &window; }, control, LabelOf(window, control)};
}

// Looks up, at apply time, the newest window made from the template.
InputTarget OnTemplate(HeadlessBackend& backend, int template_id, int control) {
  std::string label = "template " + std::to_string(template_id);
  if (control != 0) label += ":" + std::to_string(control);
  return {[&backend, template_id] { return backend.NewestWithTemplate(template_id); }, control, label};
}

// Looks up, at apply time, the innermost modal window still alive.
InputTarget OnModal(HeadlessBackend& backend, int control) {
  std::string label = "modal";
  if (control != 0) label += ":" + std::to_string(control);
  return {[&backend] { return backend.InnermostModal(); }, control, label};
}

// ---- Input

namespace {
// Builder shared by the factories; fields a kind does not use stay zero or empty.
Input Make(Input::Kind kind, InputTarget target = {}, int64_t number = 0, std::string text = {}) {
  Input input;
  input.kind = kind;
  input.target = std::move(target);
  input.number = number;
  input.text = std::move(text);
  return input;
}
}  // namespace

// number is signed, so the wait is capped at INT64_MAX. Run turns it back into an unsigned sum
// with the current time.
Input Input::Advance(uint64_t ms) {
  return Make(Kind::kAdvance, {}, static_cast<int64_t>(std::min<uint64_t>(ms, INT64_MAX)));
}
Input Input::Click(InputTarget target) {
  return Make(Kind::kClick, std::move(target));
}
Input Input::ClickRow(InputTarget target, int row) {
  return Make(Kind::kClickRow, std::move(target), row);
}
Input Input::DoubleClick(InputTarget target, int row) {
  return Make(Kind::kDoubleClick, std::move(target), row);
}
Input Input::RightClick(InputTarget target, int row) {
  return Make(Kind::kRightClick, std::move(target), row);
}
Input Input::Select(InputTarget target, int index) {
  return Make(Kind::kSelect, std::move(target), index);
}
Input Input::Type(InputTarget target, std::string text) {
  return Make(Kind::kType, std::move(target), 0, std::move(text));
}
Input Input::Check(InputTarget target, int state) {
  return Make(Kind::kCheck, std::move(target), state);
}
Input Input::Blur(InputTarget target) {
  return Make(Kind::kBlur, std::move(target));
}
Input Input::Key(InputTarget target, uint32_t vk) {
  return Make(Kind::kKey, std::move(target), vk);
}
Input Input::Hover(InputTarget target) {
  return Make(Kind::kHover, std::move(target));
}
Input Input::Spin(InputTarget target, int steps) {
  return Make(Kind::kSpin, std::move(target), steps);
}
Input Input::Page(InputTarget sheet, int page) {
  return Make(Kind::kPage, std::move(sheet), page);
}
Input Input::Close(InputTarget window) {
  return Make(Kind::kClose, std::move(window));
}
Input Input::Minimize(InputTarget window) {
  return Make(Kind::kMinimize, std::move(window));
}
Input Input::Answer(int button) {
  return Make(Kind::kAnswer, {}, button);
}
Input Input::CloseMessageBox() {
  return Make(Kind::kCloseMessageBox);
}
Input Input::Choose(uint32_t command) {
  return Make(Kind::kChoose, {}, command);
}
Input Input::DismissMenu() {
  return Make(Kind::kDismissMenu);
}
Input Input::Tray(uint32_t mouse_message) {
  return Make(Kind::kTray, {}, mouse_message);
}
Input Input::SysCommand(InputTarget window, uint32_t command) {
  return Make(Kind::kSysCommand, std::move(window), command);
}
// The only kind that also carries wparam and lparam; number holds the message.
Input Input::Message(InputTarget window, uint32_t message, WParam wparam, LParam lparam) {
  Input input = Make(Kind::kMessage, std::move(window), message);
  input.wparam = wparam;
  input.lparam = lparam;
  return input;
}

// Builds one log line: the kind's name, the target label if any, then the argument. kNames is
// indexed by Kind, and the static_assert ties its size to kMessage being the last kind, so new
// kinds must keep the same order in both. Example: typing "ab" on "modal:5" gives type modal:5
// followed by the quoted text.
std::string Input::Describe() const {
  static constexpr const char* kNames[] = {
      "advance",   "click",  "click-row", "dblclick", "rclick",     "select", "type",     "check",
      "blur",      "key",    "hover",     "spin",     "page",       "close",  "minimize", "answer",
      "close-box", "choose", "dismiss",   "tray",     "syscommand", "send"};
  static_assert(std::size(kNames) == static_cast<size_t>(Kind::kMessage) + 1);
  std::string out = kNames[static_cast<size_t>(kind)];
  if (!target.label.empty()) out += ' ' + target.label;
  switch (kind) {
    // Kinds with no argument worth logging.
    case Kind::kBlur:
    case Kind::kClick:
    case Kind::kClose:
    case Kind::kMinimize:
    case Kind::kCloseMessageBox:
    case Kind::kDismissMenu:
      break;
    case Kind::kType:
      out += ' ' + Quoted(text);
      break;
    case Kind::kMessage:
      out += ' ' + std::to_string(number) + ' ' + std::to_string(wparam) + ' ' + std::to_string(lparam);
      break;
    default:
      out += ' ' + std::to_string(number);
      break;
  }
  return out;
}

// ---- HeadlessBackend

HeadlessBackend::HeadlessBackend(VirtualClock& clock)
    : clock_(clock), ui_thread_(std::this_thread::get_id()) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Queue(Input input) {
  inputs_.push_back(std::move(input));
}

// A top wait never finishes by itself; Run returns once no posted message, input or due timer is
// left.
void HeadlessBackend::RunUntilIdle() {
  Wait top;
  top.kind = WaitKind::kTop;
  Run(top);
}

void HeadlessBackend::Advance(uint64_t ms) {
  Queue(Input::Advance(ms));
  RunUntilIdle();
}

// Message boxes and menus finish only when Apply, or a stall, sets done. A modal wait also ends
// when its window is gone, so a destroyed dialog cannot leave the loop running.
bool HeadlessBackend::Finished(const Wait& wait) const {
  switch (wait.kind) {
    case WaitKind::kTop:
      return false;
    case WaitKind::kModal:
      return wait.frame->ended || !wait.frame->window || !wait.frame->window->IsWindow();
    case WaitKind::kMessageBox:
    case WaitKind::kMenu:
      return wait.done;
  }
  return true;
}

// Returns the timer that is due soonest among those already due. Ties go to the lower order, that
// is, to the timer first set. The pointer aims into timers_ and is invalid once the handler adds
// or removes timers.
HeadlessBackend::Timer* HeadlessBackend::EarliestDue(uint64_t now) {
  Timer* best = nullptr;
  for (Timer& timer : timers_) {
    if (timer.due > now) continue;
    if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order))
      best = &timer;
  }
  return best;
}

// Gives the maximum value when no timer exists, so Run's AdvanceTo goes straight to its target.
uint64_t HeadlessBackend::NextDue() const {
  uint64_t next = std::numeric_limits<uint64_t>::max();
  for (const Timer& timer : timers_) next = std::min(next, timer.due);
  return next;
}

// Counts loop turns and aborts after kRunawayLimit of them, printing the count and clock time.
// This catches a program that keeps posting or sending messages forever.
void HeadlessBackend::Step() {
  if (++steps_without_progress_ > kRunawayLimit) {
    std::fprintf(stderr, "headless UI: %llu messages at %llu ms without time passing or input being taken\n",
                 static_cast<unsigned long long>(kRunawayLimit),
                 static_cast<unsigned long long>(clock_.NowMs()));
    std::abort();
  }
}

// The fields are copied first because the handler may set or kill timers, which moves or erases
// the element timer refers to. The timer is then found again by window, id and serial.
void HeadlessBackend::Fire(Timer& timer, uint64_t now) {
  CWnd* window = timer.window;
  const uint32_t id = timer.id;
  const uint32_t period = timer.period;
  const uint64_t serial = timer.serial;
  // Due again a period on, also for modal loops the handler runs; a late timer fires once, not once per
  // period it missed.
  timer.due = SaturatingAdd(now, period);
  window->SendMessage(kWmTimer, id, 0);
  const uint64_t end = clock_.NowMs();
  // A timer the handler killed or set again is left as it is now.
  auto same = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.window == window && t.id == id && t.serial == serial;
  });
  // The handler finished before the next due time: the normal case clears the catch-up flag and
  // the count of late runs.
  if (end < SaturatingAdd(now, period)) {
    if (same != timers_.end()) same->catching_up = false;
    late_timer_runs_ = 0;
    return;
  }
  // The handler lasted its period. As on Windows the timer is due again already and runs as soon as nothing
  // else waits; should that run last its period too, the next counts from its end, so the program waits for
  // input between two such runs and a slow tick never starves the user.
  if (same != timers_.end()) {
    // Example with period 100: a fire at 1000 whose handler ends at 1150 leaves due at 1100, so
    // the flag turns on and the timer fires again at once. If that run, at 1150, also ends late at
    // 1300, due becomes max(1250, 1400) = 1400 and the flag turns off.
    if (same->catching_up) same->due = std::max(same->due, SaturatingAdd(end, period));
    same->catching_up = !same->catching_up;
  }
  // Counts late runs in a row of any timer; an on-time run resets it.
  if (++late_timer_runs_ >= kLateTimerLimit) {
    std::string caption = window->IsWindow() ? window->GetWindowText() : std::string("a gone window");
    std::fprintf(
        stderr,
        "headless UI: timer %u of \"%s\" fired %u times in a row up to %llu ms, each handler lasting "
        "its period (%u ms) or longer, with no input taken and no time passing between them: the "
        "program never waits for input\n",
        id, caption.c_str(), kLateTimerLimit, static_cast<unsigned long long>(end), period);
    std::abort();
  }
}

// Pushes the wait so nested calls (a box inside a modal dialog, a menu inside a box) see the
// innermost on top. Each turn takes the first thing that applies: the finish check, a posted
// message, the current advance's timers and clock steps, the next input, a due timer, then return
// or stall.
void HeadlessBackend::Run(Wait& wait) {
  waits_.push_back(&wait);
  // The end of the advance this loop took from the queue; none while has_target is false.
  bool has_target = false;
  uint64_t target = 0;
  for (;;) {
    if (Finished(wait)) break;
    Step();
    // Posted messages go first in arrival order, before timers and inputs.
    if (!posted_.empty()) {
      Posted posted = posted_.front();
      posted_.pop_front();
      posted.window->SendMessage(posted.message, posted.wparam, posted.lparam);
      continue;
    }
    uint64_t now = clock_.NowMs();
    // While an advance runs, time is passing and the next input has not come yet: timers fire on the way.
    if (has_target) {
      // Within an advance, timers fire at their exact due times. Example: now 0, advance 250, a
      // timer due at 100 with period 100: the clock goes to 100 (fire), 200 (fire), then 250, and
      // the advance ends.
      if (Timer* timer = EarliestDue(now)) {
        Fire(*timer, now);
        continue;
      }
      if (now < target) {
        clock_.AdvanceTo(std::min(target, NextDue()));
        Progress();
        continue;
      }
      // The advance is spent; fall through to the next input.
      has_target = false;
    }
    if (!inputs_.empty()) {
      Input input = std::move(inputs_.front());
      inputs_.pop_front();
      Progress();
      // An advance is not applied to a window; it only sets a target time counted from now, and is
      // logged at once as accepted.
      if (input.kind == Input::Kind::kAdvance) {
        has_target = true;
        target = SaturatingAdd(now, static_cast<uint64_t>(input.number));
        Log(input, InputResult::Ok());
      } else {
        Apply(input);
      }
      continue;
    }
    // As WM_TIMER, a timer message is made only when nothing else is queued.
    if (Timer* timer = EarliestDue(now)) {
      Fire(*timer, now);
      continue;
    }
    // Only nested waits can stall; the top wait just returns when idle.
    if (wait.kind == WaitKind::kTop) break;
    if (idle_hook_) {
      idle_hook_();
      // The hook may also have ended the wait (a test ending the program), or any other.
      if (!inputs_.empty() || !posted_.empty() || Finished(wait)) continue;
    }
    // Nothing can end this wait. The stall is recorded and the wait ended with 0, and a modal
    // frame with -1, so the code that opened it returns instead of hanging.
    stalls_.push_back(wait.what + " waited at " + std::to_string(now) + " ms for input that never came");
    wait.done = true;
    wait.result = 0;
    if (wait.frame) {
      wait.frame->ended = true;
      wait.frame->result = -1;
    }
    break;
  }
  // waits_ stays a stack matching the nesting of Run calls.
  waits_.pop_back();
}

// Only the top of the stack counts: a message box below a nested modal loop cannot be answered
// until that loop ends.
HeadlessBackend::Wait* HeadlessBackend::Innermost(WaitKind kind) {
  if (waits_.empty() || waits_.back()->kind != kind) return nullptr;
  return waits_.back();
}

bool HeadlessBackend::MessageBoxOpen() const {
  return !waits_.empty() && waits_.back()->kind == WaitKind::kMessageBox;
}

bool HeadlessBackend::MenuOpen() const {
  return !waits_.empty() && waits_.back()->kind == WaitKind::kMenu;
}

void HeadlessBackend::Log(const Input& input, const InputResult& result) {
  input_log_.push_back({input.Describe(), result.accepted, result.note, clock_.NowMs()});
}

void HeadlessBackend::Apply(const Input& input) {
  InputResult result;
  switch (input.kind) {
    case Input::Kind::kAnswer:
    case Input::Kind::kCloseMessageBox: {
      Wait* box = Innermost(WaitKind::kMessageBox);
      // A box on another thread is answered only when no box of the UI thread is on top.
      if (!box && ThreadBoxOpen()) {
        result = AnswerThreadBox(input);
        if (result.accepted) clock_.AdvanceTo(clock_.NowMs());
        break;
      }
      if (!box) {
        result = InputResult::Refused("no message box is open");
        break;
      }
      std::optional<int> answer;
      if (input.kind == Input::Kind::kCloseMessageBox) {
        answer = CloseAnswer(box->box_type);
        if (!answer) result = InputResult::Refused("this message box closes only by its buttons");
      } else {
        std::vector<int> buttons = ButtonsOf(box->box_type);
        // The answer must be one of the box's own buttons; anything else is refused and leaves the
        // box open.
        if (std::find(buttons.begin(), buttons.end(), input.number) != buttons.end()) {
          answer = static_cast<int>(input.number);
        } else {
          result = InputResult::Refused("the message box has no button " + std::to_string(input.number));
        }
      }
      if (answer) {
        box->done = true;
        box->result = *answer;
      }
      break;
    }
    case Input::Kind::kChoose:
    case Input::Kind::kDismissMenu: {
      Wait* menu = Innermost(WaitKind::kMenu);
      if (!menu) {
        result = InputResult::Refused("no menu is open");
      } else if (input.kind == Input::Kind::kDismissMenu) {
        menu->done = true;
        menu->result = 0;
      } else if (!menu->menu->IsChoosable(static_cast<uint32_t>(input.number))) {
        result =
            InputResult::Refused("the menu has no command " + std::to_string(input.number) + " to choose");
      } else {
        menu->done = true;
        menu->result = static_cast<int>(input.number);
      }
      break;
    }
    case Input::Kind::kTray:
      result = MenuOpen() ? InputResult::Refused("a menu is open") : ApplyTray(input);
      break;
    case Input::Kind::kMessage:
      // Not the user's: it reaches its window whatever box or menu is open, as the open one's loop dispatches
      // it.
      if (CWnd* wnd = input.target.Resolve()) {
        result = user_input::SendRaw(*wnd, static_cast<uint32_t>(input.number), input.wparam, input.lparam);
      } else {
        result = InputResult::Refused("no window " + input.target.label);
      }
      break;
    default:
      // User inputs to windows are refused while a box or menu is on top, as their modal loops
      // would block them.
      if (MessageBoxOpen()) {
        result = InputResult::Refused("a message box is open");
      } else if (MenuOpen()) {
        result = InputResult::Refused("a menu is open");
      } else {
        result = ApplyWindowInput(input);
      }
      break;
  }
  Log(input, result);
}

// number is clamped into int range so a large value saturates instead of wrapping; for example 5e9
// becomes INT32_MAX.
InputResult HeadlessBackend::ApplyWindowInput(const Input& input) {
  CWnd* wnd = input.target.Resolve();
  if (!wnd) return InputResult::Refused("no window " + input.target.label);
  int number = static_cast<int>(std::clamp<int64_t>(input.number, INT32_MIN, INT32_MAX));
  switch (input.kind) {
    case Input::Kind::kClick:
      return user_input::Click(*wnd);
    case Input::Kind::kClickRow:
      return user_input::ClickRow(*wnd, number);
    case Input::Kind::kDoubleClick:
      return user_input::DoubleClick(*wnd, number);
    case Input::Kind::kRightClick:
      return user_input::RightClick(*wnd, number);
    case Input::Kind::kSelect:
      return user_input::Select(*wnd, number);
    case Input::Kind::kType:
      return user_input::Type(*wnd, input.text);
    case Input::Kind::kCheck:
      return user_input::Check(*wnd, number);
    case Input::Kind::kBlur:
      return user_input::Blur(*wnd);
    case Input::Kind::kKey:
      return user_input::Key(*wnd, static_cast<uint32_t>(number));
    case Input::Kind::kHover: {
      Rect rect = wnd->GetWindowRect();
      // The virtual cursor moves to the window's centre: rect (10,20,110,60) gives (60,40).
      cursor_ = Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
      return user_input::Hover(*wnd);
    }
    case Input::Kind::kSpin:
      return user_input::Spin(*wnd, number);
    case Input::Kind::kPage:
      return user_input::SelectPage(*wnd, number);
    case Input::Kind::kClose:
      return user_input::Close(*wnd);
    case Input::Kind::kMinimize:
      return user_input::Minimize(*wnd);
    case Input::Kind::kSysCommand:
      return user_input::SysCommand(*wnd, static_cast<uint32_t>(input.number));
    default:
      return InputResult::Refused("not a window input");
  }
}

// Acts on the first tray icon only. The number picks the mouse sequence: a right button-down gives
// down and up, a left double-click gives four messages, and any other value a left click. Each
// message is sent as the callback message with the icon id and the event in lparam.
InputResult HeadlessBackend::ApplyTray(const Input& input) {
  if (tray_.empty()) return InputResult::Refused("no tray icon");
  // Copied, so a handler that adds or removes icons does not invalidate the data used by the loop
  // below.
  TrayIconState icon = tray_.front();
  if (!icon.owner || !icon.owner->IsWindow()) return InputResult::Refused("the tray icon's window is gone");
  std::vector<uint32_t> events;
  switch (input.number) {
    case kWmRButtonDown:
      events = {kWmRButtonDown, kWmRButtonUp};
      break;
    case kWmLButtonDblClk:
      events = {kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk, kWmLButtonUp};
      break;
    default:
      events = {kWmLButtonDown, kWmLButtonUp};
      break;
  }
  Ui::DispatchScope scope(*icon.owner->GetUi());
  for (uint32_t event : events) {
    // Stops the sequence if a handler destroyed the owner.
    if (!icon.owner->IsWindow()) break;
    icon.owner->SendMessage(icon.callback_message, icon.id, static_cast<LParam>(event));
  }
  return InputResult::Ok();
}

// The wait is labelled by the window for stall messages.
void HeadlessBackend::RunModalLoop(ModalFrame& frame) {
  Wait wait;
  wait.kind = WaitKind::kModal;
  wait.frame = &frame;
  wait.what = frame.window ? LabelOf(*frame.window, 0) : std::string("modal loop");
  Run(wait);
}

// Nothing to do: Run sees frame.ended on its next turn.
void HeadlessBackend::EndModalLoop(ModalFrame&) {}

// Records every box with its owner's caption, text, type and time. A box from another thread
// either gets its default button at once or, while boxes are held, sleeps on the clock until its
// answer is nonzero. A box on the UI thread runs a nested wait and stores the answer afterwards.
int HeadlessBackend::MessageBox(const MessageBoxRequest& request) {
  MessageBoxRecord record;
  record.owner = request.owner ? request.owner->GetWindowText() : std::string();
  record.text = request.text;
  record.caption = request.caption;
  record.type = request.type;
  record.at_ms = clock_.NowMs();
  if (!IsUiThread()) {
    record.other_thread = true;
    std::unique_lock lock(box_mutex_);
    if (!hold_thread_boxes_) {
      record.answer = DefaultButton(request.type);
      boxes_.push_back(record);
      return record.answer;
    }
    // Found again by index, since the vector may grow meanwhile; ClearRecords keeps all records
    // while one is open.
    size_t index = boxes_.size();
    boxes_.push_back(record);
    // An answer of 0 marks a box as still open.
    clock_.WaitIdle(lock, thread_box_answered_, [&] { return boxes_[index].answer != 0; });
    return boxes_[index].answer;
  }
  size_t index;
  {
    std::lock_guard lock(box_mutex_);
    index = boxes_.size();
    boxes_.push_back(record);
  }
  Wait wait;
  wait.kind = WaitKind::kMessageBox;
  wait.box_type = request.type;
  wait.caption = request.caption;
  wait.what = "message box " + Quoted(request.text);
  Run(wait);
  std::lock_guard lock(box_mutex_);
  boxes_[index].answer = wait.result;
  return wait.result;
}

// True when some other-thread box has no answer yet.
bool HeadlessBackend::ThreadBoxOpen() const {
  std::lock_guard lock(box_mutex_);
  return std::any_of(boxes_.begin(), boxes_.end(),
                     [](const MessageBoxRecord& box) { return box.other_thread && box.answer == 0; });
}

// Answers the oldest open box from another thread, under the same button rules as a box of the UI
// thread.
InputResult HeadlessBackend::AnswerThreadBox(const Input& input) {
  std::lock_guard lock(box_mutex_);
  auto box = std::find_if(boxes_.begin(), boxes_.end(),
                          [](const MessageBoxRecord& b) { return b.other_thread && b.answer == 0; });
  if (box == boxes_.end()) return InputResult::Refused("no message box is open");
  std::optional<int> answer;
  if (input.kind == Input::Kind::kCloseMessageBox) {
    answer = CloseAnswer(box->type);
    if (!answer) return InputResult::Refused("this message box closes only by its buttons");
  } else {
    std::vector<int> buttons = ButtonsOf(box->type);
    if (std::find(buttons.begin(), buttons.end(), input.number) == buttons.end())
      return InputResult::Refused("the message box has no button " + std::to_string(input.number));
    answer = static_cast<int>(input.number);
  }
  box->answer = *answer;
  // Its thread runs on from here: it goes on until it sleeps, waits or ends before anything else happens.
  clock_.Wake(&thread_box_answered_);
  thread_box_answered_.notify_all();
  return InputResult::Ok();
}

// Gives every open other-thread box its default button, wakes their threads and returns how many
// were released.
size_t HeadlessBackend::ReleaseThreadBoxes() {
  std::lock_guard lock(box_mutex_);
  size_t released = 0;
  for (MessageBoxRecord& box : boxes_) {
    if (!box.other_thread || box.answer != 0) continue;
    box.answer = DefaultButton(box.type);
    ++released;
  }
  if (released > 0) {
    clock_.Wake(&thread_box_answered_);
    thread_box_answered_.notify_all();
  }
  return released;
}

std::vector<MessageBoxRecord> HeadlessBackend::MessageBoxes() const {
  std::lock_guard lock(box_mutex_);
  return boxes_;
}

// Records the menu's description and position, then waits for Choose or DismissMenu. chosen stays
// 0 on dismissal or stall.
uint32_t HeadlessBackend::TrackPopupMenu(const CMenu& menu, uint32_t, Point at, CWnd*) {
  size_t index = menus_.size();
  menus_.push_back({menu.Describe(), at, 0, clock_.NowMs()});
  Wait wait;
  wait.kind = WaitKind::kMenu;
  wait.menu = &menu;
  wait.what = "menu";
  Run(wait);
  menus_[index].chosen = static_cast<uint32_t>(wait.result);
  return static_cast<uint32_t>(wait.result);
}

// With no display, top-level windows and their children get no id. Ids are given in increasing
// order, and children without an id are made recursively.
void HeadlessBackend::CreateNative(CWnd& wnd) {
  if (no_display_ && !wnd.GetParent()) return;
  if (wnd.NativeId() == 0) {
    WindowId id = next_id_++;
    wnd.AttachNative(id);
    windows_[id] = &wnd;
    if (!wnd.GetParent()) top_level_.push_back(&wnd);
  }
  for (CWnd* child : wnd.Children()) {
    if (child->NativeId() == 0) CreateNative(*child);
  }
}

// Counts the backend's tables.
HeldObjects HeadlessBackend::Held() const {
  HeldObjects held;
  held.windows = windows_.size();
  held.timers = timers_.size();
  held.posted = posted_.size();
  held.tray_icons = tray_.size();
  return held;
}

void HeadlessBackend::ClearRecords() {
  {
    std::lock_guard lock(box_mutex_);
    // Open boxes are found by their place in the records: while one waits, all stay.
    if (std::all_of(boxes_.begin(), boxes_.end(),
                    [](const MessageBoxRecord& box) { return box.answer != 0; }))
      boxes_.clear();
  }
  menus_.clear();
  input_log_.clear();
  stalls_.clear();
}

// Drops every entry that points at the window so no later timer, posted message or tray click
// reaches it.
void HeadlessBackend::Forget(CWnd& wnd) {
  if (wnd.NativeId() != 0) windows_.erase(wnd.NativeId());
  std::erase(top_level_, &wnd);
  std::erase_if(timers_, [&wnd](const Timer& timer) { return timer.window == &wnd; });
  std::erase_if(posted_, [&wnd](const Posted& posted) { return posted.window == &wnd; });
  for (TrayIconState& icon : tray_) {
    if (icon.owner == &wnd) icon.owner = nullptr;  // the icon stays until removed, with no window behind it
  }
  if (foreground_ == wnd.NativeId()) foreground_ = 0;
}

void HeadlessBackend::DestroyNative(CWnd& wnd) {
  Forget(wnd);
}

namespace {

// The first control of a window that takes the focus on activation: visible, enabled, a tab stop, depth
// first.
CWnd* FirstTabStop(CWnd& wnd) {
  // A child that is no tab stop is searched inside, as a group of controls may be.
  for (CWnd* child : wnd.Children()) {
    if (!child->IsWindow() || !child->HasVisibleStyle() || !child->IsWindowEnabled()) continue;
    if (child->GetStyle() & kWsTabStop) return child;
    if (CWnd* inner = FirstTabStop(*child)) return inner;
  }
  return nullptr;
}

}  // namespace

// Counts every change. Only the showing of an enabled, non-minimized top-level window activates
// it.
void HeadlessBackend::Changed(CWnd& wnd, Change what) {
  ++changes_;
  // A hidden window is not the foreground one any more; the system passes that to another program's.
  if (what == Change::kVisible && !wnd.IsWindowVisible() && foreground_ == wnd.NativeId()) foreground_ = 0;
  // Showing a top-level window activates it, as on Windows: it comes to the front and, when no window of the
  // program has the focus, the focus goes to its first control that takes it, or to the window itself.
  if (what != Change::kVisible || wnd.GetParent() || !wnd.IsWindowVisible() || wnd.IsIconic() ||
      wnd.ShownWithoutActivation() || !wnd.IsWindowEnabled())
    return;
  foreground_ = wnd.NativeId();
  // The focus moves only if no window of the program has it.
  if (Ui* ui = wnd.GetUi(); ui && !ui->Focus()) {
    CWnd* control = FirstTabStop(wnd);
    (control ? control : &wnd)->SetFocus();
  }
}

// Setting an existing timer again keeps its order, so it keeps its place among ties. It gets a new
// serial, so if this happens inside its own handler, Fire finds no match and leaves the new due
// time alone.
bool HeadlessBackend::SetTimer(CWnd& wnd, uint32_t id, uint32_t elapse_ms) {
  uint64_t due = SaturatingAdd(clock_.NowMs(), elapse_ms);
  for (Timer& timer : timers_) {
    if (timer.window == &wnd && timer.id == id) {
      timer.period = elapse_ms;
      timer.due = due;
      timer.serial = timer_order_++;
      return true;
    }
  }
  // order and serial both start at the same counter value.
  timers_.push_back({&wnd, id, elapse_ms, due, timer_order_, timer_order_});
  ++timer_order_;
  return true;
}

// False when no such timer exists.
bool HeadlessBackend::KillTimer(CWnd& wnd, uint32_t id) {
  return std::erase_if(timers_, [&](const Timer& timer) { return timer.window == &wnd && timer.id == id; }) >
         0;
}

// Always accepted; dispatched on a later turn of whichever Run is innermost.
bool HeadlessBackend::PostMessage(CWnd& wnd, uint32_t message, WParam wparam, LParam lparam) {
  posted_.push_back({&wnd, message, wparam, lparam});
  return true;
}

// Names compare without case: registering "X" and then "x" gives one number. Numbers are handed
// out in order from kFirstRegisteredMessage; an empty name or an exhausted range gives 0.
uint32_t HeadlessBackend::RegisterWindowMessage(std::string_view name) {
  if (name.empty()) return 0;
  std::string key = Lower(name);
  auto it = registered_.find(key);
  if (it != registered_.end()) return it->second;
  uint32_t number = kFirstRegisteredMessage + static_cast<uint32_t>(registered_.size());
  if (number > kLastRegisteredMessage) return 0;
  registered_[key] = number;
  return number;
}

// Icons are keyed by owner and id. An add is refused for a duplicate key or a null owner. Only
// fields named in flags change, and the tip is cut to kMaxTipLength.
bool HeadlessBackend::NotifyIcon(NotifyIconOp op, const NotifyIconData& data) {
  auto it = std::find_if(tray_.begin(), tray_.end(), [&](const TrayIconState& icon) {
    return icon.owner == data.owner && icon.id == data.id;
  });
  auto apply = [&data](TrayIconState& icon) {
    if (data.flags & kNifMessage) icon.callback_message = data.callback_message;
    if (data.flags & kNifIcon) icon.icon = data.icon;
    if (data.flags & kNifTip) icon.tip = data.tip.substr(0, NotifyIconData::kMaxTipLength);
  };
  switch (op) {
    case NotifyIconOp::kAdd: {
      if (it != tray_.end() || !data.owner) return false;
      TrayIconState icon;
      icon.owner = data.owner;
      icon.id = data.id;
      apply(icon);
      tray_.push_back(icon);
      return true;
    }
    case NotifyIconOp::kModify:
      if (it == tray_.end()) return false;
      apply(*it);
      return true;
    case NotifyIconOp::kDelete:
      if (it == tray_.end()) return false;
      tray_.erase(it);
      return true;
  }
  return false;
}

// Compares without case and returns the first match in the order the windows were made, or 0.
WindowId HeadlessBackend::FindWindow(std::string_view caption) {
  std::string wanted = Lower(caption);
  for (CWnd* wnd : top_level_) {
    if (Lower(wnd->GetWindowText()) == wanted) return wnd->NativeId();
  }
  // An open message box is a top-level window too; it has no window of the framework, so it is told by a
  // number of its own above every window's.
  for (size_t i = 0; i < waits_.size(); ++i) {
    if (waits_[i]->kind == WaitKind::kMessageBox && Lower(waits_[i]->caption) == wanted)
      return kMessageBoxWindowBase + static_cast<WindowId>(i);
  }
  return 0;
}

bool HeadlessBackend::SetForegroundWindow(WindowId window) {
  // Only ids of live framework windows are accepted; box ids are not in windows_.
  if (!windows_.contains(window)) return false;
  foreground_ = window;
  return true;
}

bool HeadlessBackend::ShowWindow(WindowId window, int command) {
  CWnd* wnd = FindByNativeId(window);
  return wnd && wnd->ShowWindow(command);
}

std::vector<CWnd*> HeadlessBackend::TopLevelWindows() const {
  return top_level_;
}

CWnd* HeadlessBackend::FindByNativeId(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

CWnd* HeadlessBackend::NewestWithTemplate(int template_id) const {
  // Ids are given in increasing order, so walking backward finds the most recently made window
  // first.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (it->second->TemplateId() == template_id) return it->second;
  }
  return nullptr;
}

CWnd* HeadlessBackend::InnermostModal() const {
  // Skips frames whose window is gone, returning the innermost one still alive.
  for (auto it = waits_.rbegin(); it != waits_.rend(); ++it) {
    if ((*it)->kind == WaitKind::kModal && (*it)->frame->window && (*it)->frame->window->IsWindow()) {
      return (*it)->frame->window;
    }
  }
  return nullptr;
}

std::string HeadlessBackend::Dump() const {
  return DumpWindows(top_level_);
}

std::vector<TimerState> HeadlessBackend::Timers() const {
  std::vector<TimerState> out;
  for (const Timer& timer : timers_) out.push_back({timer.window, timer.id, timer.period, timer.due});
  return out;
}

}  // namespace wlan
