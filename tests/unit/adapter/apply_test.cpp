/*
 * Drives the functions that push a stored wireless record into the adapter library, and checks
 * call by call what the fake library was asked. The fixture supplies several pieces: fake_, which
 * logs each call as text and answers from queued or default results; live records for each mode,
 * read and written through Live and SetLive; a clock that moves only when waited on; and a
 * recorder of supplicant starts. ApplyLiveRecord applies the current mode's stored record,
 * ApplyRecord and ApplyQuickConnectRecord apply a ProfileSettings value, and ApplyLiveWEPKeys
 * applies only the keys. Each test reads back both the call log and the live record, since a value
 * is recorded only when the library takes it.
 */
#include "adapter/apply.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/hex_text.h"
#include "support/adapter_fixture.h"

namespace wlan {
namespace {

using Calls = std::vector<std::string>;

// Adds only a way to build the expected throw-away SSID call, which live station applications and
// quick-connect applications send before the real SSID; ApplyRecord sends none.
class ApplyTest : public test::AdapterFixture {
 protected:
  // The expected text is rebuilt from the clock's current UTC second, so it matches the call made
  // during the application only while nothing in the test moves the clock past a second boundary;
  // the 32 bytes give the fixed ",32" length.
  std::string RandomSSIDCall() {
    auto ssid = ThrowAwaySSID(static_cast<uint32_t>(clock_.UtcSecond()));
    return "SetWL_SSID(" + BytesToHexText(ssid, true) + ",32)";
  }
};

// With nothing stored, every value falls to its default. Network type 1 brings no channel call,
// and the placeholder five-byte key goes out as key 0 of the 64-bit class. The region is set, read
// back and re-applied with its channel list through a fresh open. The rate set comes from the
// adapter's own supported rates. The throw-away SSID is followed by an empty SSID of length 0, and
// WMM comes last.
TEST_F(ApplyTest, EmptyStationRecord) {
  EXPECT_EQ(ApplyLiveRecord(access_), 0);
  const Calls expected = {
      "SetWL_NetworkType(1)",
      "SetWL_AuthenticationMode(2)",
      "SetWL_WriteKey(0,0,1,10 11 12 13 14)",
      "SetWL_WEPStatus(1)",
      "SetWL_PreambleMode(2)",
      "SetWL_FragmentationThreshold(2346)",
      "SetWL_RTS_CTS_Threshold(2347)",
      "SetWL_PSMode(0)",
      "SetWL_MultiDomainCapability(0)",
      "SetWL_OperationRegionCode(0)",
      "QueryWL_OperationRegionCode()",
      "KvOpenAdapter()",
      "SetWL_OperationRegionCode(0)",
      "SetWL_SupportChannel(,0)",
      "QueryWL_SupportedRate()",
      "SetWL_DesiredRate(82 84 8B 96 0C 12 18 24 30 48 60 6C 00 00 00 00)",
      RandomSSIDCall(),
      "SetWL_SSID(,0)",
      "SetWL_KVWMMQosMode(0)",
  };
  EXPECT_EQ(fake_.calls, expected);
  // All twelve key slots, three lengths times four indices, hold that length's placeholder text,
  // though only key 0 went to the adapter.
  for (int bits : {64, 128, 256}) {
    for (int index = 0; index < 4; ++index)
      EXPECT_EQ(Live(kStationMode, WEPKeyValueName(bits, index)), PlaceholderKeyText(bits)) << bits << index;
  }
  EXPECT_EQ(Live(kStationMode, "WEPKeyLength"), "64");
  EXPECT_EQ(Live(kStationMode, "WEPDefaultKeyId"), "0");
  EXPECT_EQ(Live(kStationMode, "SSID"), "");
  // The default authentication starts no supplicant worker.
  EXPECT_TRUE(supplicant_.starts.empty());
}

// Access-point mode takes its own path. Authentication 0 and channel 6 come first, the 112-byte
// filter list is cleared, and the filter mode, transmit power and hidden-SSID calls appear. Power
// saving and the rate calls do not, and the default SSID goes out with no throw-away name before
// it.
TEST_F(ApplyTest, EmptyAccessPointRecord) {
  mode_ = kAccessPointMode;
  EXPECT_EQ(ApplyLiveRecord(access_), 0);
  const Calls expected = {
      "SetWL_AuthenticationMode(0)",
      "SetWL_Channel(6)",
      "SetWL_WriteKey(0,0,1,10 11 12 13 14)",
      "SetWL_WEPStatus(1)",
      "SetWLAP_FilterList(" + BytesToHexText(std::vector<uint8_t>(112, 0), true) + ")",
      "SetWLAP_FilterMode(0)",
      "SetWLAP_TxPowerLevel(0)",
      "SetWL_PreambleMode(2)",
      "SetWL_FragmentationThreshold(2346)",
      "SetWL_RTS_CTS_Threshold(2347)",
      "SetWL_MultiDomainCapability(0)",
      "SetWL_OperationRegionCode(0)",
      "QueryWL_OperationRegionCode()",
      "KvOpenAdapter()",
      "SetWL_OperationRegionCode(0)",
      "SetWL_SupportChannel(,0)",
      "SetWL_SSID(57 4C 41 4E 5F 41 50,7)",
      "SetWLAP_HideSSIDState(0)",
      "SetWL_KVWMMQosMode(0)",
  };
  EXPECT_EQ(fake_.calls, expected);
  // The hex sent above is this default name, recorded once the call succeeds.
  EXPECT_EQ(Live(kAccessPointMode, "SSID"), "WLAN_AP");
}

// The filter list is sixteen 7-byte entries, each an in-use byte followed by six address bytes, so
// entry 2 starts at byte 14. Entry 0, stored as zero bytes, stays all zero. The over-long text of
// entry 2 keeps only its first six bytes, 00 11 22 33 44 55.
TEST_F(ApplyTest, MacFilterEntriesAreMarkedInUse) {
  mode_ = kAccessPointMode;
  SetLive("MACFilterAddr0", "00 00 00 00 00 00", kAccessPointMode);
  SetLive("MACFilterAddr2", "0011223344556677889900", kAccessPointMode);  // hand-edited, too long
  ApplyLiveRecord(access_);
  auto list = fake_.CallsOf({"SetWLAP_FilterList"});
  ASSERT_EQ(list.size(), 1u);
  std::vector<uint8_t> expected(112, 0);
  expected[14] = 1;
  for (int i = 0; i < 6; ++i) expected[15 + i] = static_cast<uint8_t>(0x11 * i);
  EXPECT_EQ(list[0], "SetWLAP_FilterList(" + BytesToHexText(expected, true) + ")");
}

// Stored values are replaced before they are sent: channel 120 becomes 6, RTS -5 becomes 2347 and
// power-save 9 becomes 0, while a fragmentation threshold of 2346 passes unchanged. With
// WEPKeyLength 128 and default key 2, the write names index 2 and class 1 and carries the stored
// 13 bytes.
TEST_F(ApplyTest, StoredValuesAreRepairedBeforeTheyAreApplied) {
  SetLive("NetworkType", "0");  // ad hoc: the channel is applied
  SetLive("Channel", "120");
  SetLive("FragmentationThreshold", "2346");
  SetLive("RTSThreshold", "-5");
  SetLive("WEPKeyLength", "128");
  SetLive("WEPDefaultKeyId", "2");
  SetLive("WEPKey128_2", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
  SetLive("PowerSaveMode", "9");
  ApplyLiveRecord(access_);
  // CallsOf keeps the log's order, so the expected list also fixes the channel going out before
  // the key and the thresholds.
  auto calls = fake_.CallsOf({"SetWL_Channel", "SetWL_FragmentationThreshold", "SetWL_RTS_CTS_Threshold",
                              "SetWL_WriteKey", "SetWL_PSMode"});
  EXPECT_EQ(calls, (Calls{"SetWL_Channel(6)", "SetWL_WriteKey(2,1,1,01 02 03 04 05 06 07 08 09 0A 0B 0C 0D)",
                          "SetWL_FragmentationThreshold(2346)", "SetWL_RTS_CTS_Threshold(2347)",
                          "SetWL_PSMode(0)"}));
}

// Shows which stored rate sets are sent as they stand. The full 16-byte set is sent unchanged,
// while the shorter set and the blank text are replaced by the adapter's supported set that the
// fake answers to QueryWL_SupportedRate.
TEST_F(ApplyTest, DesiredRateChoice) {
  struct Case {
    const char* stored;
    const char* applied;
  };
  const Case cases[] = {
      {"02 04 0B 16 00 00 00 00", "82 84 8B 96 0C 12 18 24 30 48 60 6C 00 00 00 00"},
      {"02 04 0B 16 0C 12 18 24 30 48 60 6C 01 02 03 00", "02 04 0B 16 0C 12 18 24 30 48 60 6C 01 02 03 00"},
      {"  ", "82 84 8B 96 0C 12 18 24 30 48 60 6C 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SetLive("DesiredRate", c.stored);
    // Clearing the log each round leaves only this application's calls, so exactly one rate call
    // is expected.
    fake_.calls.clear();
    ApplyLiveRecord(access_);
    EXPECT_EQ(fake_.CallsOf({"SetWL_DesiredRate"}),
              Calls{"SetWL_DesiredRate(" + std::string(c.applied) + ")"})
        << c.stored;
  }
  // No usable stored set and the adapter cannot say its own: no rate call.
  SetLive("DesiredRate", "");
  // With nothing stored and the query refused, there is no set to send and the rate step is
  // skipped.
  fake_.Queue("QueryWL_SupportedRate", {-1});
  fake_.calls.clear();
  ApplyLiveRecord(access_);
  EXPECT_TRUE(fake_.CallsOf({"SetWL_DesiredRate"}).empty());
}

// Two SSID calls go out: the throw-away name is taken and the real one refused. The record still
// holds Office, so neither the random name nor the refused value overwrote it.
TEST_F(ApplyTest, TheThrowAwaySSIDIsNeverRecorded) {
  SetLive("SSID", "Office");
  fake_.Queue("SetWL_SSID", {0, -1});  // the throw-away one is taken, the real one refused
  ApplyLiveRecord(access_);
  EXPECT_EQ(fake_.CallsOf({"SetWL_SSID"}).size(), 2u);
  EXPECT_EQ(Live(kStationMode, "SSID"), "Office");
}

// Authentication mode 4 starts the supplicant after a 1000 ms wait on the fixture clock, and
// before the real SSID call. calls_before counts the log entries present at the start and must not
// pass the index of the first SSID call.
TEST_F(ApplyTest, WpaStartsTheWorkerAfterAWaitAndBeforeTheSSID) {
  SetLive("AuthenticationMode", "4");
  SetLive("SSID", "Office");
  const uint64_t start = clock_.NowMs();
  ApplyLiveRecord(access_);
  ASSERT_EQ(supplicant_.starts.size(), 1u);
  EXPECT_EQ(supplicant_.starts[0].at_ms, start + 1000);
  auto names = fake_.Names();
  size_t first_ssid = std::find(names.begin(), names.end(), "SetWL_SSID") - names.begin();
  EXPECT_LT(supplicant_.starts[0].calls_before, first_ssid + 1);
  // The worker's start does not end the sequence: WMM is still applied last, and the real SSID,
  // Office in hex, is the last SSID sent.
  EXPECT_EQ(fake_.calls.back(), "SetWL_KVWMMQosMode(0)");
  EXPECT_EQ(fake_.CallsOf({"SetWL_SSID"}).back(), "SetWL_SSID(4F 66 66 69 63 65,6)");
}

// Mode 2 with WEP off and the RC4 WEP flag set starts the supplicant. The call logged just before
// the start switches the adapter to authentication 0, while the record keeps 2.
TEST_F(ApplyTest, DynamicWepOpensAuthenticationBeforeTheWorker) {
  SetLive("AuthenticationMode", "2");
  SetLive("WEPStatus", "0");
  SetLive("Dot1xRC4WEP", "1");
  ApplyLiveRecord(access_);
  ASSERT_EQ(supplicant_.starts.size(), 1u);
  EXPECT_EQ(fake_.calls[supplicant_.starts[0].calls_before - 1], "SetWL_AuthenticationMode(0)");
  EXPECT_EQ(Live(kStationMode, "AuthenticationMode"), "2") << "the open authentication is not recorded";
  // Access-point mode never runs the worker.
  mode_ = kAccessPointMode;
  // Mode 4 starts the worker in station mode, so using it here shows that the access-point mode
  // alone blocks the start.
  SetLive("AuthenticationMode", "4", kAccessPointMode);
  ApplyLiveRecord(access_);
  EXPECT_EQ(supplicant_.starts.size(), 1u);
}

// With every library call refused, the application still runs to the final WMM call and returns 0.
// Refused values leave the record untouched, but key slots that are only recorded and never sent
// still get their placeholders. That is why key 0 stays empty and key 1 is filled.
TEST_F(ApplyTest, EveryCallFailingStillRunsEveryStep) {
  for (const char* name :
       {"SetWL_NetworkType", "SetWL_AuthenticationMode", "SetWL_WriteKey", "SetWL_WEPStatus",
        "SetWL_PreambleMode", "SetWL_FragmentationThreshold", "SetWL_RTS_CTS_Threshold", "SetWL_PSMode",
        "SetWL_MultiDomainCapability", "SetWL_OperationRegionCode", "QueryWL_OperationRegionCode",
        "KvOpenAdapter", "SetWL_SupportChannel", "QueryWL_SupportedRate", "SetWL_DesiredRate", "SetWL_SSID",
        "SetWL_KVWMMQosMode"})
    fake_.SetDefault(name, -1);
  SetLive("Channel", "3");
  EXPECT_EQ(ApplyLiveRecord(access_), 0);
  EXPECT_EQ(fake_.calls.back(), "SetWL_KVWMMQosMode(0)");
  EXPECT_EQ(Live(kStationMode, "NetworkType"), "") << "nothing refused is recorded";
  EXPECT_EQ(Live(kStationMode, "SSID"), "");
  EXPECT_EQ(Live(kStationMode, "WEPKey64_0"), "") << "the refused transmit key is not recorded";
  EXPECT_EQ(Live(kStationMode, "WEPKey64_1"), PlaceholderKeyText(64));
}

TEST_F(ApplyTest, ApplyRecordUsesTheRecordAsItStands) {
  ProfileSettings record;
  ResetToDefaults(record);
  record.SSID = "  Cafe  ";
  record.Channel = 3;
  record.WEPKeyLength = 40;
  record.WEPDefaultKeyId = 1;
  record.WEPKeys = {"", "0102030405060708090A0B0C0D", "", ""};
  record.AuthenticationMode = 7;
  record.Dot1xPassphrase = "passphrase";
  EXPECT_EQ(ApplyRecord(access_, record), 0);
  const Calls expected = {
      "SetWL_PSMode(0)",
      "SetWL_FragmentationThreshold(2346)",
      "SetWL_RTS_CTS_Threshold(2347)",
      "SetWL_PreambleMode(2)",
      "SetWL_AuthenticationMode(7)",
      // The 40-bit length became 64: five bytes parsed into the 13-byte class.
      "SetWL_WriteKey(1,1,1,01 02 03 04 05 00 00 00 00 00 00 00 00)",
      "SetWL_WEPStatus(1)",
      "SetWL_Channel(3)",
      "SetWL_NetworkType(1)",
      "SetWL_SSID(43 61 66 65,4)",
  };
  EXPECT_EQ(fake_.calls, expected);
  EXPECT_EQ(record.WEPKeyLength, 64);
  EXPECT_EQ(record.SSID, "Cafe");
  EXPECT_EQ(Live(kStationMode, "Dot1xPassphrase"), "passphrase");
  EXPECT_EQ(Live(kStationMode, "Dot1xRC4WEP"), "0");
  ASSERT_EQ(supplicant_.starts.size(), 1u);
  EXPECT_EQ(supplicant_.starts[0].at_ms, 0u) << "no wait when a record is applied";
}

// An infrastructure station joins on its network's channel: a refused channel (the list position 0 every new
// infrastructure profile stores) does not stop the profile; for an ad hoc cell the channel is the network.
TEST_F(ApplyTest, ARefusedChannelFailsOnlyAnAdHocRecord) {
  struct Case {
    int network_type;
    int result;
    const char* live_ssid;
  };
  // Each case starts from live SSID Old and an empty live channel, and the channel call is refused
  // once.
  for (const Case& c : {Case{kNetworkInfrastructure, 0, "Net"}, Case{kNetworkAdHoc, -1, "Old"}}) {
    SCOPED_TRACE(c.network_type);
    SetLive("SSID", "Old");
    SetLive("Channel", "");
    ProfileSettings record;
    ResetToDefaults(record);
    record.SSID = "Net";
    record.Channel = 0;
    record.NetworkType = c.network_type;
    fake_.Queue("SetWL_Channel", {-1});
    // The infrastructure case carries on and records Net; the ad hoc case fails, and the live SSID
    // is back to Old.
    EXPECT_EQ(ApplyRecord(access_, record), c.result);
    EXPECT_EQ(Live(kStationMode, "SSID"), c.live_ssid);
    EXPECT_EQ(Live(kStationMode, "Channel"), "") << "a refused channel is never recorded";
    EXPECT_FALSE(access_.live_record_owed) << "an adapter that answers takes the live record back at once";
  }
}

// A refused application whose adapter answers no query at that moment cannot be undone in the adapter at
// once: the adapter owes the live record until an application of it is taken whole.
TEST_F(ApplyTest, ARefusedApplicationOwesTheLiveRecordUntilTakenWhole) {
  SetLive("SSID", "Home");
  ProfileSettings record;
  ResetToDefaults(record);
  record.SSID = "Cafe";
  record.NetworkType = kNetworkInfrastructure;
  // The SSID refusal fails the application. The driver-version query, refused too, leaves the live
  // record unapplied and flagged as owed.
  fake_.Queue("SetWL_SSID", {-1});
  fake_.Queue("QueryWL_DriverVersion", {-1});
  EXPECT_EQ(ApplyRecord(access_, record), -1);
  EXPECT_TRUE(access_.live_record_owed);
  EXPECT_EQ(Live(kStationMode, "SSID"), "Home");
  EXPECT_EQ(fake_.calls.back(), "QueryWL_DriverVersion()")
      << "nothing given to an adapter that does not answer";

  // A refusal of a value a profile also carries keeps the debt; one of a value it does not (WMM) does not.
  struct Refusal {
    const char* call;
    std::initializer_list<int32_t> results;
  };
  const Refusal refusals[] = {{"SetWL_WEPStatus", {-1}},
                              {"SetWL_SSID", {0, -1}},  // the throw-away SSID taken, the real one refused
                              {"SetWL_WriteKey", {-1}},
                              {"SetWL_NetworkType", {-1}}};
  // Each round refuses one call during a live re-application, so the flag must stay set through
  // every round.
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.call);
    fake_.Queue(refusal.call, refusal.results);
    ApplyLiveRecord(access_);
    EXPECT_TRUE(access_.live_record_owed);
  }
  // Here every profile value is taken and only WMM is refused, which counts as taken whole and
  // clears the flag; the SSID put back is Home.
  fake_.Queue("SetWL_KVWMMQosMode", {-1});
  ApplyLiveRecord(access_);
  EXPECT_FALSE(access_.live_record_owed);
  EXPECT_EQ(Live(kStationMode, "SSID"), "Home");
}

// The quick-connect path sends the same sequence as ApplyRecord, but adds the throw-away SSID
// before the real one and sends the name as its full 32 bytes. Authentication 2 without the RC4
// WEP flag starts no supplicant.
TEST_F(ApplyTest, QuickConnectRecordDropsTheAssociationAndKeepsTheNameWhole) {
  ProfileSettings record;
  ResetToDefaults(record);
  // 32 bytes with blanks at both ends: a found network's name is not trimmed.
  record.SSID = " 123456789012345678901234567890 ";
  record.Channel = 11;
  record.AuthenticationMode = 2;
  EXPECT_EQ(ApplyQuickConnectRecord(access_, record), 0);
  const Calls expected = {
      "SetWL_PSMode(0)",
      "SetWL_FragmentationThreshold(2346)",
      "SetWL_RTS_CTS_Threshold(2347)",
      "SetWL_PreambleMode(2)",
      "SetWL_AuthenticationMode(2)",
      "SetWL_WriteKey(0,0,1,10 11 12 13 14)",
      "SetWL_WEPStatus(1)",
      "SetWL_Channel(11)",
      "SetWL_NetworkType(1)",
      RandomSSIDCall(),
      "SetWL_SSID(" +
          BytesToHexText(std::span(reinterpret_cast<const uint8_t*>(record.SSID.data()), 32), true) + ",32)",
  };
  EXPECT_EQ(fake_.calls, expected);
  EXPECT_EQ(record.SSID.size(), 32u);
  EXPECT_TRUE(supplicant_.starts.empty());
}

// The table pins QuickConnectNeedsSupplicant down. Modes 3 to 7 start the worker with the RC4 WEP
// flag clear, modes 0 and 2 start it only with the flag, and modes 1 and 8 do not start it even
// with the flag.
TEST(QuickConnectSupplicantTest, StartsByItsOwnRule) {
  struct Case {
    int authentication, rc4_wep;
    bool starts;
  };
  // Unlike a profile's rule: WPA-None starts it, and no WEP status is asked for.
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}, {2, 0, false}, {2, 1, true}, {3, 0, true},
                        {4, 0, true},  {5, 0, true}, {6, 0, true},  {7, 0, true},  {8, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(QuickConnectNeedsSupplicant(c.authentication, c.rc4_wep), c.starts)
        << c.authentication << c.rc4_wep;
}

// Authentication is already 0, so a single SetWL_AuthenticationMode(0) in the log shows that
// starting the worker does not send an open authentication a second time.
TEST_F(ApplyTest, QuickConnectRecordStartsTheWorkerWithoutSettingTheAuthenticationAgain) {
  ProfileSettings record;
  ResetToDefaults(record);
  record.SSID = "Lab";
  record.AuthenticationMode = 0;
  record.Dot1xRC4WEP = 1;
  record.WEPStatus = 1;
  ApplyQuickConnectRecord(access_, record);
  ASSERT_EQ(supplicant_.starts.size(), 1u);
  EXPECT_EQ(std::count(fake_.calls.begin(), fake_.calls.end(), "SetWL_AuthenticationMode(0)"), 1);
}

// ApplyLiveWEPKeys writes only the chosen key and the WEP status. The 14-byte stored text is cut
// to the 13 bytes of the 128-bit class. A true first argument yields status 0, and false yields
// status 1.
TEST_F(ApplyTest, ApplyLiveWEPKeys) {
  SetLive("WEPKeyLength", "128");
  SetLive("WEPKey128_3", "0D0C0B0A09080706050403020100");
  ApplyLiveWEPKeys(access_, true, 3);
  EXPECT_EQ(fake_.calls,
            (Calls{"SetWL_WriteKey(3,1,1,0D 0C 0B 0A 09 08 07 06 05 04 03 02 01)", "SetWL_WEPStatus(0)"}));

  fake_.calls.clear();
  SetLive("WEPDefaultKeyId", "-1");
  SetLive("WEPKeyLength", "40");
  // Key id -1 falls back to index 0 and length 40 to the 64-bit class, whose unset slot sends the
  // placeholder key.
  ApplyLiveWEPKeys(access_, false, -1);
  EXPECT_EQ(fake_.calls, (Calls{"SetWL_WriteKey(0,0,1,10 11 12 13 14)", "SetWL_WEPStatus(1)"}));
}

// The throw-away SSID is fixed by its seed, which is what lets RandomSSIDCall rebuild it from the
// clock.
TEST(ThrowAwaySSIDTest, FollowsTheSeed) {
  auto a = ThrowAwaySSID(1);
  // The C library's rand() after srand(1) begins 41, 18467, 6334: low bytes 0x29, 0x23, 0xBE.
  EXPECT_EQ(a[0], 0x29);
  EXPECT_EQ(a[1], 0x23);
  EXPECT_EQ(a[2], 0xBE);
  EXPECT_NE(ThrowAwaySSID(2), a);
}

}  // namespace
}  // namespace wlan
