/*
 * Runs the whole program against simulated adapter and 802.1X libraries, an in-memory registry, a
 * temp directory and a scripted UI backend. The constructor loads a default scenario and writes
 * the program's INI; a test may load other scenarios, then Run an instance with a list of steps.
 * The backend's idle hook plays the steps one by one and, once they are done, closes the innermost
 * running instance, so InitInstance returns without a user. SecondStart starts another instance
 * from inside a step, and CallLog and SimCommand inspect and steer the simulated library.
 */
#include "support/program_fixture.h"

#include <fstream>

#include "resources/program_resources.h"
#include "sim_control_util.h"

namespace wlan::test {
ProgramFixture::ProgramFixture()
    : adapter_library_(WLAN_SIM_ADAPTER_LIBRARY),
      libs_(LoadedSimLibraries()),
      secrets_(dir_.path() / "secret.key"),
      backend_(clock_) {
  clock_.SetStallLimit(std::chrono::milliseconds(60000));
  sim_clock_ = sim::SimClockOf(clock_);
  // Without the simulated library no scenario is loaded here, and LoadScenario fails the test with
  // libs_.error.
  if (libs_.adapter) {
    libs_.control.set_clock(&sim_clock_);
    LoadScenarioFile("open.scenario");
  }
  std::filesystem::create_directories(dir_.path() / "program");
  // The adapter of the stand-in's scenarios.
  WriteProgramFile("WlanUtility.INI",
                   "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E2&PID_F1A1\r\n");
}

ProgramFixture::~ProgramFixture() {
  // Detaches the clock so the library no longer holds a pointer to this fixture's clock.
  if (libs_.adapter) libs_.control.set_clock(nullptr);
}

void ProgramFixture::LoadScenario(const std::string& text) {
  ASSERT_TRUE(libs_.adapter) << libs_.error;
  char error[512] = {};
  ASSERT_EQ(libs_.control.load(text.c_str(), error, sizeof error), 0) << error;
  // The driver keys come back in a 64 KiB buffer, cut to the length the call returns, and are
  // imported into the in-memory registry.
  std::string keys(64 * 1024, '\0');
  keys.resize(static_cast<size_t>(libs_.control.driver_keys(keys.data(), static_cast<int32_t>(keys.size()))));
  RegImportResult imported = reg_.ImportReg(keys);
  ASSERT_TRUE(imported.ok) << imported.line << ": " << imported.message;
  // Cleared last, so CallLog shows only calls made after the scenario is in place.
  libs_.control.clear_call_log();
}

void ProgramFixture::LoadScenarioFile(const std::string& name) {
  LoadScenario(ScenarioFileText(name));
}

void ProgramFixture::WriteProgramFile(const std::string& name, const std::string& text) {
  std::ofstream out(dir_.path() / "program" / name, std::ios::binary);
  out << text;
}

std::string ProgramFixture::ModulePath() const {
  return (dir_.path() / "program" / "WlanUtility.exe").string();
}

ProgramPorts ProgramFixture::Ports(std::vector<std::string> args) {
  return ProgramPorts{reg_.CurrentUser(),
                      reg_.LocalMachine(),
                      files_,
                      secrets_,
                      clock_,
                      shell_,
                      gate_,
                      backend_,
                      ProgramResources(),
                      ModulePath(),
                      std::move(args),
                      adapter_library_,
                      WLAN_SIM_DOT1X_LIBRARY};
}

StartOutcome ProgramFixture::Run(std::vector<Step> steps, std::vector<std::string> args) {
  steps_ = std::move(steps);
  next_step_ = 0;
  CWlanUIApp app(Ports(std::move(args)));
  apps_.push_back(&app);
  // Runs whenever the backend is idle. It returns after a step that leaves pending work, so the
  // program handles that work before the next step.
  backend_.SetIdleHook([this] {
    // Steps that only check run on at once; one that gives the program work lets it run first.
    while (next_step_ < steps_.size()) {
      Step step = steps_[next_step_++];
      step();
      if (backend_.HasPendingWork()) return;
    }
    // Steps are over: end the innermost running instance as its tray menu's Exit would.
    for (auto it = apps_.rbegin(); it != apps_.rend(); ++it) {
      if ((*it)->Sheet() && (*it)->Sheet()->IsWindow() && !(*it)->Sheet()->HasEnded()) {
        (*it)->Sheet()->EndDialog(kIdCancel);
        return;
      }
    }
  });
  // Returns when the program's run is over. The hook is cleared and the pointer popped before app
  // goes out of scope, so the hook never reaches a destroyed instance.
  exit_code_ = app.InitInstance();
  backend_.SetIdleHook(nullptr);
  apps_.pop_back();
  return app.Outcome();
}

// Uses the steps_, next_step_ and idle hook set up by Run, so it runs from a step of a Run in
// progress.
StartOutcome ProgramFixture::SecondStart(std::vector<std::string> args, std::vector<Step> steps) {
  CWlanUIApp app(Ports(std::move(args)));
  apps_.push_back(&app);
  // Steps of the second instance run before the remaining steps of the first.
  steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_step_), steps.begin(), steps.end());
  app.InitInstance();
  apps_.pop_back();
  return app.Outcome();
}

std::vector<std::string> ProgramFixture::CallLog() {
  std::string log(256 * 1024, '\0');
  // Reads into a 256 KiB buffer, cut to the returned length, then split into call names by
  // sim::CallNames.
  log.resize(static_cast<size_t>(libs_.control.call_log(log.data(), static_cast<int32_t>(log.size()))));
  return sim::CallNames(log);
}

std::string ProgramFixture::SimCommand(const std::string& command) {
  char reply[512] = {};
  // EXPECT rather than ASSERT, so a failed command records a failure and still returns the reply
  // text.
  EXPECT_EQ(libs_.control.command(command.c_str(), reply, sizeof reply), 0) << command << ": " << reply;
  return reply;
}

std::optional<uint32_t> ProgramFixture::UserDword(std::string_view name) const {
  // The const_cast lets CurrentUser be called from this const method.
  return ReadDword(const_cast<MemoryRegistry&>(reg_).CurrentUser(), AppKey(), name);
}

}  // namespace wlan::test
