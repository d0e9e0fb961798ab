// Store operations on the portable registry, with secrets protected as in the program.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "store/profile_store.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

// Members initialise in declaration order, which each later one relies on: the key file lies under
// dir, profile reads reg, and store takes profile, secrets and mode.
struct World {
  test::TempDir dir;
  MemoryRegistry reg;
  AppProfile profile{reg.CurrentUser(), "WlanUtility"};
  GcryptSecretBox secrets{dir.path() / "secret.key"};
  std::atomic<int> mode{kStationMode};
  ProfileStore store{profile, secrets, mode};

  // Defaults first, then the fields that carry secrets: two WEP keys of 5 and 13 hex bytes, two
  // empty, and the 802.1X passphrase and password.
  ProfileSettings Record() {
    ProfileSettings r;
    ResetToDefaults(r);
    r.SSID = "Benchmark network";
    r.WEPKeys = {"01 02 03 04 05", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", "", ""};
    r.Dot1xPassphrase = "a passphrase of some length";
    r.Dot1xUsername = "user";
    r.Dot1xPassword = "password";
    return r;
  }
};

void BM_FindProfileAtEndOf100(benchmark::State& state) {
  World w;
  // The lookup uses the last name added, with a lowercase first letter.
  for (int i = 0; i < 100; ++i) w.store.AddProfile("Profile number " + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(w.store.FindProfile("profile number 99"));
}
BENCHMARK(BM_FindProfileAtEndOf100)->Unit(benchmark::kMicrosecond);

void BM_ReadLiveRecord(benchmark::State& state) {
  World w;
  ProfileSettings record = w.Record();
  // Live values are written before the loop so that every timed read finds them.
  for (std::string_view name : {"SSID", "Dot1xPassphrase", "Dot1xUsername", "Dot1xPassword"})
    w.store.WriteLiveNamed(kStationMode, name, "value");
  // A value goes under WEPKeyValueName(64, index) for each index from 0 to 3.
  for (int index = 0; index < 4; ++index)
    w.store.WriteLiveNamed(kStationMode, WEPKeyValueName(64, index), "0102030405");
  w.store.WriteLive(kStationMode, stored::kChannel, 11);
  for (auto _ : state) {
    w.store.ReadLiveRecord(record);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_ReadLiveRecord)->Unit(benchmark::kMicrosecond);

void BM_WriteAndReadProfile(benchmark::State& state) {
  World w;
  w.store.AddProfile("Office");
  // FindProfile comes between AddProfile and the write, the same order the survey World uses for
  // each profile.
  w.store.FindProfile("Office");
  ProfileSettings record = w.Record();
  ProfileSettings back;
  for (auto _ : state) {
    // The write and the read-back are timed together in each iteration.
    w.store.WriteProfile(record);
    w.store.ReadProfile(back);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_WriteAndReadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wlan
