/*
 * Runs a parsed automation script against a Program and reports each failed line. RunScriptFile
 * reads and parses the script, fills in the script and output folders, and hands the commands to a
 * Runner. Setup builds a temporary folder and an Environment, copies files, imports registry data
 * and loads the scenario. Run then executes lines until the program waits; from then on the
 * backend's idle hook calls OnIdle, which resumes RunLines at next_, so each input line is queued
 * and the lines between inputs run while the program waits. Checks report through Fail. Cursors
 * such as boxes_checked_, shell_checked_, inputs_seen_, stalls_seen_ and calls_mark_ make each
 * check look only at what came after the one before it.
 */
#include "runner.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dump.h"
#include "framework/controls.h"
#include "framework/property_sheet.h"
#include "framework/window_dump.h"
#include "sim_control_util.h"

namespace wlan::automation {
namespace {

// After the script, the driver ends what runs; a program that keeps opening windows gets this many tries
// before its waits are left to stall.
constexpr size_t kMaxEndAttempts = 100;
// Longer call lists are cut in messages.
constexpr size_t kCallsShown = 40;
// Real time the program's threads may run while virtual time waits for them, unless the script sets it.
constexpr int64_t kDefaultStallLimitMs = 60000;

// Reads the whole file as bytes. It gives nullopt only when the file cannot be opened or the
// stream goes bad, so an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

// With no parent it uses the system temp folder, or /tmp when that lookup fails. mkdtemp rewrites
// the trailing XXXXXX inside pattern's own buffer, and an empty path tells Setup that it failed.
std::filesystem::path MakeTempDir(const std::filesystem::path& parent) {
  std::error_code ec;
  std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path(ec) : parent;
  if (ec) base = "/tmp";
  std::string pattern = (base / "wlanutil-auto-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Joins at most kCallsShown words, starting at from. For example, 50 words give the first 40 and
// then " ... (50 in all)", while exactly 40 words get no suffix. An empty range gives "none".
std::string Join(const std::vector<std::string>& words, size_t from = 0) {
  std::string out;
  size_t shown = 0;
  for (size_t i = from; i < words.size(); ++i) {
    if (shown == kCallsShown) {
      out += " ... (" + std::to_string(words.size() - from) + " in all)";
      break;
    }
    if (!out.empty()) out += ' ';
    out += words[i];
    ++shown;
  }
  return out.empty() ? "none" : out;
}

std::string KindOf(const CWnd& wnd) {
  return std::string(KindName(wnd.Kind()));
}

// The selection as an index. For a tree it is the selected item's position in ItemsInOrder, or -1
// when that item is not in the list. Kinds without a selection give nullopt, so the check names
// the kind instead of reporting a wrong number.
std::optional<int> SelectionOf(const CWnd& wnd) {
  if (const auto* list = dynamic_cast<const CItemListControl*>(&wnd)) return list->GetCurSel();
  if (const auto* view = dynamic_cast<const CListCtrl*>(&wnd)) return view->GetNextItem(-1, kLvniSelected);
  if (const auto* tab = dynamic_cast<const CTabCtrl*>(&wnd)) return tab->GetCurSel();
  if (const auto* tree = dynamic_cast<const CTreeCtrl*>(&wnd)) {
    std::vector<int> order = tree->ItemsInOrder();
    auto it = std::find(order.begin(), order.end(), tree->GetSelectedItem());
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  }
  if (const auto* sheet = dynamic_cast<const CPropertySheet*>(&wnd)) return sheet->GetActiveIndex();
  return std::nullopt;
}

// A property sheet counts its pages and a history graph counts its samples; any other kind gives
// nullopt.
std::optional<int> RowsOf(const CWnd& wnd) {
  if (const auto* list = dynamic_cast<const CItemListControl*>(&wnd)) return list->GetCount();
  if (const auto* view = dynamic_cast<const CListCtrl*>(&wnd)) return view->GetItemCount();
  if (const auto* tab = dynamic_cast<const CTabCtrl*>(&wnd)) return tab->GetItemCount();
  if (const auto* tree = dynamic_cast<const CTreeCtrl*>(&wnd)) return tree->GetCount();
  if (const auto* sheet = dynamic_cast<const CPropertySheet*>(&wnd)) return sheet->GetPageCount();
  if (const auto* graph = dynamic_cast<const CHistoryGraph*>(&wnd))
    return static_cast<int>(graph->Samples().size());
  return std::nullopt;
}

// The text of a cell, or why there is none.
std::optional<std::string> CellOf(const CWnd& wnd, int row, int column, std::string& why) {
  // A property sheet has a count in RowsOf, but it is still refused here because its rows are
  // pages, not cells.
  std::optional<int> rows = RowsOf(wnd);
  if (!rows || dynamic_cast<const CPropertySheet*>(&wnd)) {
    why = "is a " + KindOf(wnd) + ": it has no cells";
    return std::nullopt;
  }
  if (row >= *rows) {
    why = "has no row " + std::to_string(row) + " (" + std::to_string(*rows) + " rows)";
    return std::nullopt;
  }
  // A list view with no columns still has column 0, because of the max with 1.
  if (const auto* view = dynamic_cast<const CListCtrl*>(&wnd)) {
    if (column >= std::max(1, view->GetColumnCount())) {
      why = "has no column " + std::to_string(column);
      return std::nullopt;
    }
    return view->GetItemText(row, column);
  }
  if (column != 0) {
    why = "is a " + KindOf(wnd) + ": it has one column";
    return std::nullopt;
  }
  if (const auto* list = dynamic_cast<const CItemListControl*>(&wnd)) return list->GetItemText(row);
  if (const auto* tab = dynamic_cast<const CTabCtrl*>(&wnd)) return tab->GetItemText(row);
  if (const auto* graph = dynamic_cast<const CHistoryGraph*>(&wnd))
    return std::to_string(graph->Samples()[static_cast<size_t>(row)]);
  // Only a tree reaches this line: every other kind that RowsOf counts has been refused or handled
  // above, so the reference cast cannot throw.
  const auto& tree = dynamic_cast<const CTreeCtrl&>(wnd);
  return tree.GetItemText(tree.ItemsInOrder()[static_cast<size_t>(row)]);
}

// Text is tried before dword, and any other type is shown only by its type number and byte count.
std::string DescribeValue(const std::optional<RegValue>& value) {
  if (!value) return "absent";
  if (std::optional<std::string> text = value->AsText()) return Quoted(*text);
  if (std::optional<uint32_t> dword = value->AsDword()) return "dword:" + std::to_string(*dword);
  return "a value of type " + std::to_string(value->type) + " (" + std::to_string(value->data.size()) +
         " bytes)";
}

// The line an input came from: its label ends in "@LINE".
size_t LineOfInput(const std::string& described) {
  // The label is the second space-separated word. Its digits after the last '@' give the line, so
  // "x lbl@12 y" gives 12. No '@', or any non-digit after it, gives 0, which Where prints with no
  // line.
  size_t space = described.find(' ');
  if (space == std::string::npos) return 0;
  size_t end = described.find(' ', space + 1);
  std::string label =
      described.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
  size_t at = label.rfind('@');
  if (at == std::string::npos) return 0;
  size_t line = 0;
  for (char c : label.substr(at + 1)) {
    if (c < '0' || c > '9') return 0;
    line = line * 10 + static_cast<size_t>(c - '0');
  }
  return line;
}

// Only live history graphs that are direct children count. Short-circuiting makes index go down
// only on those, so index 0 is the first such graph; when there are too few it gives nullptr.
CWnd* NthGraph(CWnd& window, int index) {
  for (CWnd* child : window.Children()) {
    if (child->Kind() == WindowKind::kHistoryGraph && child->IsWindow() && index-- == 0) return child;
  }
  return nullptr;
}

// Searches depth-first through all descendants, and returns the first live page with the template
// id.
CWnd* FindPage(CWnd& parent, int template_id) {
  for (CWnd* child : parent.Children()) {
    if (child->Kind() == WindowKind::kPage && child->TemplateId() == template_id && child->IsWindow())
      return child;
    if (CWnd* found = FindPage(*child, template_id)) return found;
  }
  return nullptr;
}

}  // namespace

Runner::Runner(const Script& script, Program& program, SimLibrary& sim, RunSettings settings,
               std::ostream& out, std::ostream& notes)
    : script_(script),
      program_(program),
      sim_(sim),
      settings_(std::move(settings)),
      out_(out),
      notes_(notes) {}

Runner::~Runner() {
  // Instances first: their windows belong to the backend the environment holds.
  instances_.clear();
  if (env_) {
    // The sim library's pointer to the clock is cleared before the environment that owns the clock
    // is destroyed.
    sim_.SetClock(nullptr);
    env_.reset();
  }
  // This puts back the folder that was current before the program's shell.enter changed it.
  if (!previous_directory_.empty()) {
    std::error_code ec;
    std::filesystem::current_path(previous_directory_, ec);
  }
  // Without keep_temp, the temporary folder and everything the run wrote there are removed.
  if (!temp_dir_.empty() && !settings_.keep_temp) {
    std::error_code ec;
    std::filesystem::remove_all(temp_dir_, ec);
  }
}

std::string Runner::Where(size_t line) const {
  // This gives "name:line: ", or just "name: " when the line is 0, as it is for setup and unknown
  // lines.
  return settings_.script_name + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

void Runner::Fail(size_t line, std::string message) {
  // Only a mismatch ("expected ..., got ...") is what a negated check turns round; a missing window is not.
  if (mismatches_ && message.starts_with("expected ")) {
    mismatches_->push_back(std::move(message));
    return;
  }
  // Flushing puts each failure on the output at once, before the run goes on.
  out_ << Where(line) << message << "\n";
  out_.flush();
  failures_.push_back({line, std::move(message)});
}

bool Runner::Setup() {
  // Setup errors are printed but not added to failures_, because Run turns a false Setup into
  // kScriptError.
  auto fatal = [this](size_t line, const std::string& message) {
    out_ << Where(line) << message << "\n";
    return false;
  };
  temp_dir_ = MakeTempDir(settings_.temp_parent);
  if (temp_dir_.empty()) return fatal(0, "cannot make a temporary folder");
  if (settings_.keep_temp)
    notes_ << Where(0) << "the temporary folder " << temp_dir_.string() << " is kept\n";
  // The secret key file lives in the temporary folder, so each run starts with its own key.
  env_ = std::make_unique<Environment>(temp_dir_ / "secret.key");
  // The program makes its folder current, as on Windows, so that what the libraries write without a folder
  // lands there; the driver's own folder comes back when the run ends.
  std::error_code cwd_error;
  previous_directory_ = std::filesystem::current_path(cwd_error);
  env_->shell.enter = [](const std::string& path) {
    std::error_code ec;
    std::filesystem::current_path(path, ec);
    return !ec;
  };
  // The default limit is set first, and then every kStallLimit line in the script, wherever it
  // stands, applies in order, so the last one wins. A thread-boxes value of 1 holds thread boxes;
  // any other value stops holding them.
  env_->clock.SetStallLimit(std::chrono::milliseconds(kDefaultStallLimitMs));
  for (const Command& c : script_.commands) {
    if (c.op == Op::kStallLimit) env_->clock.SetStallLimit(std::chrono::milliseconds(*c.number));
    if (c.op == Op::kThreadBoxes) env_->backend.SetHoldThreadBoxes(*c.number == 1);
  }

  const Command* program_dir = nullptr;
  const Command* scenario = nullptr;
  // Here too the last program-dir and scenario lines win.
  for (const Command& c : script_.commands) {
    if (c.op == Op::kProgramDir) program_dir = &c;
    if (c.op == Op::kScenario) scenario = &c;
  }
  std::error_code ec;
  // A program-dir line is resolved against the script's folder; without one the folder is
  // "program" inside the temporary folder.
  env_->program_dir = program_dir ? settings_.script_dir / program_dir->text : temp_dir_ / "program";
  std::filesystem::create_directories(env_->program_dir, ec);
  if (!std::filesystem::is_directory(env_->program_dir)) {
    return fatal(program_dir ? program_dir->line : 0,
                 "cannot make the program folder " + env_->program_dir.string());
  }

  // copy returns what fatal returns, so a failed read or write gives false and Setup stops.
  auto copy = [&](const Command& c, const std::string& name) {
    std::filesystem::path from = settings_.script_dir / c.text;
    std::optional<std::string> bytes = ReadFile(from);
    if (!bytes) return fatal(c.line, "cannot read " + from.string());
    std::ofstream to(env_->program_dir / name, std::ios::binary | std::ios::trunc);
    to << *bytes;
    if (!to) return fatal(c.line, "cannot write " + (env_->program_dir / name).string());
    return true;
  };
  for (const Command& c : script_.commands) {
    // Only the leading run of setup lines is applied: the loop stops at the first line that is not
    // a setup line.
    if (!IsSetup(c.op)) break;
    switch (c.op) {
      case Op::kIni:
        if (!copy(c, "WlanUtility.INI")) return false;
        break;
      case Op::kLanguage:
        if (c.extra) {
          if (!copy(c, *c.extra)) return false;
        } else if (!copy(c, "KVMLu.INI") || !copy(c, "KVMLa.INI")) {
          return false;
        }
        break;
      case Op::kRegistry: {
        std::filesystem::path from = settings_.script_dir / c.text;
        std::optional<std::string> bytes = ReadFile(from);
        if (!bytes) return fatal(c.line, "cannot read " + from.string());
        RegImportResult imported = env_->registry.ImportReg(*bytes);
        if (!imported.ok) {
          // The error points at the line inside the .reg file, not at the script line.
          return fatal(c.line, from.string() + ":" + std::to_string(imported.line) + ": " + imported.message);
        }
        break;
      }
      case Op::kArgs:
        // Args lines add up in script order, and the result is used by each kStart line.
        args_.insert(args_.end(), c.words.begin(), c.words.end());
        break;
      default:
        break;
    }
  }

  // The clock is handed over before the scenario loads, so loading already sees virtual time.
  sim_.SetClock(&env_->clock);
  std::string text;
  if (scenario) {
    std::filesystem::path from = settings_.script_dir / scenario->text;
    std::optional<std::string> bytes = ReadFile(from);
    if (!bytes) return fatal(scenario->line, "cannot read " + from.string());
    text = std::move(*bytes);
  }
  // Without a scenario the world is empty, whatever an earlier run in this process left.
  std::string error;
  if (!sim_.LoadScenario(text, error)) {
    return fatal(scenario ? scenario->line : 0, "the scenario does not load: " + error);
  }
  // The scenario's driver keys are imported after any .reg files from the setup lines.
  RegImportResult keys = env_->registry.ImportReg(sim_.DriverKeysReg());
  if (!keys.ok) return fatal(scenario ? scenario->line : 0, "the scenario's driver keys: " + keys.message);
  // Calls made while the scenario loaded are cleared, so only calls from the program's run are
  // checked.
  sim_.ClearCalls();
  return true;
}

ExitCode Runner::Run() {
  if (!Setup()) return kScriptError;
  // The hook must be set before the first start, because each wait of the program reaches the
  // script only through OnIdle.
  env_->backend.SetIdleHook([this] { OnIdle(); });
  RunLines(false);
  // After the top-level lines are done, held boxes are released and remaining inputs and stalls
  // are reported, before the hook is removed.
  ReleaseThreadBoxes();
  CollectInputs();
  CollectStalls();
  env_->backend.SetIdleHook(nullptr);
  return failures_.empty() ? kAllHeld : kSomeFailed;
}

void Runner::StartInstance(std::vector<std::string> args) {
  // instances_ keeps every instance until the Runner is destroyed. running_ is a stack of the
  // instances whose Run has not yet returned, so a start from inside OnIdle goes on top and
  // EndInnermost acts on it.
  instances_.push_back(program_.NewInstance(*env_, std::move(args)));
  Instance* instance = instances_.back().get();
  running_.push_back(instance);
  instance->Run();
  running_.pop_back();
}

void Runner::OnIdle() {
  // Refused inputs and stalls are collected before more lines run, so each one is reported with
  // the line it belongs to.
  CollectInputs();
  CollectStalls();
  if (script_ended_) {
    EndInnermost();
    return;
  }
  RunLines(true);
}

void Runner::RunLines(bool program_waits) {
  const std::vector<Command>& commands = script_.commands;
  // next_ is shared between calls, so each line runs once whether the top level or an idle call
  // reaches it. current_line_ is what CollectStalls blames.
  while (next_ < commands.size()) {
    const Command& c = commands[next_++];
    current_line_ = c.line;
    if (IsSetup(c.op)) continue;
    if (c.op == Op::kStart || c.op == Op::kSecondStart) {
      StartInstance(c.op == Op::kStart ? args_ : c.words);
      // When this start happens while an outer program waits, returning gives control back to that
      // program's loop. The zero advance, labelled with this line, makes the backend go idle
      // again, and that idle resumes at the next line.
      if (program_waits) {
        // What the instance left posted (a message to the running window) is handled before the next line.
        Input settle = Input::Advance(0);
        settle.target.label = "@" + std::to_string(c.line);
        env_->backend.Queue(std::move(settle));
        return;
      }
      // Input the ended program never took is refused now, and reported with its line.
      if (env_->backend.QueuedInputs() > 0) env_->backend.RunUntilIdle();
      CollectInputs();
      CollectStalls();
      continue;
    }
    // Input lines need a waiting program. At the top level they fail and the script moves on.
    if (IsInput(c.op)) {
      if (!program_waits) {
        Fail(c.line, "the program is not running");
        continue;
      }
      // A queued input returns so the backend can handle it; the next idle resumes here. A window
      // that cannot be resolved has already failed, and the line is skipped.
      if (QueueInput(c)) return;
      continue;
    }
    Execute(c);
  }
  if (program_waits) {
    // After the last line the driver starts ending what runs, beginning with the innermost
    // instance.
    script_ended_ = true;
    ReleaseThreadBoxes();
    EndInnermost();
  }
}

void Runner::ReleaseThreadBoxes() {
  // A thread held in its box would keep the program from ending: it gets the default button.
  if (size_t held = env_->backend.ReleaseThreadBoxes(); held > 0) {
    // Released boxes go to the notes, not to failures_.
    notes_ << settings_.script_name << ": after the last line, " << held
           << " message box(es) of another thread still waited for an answer; the driver gave their default "
              "button\n";
  }
}

// Only a main window that is itself the innermost modal is ended. After kMaxEndAttempts calls
// (100) this stops, so a program that keeps reopening is left to the stall limit.
void Runner::EndInnermost() {
  HeadlessBackend& backend = env_->backend;
  // A message box, menu or dialog over the main window is left to stall: the backend ends it as unanswered.
  if (running_.empty() || backend.MessageBoxOpen() || backend.MenuOpen()) return;
  Instance* inner = running_.back();
  CWnd* window = inner->MainWindow();
  if (!window || !window->IsWindow() || backend.InnermostModal() != window) return;
  if (++end_attempts_ > kMaxEndAttempts) return;
  inner->End();
}

CWnd* Runner::MainWindow() const {
  // The first instance in start order that has a main window.
  for (const auto& instance : instances_) {
    if (CWnd* window = instance->MainWindow()) return window;
  }
  return nullptr;
}

CWnd* Runner::FindWindow(const WindowRef& ref) const {
  HeadlessBackend& backend = env_->backend;
  switch (ref.kind) {
    case WindowRef::Kind::kMain:
      return MainWindow();
    case WindowRef::Kind::kModal:
      return backend.InnermostModal();
    case WindowRef::Kind::kTemplate:
      return backend.NewestWithTemplate(ref.template_id);
    // Walks the top-level windows from the back and takes the first live modal property sheet that
    // is no instance's main window. It gives that sheet's page, or nullptr, without trying older
    // sheets.
    case WindowRef::Kind::kEditPage: {
      std::vector<CWnd*> windows = backend.TopLevelWindows();
      for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* sheet = dynamic_cast<CPropertySheet*>(*it);
        if (!sheet || !sheet->IsWindow() || !sheet->IsModal()) continue;
        bool main_window = std::any_of(instances_.begin(), instances_.end(), [sheet](const auto& instance) {
          return instance->MainWindow() == sheet;
        });
        if (main_window) continue;
        return FindPage(*sheet, ref.template_id);
      }
      return nullptr;
    }
  }
  return nullptr;
}

CWnd* Runner::Resolve(const Command& c) {
  CWnd* window = FindWindow(c.target.window);
  if (!window) {
    Fail(c.line, "no window " + c.target.window.written);
    return nullptr;
  }
  // A graph index takes precedence over a control id, and control id 0 means the window itself.
  if (c.target.graph) {
    CWnd* graph = NthGraph(*window, *c.target.graph);
    if (!graph) Fail(c.line, c.target.window.written + " has no graph." + std::to_string(*c.target.graph));
    return graph;
  }
  if (c.target.control == 0) return window;
  CWnd* control = window->GetDlgItem(c.target.control);
  if (!control) Fail(c.line, c.target.window.written + " has no control " + std::to_string(c.target.control));
  return control;
}

bool Runner::QueueInput(const Command& c) {
  // The "@line" label is what LineOfInput later reads back, so a refused input is reported at its
  // own line.
  const std::string at = "@" + std::to_string(c.line);
  Input input;
  switch (c.op) {
    case Op::kAdvance:
      input = Input::Advance(static_cast<uint64_t>(*c.number));
      break;
    case Op::kTray:
      input = Input::Tray(static_cast<uint32_t>(*c.number));
      break;
    case Op::kChoose:
      input =
          c.mode == Mode::kDismiss ? Input::DismissMenu() : Input::Choose(static_cast<uint32_t>(*c.number));
      break;
    case Op::kAnswer:
      input =
          c.mode == Mode::kCloseBox ? Input::CloseMessageBox() : Input::Answer(static_cast<int>(*c.number));
      break;
    default: {
      // Resolving now makes a missing window fail at this line. The target's lambda resolves again
      // when the backend delivers the input, because windows may change in between; ref and graph
      // are captured by value for that.
      if (!Resolve(c)) return false;
      WindowRef ref = c.target.window;
      std::optional<int> graph = c.target.graph;
      InputTarget target{[this, ref, graph]() -> CWnd* {
                           CWnd* window = FindWindow(ref);
                           return window && graph ? NthGraph(*window, *graph) : window;
                         },
                         c.target.control, c.target.Describe() + at};
      int number = static_cast<int>(c.number.value_or(0));
      switch (c.op) {
        case Op::kClick:
          // With a number the click goes to that row; without one the control itself is clicked.
          // number defaults to 0 for the other inputs.
          input = c.number ? Input::ClickRow(std::move(target), number) : Input::Click(std::move(target));
          break;
        case Op::kDoubleClick:
          input = Input::DoubleClick(std::move(target), number);
          break;
        case Op::kRightClick:
          input = Input::RightClick(std::move(target), number);
          break;
        case Op::kSelect:
          input = Input::Select(std::move(target), number);
          break;
        case Op::kType:
          input = Input::Type(std::move(target), c.text);
          break;
        case Op::kBlur:
          input = Input::Blur(std::move(target));
          break;
        case Op::kCheck:
          input = Input::Check(std::move(target), number);
          break;
        case Op::kSpin:
          input = Input::Spin(std::move(target), number);
          break;
        case Op::kKey:
          input = Input::Key(std::move(target), static_cast<uint32_t>(number));
          break;
        case Op::kHover:
          input = Input::Hover(std::move(target));
          break;
        case Op::kClose:
          input = Input::Close(std::move(target));
          break;
        case Op::kMinimize:
          input = Input::Minimize(std::move(target));
          break;
        case Op::kPage:
          input = Input::Page(std::move(target), number);
          break;
        case Op::kSysCommand:
          input = Input::SysCommand(std::move(target), static_cast<uint32_t>(number));
          break;
        case Op::kSend:
          input = Input::Message(std::move(target), static_cast<uint32_t>(c.numbers[0]),
                                 static_cast<WParam>(c.numbers[1]), static_cast<LParam>(c.numbers[2]));
          break;
        // A window op not listed here queues nothing, and the line passes without a failure.
        default:
          return false;
      }
      env_->backend.Queue(std::move(input));
      return true;
    }
  }
  input.target.label = at;
  env_->backend.Queue(std::move(input));
  return true;
}

void Runner::CollectInputs() {
  // inputs_seen_ makes each log record count once. A refused input fails at the line taken from
  // its label, not at current_line_.
  const std::vector<InputRecord>& log = env_->backend.Inputs();
  for (; inputs_seen_ < log.size(); ++inputs_seen_) {
    const InputRecord& record = log[inputs_seen_];
    if (!record.accepted) Fail(LineOfInput(record.input), "the input was refused: " + record.note);
  }
}

void Runner::CollectStalls() {
  const std::vector<std::string>& stalls = env_->backend.Stalls();
  for (; stalls_seen_ < stalls.size(); ++stalls_seen_) {
    // Before the script ends, a stall fails the line last read. After it ends, stalls are expected
    // as the driver ends windows, so they only go to the notes.
    if (script_ended_) {
      notes_ << settings_.script_name << ": after the last line, " << stalls[stalls_seen_]
             << "; the driver ended it\n";
    } else {
      Fail(current_line_, "stalled: " + stalls[stalls_seen_]);
    }
  }
}

void Runner::Execute(const Command& c) {
  if (IsCheck(c.op)) {
    Check(c);
    return;
  }
  switch (c.op) {
    case Op::kReg:
      ChangeRegistry(c);
      return;
    case Op::kMarkTime:
      // The mark is what an elapsed check measures from.
      time_mark_ms_ = env_->clock.NowMs();
      return;
    case Op::kHost:
      ChangeHost(c);
      return;
    case Op::kSim: {
      std::string reply;
      if (!sim_.Command(c.text, reply)) Fail(c.line, "the stand-in refused \"" + c.text + "\": " + reply);
      return;
    }
    case Op::kClearCalls:
      // Calls are taken first so that the mark moves past everything made up to now; later call
      // checks look only after it.
      TakeCalls();
      calls_mark_ = calls_.size();
      return;
    case Op::kDump:
      Dump(c);
      return;
    default:
      return;
  }
}

void Runner::Check(const Command& c) {
  if (!c.negated) {
    CheckOnce(c);
    return;
  }
  // While mismatches_ exists, Fail collects "expected ..." messages instead of reporting them. For
  // example, a negated text check on a control whose text differs collects one mismatch and passes
  // silently.
  mismatches_.emplace();
  size_t failures = failures_.size();
  CheckOnce(c);
  bool mismatched = !mismatches_->empty();
  mismatches_.reset();
  // A check that could not look (no window, a control of the wrong kind) has failed already.
  if (!mismatched && failures_.size() == failures)
    Fail(c.line, "expected the check not to hold, but it held");
}

void Runner::CheckOnce(const Command& c) {
  switch (c.op) {
    case Op::kExpectMsgBox:
    case Op::kExpectNoMsgBox:
      ExpectMessageBox(c);
      return;
    case Op::kExpectReg:
    case Op::kExpectKey:
      ExpectRegistry(c);
      return;
    case Op::kExpectFile: {
      std::error_code ec;
      // The path is relative to the program folder, and an error while checking counts as absent.
      const bool exists = std::filesystem::exists(env_->program_dir / c.text, ec);
      if (exists != (c.mode == Mode::kExists))
        Fail(c.line, "expected file " + c.text + (exists ? " absent, got it there" : " to exist, got none"));
      return;
    }
    case Op::kExpectTray:
      ExpectTray(c);
      return;
    case Op::kExpectMenu:
      ExpectMenu(c);
      return;
    case Op::kExpectWindow:
      ExpectWindow(c);
      return;
    case Op::kExpectCalls:
      ExpectCalls(c);
      return;
    case Op::kExpectCall:
      ExpectCall(c);
      return;
    case Op::kExpectShell:
    case Op::kExpectNoShell:
      ExpectShell(c);
      return;
    case Op::kExpectTime:
    case Op::kExpectElapsed:
      ExpectTime(c);
      return;
    case Op::kExpectNowhere:
      ExpectNowhere(c);
      return;
    case Op::kExpectWorld: {
      std::string reply;
      if (!sim_.Command(c.text, reply)) {
        Fail(c.line, "the stand-in refused \"" + c.text + "\": " + reply);
        return;
      }
      std::string error;
      std::optional<std::vector<Token>> words = Tokenize(reply, error);
      // A reply of one token is compared by its text, so quoting in the reply does not matter; any
      // other reply is compared as it stands.
      std::string got = words && words->size() == 1 ? (*words)[0].text : reply;
      if (got != c.words.front()) {
        Fail(c.line,
             "expected world " + c.text.substr(6) + " " + Quoted(c.words.front()) + ", got " + Quoted(got));
      }
      return;
    }
    default:
      // Everything else checks a window or control, which Resolve finds or fails on.
      if (CWnd* wnd = Resolve(c)) CheckControl(c, *wnd);
      return;
  }
}

void Runner::CheckControl(const Command& c, CWnd& wnd) {
  const std::string name = c.target.Describe();
  auto expect_state = [&](bool got, const char* yes, const char* no, bool wanted) {
    if (got != wanted)
      Fail(c.line, "expected " + name + " " + (wanted ? yes : no) + ", got " + (got ? yes : no));
  };
  // A nullopt from the helpers means the kind has no such property, and that is reported in place
  // of a mismatch.
  auto expect_number = [&](const std::string& what, std::optional<int> got) {
    if (!got) {
      Fail(c.line, name + " is a " + KindOf(wnd) + ": it has no " + what);
    } else if (*got != *c.number) {
      Fail(c.line, "expected " + name + " " + what + " " + std::to_string(*c.number) + ", got " +
                       std::to_string(*got));
    }
  };
  switch (c.op) {
    case Op::kExpectText: {
      std::string got = wnd.GetWindowText();
      if (got != c.text)
        Fail(c.line, "expected " + name + " text " + Quoted(c.text) + ", got " + Quoted(got));
      return;
    }
    case Op::kExpectEnabled:
    case Op::kExpectDisabled:
      expect_state(wnd.IsWindowEnabled(), "enabled", "disabled", c.op == Op::kExpectEnabled);
      return;
    case Op::kExpectVisible:
    case Op::kExpectHidden:
      expect_state(wnd.HasVisibleStyle(), "visible", "hidden", c.op == Op::kExpectVisible);
      return;
    case Op::kExpectChecked: {
      const auto* button = dynamic_cast<const CButton*>(&wnd);
      expect_number("check state", button ? std::optional<int>(button->GetCheck()) : std::nullopt);
      return;
    }
    case Op::kExpectSelection:
      expect_number("selection", SelectionOf(wnd));
      return;
    case Op::kExpectRows:
      expect_number("rows", RowsOf(wnd));
      return;
    case Op::kExpectCell: {
      std::string why;
      // For a cell check, number holds the row and column holds the column.
      int row = static_cast<int>(*c.number);
      int column = static_cast<int>(*c.column);
      std::optional<std::string> got = CellOf(wnd, row, column, why);
      std::string cell = " cell " + std::to_string(row) + " " + std::to_string(column) + " ";
      if (!got) {
        Fail(c.line, "expected " + name + cell + Quoted(c.text) + ", but " + name + " " + why);
      } else if (*got != c.text) {
        Fail(c.line, "expected " + name + cell + Quoted(c.text) + ", got " + Quoted(*got));
      }
      return;
    }
    case Op::kExpectIcon: {
      int row = static_cast<int>(*c.number);
      // For an icon check, column holds the wanted image index. A list view row out of range, or a
      // tree row whose image cannot be read, gives "no row".
      int wanted = static_cast<int>(*c.column);
      std::optional<int> got;
      if (const auto* view = dynamic_cast<const CListCtrl*>(&wnd)) {
        if (row < view->GetItemCount()) got = view->GetItemImage(row);
      } else if (const auto* tree = dynamic_cast<const CTreeCtrl*>(&wnd)) {
        std::vector<int> order = tree->ItemsInOrder();
        int image = -1, selected = -1;
        if (static_cast<size_t>(row) < order.size() &&
            tree->GetItemImage(order[static_cast<size_t>(row)], image, selected))
          got = image;
      } else {
        Fail(c.line, name + " is a " + KindOf(wnd) + ": it has no row images");
        return;
      }
      std::string what = " icon " + std::to_string(row) + " " + std::to_string(wanted);
      if (!got) {
        Fail(c.line, "expected " + name + what + ", but it has no row " + std::to_string(row));
      } else if (*got != wanted) {
        Fail(c.line, "expected " + name + what + ", got " + std::to_string(*got));
      }
      return;
    }
    case Op::kExpectPicture: {
      std::optional<int> got;
      if (const auto* label = dynamic_cast<const CStatic*>(&wnd)) got = label->GetIcon();
      // A static gives its icon and a button its bitmap; any other kind leaves got empty.
      if (const auto* button = dynamic_cast<const CButton*>(&wnd)) got = button->GetBitmap();
      expect_number("picture", got);
      return;
    }
    case Op::kExpectValue: {
      std::optional<int> got;
      if (const auto* meter = dynamic_cast<const CMeter*>(&wnd)) got = meter->GetValue();
      if (const auto* progress = dynamic_cast<const CProgressCtrl*>(&wnd)) got = progress->GetPos();
      // A graph's value is its newest sample; an empty graph fails here with its own message.
      if (const auto* graph = dynamic_cast<const CHistoryGraph*>(&wnd)) {
        if (graph->Samples().empty()) {
          Fail(c.line, "expected " + name + " value " + std::to_string(*c.number) + ", got no samples");
          return;
        }
        got = graph->Samples().back();
      }
      expect_number("value", got);
      return;
    }
    case Op::kExpectSamples: {
      const auto* graph = dynamic_cast<const CHistoryGraph*>(&wnd);
      if (!graph) {
        Fail(c.line, name + " is a " + KindOf(wnd) + ": it has no samples");
        return;
      }
      // The newest samples, oldest first, as many as the line gives.
      const auto& samples = graph->Samples();
      std::vector<std::string> got;
      // Only the newest samples, as many as the line gives, are compared. For example, with 10
      // samples and 3 numbers, from is 7 and samples 7 to 9 are compared. With more numbers than
      // samples the lengths differ, so the check fails.
      size_t from = samples.size() > c.numbers.size() ? samples.size() - c.numbers.size() : 0;
      for (size_t i = from; i < samples.size(); ++i) got.push_back(std::to_string(samples[i]));
      std::vector<std::string> wanted;
      for (int64_t n : c.numbers) wanted.push_back(std::to_string(n));
      if (got != wanted) {
        Fail(c.line, "expected " + name + " samples " + Join(wanted) + ", got " + Join(got) +
                         (from > 0 ? " (the newest " + std::to_string(got.size()) + " of " +
                                         std::to_string(samples.size()) + ")"
                                   : ""));
      }
      return;
    }
    default:
      return;
  }
}

void Runner::ExpectMessageBox(const Command& c) {
  std::vector<MessageBoxRecord> boxes = env_->backend.MessageBoxes();
  if (c.op == Op::kExpectNoMsgBox) {
    // Expecting no box reports the first unchecked box and how many follow it, then marks them all
    // as checked so they are not reported again.
    if (boxes_checked_ < boxes.size()) {
      Fail(c.line, "expected no message box, got " + Quoted(boxes[boxes_checked_].text) + " " +
                       Quoted(boxes[boxes_checked_].caption) +
                       (boxes.size() - boxes_checked_ > 1
                            ? " and " + std::to_string(boxes.size() - boxes_checked_ - 1) + " more"
                            : ""));
      boxes_checked_ = boxes.size();
    }
    return;
  }
  std::string wanted = Quoted(c.text) + (c.extra ? " " + Quoted(*c.extra) : "");
  if (boxes_checked_ >= boxes.size()) {
    Fail(c.line, "expected message box " + wanted + ", got none");
    return;
  }
  // The cursor moves on even on a mismatch, and the caption is compared only when the line gives
  // one.
  const MessageBoxRecord& box = boxes[boxes_checked_++];
  if (box.text != c.text || (c.extra && box.caption != *c.extra)) {
    Fail(c.line, "expected message box " + wanted + ", got " + Quoted(box.text) + " " + Quoted(box.caption));
  }
}

void Runner::ExpectRegistry(const Command& c) {
  // Text before the first backslash is the root. For example, "HKLM\Software\X" gives root HKLM
  // and key "Software\X". Any root but HKCU or HKEY_CURRENT_USER reads the local machine.
  size_t slash = c.text.find('\\');
  std::string root = c.text.substr(0, slash);
  std::string key = slash == std::string::npos ? std::string() : c.text.substr(slash + 1);
  bool user = EqualsNoCase(root, "HKCU") || EqualsNoCase(root, "HKEY_CURRENT_USER");
  const RegistryReader& reg = user ? static_cast<const RegistryReader&>(env_->registry.CurrentUser())
                                   : static_cast<const RegistryReader&>(env_->registry.LocalMachine());
  if (c.op == Op::kExpectKey) {
    bool exists = reg.KeyExists(key);
    if (exists != (c.mode == Mode::kExists)) {
      Fail(c.line, "expected key " + c.text + (exists ? " absent, got it there" : " to exist, got none"));
    }
    return;
  }
  std::optional<RegValue> value = reg.ReadValue(key, *c.extra);
  bool held = false;
  std::string wanted;
  // Absent mode needs no value, dword mode compares the number, and any other mode compares text
  // with the first word.
  switch (c.mode) {
    case Mode::kAbsent:
      held = !value;
      wanted = "absent";
      break;
    case Mode::kDword:
      held = value && value->AsDword() == static_cast<uint32_t>(*c.number);
      wanted = "dword:" + std::to_string(*c.number);
      break;
    default:
      held = value && value->AsText() == c.words.front();
      wanted = Quoted(c.words.front());
      break;
  }
  if (!held) {
    Fail(c.line, "expected " + c.text + " value " + Quoted(*c.extra) + " " + wanted + ", got " +
                     DescribeValue(value));
  }
}

void Runner::ExpectTray(const Command& c) {
  // Only the first tray icon is checked and described.
  const std::vector<TrayIconState>& icons = env_->backend.TrayIcons();
  auto describe = [&]() -> std::string {
    if (icons.empty()) return "none";
    return std::to_string(icons.front().icon) + " " + Quoted(icons.front().tip);
  };
  if (c.mode == Mode::kNoIcon) {
    if (!icons.empty()) Fail(c.line, "expected no tray icon, got " + describe());
    return;
  }
  if (c.mode == Mode::kAnyIcon) {
    bool held = !icons.empty() && (!c.extra || icons.front().tip == *c.extra);
    if (!held)
      Fail(c.line, "expected a tray icon" + (c.extra ? " " + Quoted(*c.extra) : "") + ", got " + describe());
    return;
  }
  std::string wanted = std::to_string(*c.number) + (c.extra ? " " + Quoted(*c.extra) : "");
  bool held =
      !icons.empty() && icons.front().icon == *c.number && (!c.extra || icons.front().tip == *c.extra);
  if (!held) Fail(c.line, "expected tray " + wanted + ", got " + describe());
}

void Runner::ExpectMenu(const Command& c) {
  const std::vector<MenuRecord>& menus = env_->backend.Menus();
  if (menus.empty()) {
    Fail(c.line, "expected menu item " + Quoted(c.text) + ", got no menu shown");
    return;
  }
  // The newest menu, one item a line as CMenu::Describe gives it: the quoted text, then its id and flags.
  std::string quoted = Quoted(c.text);
  std::optional<bool> grayed;
  std::istringstream lines(menus.back().items);
  for (std::string line; std::getline(lines, line);) {
    std::string_view item(line);
    item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
    if (!item.starts_with(quoted) || (item.size() > quoted.size() && item[quoted.size()] != ' ')) continue;
    std::string flags(item.substr(quoted.size()));
    grayed = flags.find(" grayed") != std::string::npos || flags.find(" disabled") != std::string::npos;
    break;
  }
  // An item not found in the newest menu counts as absent.
  std::string got = !grayed ? "absent" : *grayed ? "grayed" : "enabled";
  std::string wanted = c.mode == Mode::kAbsent ? "absent" : c.mode == Mode::kGrayed ? "grayed" : "enabled";
  if (got != wanted) Fail(c.line, "expected menu item " + quoted + " " + wanted + ", got " + got);
}

void Runner::ExpectWindow(const Command& c) {
  CWnd* main = MainWindow();
  std::string got = "no window";
  Mode state = Mode::kHidden;
  // A missing or destroyed window counts as hidden, and is reported as "no window". A window
  // without the visible style is hidden even when iconic.
  if (main && main->IsWindow()) {
    state = !main->HasVisibleStyle() ? Mode::kHidden : main->IsIconic() ? Mode::kMinimized : Mode::kShown;
    got = state == Mode::kShown ? "shown" : state == Mode::kMinimized ? "minimized" : "hidden";
  }
  if (state != c.mode) {
    const char* wanted = c.mode == Mode::kShown       ? "shown"
                         : c.mode == Mode::kMinimized ? "minimized"
                                                      : "hidden";
    Fail(c.line, std::string("expected window ") + wanted + ", got " + got);
  }
  // The optional number asks for the window to be active when it is 1 and inactive otherwise;
  // active means the backend's foreground is this window.
  if (c.number) {
    bool active = main && main->IsWindow() && env_->backend.Foreground() == main->NativeId();
    if (active != (*c.number == 1))
      Fail(c.line, std::string("expected the window ") + (*c.number == 1 ? "active" : "inactive") + ", got " +
                       (active ? "active" : "inactive"));
  }
}

void Runner::TakeCalls() {
  // calls_ keeps every call of the run, so calls_mark_ and the cursor in ExpectCall are indexes
  // into it.
  std::vector<std::string> calls = sim_.TakeCalls();
  calls_.insert(calls_.end(), calls.begin(), calls.end());
}

void Runner::ExpectCalls(const Command& c) {
  TakeCalls();
  // The mark always moves to the end, so the next check sees only newer calls.
  size_t from = calls_mark_;
  calls_mark_ = calls_.size();
  std::vector<std::string> since;
  for (size_t i = from; i < calls_.size(); ++i) since.emplace_back(sim::CallName(calls_[i]));
  if (c.mode == Mode::kExactly) {
    if (since != c.words)
      Fail(c.line, "expected exactly the calls " + Join(c.words) + ", got " + Join(since));
    return;
  }
  // The wanted names must appear in order, with other calls allowed between them. For example,
  // wanted A C with calls C A finds A but not a later C, and reports "C missing after A".
  size_t found = 0;
  for (const std::string& call : since) {
    if (found < c.words.size() && call == c.words[found]) ++found;
  }
  if (found < c.words.size()) {
    Fail(c.line, "expected the calls " + Join(c.words) + " in this order, got " + Join(since) + " (" +
                     c.words[found] + " missing" + (found > 0 ? " after " + c.words[found - 1] : "") + ")");
  }
}

void Runner::ExpectCall(const Command& c) {
  TakeCalls();
  const std::string& name = c.words.front();
  std::vector<std::string> wanted(c.words.begin() + 1, c.words.end());
  std::vector<std::string> seen;
  // A call matches when its first token is the name and it has exactly as many arguments as the
  // line, where "*" matches any one argument; "open * 5" matches "open x 5" but not "open x 5 6".
  for (size_t i = calls_mark_; i < calls_.size(); ++i) {
    std::string error;
    std::optional<std::vector<Token>> words = Tokenize(calls_[i], error);
    if (!words || words->empty() || (*words)[0].text != name) continue;
    bool held = words->size() == wanted.size() + 1;
    for (size_t k = 0; held && k < wanted.size(); ++k)
      held = wanted[k] == "*" || (*words)[k + 1].text == wanted[k];
    if (held) {
      // The next `expect call` looks after this one, so several lines check an order.
      calls_mark_ = i + 1;
      return;
    }
    seen.push_back(calls_[i]);
  }
  // On failure the mark goes to the end. seen lists only the calls with this name whose arguments
  // differed.
  calls_mark_ = calls_.size();
  std::string shown;
  for (size_t k = 0; k < seen.size() && k < kCallsShown; ++k) shown += (k ? ", " : "") + seen[k];
  if (seen.size() > kCallsShown) shown += ", ... (" + std::to_string(seen.size()) + " in all)";
  std::string expected;
  for (const std::string& word : c.words) {
    // Empty words, and words holding a space, quote, backslash, '#' or a control character, are
    // quoted so that the message can be read back as a script line.
    bool plain = !word.empty() && std::none_of(word.begin(), word.end(), [](char ch) {
      return ch == ' ' || ch == '"' || ch == '\\' || ch == '#' || static_cast<unsigned char>(ch) < 0x20;
    });
    expected += (expected.empty() ? "" : " ") + (plain ? word : Quoted(word));
  }
  Fail(c.line, "expected the call " + expected + ", got " + (seen.empty() ? "no call " + name : shown));
}

void Runner::ExpectTime(const Command& c) {
  uint64_t now = env_->clock.NowMs();
  bool elapsed = c.op == Op::kExpectElapsed;
  // number is the lowest and column the highest accepted time. With 100 and 200, 150 passes and
  // 250 fails as "100..200". Elapsed time is measured from the last mark.
  uint64_t got = elapsed ? now - time_mark_ms_ : now;
  auto min = static_cast<uint64_t>(*c.number);
  auto max = static_cast<uint64_t>(*c.column);
  if (got >= min && got <= max) return;
  std::string wanted = min == max ? std::to_string(min) : std::to_string(min) + ".." + std::to_string(max);
  Fail(c.line, std::string("expected ") + (elapsed ? "elapsed " : "time ") + wanted + " ms, got " +
                   std::to_string(got) + " ms");
}

namespace {

// Where a registry holds text: key and value names and value bytes, under key.
void SearchRegistry(const RegistryReader& reg, const std::string& root, const std::string& key,
                    const std::string& text, std::vector<std::string>& found) {
  // Each byte is widened to a char16_t, so the text is also found in values stored as UTF-16 in
  // the host's byte order.
  std::u16string wide;
  for (unsigned char ch : text) wide += static_cast<char16_t>(ch);
  std::string wide_bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  std::string path = key.empty() ? root : root + "\\" + key;
  if (path.find(text) != std::string::npos) found.push_back("the registry key " + path);
  for (const std::string& name : reg.ValueNames(key)) {
    std::optional<RegValue> value = reg.ReadValue(key, name);
    std::string bytes = value ? std::string(value->data.begin(), value->data.end()) : std::string();
    if (name.find(text) != std::string::npos || bytes.find(text) != std::string::npos ||
        bytes.find(wide_bytes) != std::string::npos) {
      found.push_back("the registry value " + path + " " + Quoted(name));
    }
  }
  // Subkeys are searched depth-first, with paths built from the root down.
  for (const std::string& sub : reg.SubkeyNames(key))
    SearchRegistry(reg, root, key.empty() ? sub : key + "\\" + sub, text, found);
}

// Every string of a JSON value that holds text, with its path.
void SearchJson(const nlohmann::json& j, const std::string& at, const std::string& text,
                std::vector<std::string>& found) {
  // Only string values are searched, not object keys. Their paths are written like "/a/0/b".
  if (j.is_string()) {
    if (j.get_ref<const std::string&>().find(text) != std::string::npos) found.push_back("the dump at " + at);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) SearchJson(it.value(), at + "/" + it.key(), text, found);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) SearchJson(j[i], at + "/" + std::to_string(i), text, found);
  }
}

}  // namespace

void Runner::ExpectNowhere(const Command& c) {
  // Calls are taken first, so the whole log of the run is searched, not just what came after the
  // mark.
  TakeCalls();
  std::vector<std::string> found;
  SearchRegistry(env_->registry.CurrentUser(), "HKEY_CURRENT_USER", "", c.text, found);
  SearchRegistry(env_->registry.LocalMachine(), "HKEY_LOCAL_MACHINE", "", c.text, found);
  // The dump without its registry and calls, which are searched above and below with their raw bytes.
  const std::vector<std::string> no_calls;
  DumpSources sources{env_->backend, env_->registry, env_->shell, env_->clock.NowMs(), no_calls, 0, {}};
  nlohmann::json state = StateJson(sources);
  state.erase("registry");
  SearchJson(state, "", c.text, found);
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].find(c.text) != std::string::npos) found.push_back("the call log: " + calls_[i]);
  }
  std::error_code ec;
  // Every regular file under the program folder is searched as raw bytes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(env_->program_dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::optional<std::string> bytes = ReadFile(entry.path());
    if (bytes && bytes->find(c.text) != std::string::npos)
      found.push_back("the file " + entry.path().lexically_relative(env_->program_dir).string());
  }
  if (found.empty()) return;
  std::string where;
  // At most kCallsShown places are listed, followed by the total.
  for (size_t i = 0; i < found.size() && i < kCallsShown; ++i) where += (i ? ", " : "") + found[i];
  if (found.size() > kCallsShown) where += ", ... (" + std::to_string(found.size()) + " places)";
  Fail(c.line, "expected " + Quoted(c.text) + " nowhere, got it in " + where);
}

