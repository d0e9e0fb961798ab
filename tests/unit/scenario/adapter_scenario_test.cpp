// The program's adapter logic against both stand-in libraries: discovery and opening, the whole-record
// apply, and the supplicant worker bringing a WPA2-PSK link up, all in virtual time.
#include <gtest/gtest.h>

#include "adapter/apply.h"
#include "adapter/discovery.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/virtual_clock.h"
#include "security/supplicant_worker.h"
#include "sim_control_util.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

// Records the discovery callbacks in public flags for the tests to read. Coexistence is answered
// by the library's zero-configuration status query on the shared handle, and the access-point
// check does nothing.
class Events : public DiscoveryEvents {
 public:
  explicit Events(AdapterAccess& a) : a_(a) {}
  void SetAdapterFound(bool found) override { adapter_found = found; }
  void NoMatchingCard() override { no_card = true; }
  int RefreshCoexistence() override { return a_.lib.QueryWL_CheckWZCStatus(&a_.handle); }
  void CheckAccessPointSettings() override {}
  bool adapter_found = false;
  bool no_card = false;

 private:
  AdapterAccess& a_;
};

// Members are built in declaration order, and later ones hold references to earlier ones: access_
// uses handle_, store_, mode_ and clock_, and worker_ and events_ use access_. Reordering them
// breaks construction.
class AdapterScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(libs_.adapter && libs_.dot1x && libs_.error.empty()) << libs_.error;
    clock_.SetStallLimit(std::chrono::milliseconds(60000));
    // The library side is timed from the same virtual clock, so AdvanceBy moves both.
    sim_clock_ = sim::SimClockOf(clock_);
    libs_.control.set_clock(&sim_clock_);
  }
  void TearDown() override {
    // The worker is stopped before the adapter is closed, so its thread is finished with the
    // handle first.
    worker_.StopSupplicantWorker();
    if (libs_.adapter) {
      libs_.adapter->table.KvCloseAdapter(&handle_);
      // libs_ is a reference to libraries this fixture does not own, so their pointer to the
      // member sim_clock_ is cleared before the member is destroyed.
      libs_.control.set_clock(nullptr);
    }
  }

  // Loads a scenario into the libraries, imports the registry keys it declares into reg_, and
  // clears the call log so later checks see only calls made after loading.
  void Load(const std::string& scenario_text) {
    char error[512] = {};
    ASSERT_EQ(libs_.control.load(scenario_text.c_str(), error, sizeof error), 0) << error;
    std::string keys(64 * 1024, '\0');
    keys.resize(
        static_cast<size_t>(libs_.control.driver_keys(keys.data(), static_cast<int32_t>(keys.size()))));
    RegImportResult imported = reg_.ImportReg(keys);
    ASSERT_TRUE(imported.ok) << imported.line << ": " << imported.message;
    libs_.control.clear_call_log();
  }
  std::vector<std::string> CallLog() {
    std::string log(256 * 1024, '\0');
    // The same pattern with a 256 KiB buffer; CallNames reduces the raw log to the names of the
    // calls.
    log.resize(static_cast<size_t>(libs_.control.call_log(log.data(), static_cast<int32_t>(log.size()))));
    return sim::CallNames(log);
  }
  std::string Command(const std::string& command) {
    char reply[512] = {};
    EXPECT_EQ(libs_.control.command(command.c_str(), reply, sizeof reply), 0) << command << ": " << reply;
    return reply;
  }
  AdapterDiscovery::Result Discover() {
    // Builds a fresh discovery on each call but shares state_ and ids_, so a test's change to ids_
    // takes effect on the next call.
    AdapterDiscovery discovery(access_, state_, reg_.LocalMachine(), ids_, events_);
    return discovery.Discover();
  }
  uint32_t FramesReceived() {
    uint32_t sent = 0, received = 0;
    access_.lib.GetTxRxFrameCount(&handle_, &sent, &received);
    return received;
  }
  void SetLive(std::string_view name, std::string_view text) {
    // Writes into the station-mode live record that ApplyLiveRecord reads.
    store_.WriteLiveNamed(kStationMode, name, text);
  }

  test::SimLibraries& libs_ = test::LoadedSimLibraries();
  VirtualClock clock_;
  WlanSimClock sim_clock_{};
  test::TempDir dir_;
  MemoryRegistry reg_;
  AppProfile profile_{reg_.CurrentUser(), "WlanUtility"};
  GcryptSecretBox secrets_{dir_.path() / "secret.key"};
  std::atomic<int> mode_{kStationMode};
  ProfileStore store_{profile_, secrets_, mode_};
  AdapterHandle handle_{-1};
  AdapterAccess access_{libs_.adapter->table, handle_, store_, mode_, clock_, nullptr};
  SupplicantWorker worker_{access_, &libs_.dot1x->table, WorkerHooks{}};
  Events events_{access_};
  DiscoveryState state_;
  std::vector<std::string> ids_ = {"USB\\VID_F1E2&PID_F1A1", ""};
};

