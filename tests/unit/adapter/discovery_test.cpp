/*
 * Exercises AdapterDiscovery. It lists the network adapters the library reports, matches each
 * adapter's MatchingDeviceId registry value against a list of device ids, tries every match with
 * an open and a close, and then opens the first match for use. RecordingEvents stands in for the
 * caller's callbacks and logs each one as text, so a test checks both the library call log and the
 * order of events. After an open, discovery reads the operation mode and asks for the coexistence
 * state. It applies the live record unless coexistence answers 1, and in access-point mode it ends
 * with the access-point checks.
 */
#include "adapter/discovery.h"

#include <gtest/gtest.h>

#include "support/adapter_fixture.h"

namespace wlan {
namespace {

using Calls = std::vector<std::string>;

// Logs each discovery callback in call order; RefreshCoexistence returns whatever the test put in
// coexistence.
class RecordingEvents : public DiscoveryEvents {
 public:
  void SetAdapterFound(bool found) override { events.push_back(found ? "found" : "not found"); }
  void NoMatchingCard() override { events.push_back("no card"); }
  int RefreshCoexistence() override {
    events.push_back("coexistence");
    return coexistence;
  }
  void CheckAccessPointSettings() override { events.push_back("ap checks"); }

  std::vector<std::string> events;
  int coexistence = 0;
};

class DiscoveryTest : public test::AdapterFixture {
 protected:
  // Writes the id where discovery reads it, under the driver key path for the given instance;
  // windows95 selects the other key layout.
  void DriverKey(const std::string& instance, const std::string& id, bool windows95 = false) {
    ASSERT_TRUE(WriteText(reg_.LocalMachineForSetup(), AdapterDiscovery::DriverKeyPath(windows95, instance),
                          "MatchingDeviceId", id));
  }
  // Each test builds a fresh discovery over the fixture's access, the test registry and this
  // fixture's state, so state carries over only between Discover calls on one object.
  AdapterDiscovery Make() { return AdapterDiscovery(access_, state_, reg_.LocalMachine(), ids_, events_); }

  std::vector<std::string> ids_ = {"usb\\vid_f1e2&pid_f1a1", "PCMCIA\\OSTREL-WLAN", ""};
  RecordingEvents events_;
  DiscoveryState state_;
};

// Of three adapters, one has a foreign id and two have ids that match the list apart from letter
// case. Both matches are counted, and the first match in list order is opened, with its names and
// instance key copied into the handle.
TEST_F(DiscoveryTest, OpensTheFirstMatchingAdapter) {
  fake_.adapters = {test::MakeEntry("Other", "0001"), test::MakeEntry("First", "0007"),
                    test::MakeEntry("Second", "0009")};
  DriverKey("0001", "PCI\\VEN_F1E7");
  DriverKey("0007", "USB\\VID_F1E2&PID_F1A1");  // differs only in case
  DriverKey("0009", "usb\\VID_F1E2&PID_F1A1");
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_EQ(discovery.State().found.size(), 2u);
  EXPECT_TRUE(discovery.State().adapter_open);
  EXPECT_EQ(std::string(handle_.first_name), "First");
  EXPECT_EQ(std::string(handle_.instance_key), "0007");
  EXPECT_EQ(std::string(handle_.second_name), "\\DEVICE\\First");
  EXPECT_EQ(events_.events, (Calls{"found", "coexistence"}));
  // Both matching adapters are tried with an open and a close; then the first is opened for use.
  auto calls = fake_.CallsOf({"KvOpenAdapter", "KvCloseAdapter", "QueryWL_OperationMode_STA_AP"});
  // The first seven calls are the two trial open and close pairs, a close before the final open,
  // and the operation-mode query.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7),
            (Calls{"KvOpenAdapter()", "KvCloseAdapter()", "KvOpenAdapter()", "KvCloseAdapter()",
                   "KvCloseAdapter()", "KvOpenAdapter()", "QueryWL_OperationMode_STA_AP()"}));
  EXPECT_EQ(clock_.NowMs(), 1000u) << "the wait after opening";
  EXPECT_FALSE(fake_.CallsOf({"SetWL_NetworkType"}).empty()) << "the live record was applied";
}

// Matching takes the whole id. An id that only starts with a listed one fails, and so do a driver
// key without MatchingDeviceId and an adapter with no driver key at all. Nothing is opened, and
// both no-match events fire.
TEST_F(DiscoveryTest, PrefixesAndMissingValuesDoNotMatch) {
  fake_.adapters = {test::MakeEntry("A", "0001"), test::MakeEntry("B", "0002"), test::MakeEntry("C", "0003")};
  DriverKey("0001", "USB\\VID_F1E2&PID_F1A1&REV_0001");
  ASSERT_TRUE(
      WriteText(reg_.LocalMachineForSetup(), AdapterDiscovery::DriverKeyPath(false, "0002"), "Other", "x"));
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kNoMatch);
  EXPECT_EQ(events_.events, (Calls{"not found", "no card"}));
  EXPECT_EQ(fake_.CallsOf({"KvOpenAdapter"}).size(), 0u);
}

// A count of 0 resets the handle to -1 and returns kNoAdapters without any event.
TEST_F(DiscoveryTest, NoAdaptersIsSilent) {
  fake_.Queue("CreateAllNICAdapterList", {0});
  handle_.handle = 5;
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kNoAdapters);
  EXPECT_EQ(handle_.handle, -1);
  EXPECT_TRUE(events_.events.empty());
  // A negative count is no list at all, but it is reported.
  fake_.Queue("CreateAllNICAdapterList", {-1});
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kNoMatch);
  EXPECT_EQ(events_.events, (Calls{"not found", "no card"}));
}