void Runner::ChangeRegistry(const Command& c) {
  size_t slash = c.text.find('\\');
  std::string root = c.text.substr(0, slash);
  std::string key = slash == std::string::npos ? std::string() : c.text.substr(slash + 1);
  bool user = EqualsNoCase(root, "HKCU") || EqualsNoCase(root, "HKEY_CURRENT_USER");
  // Writes to a root other than HKCU go through LocalMachineForSetup, while reads use
  // LocalMachine.
  SettingsStore& reg = user ? env_->registry.CurrentUser() : env_->registry.LocalMachineForSetup();
  bool ok = true;
  switch (c.mode) {
    case Mode::kDword:
      ok = WriteDword(reg, key, *c.extra, static_cast<uint32_t>(*c.number));
      break;
    case Mode::kText:
      ok = WriteText(reg, key, *c.extra, c.words.front());
      break;
    case Mode::kDelete:
      // Deleting from a key that does not exist counts as done, both for one value and for the
      // whole tree.
      ok = !reg.KeyExists(key) || reg.DeleteValue(key, *c.extra);
      break;
    default:
      ok = !reg.KeyExists(key) || DeleteKeyTree(reg, key);
      break;
  }
  if (!ok) Fail(c.line, "cannot change the registry at " + c.text);
}

void Runner::ChangeHost(const Command& c) {
  RecordingShell& shell = env_->shell;
  const std::vector<std::string>& w = c.words;
  switch (c.mode) {
    case Mode::kHostName:
      // "fail" and "no-sockets" set those results; any other word sets OK and becomes the host
      // name.
      shell.host_name_result = w[0] == "fail"         ? HostNameResult::kFailed
                               : w[0] == "no-sockets" ? HostNameResult::kNoSockets
                                                      : HostNameResult::kOk;
      if (shell.host_name_result == HostNameResult::kOk) shell.host_name = w[0];
      return;
    case Mode::kHostInterface: {
      // The first four words are needed and the fifth defaults to empty; a number of 1 sets the
      // flag. An interface with the same name is replaced, not added again.
      RecordingShell::DeclaredInterface declared{{w[0], w[1], w[2], w[3], w.size() > 4 ? w[4] : ""},
                                                 c.number == 1};
      if (RecordingShell::DeclaredInterface* existing = shell.FindInterface(w[0]))
        *existing = declared;
      else
        shell.interfaces.push_back(declared);
      return;
    }
    case Mode::kHostRemove:
      std::erase_if(shell.interfaces, [&](const auto& one) { return one.leased.name == w[0]; });
      return;
    case Mode::kHostList:
      // "fail" makes listing fail, and any other word clears that.
      shell.interfaces_fail = w[0] == "fail";
      return;
    default:
      return;
  }
}

