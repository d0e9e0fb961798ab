// A fresh program world for adapter tests: scripted library, in-memory registry, virtual time.
#pragma once

#include <gtest/gtest.h>

#include "adapter/adapter_access.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/virtual_clock.h"
#include "support/fake_adapter.h"
#include "support/temp_dir.h"

namespace wlan::test {

// Counts worker starts and stops, and when (virtual time, library calls made before) each start came.
class RecordingSupplicant : public SupplicantControl {
 public:
  // Each start records the virtual time and how many library calls the fake had logged by then. A
  // test can then check that the worker started only after given adapter calls.
  RecordingSupplicant(VirtualClock& clock, FakeAdapter& fake) : clock_(clock), fake_(fake) {}
  void StartSupplicantWorker() override { starts.push_back({clock_.NowMs(), fake_.calls.size()}); }
  void StopSupplicantWorker() override { ++stops; }

  struct Start {
    uint64_t at_ms;
    size_t calls_before;
  };
  std::vector<Start> starts;
  int stops = 0;

 private:
  VirtualClock& clock_;
  FakeAdapter& fake_;
};

// Members are built in declaration order, and later ones take earlier ones. store_ takes profile_,
// secrets_ and mode_; supplicant_ takes clock_ and fake_; access_ takes the fake's table, handle_,
// store_, mode_, clock_ and supplicant_. Moving a member above one it uses would pass it an object
// not yet built.
class AdapterFixture : public testing::Test {
 protected:
  std::string Live(int mode, std::string_view name) { return store_.ReadLiveNamed(mode, name); }
  // A nonzero result from the write fails the assertion, which marks the test failed and returns
  // from this helper.
  void SetLive(std::string_view name, std::string_view text, int mode = kStationMode) {
    ASSERT_EQ(store_.WriteLiveNamed(mode, name, text), 0);
  }

  TempDir dir_;
  FakeAdapter fake_;
  MemoryRegistry reg_;
  AppProfile profile_{reg_.CurrentUser(), "WlanUtility"};
  GcryptSecretBox secrets_{dir_.path() / "secret.key"};
  std::atomic<int> mode_{kStationMode};
  ProfileStore store_{profile_, secrets_, mode_};
  VirtualClock clock_;
  AdapterHandle handle_{-1};
  RecordingSupplicant supplicant_{clock_, fake_};
  AdapterAccess access_{fake_.Table(), handle_, store_, mode_, clock_, &supplicant_};
};

}  // namespace wlan::test
