// One tick of the status page's main loop with the adapter open, in station mode, on a connected link,
// against the stand-in adapter library: the timer's dispatch, the fifteen library calls, the live record
// reads and writes, the language lookups, the page's boxes and meters and the tray update the tick posts.
// Counters give what one tick asks of the system through the ports: whole reads and stamps of the
// configuration and language files, registry reads and writes; and the changes of the page's controls a
// Windows build carries over to its windows (each a message or more).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "framework/headless/headless_backend.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "platform/virtual_clock.h"
#include "resources/program_resources.h"
#include "sim_control.h"
#include "startup/wlan_ui_app.h"
#include "support/counting_ports.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"
#include "ui/pages/status_page.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

uint64_t WLAN_CDECL Now(void* context) {
  return static_cast<VirtualClock*>(context)->NowMs();
}
void WLAN_CDECL Sleep(void* context, uint32_t ms) {
  static_cast<VirtualClock*>(context)->SleepMs(ms);
}

void BM_ConnectedStatusTick(benchmark::State& state) {
  test::SimLibraries& libs = test::LoadedSimLibraries();
  if (!libs.adapter) {
    state.SkipWithError(libs.error.c_str());
    return;
  }
  test::TempDir dir;
  MemoryRegistry reg;
  test::CountingSettingsStore user(reg.CurrentUser());
  test::CountingProfileFile files;
  GcryptSecretBox secrets(dir.path() / "secret.key");
  RecordingShell shell;
  ProcessInstanceGate gate;
  VirtualClock clock;
  HeadlessBackend backend(clock);
  WlanSimClock sim_clock{&clock, Now, Sleep};
  libs.control.set_clock(&sim_clock);

  std::filesystem::create_directories(dir.path() / "program");
  std::ofstream(dir.path() / "program" / "WlanUtility.INI")
      << "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E2&PID_F1A1\r\n";
  // The demonstration language file, under both names the program may choose.
  for (const char* name : {"KVMLu.INI", "KVMLa.INI"}) {
    std::filesystem::copy_file(std::filesystem::path(WLAN_SIM_SCENARIOS).parent_path() / "demo" / "KVMLu.INI",
                               dir.path() / "program" / name);
  }
  if (std::string error = test::LoadScenarioFile(libs.control, "open.scenario"); !error.empty()) {
    state.SkipWithError(error.c_str());
    libs.control.set_clock(nullptr);
    return;
  }
  std::string keys(64 * 1024, '\0');
  keys.resize(static_cast<size_t>(libs.control.driver_keys(keys.data(), static_cast<int32_t>(keys.size()))));
  reg.ImportReg(keys);

  CWlanUIApp app(ProgramPorts{user,
                              reg.LocalMachine(),
                              files,
                              secrets,
                              clock,
                              shell,
                              gate,
                              backend,
                              ProgramResources(),
                              (dir.path() / "program" / "WlanUtility.exe").string(),
                              {},
                              WLAN_SIM_ADAPTER_LIBRARY,
                              WLAN_SIM_DOT1X_LIBRARY});
  // Two ticks to settle (the first hides the window and starts the rings), then one tick per iteration:
  // each idle moment lets one period of virtual time pass.
  int settling = 2;
  std::string failure;
  struct Counts {
    int file_reads, file_stamps, registry_reads, registry_writes;
    uint64_t control_changes;
  };
  auto counts = [&] {
    return Counts{files.reads, files.stamps, user.reads, user.writes, backend.ChangeCount()};
  };
  Counts settled{};
  Counts counts_at_end{};
  bool measuring = false;
  backend.SetIdleHook([&] {
    CWlanUISheet* sheet = app.Sheet();
    if (!sheet) return;
    if (settling > 0) {
      --settling;
      backend.Queue(Input::Advance(1000));
      return;
    }
    if (!measuring) {
      settled = counts();
      measuring = true;
    }
    if (failure.empty() && sheet->StatusPage().LinkConnectState() != 0) failure = "the link is not up";
    if (failure.empty() && state.KeepRunning()) {
      backend.Queue(Input::Advance(1000));
      return;
    }
    counts_at_end = counts();
    sheet->EndDialog(kIdCancel);
  });
  app.InitInstance();
  backend.SetIdleHook(nullptr);
  libs.control.set_clock(nullptr);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // The measured ticks only: neither the settling ones nor the shutdown.
  const Counts& last = counts_at_end;
  auto per_tick = [](double count) { return benchmark::Counter(count, benchmark::Counter::kAvgIterations); };
  state.counters["file_reads"] = per_tick(last.file_reads - settled.file_reads);
  state.counters["file_stamps"] = per_tick(last.file_stamps - settled.file_stamps);
  state.counters["registry_reads"] = per_tick(last.registry_reads - settled.registry_reads);
  state.counters["registry_writes"] = per_tick(last.registry_writes - settled.registry_writes);
  state.counters["control_changes"] =
      per_tick(static_cast<double>(last.control_changes - settled.control_changes));
}
BENCHMARK(BM_ConnectedStatusTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wlan