void Runner::ExpectShell(const Command& c) {
  const std::vector<ShellRequest>& requests = env_->shell.requests;
  auto describe = [](const ShellRequest& r) { return Quoted(r.file) + " " + Quoted(r.parameters); };
  if (c.op == Op::kExpectNoShell) {
    // Unlike message boxes, only the first unchecked request is named, and the cursor moves to the
    // end whether or not any were there.
    if (shell_checked_ < requests.size())
      Fail(c.line, "expected no shell request, got " + describe(requests[shell_checked_]));
    shell_checked_ = requests.size();
    return;
  }
  std::string wanted = Quoted(c.text) + (c.extra ? " " + Quoted(*c.extra) : "");
  if (shell_checked_ >= requests.size()) {
    Fail(c.line, "expected shell " + wanted + ", got none");
    return;
  }
  // The cursor moves on even on a mismatch, and parameters are compared only when the line gives
  // them.
  const ShellRequest& request = requests[shell_checked_++];
  if (request.file != c.text || (c.extra && request.parameters != *c.extra)) {
    Fail(c.line, "expected shell " + wanted + ", got " + describe(request));
  }
}

void Runner::Dump(const Command& c) {
  TakeCalls();
  DumpSources sources{env_->backend, env_->registry, env_->shell, env_->clock.NowMs(),
                      calls_,        calls_mark_,    {}};
  // Each instance adds its outcome, or "running" while it waits.
  for (const auto& instance : instances_) sources.instances.push_back(instance->Outcome());
  std::filesystem::path path = settings_.output_dir / c.text;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The JSON is indented by two spaces, and invalid UTF-8 is replaced rather than made to throw.
  file << StateJson(sources).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (!file) Fail(c.line, "cannot write " + path.string());
}

ExitCode RunScriptFile(const std::filesystem::path& script, Program& program, SimLibrary& sim,
                       RunSettings settings, std::ostream& out, std::ostream& notes) {
  // The script's path is its default name in messages.
  if (settings.script_name.empty()) settings.script_name = script.string();
  std::optional<std::string> text = ReadFile(script);
  if (!text) {
    out << settings.script_name << ": cannot read the script\n";
    return kScriptError;
  }
  ParseResult parsed = Parse(*text);
  if (!parsed.errors.empty()) {
    // Every parse error is printed, and nothing runs.
    for (const ParseError& error : parsed.errors)
      out << settings.script_name << ":" << error.line << ": " << error.message << "\n";
    return kScriptError;
  }
  std::filesystem::path dir = script.parent_path();
  // A script given without a folder resolves its files against the current folder, and dumps go
  // next to the script unless an output folder is set.
  if (dir.empty()) dir = ".";
  if (settings.script_dir.empty()) settings.script_dir = dir;
  if (settings.output_dir.empty()) settings.output_dir = settings.script_dir;
  Runner runner(parsed.script, program, sim, std::move(settings), out, notes);
  return runner.Run();
}

}  // namespace wlan::automation