TEST_F(AdapterScenarioTest, DiscoveryOpensTheMatchingAdapterAndSkipsOthers) {
  Load(test::ScenarioFileText("demo.scenario"));
  EXPECT_EQ(Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_TRUE(events_.adapter_found);
  EXPECT_NE(handle_.handle, -1);
  EXPECT_NE(access_.lib.QueryWL_DriverVersion(&handle_), -1);

  Load(test::ScenarioFileText("no-match.scenario"));
  EXPECT_EQ(Discover(), AdapterDiscovery::Result::kNoMatch);
  EXPECT_TRUE(events_.no_card);
}

TEST_F(AdapterScenarioTest, PcmciaAdapterOpensAfterTheDelay) {
  Load(test::ScenarioFileText("pcmcia.scenario"));
  ids_ = {"pcmcia\\dudivo-wlan_card-f1a1", ""};  // the case does not matter
  // Kept in a local so that PcmciaWaitTick and the second Discover run on the same discovery that
  // reported the wait.
  AdapterDiscovery discovery(access_, state_, reg_.LocalMachine(), ids_, events_);
  ASSERT_EQ(discovery.Discover(), AdapterDiscovery::Result::kPcmciaWait);
  // ticks counts every call, including the last one that returns false: 20 means 19 ticks kept
  // waiting and the 20th ended the wait.
  int ticks = 1;
  while (discovery.PcmciaWaitTick()) ++ticks;
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
}

TEST_F(AdapterScenarioTest, EmptyStationRecordMakesExactlyTheseCalls) {
  Load(test::ScenarioFileText("open.scenario"));
  ASSERT_EQ(Discover(), AdapterDiscovery::Result::kOpened);
  // Cleared after discovery so the log holds only what ApplyLiveRecord does.
  libs_.control.clear_call_log();
  ApplyLiveRecord(access_);
  // The exact order is pinned, including the adapter reopen between the region-code query and the
  // second region-code set, and the SSID written twice. Any reordering in the apply path fails
  // this test.
  const std::vector<std::string> expected = {"SetWL_NetworkType",
                                             "SetWL_AuthenticationMode",
                                             "SetWL_WriteKey",
                                             "SetWL_WEPStatus",
                                             "SetWL_PreambleMode",
                                             "SetWL_FragmentationThreshold",
                                             "SetWL_RTS_CTS_Threshold",
                                             "SetWL_PSMode",
                                             "SetWL_MultiDomainCapability",
                                             "SetWL_OperationRegionCode",
                                             "QueryWL_OperationRegionCode",
                                             "KvOpenAdapter",
                                             "SetWL_OperationRegionCode",
                                             "SetWL_SupportChannel",
                                             "QueryWL_SupportedRate",
                                             "SetWL_DesiredRate",
                                             "SetWL_SSID",
                                             "SetWL_SSID",
                                             "SetWL_KVWMMQosMode"};
  EXPECT_EQ(CallLog(), expected);
}

TEST_F(AdapterScenarioTest, Wpa2PskComesUpThroughTheWorker) {
  Load(test::ScenarioFileText("wpa2psk.scenario"));
  ASSERT_EQ(Discover(), AdapterDiscovery::Result::kOpened);
  // Attached after discovery so the apply hands the WPA2-PSK handshake to the worker thread.
  access_.supplicant = &worker_;
  SetLive("SSID", "Home");
  SetLive("AuthenticationMode", "7");
  SetLive("WEPStatus", "6");
  SetLive("Dot1xPassphrase", "demo passphrase");
  ApplyLiveRecord(access_);
  // Five virtual seconds cover association and the handshake; 0 is the connect state this test
  // expects of a working link.
  clock_.AdvanceBy(5000);
  EXPECT_EQ(access_.lib.QueryWL_ConnectState(&handle_), 0);
  // Frames are counted before and after two more seconds, and only growth in the count passes.
  const uint32_t before = FramesReceived();
  clock_.AdvanceBy(2000);
  EXPECT_GT(FramesReceived(), before) << "the keyed link carries traffic";

  // The access point drops the link: the worker rejoins and the handshake runs again.
  Command("drop");
  // The same five seconds must cover the rejoin and a second handshake.
  clock_.AdvanceBy(5000);
  EXPECT_EQ(access_.lib.QueryWL_ConnectState(&handle_), 0);
  const uint32_t again = FramesReceived();
  clock_.AdvanceBy(2000);
  EXPECT_GT(FramesReceived(), again);
}

TEST_F(AdapterScenarioTest, WrongPassphraseCarriesNoTraffic) {
  Load(test::ScenarioFileText("wpa2psk.scenario"));
  ASSERT_EQ(Discover(), AdapterDiscovery::Result::kOpened);
  access_.supplicant = &worker_;
  SetLive("SSID", "Home");
  SetLive("AuthenticationMode", "7");
  SetLive("WEPStatus", "6");
  SetLive("Dot1xPassphrase", "not the passphrase");
  ApplyLiveRecord(access_);
  // After the same settling time, five further seconds must bring no received frame when the
  // passphrase does not match the scenario's.
  clock_.AdvanceBy(5000);
  const uint32_t before = FramesReceived();
  clock_.AdvanceBy(5000);
  EXPECT_EQ(FramesReceived(), before);
}

}  // namespace
}  // namespace wlan
