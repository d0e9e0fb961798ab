// Runs a parsed script against a program on the headless backend: setup, then the program's start, then the
// rest of the script from the backend's idle hook while the program waits for input (docs/automation.md).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/headless/headless_backend.h"
#include "platform/instance_gate.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "platform/shell.h"
#include "platform/virtual_clock.h"
#include "script.h"
#include "sim_library.h"

namespace wlan::automation {

// The ports a program runs on, shared by every instance the script starts.
struct Environment {
  explicit Environment(const std::filesystem::path& secret_key_file) : secrets(secret_key_file) {}

  VirtualClock clock;
  HeadlessBackend backend{clock};
  MemoryRegistry registry;
  PortableProfileFile files;
  RecordingShell shell;
  GcryptSecretBox secrets;
  ProcessInstanceGate gate;
  std::filesystem::path program_dir;
};

// One started instance of a program.
class Instance {
 public:
  virtual ~Instance() = default;
  // The start-up and the main window's run; returns when the instance has ended.
  virtual void Run() = 0;
  // The main window while it runs; null before and after.
  virtual CWnd* MainWindow() const = 0;
  // Ends the running main window as the user's Exit would.
  virtual void End() = 0;
  // How the start ended, for dumps.
  virtual std::string Outcome() const = 0;
};

// What a script starts: the real program, or a test's own.
class Program {
 public:
  virtual ~Program() = default;
  virtual std::unique_ptr<Instance> NewInstance(Environment& env, std::vector<std::string> args) = 0;
};

struct RunSettings {
  std::string script_name;            // failures start with it
  std::filesystem::path script_dir;   // setup files and the program folder are relative to it
  std::filesystem::path output_dir;   // dump files are relative to it
  std::filesystem::path temp_parent;  // where the run's temporary folder goes; empty: the system's
  bool keep_temp = false;
};

struct Failure {
  size_t line = 0;
  std::string message;
};

enum ExitCode { kAllHeld = 0, kSomeFailed = 1, kScriptError = 2 };

class Runner {
 public:
  // out gets a line per failure, notes the driver's own remarks (windows it had to close).
  Runner(const Script& script, Program& program, SimLibrary& sim, RunSettings settings, std::ostream& out,
         std::ostream& notes);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  ExitCode Run();
  const std::vector<Failure>& Failures() const { return failures_; }

 private:
  bool Setup();
  void StartInstance(std::vector<std::string> args);
  void OnIdle();
  // Runs lines from the current one; inside the program's wait it stops after queueing an input.
  void RunLines(bool program_waits);
  void EndInnermost();
  void ReleaseThreadBoxes();
  bool QueueInput(const Command& c);
  void Execute(const Command& c);
  void CollectInputs();
  void CollectStalls();
  void Fail(size_t line, std::string message);
  // "SCRIPT:LINE: ", or "SCRIPT: " for what belongs to no line.
  std::string Where(size_t line) const;

  // The main sheet of the oldest instance that has one: the first instance's while it runs.
  CWnd* MainWindow() const;
  CWnd* FindWindow(const WindowRef& ref) const;
  // The window or control of a command, or null after reporting why.
  CWnd* Resolve(const Command& c);
  void CheckControl(const Command& c, CWnd& wnd);
  void ExpectMessageBox(const Command& c);
  void ExpectRegistry(const Command& c);
  void ExpectTray(const Command& c);
  void ExpectMenu(const Command& c);
  void ExpectWindow(const Command& c);
  void ExpectCalls(const Command& c);
  void ExpectCall(const Command& c);
  void ExpectTime(const Command& c);
  void ExpectNowhere(const Command& c);
  void ChangeRegistry(const Command& c);
  void ChangeHost(const Command& c);
  // Runs a check; for `expect not` a mismatch holds and a match fails.
  void Check(const Command& c);
  void CheckOnce(const Command& c);
  void ExpectShell(const Command& c);
  void Dump(const Command& c);
  void TakeCalls();

  const Script& script_;
  Program& program_;
  SimLibrary& sim_;
  RunSettings settings_;
  std::ostream& out_;
  std::ostream& notes_;

  std::filesystem::path temp_dir_;
  std::filesystem::path previous_directory_;  // the driver's current folder before the run
  std::unique_ptr<Environment> env_;
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Instance>> instances_;  // every instance made, oldest first
  std::vector<Instance*> running_;                    // innermost last
  size_t next_ = 0;                                   // the next command to run
  size_t current_line_ = 0;
  bool script_ended_ = false;
  size_t inputs_seen_ = 0;
  size_t stalls_seen_ = 0;
  size_t boxes_checked_ = 0;
  size_t shell_checked_ = 0;
  size_t end_attempts_ = 0;
  std::vector<std::string> calls_;
  size_t calls_mark_ = 0;
  uint64_t time_mark_ms_ = 0;
  // While a negated check runs, its mismatches are kept here instead of failing.
  std::optional<std::vector<std::string>> mismatches_;
  std::vector<Failure> failures_;
};

// Reads the file, parses it (errors go to out as SCRIPT:LINE: message, exit 2) and runs it.
ExitCode RunScriptFile(const std::filesystem::path& script, Program& program, SimLibrary& sim,
                       RunSettings settings, std::ostream& out, std::ostream& notes);

}  // namespace wlan::automation
