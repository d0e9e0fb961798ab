// The whole program on the headless backend with the stand-in libraries: a start-up to the end of its first
// tick of the main loop, and an idle main sheet through 1000 ticks of it. Virtual time: the fixed waits of
// start-up and the second until the first tick cost nothing, only the work is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "framework/headless/headless_backend.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "platform/virtual_clock.h"
#include "resources/program_resources.h"
#include "sim_control_util.h"
#include "startup/wlan_ui_app.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"
#include "ui/pages/status_page.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

// One program world: registry, program folder, clock and the stand-ins with the open scenario.
class World {
 public:
  World() : secrets_(dir_.path() / "secret.key"), backend_(clock_) {
    std::filesystem::create_directories(dir_.path() / "program");
    std::ofstream(dir_.path() / "program" / "WlanUtility.INI")
        << "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E2&PID_F1A1\r\n";
    if (!libs_.adapter) {
      error_ = libs_.error;
      return;
    }
    sim_clock_ = sim::SimClockOf(clock_);
    libs_.control.set_clock(&sim_clock_);
    error_ = test::LoadScenarioFile(libs_.control, "open.scenario");
    if (!error_.empty()) return;
    std::string keys(64 * 1024, '\0');
    keys.resize(
        static_cast<size_t>(libs_.control.driver_keys(keys.data(), static_cast<int32_t>(keys.size()))));
    reg_.ImportReg(keys);
  }
  ~World() {
    if (libs_.adapter) libs_.control.set_clock(nullptr);
  }
  const std::string& Error() const { return error_; }

  // Runs one instance; at its first idle moment `idle` may queue work, and the next idle moment ends it,
  // after `at_end` has seen the sheet.
  void RunOnce(const std::function<void()>& idle,
               const std::function<void(CWlanUISheet&)>& at_end = nullptr) {
    CWlanUIApp app(ProgramPorts{reg_.CurrentUser(),
                                reg_.LocalMachine(),
                                files_,
                                secrets_,
                                clock_,
                                shell_,
                                gate_,
                                backend_,
                                ProgramResources(),
                                (dir_.path() / "program" / "WlanUtility.exe").string(),
                                {},
                                WLAN_SIM_ADAPTER_LIBRARY,
                                WLAN_SIM_DOT1X_LIBRARY});
    bool first = true;
    backend_.SetIdleHook([&] {
      if (first) {
        first = false;
        if (idle) idle();
        if (backend_.HasPendingWork()) return;
      }
      if (!app.Sheet()) return;
      if (at_end) at_end(*app.Sheet());
      app.Sheet()->EndDialog(kIdCancel);
    });
    app.InitInstance();
    backend_.SetIdleHook(nullptr);
  }
  HeadlessBackend& Backend() { return backend_; }

 private:
  test::SimLibraries& libs_ = test::LoadedSimLibraries();
  test::TempDir dir_;
  MemoryRegistry reg_;
  PortableProfileFile files_;
  GcryptSecretBox secrets_;
  RecordingShell shell_;
  ProcessInstanceGate gate_;
  VirtualClock clock_;
  WlanSimClock sim_clock_{};
  HeadlessBackend backend_;
  std::string error_;
};

// From the application object's start to the end of the first tick: the sheet and its pages, the adapter
// found and opened, the live record applied, the tray icon, the window hidden, and one tick of the main loop.
// The shutdown after it is not timed.
void BM_StartupToFirstTick(benchmark::State& state) {
  World world;
  if (!world.Error().empty()) {
    state.SkipWithError(world.Error().c_str());
    return;
  }
  // The configuration file names no period: the main loop's default.
  constexpr uint64_t kTickPeriodMs = 1000;
  bool ticked = true;
  for (auto _ : state) {
    bool ended = false;
    world.RunOnce([&] { world.Backend().Queue(Input::Advance(kTickPeriodMs)); },
                  [&](CWlanUISheet& sheet) {
                    state.PauseTiming();
                    ended = true;
                    // A tick that got as far as the link leaves its connect state; before any, it is -1.
                    ticked = ticked && sheet.StatusPage().LinkConnectState() != -1;
                  });
    if (ended) {
      state.ResumeTiming();
    } else {
      ticked = false;
    }
  }
  if (!ticked) state.SkipWithError("a start-up ended before its first tick reached the link");
}
BENCHMARK(BM_StartupToFirstTick)->Unit(benchmark::kMicrosecond);

void BM_ThousandIdleTicks(benchmark::State& state) {
  World world;
  if (!world.Error().empty()) {
    state.SkipWithError(world.Error().c_str());
    return;
  }
  // The status page's main loop runs once a second by default.
  for (auto _ : state) world.RunOnce([&] { world.Backend().Queue(Input::Advance(1000 * 1000)); });
}
BENCHMARK(BM_ThousandIdleTicks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wlan
