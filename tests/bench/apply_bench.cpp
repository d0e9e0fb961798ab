// ApplyLiveRecord against the stand-in adapter library: a station record with keys, rates and an SSID,
// applied to an open adapter. Time goes by a virtual clock, so only the work of the calls is measured.
#include <benchmark/benchmark.h>

#include <cstring>

#include "adapter/apply.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/virtual_clock.h"
#include "sim_control.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

void BM_ApplyLiveRecordOnTheStandIn(benchmark::State& state) {
  std::string error;
  auto library = LoadAdapterLibrary(WLAN_SIM_ADAPTER_LIBRARY, error);
  if (!library) {
    state.SkipWithError(error.c_str());
    return;
  }
  int32_t(WLAN_CDECL * load)(const char*, char*, int32_t) = nullptr;
  ExportBinder binder(*library->module);
  binder.Bind(load, "DudivoSim_LoadScenario");
  char message[256] = {};
  if (!binder.Complete() ||
      load(test::ScenarioFileText("wpa2psk.scenario").c_str(), message, sizeof message) != 0) {
    state.SkipWithError("the scenario does not load");
    return;
  }

  test::TempDir dir;
  MemoryRegistry reg;
  AppProfile profile(reg.CurrentUser(), "WlanUtility");
  GcryptSecretBox secrets(dir.path() / "secret.key");
  std::atomic<int> mode{kStationMode};
  ProfileStore store(profile, secrets, mode);
  VirtualClock clock;
  AdapterHandle handle{-1};
  std::strncpy(handle.first_name, "{6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}", sizeof(handle.first_name) - 1);
  AdapterAccess access{library->table, handle, store, mode, clock, nullptr};
  library->table.KvOpenAdapter(&handle);
  store.WriteLive(kStationMode, stored::kSSID, "Home");
  store.WriteLiveNamed(kStationMode, "WEPKey128_1", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
  store.WriteLive(kStationMode, stored::kDesiredRate, "02 04 0B 16 0C 12 18 24 30 48 60 6C 00 00 00 00");
  for (auto _ : state) benchmark::DoNotOptimize(ApplyLiveRecord(access));
  library->table.KvCloseAdapter(&handle);
}
BENCHMARK(BM_ApplyLiveRecordOnTheStandIn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wlan