// The oversized count is turned down, giving kNoMatch just as a negative count does.
TEST_F(DiscoveryTest, ACountBeyondTheBufferIsNotTrusted) {
  fake_.Queue("CreateAllNICAdapterList", {100000});
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kNoMatch);
}

// When the library reports Windows 95, discovery reads the driver key under the Class Net layout
// that DriverKeyPath(true, ...) builds.
TEST_F(DiscoveryTest, Windows95KeyLayout) {
  fake_.SetDefault("QueryWL_IsWindows95", 1);
  fake_.adapters = {test::MakeEntry("A", "0000")};
  DriverKey("0000", "USB\\VID_F1E2&PID_F1A1", true);
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_EQ(AdapterDiscovery::DriverKeyPath(true, "0000"),
            "System\\CurrentControlSet\\Services\\Class\\Net\\0000");
}

// With the PnP-fix query set and a PCMCIA id, Discover opens nothing and starts a wait.
// PcmciaWaitTick returns true on the first 19 ticks and false on the twentieth, leaving wait state
// 2. The next Discover then opens the card and resets the state to 0.
TEST_F(DiscoveryTest, PcmciaAdapterWaitsTwentyTicks) {
  fake_.SetDefault("Query_FixWindisPnPBug", 1);
  fake_.adapters = {test::MakeEntry("Card", "0004")};
  DriverKey("0004", "PCMCIA\\OSTREL-WLAN");
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kPcmciaWait);
  EXPECT_TRUE(fake_.CallsOf({"KvOpenAdapter"}).empty());
  int ticks = 0;
  while (discovery.PcmciaWaitTick()) ++ticks;
  EXPECT_EQ(ticks, 19) << "the twentieth tick ends the wait and discovers";
  EXPECT_EQ(discovery.State().pcmcia_wait_state, 2);
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_EQ(discovery.State().pcmcia_wait_state, 0);
}

// Operation mode 1 makes the mode access point, and the answer 7 further down makes it station.
TEST_F(DiscoveryTest, AfterOpeningByModeAndCoexistence) {
  fake_.adapters = {test::MakeEntry("A", "0001")};
  DriverKey("0001", "USB\\VID_F1E2&PID_F1A1");
  fake_.SetDefault("QueryWL_OperationMode_STA_AP", 1);
  events_.coexistence = 1;  // the system's service controls: nothing is applied
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_EQ(mode_.load(), kAccessPointMode);
  EXPECT_TRUE(fake_.CallsOf({"SetWL_SSID"}).empty());
  // The access-point checks are the last event in access-point mode.
  EXPECT_EQ(events_.events.back(), "ap checks");

  fake_.SetDefault("QueryWL_OperationMode_STA_AP", 7);  // unknown: station
  events_.coexistence = 0;
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  EXPECT_EQ(mode_.load(), kStationMode);
}

// For KvOpenAdapter a nonzero result is success and 0 is failure. Here the trial open succeeds,
// the open for use fails, and the adapter is reported closed.
TEST_F(DiscoveryTest, OpeningFailureLeavesTheAdapterClosed) {
  fake_.adapters = {test::MakeEntry("A", "0001")};
  DriverKey("0001", "USB\\VID_F1E2&PID_F1A1");
  fake_.Queue("KvOpenAdapter", {1, 0});  // opens when tried, fails when opened for use
  AdapterDiscovery discovery = Make();
  EXPECT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpenFailed);
  EXPECT_FALSE(discovery.State().adapter_open);
}

TEST_F(DiscoveryTest, ClosingALostAdapterForgetsItsHandle) {
  fake_.adapters = {test::MakeEntry("A", "0001")};
  DriverKey("0001", "USB\\VID_F1E2&PID_F1A1");
  AdapterDiscovery discovery = Make();
  ASSERT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  // This library leaves the record's handle as it was on close.
  handle_.handle = 0x0101;
  fake_.calls.clear();
  // CloseAdapter sends one library close and then sets the handle to -1 itself, whatever value the
  // record held.
  discovery.CloseAdapter();
  EXPECT_EQ(fake_.CallsOf({"KvCloseAdapter"}).size(), 1u);
  EXPECT_FALSE(discovery.State().adapter_open);
  EXPECT_EQ(handle_.handle, -1);
}

// QueryUSBMode opens the adapter and reads a fixed request through ReadOid. An answer word of 1
// gives 1 and 2 gives 0, a ReadOid result of 5 gives 0, and a failed open gives -1.
TEST_F(DiscoveryTest, USBMode) {
  AdapterDiscovery discovery = Make();
  fake_.oid_answer = {12, 0, 0, 0, 0x73, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(discovery.QueryUSBMode(), 1);
  EXPECT_EQ(fake_.calls.back(), "ReadOid(FF129901,0C 00 00 00 73 00 00 00 00 00 00 00)");
  fake_.oid_answer = {12, 0, 0, 0, 0x73, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(discovery.QueryUSBMode(), 0);
  fake_.Queue("ReadOid", {5});
  EXPECT_EQ(discovery.QueryUSBMode(), 0);
  fake_.Queue("KvOpenAdapter", {0});
  EXPECT_EQ(discovery.QueryUSBMode(), -1);
}

}  // namespace
}  // namespace wlan
