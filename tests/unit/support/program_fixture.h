// The whole program in a test: start-up, the main sheet and its pages on the headless backend, with the
// stand-in libraries in process, an in-memory registry, a program folder of its own and virtual time.
//
// InitInstance runs the main sheet modally, so a test hands Run() its steps: each step runs when the program
// waits for input with nothing queued, and may check state or queue input (which the program then handles
// before the next step). After the last step the main sheet is ended, as the tray menu's Exit ends it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "framework/headless/headless_backend.h"
#include "platform/instance_gate.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "platform/virtual_clock.h"
#include "sim_control.h"
#include "startup/wlan_ui_app.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"
#include "ui/pages/status_page.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan::test {

class ProgramFixture : public testing::Test {
 protected:
  using Step = std::function<void()>;

  ProgramFixture();
  ~ProgramFixture() override;

  // Replaces the simulated world and puts its driver keys into the machine registry; clears the call log.
  void LoadScenario(const std::string& text);
  void LoadScenarioFile(const std::string& name);  // from sim/scenarios
  // A file in the program's folder (the configuration file is "WlanUtility.INI").
  void WriteProgramFile(const std::string& name, const std::string& text);
  std::string ModulePath() const;

  // Starts an instance and runs steps while it runs; returns how the start ended (its exit code in
  // exit_code_).
  StartOutcome Run(std::vector<Step> steps, std::vector<std::string> args = {});
  // A second start inside a step, against the same registry, folder, windows and gate.
  StartOutcome SecondStart(std::vector<std::string> args, std::vector<Step> steps = {});

  // While Run runs: the first instance.
  CWlanUIApp& App() { return *apps_.front(); }
  AppContext& Ctx() { return *App().Context(); }
  CWlanUISheet& Sheet() { return *App().Sheet(); }

  // Input and time, for steps.
  void Queue(Input input) { backend_.Queue(std::move(input)); }
  void Advance(uint64_t ms) { backend_.Queue(Input::Advance(ms)); }

  // The library calls since the last clear, one name each.
  std::vector<std::string> CallLog();
  void ClearCallLog() { libs_.control.clear_call_log(); }
  std::string SimCommand(const std::string& command);

  std::optional<uint32_t> UserDword(std::string_view name) const;
  std::string AppKey() const { return "Software\\OSTREL\\WlanUtility"; }

  // Where the program loads its adapter library from; the stand-in unless a test says otherwise.
  std::string adapter_library_;

  SimLibraries& libs_;
  VirtualClock clock_;
  WlanSimClock sim_clock_{};
  TempDir dir_;
  MemoryRegistry reg_;
  PortableProfileFile files_;
  GcryptSecretBox secrets_;
  RecordingShell shell_;
  ProcessInstanceGate gate_;
  HeadlessBackend backend_;
  int exit_code_ = 0;

 private:
  ProgramPorts Ports(std::vector<std::string> args);
  std::vector<CWlanUIApp*> apps_;
  std::vector<Step> steps_;
  size_t next_step_ = 0;
};

}  // namespace wlan::test
