// The program as a face (the Win32 program, the automation driver, tests) starts it: the ports it runs on and
// the application object whose start-up hook runs the whole program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/instance_gate.h"
#include "platform/profile_file.h"
#include "platform/registry.h"
#include "platform/secret_box.h"
#include "platform/shell.h"
#include "ui/framework/backend.h"
#include "ui/framework/resources.h"

namespace wlan {

class AppContext;
class CWlanUISheet;

struct ProgramPorts {
  SettingsStore& user;       // the current user's registry
  MachineRegistry& machine;  // the local machine's registry, read only
  ProfileFile& files;        // initialisation files
  SecretBox& secrets;        // secrets at rest
  Clock& clock;
  Shell& shell;
  InstanceGate& instances;  // at most one running instance per user
  UiBackend& backend;
  const ResourceSource& resources;
  // The program's full path as the system reports it (the configuration file and language files sit beside
  // it).
  std::string module_path;
  // Command-line arguments, without the program's own name.
  std::vector<std::string> args;
  // Where the two libraries are loaded from; empty: the program's folder and the libraries' usual file names.
  std::string adapter_library_path;
  std::string dot1x_library_path;
};

// How a start ended.
enum class StartOutcome {
  kNotStarted,
  kRan,               // this instance ran its window until it ended
  kActivatedRunning,  // another instance's window was found and brought to the front
  kExitRequested,     // asked a running instance to exit
  kWokeRunning,       // asked a running instance to show its window
  kOtherKeptRunning,  // asked a running instance to exit, but it kept running: this one gave way
};

// The application object: one per program instance.
class CWlanUIApp {
 public:
  explicit CWlanUIApp(ProgramPorts ports);
  ~CWlanUIApp();
  CWlanUIApp(const CWlanUIApp&) = delete;
  CWlanUIApp& operator=(const CWlanUIApp&) = delete;

  // The start-up sequence and the main window's modal run. Returns 0: no message loop follows.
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
