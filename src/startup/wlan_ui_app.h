// The application object: the start-up hook a face of the program (the Win32 program, the automation driver,
// tests) runs, with the ports it gives.
#pragma once

#include <memory>

#include "app/program_ports.h"

namespace wlan {

class AppContext;
class CWlanUISheet;

// How a start ended.
enum class StartOutcome {
  kNotStarted,
  kRan,               // this instance ran its window until it ended
  kActivatedRunning,  // another instance's window was found and brought to the front
  kExitRequested,     // asked a running instance to exit
  kWokeRunning,       // asked a running instance to show its window
  kOtherKeptRunning,  // asked a running instance to exit, but it kept running: this one gave way
  kNoWindow,          // the system could not make the main window (no display): nothing to run
};

// The application object: one per program instance.
class CWlanUIApp {
 public:
  explicit CWlanUIApp(ProgramPorts ports);
  ~CWlanUIApp();
  CWlanUIApp(const CWlanUIApp&) = delete;
  CWlanUIApp& operator=(const CWlanUIApp&) = delete;

  // The start-up sequence and the main window's modal run. Returns the process's exit code: 0, or 1 when
  // the main window could not be made (said on the error output). No message loop follows.
  int InitInstance();
  StartOutcome Outcome() const { return outcome_; }

  // While InitInstance runs the main window (null before and after).
  AppContext* Context() const { return context_.get(); }
  CWlanUISheet* Sheet() const { return sheet_; }

 private:
  ProgramPorts ports_;
  StartOutcome outcome_ = StartOutcome::kNotStarted;
  std::unique_ptr<AppContext> context_;
  CWlanUISheet* sheet_ = nullptr;
};

}  // namespace wlan
