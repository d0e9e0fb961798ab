/*
 * Wraps CWlanUIApp so the automation runner can drive it as an Instance. NewInstance packs the
 * run's environment, the program's resources, an executable path inside program_dir, the start
 * arguments and the two library paths into ProgramPorts. RealInstance then runs InitInstance to
 * its end inside Run.
 */
#include "real_program.h"

#include "resources/program_resources.h"
#include "startup/wlan_ui_app.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan::automation {
namespace {

// Gives the phrase a dump shows for each StartOutcome; a value outside these cases gives
// "unknown".
const char* OutcomeName(StartOutcome outcome) {
  switch (outcome) {
    case StartOutcome::kNotStarted:
      return "not started";
    case StartOutcome::kRan:
      return "ran its window";
    case StartOutcome::kActivatedRunning:
      return "brought the running window to the front";
    case StartOutcome::kExitRequested:
      return "asked the running instance to exit";
    case StartOutcome::kWokeRunning:
      return "asked the running instance to show its window";
    case StartOutcome::kOtherKeptRunning:
      return "gave way to a running instance that kept running";
    case StartOutcome::kNoWindow:
      return "could not make its window";
  }
  return "unknown";
}

class RealInstance final : public Instance {
 public:
  explicit RealInstance(ProgramPorts ports) : app_(std::move(ports)) {}

  // Run blocks for the whole of InitInstance, so running_ is true only while the program waits
  // inside it, which is when the runner's idle hook can ask for Outcome.
  void Run() override {
    running_ = true;
    app_.InitInstance();
    running_ = false;
  }
  CWnd* MainWindow() const override { return app_.Sheet(); }
  // The tray menu's Exit ends the sheet with Cancel.
  void End() override {
    // Before the sheet exists, or after it is gone, End does nothing.
    if (CWlanUISheet* sheet = app_.Sheet()) sheet->EndDialog(kIdCancel);
  }
  std::string Outcome() const override {
    return running_ ? std::string("running") : OutcomeName(app_.Outcome());
  }

 private:
  CWlanUIApp app_;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<Instance> RealProgram::NewInstance(Environment& env, std::vector<std::string> args) {
  // The executable path always names WlanUtility.exe inside program_dir, so that folder must be
  // set before a start.
  ProgramPorts ports{env.registry.CurrentUser(),
                     env.registry.LocalMachine(),
                     env.files,
                     env.secrets,
                     env.clock,
                     env.shell,
                     env.gate,
                     env.backend,
                     ProgramResources(),
                     (env.program_dir / "WlanUtility.exe").string(),
                     std::move(args),
                     adapter_library_,
                     dot1x_library_};
  return std::make_unique<RealInstance>(std::move(ports));
}

}  // namespace wlan::automation
