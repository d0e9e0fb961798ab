// The supplicant worker's step once the keys of a WPA2-PSK link are in, on the two stand-in libraries: what
// an idle connected program spends ten times a second beside its tick. Time goes by a clock whose sleeps
// return at once, so the worker runs its steps back to back and only their work is measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "adapter/apply.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "security/supplicant_worker.h"
#include "sim_control_util.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

class InstantClock final : public Clock {
 public:
  uint64_t NowMs() override { return now_ms_.load(); }
  void SleepMs(uint32_t ms) override {
    now_ms_ += ms;
    ++sleeps_;
  }
  int64_t UtcSecond() override { return 1104537600 + static_cast<int64_t>(now_ms_.load() / 1000); }
  uint32_t RandomSeed() override { return 1; }
  std::thread StartThread(std::function<void()> fn) override { return std::thread(std::move(fn)); }
  void JoinThread(std::thread& thread) override { thread.join(); }
  uint64_t Sleeps() const { return sleeps_.load(); }

 private:
  std::atomic<uint64_t> now_ms_{0};
  std::atomic<uint64_t> sleeps_{0};
};

void BM_WorkerStepWithKeysIn(benchmark::State& state) {
  test::SimLibraries& libs = test::LoadedSimLibraries();
  if (!libs.adapter || !libs.dot1x) {
    state.SkipWithError(libs.error.c_str());
    return;
  }
  InstantClock clock;
  WlanSimClock sim_clock = sim::SimClockOf(clock);
  libs.control.set_clock(&sim_clock);
  if (std::string error = test::LoadScenarioFile(libs.control, "wpa2psk.scenario"); !error.empty()) {
    libs.control.set_clock(nullptr);
    state.SkipWithError(error.c_str());
    return;
  }

  test::TempDir dir;
  MemoryRegistry reg;
  reg.ImportReg(
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\OSTREL\\WlanUtility\\LastSetting\\Station]\r\n"
      "\"SSID\"=\"Home\"\r\n\"NetworkType\"=\"1\"\r\n\"AuthenticationMode\"=\"7\"\r\n\"WEPStatus\"=\"6\"\r\n"
      "\"Dot1xPassphrase\"=\"demo passphrase\"\r\n");
  AppProfile profile(reg.CurrentUser(), "WlanUtility");
  GcryptSecretBox secrets(dir.path() / "secret.key");
  std::atomic<int> mode{kStationMode};
  ProfileStore store(profile, secrets, mode);
  AdapterHandle handle{-1};
  std::strncpy(handle.first_name, "{6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}", sizeof(handle.first_name) - 1);
  const AdapterLibrary& lib = libs.adapter->table;
  AdapterAccess access{lib, handle, store, mode, clock, nullptr};
  lib.KvOpenAdapter(&handle);
  ApplyLiveRecord(access);
  {
    SupplicantWorker worker(access, &libs.dot1x->table, WorkerHooks{}, WorkerSettings{});
    worker.StartSupplicantWorker();
    // The passphrase's key and the 4-way handshake take the first steps; half a minute of steps is past them.
    constexpr uint64_t kSettleMs = 30'000;
    // A worker that ended (no run for the record) sleeps no more: waiting for it would never end.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (clock.NowMs() < kSettleMs && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    // Frames flow only over a link whose keys are in.
    uint32_t sent = 0, received = 0;
    if (clock.NowMs() < kSettleMs || lib.GetTxRxFrameCount(&handle, &sent, &received) != 0 || received == 0)
      state.SkipWithError("the link was not up with its keys after the settling steps");
    const uint64_t sleeps_before = clock.Sleeps(), ms_before = clock.NowMs();
    for (auto _ : state) {
      // One sleep a step: the 802.1X library waits out the step's rest itself once the keys are in.
      const uint64_t next = clock.Sleeps() + 1;
      while (clock.Sleeps() < next) {
      }
    }
    const uint64_t sleeps = clock.Sleeps() - sleeps_before, ms = clock.NowMs() - ms_before;
    worker.StopSupplicantWorker();
    // 100 when the worker sleeps once a step, for the whole of its pacing.
    state.counters["virtual_ms_per_sleep"] =
        static_cast<double>(ms) / static_cast<double>(sleeps ? sleeps : 1);
  }
  lib.KvCloseAdapter(&handle);
  libs.control.set_clock(nullptr);
}
// The worker runs on a thread of its own while this one waits for its sleeps: its time is the wall's.
BENCHMARK(BM_WorkerStepWithKeysIn)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace wlan
