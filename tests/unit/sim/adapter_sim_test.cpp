// The stand-in adapter-control library, loaded through the program's own binding and driven in virtual time.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gcrypt.h>

#include "adapter/adapter_library.h"
#include "platform/gcrypt_init.h"
#include "platform/little_endian.h"
#include "platform/portable/memory_registry.h"
#include "platform/virtual_clock.h"
#include "sim_control.h"
#include "sim_control_util.h"
#include "support/sim_libraries.h"
#include "survey/scan_buffer.h"
#include "survey/scan_decode.h"
#include "wpa/eapol_key.h"
#include "wpa/handshake.h"
#include "wpa/wpa_crypto.h"
#include "wpa/wpa_ie.h"

namespace wlan {
namespace {

using Bytes = std::vector<uint8_t>;

// Every fixture method reaches the adapter table and the control interface through this one
// accessor, so all tests in this file drive the same loaded library; each test loads its own world
// into it before use.
test::SimLibraries& Library() {
  return test::LoadedSimLibraries();
}

// Accepts hex both packed and spaced, as the tests use both forms ("0102030405", "02 00 00 00 01
// 01" and groups like "a1b2c3d4e5 a1b2c3d4e5").
Bytes Hex(std::string_view text) {
  return test::HexBytes(text);
}

// One present adapter, instance 0007, named Dudivo0; Open() defaults to that name and many tests
// append further sections to this text. The driver-version line is read back as 0x01021A05, one
// byte per dotted part (26 is 0x1A).
constexpr std::string_view kOneAdapter = R"(
[adapter]
instance = 0007
name = Dudivo0
description = Dudivo USB Wireless LAN Adapter
matching-device-id = USB\VID_F1E3&PID_F1B1
mac = 02:0A:0B:0C:0D:0E
driver-version = 1.2.26.5
)";

// Fixture that ties the library to a virtual clock, so scan times, WZC switches, EAP delays,
// traffic counters and slow calls only move when a test calls AdvanceBy. The library keeps a
// pointer to sim_clock_ and the injected failures set by commands, so SetUp and TearDown bracket
// each test to install and undo both.
class SimAdapterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without an adapter table every test fails here, with the library's load error as the
    // message.
    ASSERT_TRUE(Library().adapter) << Library().error;
    clock_.SetStallLimit(std::chrono::milliseconds(60000));
    // The library is given a clock structure built from clock_, so slow exports advance clock_ and
    // timed events read it; it must be set before the first export call of the test.
    sim_clock_ = sim::SimClockOf(clock_);
    control().set_clock(&sim_clock_);
    // Starts each test with an empty call log, so CallLog() sees only that test's calls.
    control().clear_call_log();
  }
  void TearDown() override {
    // If loading failed, SetUp already failed and nothing was installed to undo.
    if (!Library().adapter) return;
    // Detaches the clock before clock_ and sim_clock_ are destroyed with the fixture, so the
    // library holds no pointer to them between tests.
    control().set_clock(nullptr);
    // A bare "ok", which CommandsReplyWordForWord shows is accepted, is sent after every test to
    // lift injected failures before the next one.
    Command("ok");
  }

  const AdapterLibrary& lib() { return Library().adapter->table; }
  const test::SimControl& control() { return Library().control; }

  // Replaces the whole simulated world with the scenario text; a refused scenario fails the test
  // and prints the library's message, whose "line N:" prefix
  // ParseErrorsNameTheLineAndLeaveTheWorldAsItWas checks.
  void Load(std::string_view text) {
    char error[512] = "";
    ASSERT_EQ(control().load(std::string(text).c_str(), error, sizeof(error)), 0) << error;
  }
  // The reverse expectation: the load must be refused (-1); the message is returned so a test can
  // check which line it names.
  std::string LoadError(std::string_view text) {
    char error[512] = "";
    EXPECT_EQ(control().load(std::string(text).c_str(), error, sizeof(error)), -1);
    return error;
  }
  // Sends one control command that must succeed and returns its reply, "ok" for most commands and
  // the answer text for query commands.
  std::string Command(std::string_view text) {
    char reply[512] = "";
    EXPECT_EQ(control().command(std::string(text).c_str(), reply, sizeof(reply)), 0) << text << ": " << reply;
    return reply;
  }
  // Expects the command to be refused with -1 and returns the reason, which tests search for the
  // offending word.
  std::string CommandError(std::string_view text) {
    char reply[512] = "";
    EXPECT_EQ(control().command(std::string(text).c_str(), reply, sizeof(reply)), -1) << text;
    return reply;
  }
  // Two-pass read: a null buffer of size 0 returns the log's length without its terminator, then a
  // buffer one byte larger receives the text and a NUL, which pop_back drops.
  std::string CallLog() {
    std::string text(static_cast<size_t>(control().call_log(nullptr, 0)) + 1, '\0');
    control().call_log(text.data(), static_cast<int32_t>(text.size()));
    text.pop_back();
    return text;
  }

  // Builds a handle by name with handle -1 and asks the library to open it; KvOpenAdapter returns
  // nonzero on success and 0 for an unknown or unplugged adapter, leaving the handle at -1. The
  // zero-initialized struct and the size - 1 bound keep first_name terminated.
  AdapterHandle Open(const char* name = "Dudivo0") {
    AdapterHandle h{};
    h.handle = -1;
    std::strncpy(h.first_name, name, sizeof(h.first_name) - 1);
    EXPECT_NE(lib().KvOpenAdapter(&h), 0) << name;
    return h;
  }

  // Station settings the program would apply before the SSID.
  void Configure(AdapterHandle& h, int type, int auth, int wep_status) {
    // The order the program uses: network type, authentication, encryption status, and only then
    // the SSID through Join.
    ASSERT_EQ(lib().SetWL_NetworkType(&h, type), 0);
    ASSERT_EQ(lib().SetWL_AuthenticationMode(&h, auth), 0);
    ASSERT_EQ(lib().SetWL_WEPStatus(&h, wep_status), 0);
  }
  // Setting the SSID is what triggers the association; tests read QueryWL_ConnectState right
  // after, without advancing the clock, and 0 there means associated, 1 not. Join returns 0 even
  // when nothing matches.
  int32_t Join(AdapterHandle& h, std::string_view ssid) {
    return lib().SetWL_SSID(&h, reinterpret_cast<const uint8_t*>(ssid.data()),
                            static_cast<int32_t>(ssid.size()));
  }
  // The counters are cumulative and only grow while a link carries data; a failed query fails the
  // test and returns zeros.
  std::pair<uint32_t, uint32_t> Frames(AdapterHandle& h) {
    uint32_t sent = 0;
    uint32_t received = 0;
    EXPECT_EQ(lib().GetTxRxFrameCount(&h, &sent, &received), 0);
    return {sent, received};
  }

  // The fixture's virtual time; nothing advances it except AdvanceBy and calls made slow by the
  // slow command.
  VirtualClock clock_;
  // The library-facing view of clock_, filled in SetUp; TearDown must clear the library's pointer
  // before this member goes away.
  WlanSimClock sim_clock_{};
};

// ---------------------------------------------------------------- identity

TEST_F(SimAdapterTest, ListsThePresentAdaptersWithTheirNamesAndInstances) {
  // The third adapter has present = no, so it must not be listed; the first two keep the order of
  // their sections.
  Load(std::string(kOneAdapter) + R"(
[adapter]
instance = 0012
name = Other0
description = Some Ethernet card
matching-device-id = PCI\VEN_F1E8&DEV_F1D2
[adapter]
instance = 0013
name = Missing0
present = no
)");
  std::vector<NICAdapterEntry> entries(kMaxNICAdapters);
  // The return value is the number of entries written; the second argument is the room in entries.
  ASSERT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), 2);
  EXPECT_STREQ(entries[0].first_name, "Dudivo0");
  EXPECT_STREQ(entries[0].second_name, "Dudivo USB Wireless LAN Adapter");
  EXPECT_STREQ(entries[0].instance_key, "0007");
  EXPECT_STREQ(entries[1].first_name, "Other0");
  EXPECT_STREQ(entries[1].instance_key, "0012");
  // The capacity is a bound.
  EXPECT_EQ(lib().CreateAllNICAdapterList(entries.data(), 1), 1);
}

TEST_F(SimAdapterTest, AnswersTheAdaptersIdentity) {
  Load(std::string(kOneAdapter) + R"(
usb = 1.1
region = 0x10
rates = 1* 2* 5.5* 11*
mode = ap
)");
  AdapterHandle h = Open();
  EXPECT_NE(h.handle, -1);
  EXPECT_EQ(static_cast<uint32_t>(lib().QueryWL_DriverVersion(&h)), 0x01021A05u);
  std::array<uint8_t, 6> mac{};
  EXPECT_EQ(lib().GetNICAdapterMAC(&h, mac.data()), 0);
  EXPECT_EQ(mac, (std::array<uint8_t, 6>{0x02, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}));
  // mode = ap in the scenario makes this query answer 1.
  EXPECT_EQ(lib().QueryWL_OperationMode_STA_AP(&h), 1);
  EXPECT_EQ(lib().QueryWL_OperationRegionCode(&h), 0x10);
  std::array<uint8_t, kSupportedRateBytes> rates{};
  EXPECT_EQ(lib().QueryWL_SupportedRate(&h, rates.data()), 0);
  // Each starred rate is stored in 500 kbit/s units with the top bit set, so 1 Mbit/s becomes 0x82
  // and 5.5 becomes 0x8B; the unused bytes of the 16 are zero.
  EXPECT_EQ(Bytes(rates.begin(), rates.end()), Hex("82 84 8B 96 00 00 00 00 00 00 00 00 00 00 00 00"));
  std::array<uint8_t, kSupportChannelBufferSize> channels{};
  // count goes in as the room in the buffer and comes back as the number of channels written,
  // eleven for region 0x10.
  int32_t count = kSupportChannelBufferSize;
  EXPECT_EQ(lib().QueryWL_SupportChannel(&h, channels.data(), &count), 0);
  EXPECT_EQ(Bytes(channels.begin(), channels.begin() + count), Hex("01 02 03 04 05 06 07 08 09 0A 0B"));

  // The USB port through the vendor property 0x73, then a high-speed port by command.
  uint8_t usb[12] = {};
  // A vendor command is three little-endian words: total length, property number, value; the value
  // is preset to 7 so a written 0 shows up.
  PutLe32(usb, 12);
  PutLe32(usb + 4, 0x73);
  PutLe32(usb + 8, 7);
  EXPECT_EQ(lib().ReadOid(&h, WLAN_OID_VENDOR_COMMAND, usb, 12), 0);
  // The port reads 0 until the usb command marks it high-speed.
  EXPECT_EQ(GetLe32(usb + 8), 0u);
  Command("usb 1");
  EXPECT_EQ(lib().ReadOid(&h, WLAN_OID_VENDOR_COMMAND, usb, 12), 0);
  EXPECT_EQ(GetLe32(usb + 8), 1u);
}

TEST_F(SimAdapterTest, SystemFamiliesGiveTheirCodes) {
  // Each system name maps to two family flags and a version code; pcmcia-delay = yes turns
  // Query_FixWindisPnPBug on for every one of them.
  struct Case {
    const char* os;
    int32_t windows95;
    int32_t windows2000;
    int32_t version;
  };
  const Case cases[] = {
      {"98", 1, 0, 6}, {"me", 1, 0, 6}, {"2000", 0, 1, 6}, {"xp", 0, 0, 7}, {"vista", 0, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // Each pass loads a whole new world, so nothing from the previous system name carries over.
    Load(std::string("[system]\nos = ") + c.os + "\npcmcia-delay = yes\n");
    EXPECT_EQ(lib().QueryWL_IsWindows95(), c.windows95);
    EXPECT_EQ(lib().QueryWL_IsWindows2000(), c.windows2000);
    EXPECT_EQ(lib().KV_GetOSVersion(), c.version);
    EXPECT_EQ(lib().Query_FixWindisPnPBug(), 1);
  }
  // os-version replaces the 7 that xp would otherwise give.
  Load("[system]\nos = xp\nos-version = 9\n");
  EXPECT_EQ(lib().KV_GetOSVersion(), 9);
}

TEST_F(SimAdapterTest, OpeningFollowsTheRecordsName) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  int32_t handle = h.handle;
  // An open record may be opened again and stays as it is.
  EXPECT_NE(lib().KvOpenAdapter(&h), 0);
  EXPECT_EQ(h.handle, handle);
  lib().KvCloseAdapter(&h);
  EXPECT_EQ(h.handle, -1);
  // Closing sets the handle to -1, after which handle queries answer -1.
  EXPECT_EQ(lib().QueryWL_DriverVersion(&h), -1);

  AdapterHandle unknown{};
  unknown.handle = -1;
  std::strcpy(unknown.first_name, "NoSuchAdapter");
  // An unknown name is refused with 0 and leaves the handle untouched at -1.
  EXPECT_EQ(lib().KvOpenAdapter(&unknown), 0);
  EXPECT_EQ(unknown.handle, -1);
  // A handle the library never gave out reaches nothing.
  AdapterHandle forged{};
  forged.handle = 0x12345601;
  EXPECT_EQ(lib().QueryWL_ConnectState(&forged), -1);
  EXPECT_EQ(lib().QueryWL_ConnectState(nullptr), -1);
}

TEST_F(SimAdapterTest, ZeroConfigurationStateAndService) {
  // QueryWL_CheckWZCStatus reports who controls this adapter (0 the program, 1 the service, 2 a
  // third party, as the wzc command's reply lists), while KVQueryWZCStatus reports whether the
  // service is active, which lags a change of control by wzc-switch-ms.
  Load(std::string("[system]\nwzc = service\nwzc-switch-ms = 400\n") + std::string(kOneAdapter));
  AdapterHandle h = Open();
  EXPECT_EQ(lib().QueryWL_CheckWZCStatus(&h), 1);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 1);
  // Handing control to the program: the service answers as before until the switch is over.
  EXPECT_EQ(lib().SetWL_WZCStatus(&h, 0), 0);
  EXPECT_EQ(lib().QueryWL_CheckWZCStatus(&h), 0);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 1);
  // 399 ms is one short of wzc-switch-ms = 400, so the service still answers 1; the next
  // millisecond completes the switch.
  clock_.AdvanceBy(399);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 1);
  clock_.AdvanceBy(1);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 0);
  // Handing control back to the service takes the same 400 ms before the service reports active.
  EXPECT_EQ(lib().SetWL_WZCStatus(&h, 1), 0);
  clock_.AdvanceBy(400);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 1);
  // A stopped service is not active, whoever controls the adapter.
  EXPECT_EQ(lib().KVStopWZCService(), 0);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 0);
  EXPECT_EQ(lib().KVStartWZCService(), 0);
  EXPECT_EQ(lib().KVQueryWZCStatus(), 1);
  // State 2 comes only from the control command; the program itself may set only 0 or 1.
  Command("wzc third");
  EXPECT_EQ(lib().QueryWL_CheckWZCStatus(&h), 2);
  EXPECT_EQ(lib().SetWL_WZCStatus(&h, 2), -1);
}

// ---------------------------------------------------------------- scan

constexpr std::string_view kScanWorld = R"(
[adapter]
instance = 0007
name = Dudivo0
scan-ms = 200
[network]
ssid = Cafe
bssid = 02:00:00:00:00:01
channel = 6
rssi = -50
rates = 1* 2* 5.5* 11*
[network]
ssid = "Home\x00Net"
bssid = 02:00:00:00:00:02
frequency = 2462000
rssi = -70
security = wpa2-psk
passphrase = correct horse
rates = 1* 2* 5.5* 11* 6 9 12 18 24 36
ie = DD 07 00 50 F2 02 00 01 00
)";

TEST_F(SimAdapterTest, ScanBufferHasTheNdisLayoutByteForByte) {
  // The buffer holds a 4-byte entry count followed by variable-length entries, each beginning with
  // its own length word.
  Load(kScanWorld);
  AdapterHandle h = Open();
  // The scan starts at virtual 1000 ms, and the first entry's timestamp reads 1 s (40 42 0F 00 is
  // 1,000,000 µs), not the 1.2 s at which results are collected.
  clock_.AdvanceBy(1000);
  ASSERT_EQ(lib().WL_SiteSurveyStart(&h), 0);
  // kScanWorld sets scan-ms = 200, so results are ready exactly when 200 ms have passed.
  clock_.AdvanceBy(200);
  // Pre-filling with 0xEE makes any byte the library does not write, padding included, differ from
  // the zeros the expected entry has.
  std::vector<uint8_t> buffer(kScanResultBufferSize, 0xEE);
  // The return value is the number of entries written, which also stands in the first four bytes.
  ASSERT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 2);
  EXPECT_EQ(GetLe32(buffer.data()), 2u);

  // An 802.11b network: SSID, rates and DS parameter elements after the 12 fixed bytes; 143 bytes padded to
  // 144.
  Bytes first =
      Hex("90 00 00 00"                                       // length
          " 02 00 00 00 00 01 00 00"                          // BSSID, reserved
          " 04 00 00 00"                                      // SSID length
          " 43 61 66 65 00 00 00 00 00 00 00 00 00 00 00 00"  // SSID
          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
          " 00 00 00 00"                                      // privacy
          " CE FF FF FF"                                      // RSSI -50
          " 01 00 00 00"                                      // DSSS
          " 20 00 00 00"                                      // configuration length
          " 64 00 00 00"                                      // beacon period
          " 00 00 00 00"                                      // ATIM window
          " 88 2F 25 00"                                      // 2437000 kHz
          " 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // frequency hopping
          " 01 00 00 00"                                      // infrastructure
          " 82 84 8B 96 00 00 00 00 00 00 00 00 00 00 00 00"  // rates
          " 1B 00 00 00"                                      // IE length 27
          " 40 42 0F 00 00 00 00 00 64 00 21 00"              // timestamp 1 s, interval, ESS + short preamble
          " 00 04 43 61 66 65 01 04 82 84 8B 96 03 01 06"     // SSID, rates, channel 6
          " 00");                                             // padding
  // 116 fixed bytes plus 27 bytes of IEs make 143, rounded up to a multiple of four gives 144.
  ASSERT_EQ(first.size(), 144u);
  EXPECT_EQ(Bytes(buffer.begin() + 4, buffer.begin() + 4 + 144), first);

  // The WPA2 network: privacy, an SSID with a zero byte, ERP, RSN, extended rates, then the extra element.
  const uint8_t* second = buffer.data() + 4 + 144;
  Bytes elements =
      Hex("00 08 48 6F 6D 65 00 4E 65 74"
          " 01 08 82 84 8B 96 0C 12 18 24"
          " 03 01 0B"
          " 2A 01 00"
          " 30 14 01 00 00 0F AC 04 01 00 00 0F AC 04 01 00 00 0F AC 02 00 00"
          " 32 02 30 48"
          " DD 07 00 50 F2 02 00 01 00");
  // 12 fixed IE bytes (8 timestamp, 2 beacon interval, 2 capabilities) plus 61 bytes of elements
  // give 73, so the entry length is (116 + 73 + 3) / 4 * 4 = 192.
  uint32_t ie_length = 12 + static_cast<uint32_t>(elements.size());
  EXPECT_EQ(GetLe32(second), (116 + ie_length + 3) / 4 * 4);
  // The second entry uses the same offsets as the first: SSID length at 12, SSID at 16, privacy at
  // 48, RSSI at 52, type at 56, frequency at 72, rates at 96, IE length at 112, capabilities at
  // 126, elements from 128.
  EXPECT_EQ(GetLe32(second + 12), 8u);
  // The SSID keeps its embedded zero byte, and its length counts all 8 bytes.
  EXPECT_EQ(Bytes(second + 16, second + 24), Hex("48 6F 6D 65 00 4E 65 74"));
  EXPECT_EQ(GetLe32(second + 48), 1u);
  EXPECT_EQ(static_cast<int32_t>(GetLe32(second + 52)), -70);
  EXPECT_EQ(GetLe32(second + 56), 3u);  // OFDM at 2.4 GHz
  // The scenario gives this network's frequency directly; its DS element carries channel 11 (03 01
  // 0B).
  EXPECT_EQ(GetLe32(second + 72), 2462000u);
  // The 16-byte rates field lists all ten rates, while the elements split them: eight in the rates
  // element and the last two (30 48) in the extended rates element.
  EXPECT_EQ(Bytes(second + 96, second + 112), Hex("82 84 8B 96 0C 12 18 24 30 48 00 00 00 00 00 00"));
  EXPECT_EQ(GetLe32(second + 112), ie_length);
  EXPECT_EQ(Bytes(second + 126, second + 128), Hex("31 04"));  // ESS, privacy, short preamble and slot
  EXPECT_EQ(Bytes(second + 128, second + 128 + elements.size()), elements);
}

TEST_F(SimAdapterTest, ScanEntriesThatDoNotFitAreLeftOut) {
  // The buffer has room for the count, the 144-byte first entry and 100 bytes more, less than the
  // second entry's 192, so only one entry is written and counted.
  Load(kScanWorld);
  AdapterHandle h = Open();
  lib().WL_SiteSurveyStart(&h);
  clock_.AdvanceBy(200);
  std::vector<uint8_t> buffer(4 + 144 + 100, 0);
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), static_cast<int32_t>(buffer.size())), 1);
  EXPECT_EQ(GetLe32(buffer.data()), 1u);
  // Four bytes hold the count alone: no entries, still success.
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), 4), 0);
  // Too small even for the count is an error rather than zero entries.
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), 3), -1);
}

TEST_F(SimAdapterTest, ScanResultsComeWhenTheScanIsOver) {
  Load(kScanWorld);
  AdapterHandle h = Open();
  std::vector<uint8_t> buffer(kScanResultBufferSize);
  // No scan has run yet, so there is nothing to report.
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 0);
  lib().WL_SiteSurveyStart(&h);
  clock_.AdvanceBy(199);
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 0);
  clock_.AdvanceBy(1);
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 2);
  // A network that fades below the adapter's sensitivity is not found by the next scan, but the last
  // result stays until that scan is over.
  Command("rssi Cafe -100");
  // Starting a scan does not clear the previous results; they stay readable until the new scan
  // ends.
  lib().WL_SiteSurveyStart(&h);
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 2);
  clock_.AdvanceBy(200);
  EXPECT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 1);
  // Cafe is gone, so the Home\0Net entry comes first and its SSID begins at 4 + 16.
  EXPECT_EQ(buffer[4 + 16], 'H');
}

TEST_F(SimAdapterTest, ScanHearsOnlyTheAdaptersChannelsAndShowsHiddenNetworksWithoutName) {
  Load(std::string(kScanWorld) + R"(
[network]
ssid = Secret
hidden = yes
bssid = 02:00:00:00:00:03
channel = 1
)");
  AdapterHandle h = Open();
  // With only channels 10 and 11, the Home network on 2462000 kHz is heard, while Cafe on 6 and
  // Secret on 1 are not.
  ASSERT_EQ(lib().SetWL_RegionAndSupportChannel(&h, 0x31), 0);  // channels 10 and 11
  lib().WL_SiteSurveyStart(&h);
  clock_.AdvanceBy(200);
  std::vector<uint8_t> buffer(kScanResultBufferSize);
  ASSERT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 1);
  EXPECT_EQ(GetLe32(buffer.data() + 4 + 72), 2462000u);

  // Region 0x30 covers channels 1, 6 and 11 here, so all three networks are heard.
  ASSERT_EQ(lib().SetWL_RegionAndSupportChannel(&h, 0x30), 0);
  lib().WL_SiteSurveyStart(&h);
  clock_.AdvanceBy(200);
  ASSERT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 3);
  const uint8_t* entry = buffer.data() + 4;
  // Each entry begins with its own length, so two hops land on the third entry, the hidden
  // network.
  entry += GetLe32(entry);
  entry += GetLe32(entry);
  EXPECT_EQ(Bytes(entry + 4, entry + 10), Hex("02 00 00 00 00 03"));
  // The hidden network keeps its BSSID but reports an SSID length of 0.
  EXPECT_EQ(GetLe32(entry + 12), 0u);
  // The hidden network is joined by its real name all the same.
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Secret"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
}

// The program's own decoder reads what the library writes: the demonstration world as the site survey lists
// it.
TEST_F(SimAdapterTest, TheProgramsDecoderListsTheDemonstrationWorld) {
  // WLAN_SIM_SCENARIOS is the scenario directory given to the build; reading in binary keeps the
  // file's bytes as written.
  std::ifstream file(std::filesystem::path(WLAN_SIM_SCENARIOS) / "demo.scenario", std::ios::binary);
  Load(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  // The demonstration scenario names its adapter with a braced identifier rather than Dudivo0.
  AdapterHandle h = Open("{6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}");
  lib().WL_SiteSurveyStart(&h);
  clock_.AdvanceBy(100);
  std::vector<uint8_t> buffer(kScanResultBufferSize);
  // All nine networks of the demonstration world are heard within 100 ms of virtual time.
  ASSERT_EQ(lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize), 9);
  // Both WPA modes are turned on in the decoder's options, as the expected rows carry WPA and WPA2
  // names in the encryption column.
  ScanOptions config;
  config.WPAMode = 1;
  config.WPA2Mode = 1;
  std::vector<std::vector<std::string>> rows;
  // Each entry passes through the program's two decoding steps; six columns per row are kept for
  // comparison.
  for (ScanEntry& entry : DecodeScanEntries(buffer)) {
    ScanRow row = DecodeScanRow(std::move(entry), config);
    rows.push_back({row.icon == NetworkIcon::kInfrastructure ? "infra" : "adhoc", row.bssid, row.ssid,
                    row.encryption, row.channel, row.rate_type});
  }
  const std::vector<std::vector<std::string>> expected = {
      {"infra", "02 1A 2B 3C 4D 01", "Home", "WPA2PSK-AES", "6", "802.11g"},
      {"infra", "02 1A 2B 3C 4D 02", "CoffeeShop", "None", "1", "802.11g"},
      {"infra", "02 1A 2B 3C 4D 03", "OldRouter", "WEP", "11", "802.11b"},
      {"infra", "02 1A 2B 3C 4D 04", "Neighbours", "WPAPSK-TKIP", "3", "802.11g"},
      {"infra", "02 1A 2B 3C 4D 05", "Mixed Mode", "WPAPSK-AES", "9",
       "802.11g"},  // the WPA element comes last
      {"infra", "02 1A 2B 3C 4D 06", "Corp", "WPA2-AES", "6", "802.11g"},
      {"infra", "02 1A 2B 3C 4D 07", "Campus", "WPA-TKIP", "13", "802.11g"},
      {"adhoc", "02 1A 2B 3C 4D 08", "LanParty", "None", "4", "802.11g"},
      {"infra", "02 1A 2B 3C 4D 09", "", "None", "2", "802.11g"},
  };
  EXPECT_EQ(rows, expected);
}

// ---------------------------------------------------------------- association

constexpr std::string_view kJoinWorld = R"(
[adapter]
instance = 0007
name = Dudivo0
[network]
ssid = Open
bssid = 02:00:00:00:01:01
channel = 1
rssi = -45
quality = 90
[network]
ssid = Wep
bssid = 02:00:00:00:01:02
channel = 11
security = wep
wep-key = 0 01 02 03 04 05
wep-key = 2 "abcdefghijklm"
wep-auth = open
[network]
ssid = Shared
bssid = 02:00:00:00:01:03
channel = 3
security = wep
wep-key = 0 0102030405
wep-auth = shared
[network]
ssid = Party
bssid = 02:00:00:00:01:04
channel = 4
mode = adhoc
[network]
ssid = Wpa2
bssid = 02:00:00:00:01:05
channel = 6
security = wpa2-psk
passphrase = correct horse
[network]
ssid = Tkip
bssid = 02:00:00:00:01:06
channel = 7
security = wpa-psk
passphrase = correct horse
[network]
ssid = Corp
bssid = 02:00:00:00:01:07
channel = 8
security = wpa2
)";

TEST_F(SimAdapterTest, AssociationRules) {
  // index is the key slot, length_class 0 for a 5-byte key and 1 for a 13-byte one, hex the key
  // bytes.
  struct Key {
    int index;
    int length_class;
    const char* hex;
  };
  // Codes as the case names use them: type 1 infrastructure, 0 ad hoc; authentication 0 open, 1
  // shared, 2 automatic, 4 WPA-PSK, 6 WPA2, 7 WPA2-PSK; encryption status 0 WEP on, 1 off, 4 TKIP,
  // 6 AES.
  struct Case {
    const char* name;
    const char* ssid;
    int type;
    int auth;
    int wep_status;
    std::optional<Key> key;
    bool radio_on;
    bool associates;
  };
  // The Wep network's slot 2 key is the 13 ASCII letters abcdefghijklm, hence the hex 61 to 6D; a
  // right key in the wrong slot, or shared-key authentication asked of an open-system network,
  // must not associate.
  const Case cases[] = {
      {"open network, encryption off", "Open", 1, 0, 1, std::nullopt, true, true},
      {"open network, automatic authentication", "Open", 1, 2, 1, std::nullopt, true, true},
      {"open network with WEP on", "Open", 1, 0, 0, std::nullopt, true, false},
      {"open network, radio off", "Open", 1, 0, 1, std::nullopt, false, false},
      {"open network asked for as ad hoc", "Open", 0, 0, 1, std::nullopt, true, false},
      {"WEP, right key", "Wep", 1, 0, 0, Key{0, 0, "0102030405"}, true, true},
      {"WEP, right 104-bit key at index 2", "Wep", 1, 2, 0, Key{2, 1, "6162636465666768696A6B6C6D"}, true,
       true},
      {"WEP, wrong key", "Wep", 1, 0, 0, Key{0, 0, "0102030406"}, true, false},
      {"WEP, right key at the wrong index", "Wep", 1, 0, 0, Key{1, 0, "0102030405"}, true, false},
      {"WEP, encryption off", "Wep", 1, 0, 1, Key{0, 0, "0102030405"}, true, false},
      {"WEP open system, shared key asked", "Wep", 1, 1, 0, Key{0, 0, "0102030405"}, true, false},
      {"WEP shared key, shared key asked", "Shared", 1, 1, 0, Key{0, 0, "0102030405"}, true, true},
      {"WEP shared key, automatic", "Shared", 1, 2, 0, Key{0, 0, "0102030405"}, true, true},
      {"WEP shared key, open asked", "Shared", 1, 0, 0, Key{0, 0, "0102030405"}, true, false},
      {"ad hoc cell", "Party", 0, 0, 1, std::nullopt, true, true},
      {"ad hoc cell asked for as infrastructure", "Party", 1, 0, 1, std::nullopt, true, false},
      {"WPA2-PSK with AES", "Wpa2", 1, 7, 6, std::nullopt, true, true},
      {"WPA2-PSK with TKIP only", "Wpa2", 1, 7, 4, std::nullopt, true, false},
      {"WPA2-PSK asked as WPA-PSK", "Wpa2", 1, 4, 6, std::nullopt, true, false},
      {"WPA-PSK TKIP with AES enabled", "Tkip", 1, 4, 6, std::nullopt, true, true},
      {"WPA-PSK TKIP with TKIP", "Tkip", 1, 4, 4, std::nullopt, true, true},
      {"WPA2 enterprise", "Corp", 1, 6, 6, std::nullopt, true, true},
      {"WPA2 enterprise asked with a pre-shared key", "Corp", 1, 7, 6, std::nullopt, true, false},
      {"no such network", "Nowhere", 1, 0, 1, std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading per case drops keys, radio state and any association left by the previous case.
    Load(kJoinWorld);
    AdapterHandle h = Open();
    Configure(h, c.type, c.auth, c.wep_status);
    if (c.key) {
      Bytes key = Hex(c.key->hex);
      // The third argument is passed as 1 for every key these tests write.
      ASSERT_EQ(lib().SetWL_WriteKey(&h, c.key->index, c.key->length_class, 1, key.data()), 0);
    }
    // The radio is set on every pass, so only the radio-off case runs with it off.
    ASSERT_EQ(lib().SetWL_KVRadioState(&h, c.radio_on ? 1 : 0), 0);
    ASSERT_EQ(Join(h, c.ssid), 0);
    // Join succeeded in all cases; only the connect state tells association (0) from none (1).
    EXPECT_EQ(lib().QueryWL_ConnectState(&h), c.associates ? 0 : 1);
  }
}

TEST_F(SimAdapterTest, ARandomSsidAssociatesWithNothingAndDropsTheLink) {
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Open"), 0);
  ASSERT_EQ(lib().QueryWL_ConnectState(&h), 0);
  std::array<uint8_t, 32> random{};
  // 32 bytes built from i * 37 + 11, wrapped to a byte, which match no network; setting them
  // replaces the SSID and breaks the Open link.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 37 + 11);
  ASSERT_EQ(lib().SetWL_SSID(&h, random.data(), 32), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  // 33 bytes is one past the 32-byte SSID limit and is refused.
  EXPECT_EQ(lib().SetWL_SSID(&h, random.data(), 33), -1);
}

TEST_F(SimAdapterTest, QueriesAnswerFromTheAssociation) {
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Open"), 0);
  EXPECT_EQ(lib().QueryWL_Channel(&h), 1);
  EXPECT_EQ(lib().QueryWL_NetworkType(&h), 1);
  // Open has no rates line and links at 54000; the unit is kbit/s, as the 11000 below shows.
  EXPECT_EQ(lib().QueryWL_CurrentLinkSpeed(&h), 54000);
  EXPECT_EQ(lib().QueryWL_RSSI(&h), -45);
  EXPECT_EQ(lib().QueryWL_CommQuality(&h), 90);
  std::array<uint8_t, 6> bssid{};
  EXPECT_EQ(lib().QueryWL_BSSID(&h, bssid.data()), 0);
  EXPECT_EQ(Bytes(bssid.begin(), bssid.end()), Hex("02 00 00 00 01 01"));
  std::array<uint8_t, kSSIDQueryBufferSize> ssid{};
  // The return value is the SSID's length; the buffer is not NUL-terminated for the test's sake.
  ASSERT_EQ(lib().QueryWL_SSID(&h, ssid.data()), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ssid.data()), 4), "Open");

  // A desired rate set limits the link speed to the fastest rate in it.
  uint8_t rates[kSupportedRateBytes] = {0x16};
  // 0x16 is 22 units of 500 kbit/s, 11 Mbit/s, so the link speed drops to 11000.
  ASSERT_EQ(lib().SetWL_DesiredRate(&h, rates), 0);
  EXPECT_EQ(lib().QueryWL_CurrentLinkSpeed(&h), 11000);

  // Ad hoc: the cell's channel and type.
  Configure(h, 0, 0, 1);
  ASSERT_EQ(Join(h, "Party"), 0);
  EXPECT_EQ(lib().QueryWL_NetworkType(&h), 0);
  EXPECT_EQ(lib().QueryWL_Channel(&h), 4);

  // Not associated: the configured values; no BSSID, no RSSI.
  ASSERT_EQ(lib().SetWL_Channel(&h, 9), 0);
  ASSERT_EQ(Join(h, "Nowhere"), 0);
  EXPECT_EQ(lib().QueryWL_Channel(&h), 9);
  EXPECT_EQ(lib().QueryWL_NetworkType(&h), 0);
  EXPECT_EQ(lib().QueryWL_CurrentLinkSpeed(&h), 0);
  EXPECT_EQ(lib().QueryWL_BSSID(&h, bssid.data()), -1);
  EXPECT_EQ(lib().QueryWL_RSSI(&h), -1);
}

TEST_F(SimAdapterTest, FrameCountersMoveOnlyWhileDataFlows) {
  // traffic = 20 30 is frames per second sent and received: 1.5 s gives 30 and 45, and 1 s after
  // the rejoin adds 20 and 30.
  Load(R"(
[adapter]
instance = 0007
name = Dudivo0
[network]
ssid = Open
bssid = 02:00:00:00:01:01
channel = 1
traffic = 20 30
)");
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  // Five seconds without a link move nothing.
  clock_.AdvanceBy(5000);
  EXPECT_EQ(Frames(h), std::make_pair(0u, 0u));
  ASSERT_EQ(Join(h, "Open"), 0);
  clock_.AdvanceBy(1500);
  EXPECT_EQ(Frames(h), std::make_pair(30u, 45u));
  // drop ends the link at once, and ten seconds without it add nothing.
  Command("drop");
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  clock_.AdvanceBy(10000);
  EXPECT_EQ(Frames(h), std::make_pair(30u, 45u));
  // The counters go on from where they were.
  ASSERT_EQ(Join(h, "Open"), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(50u, 75u));
}

TEST_F(SimAdapterTest, RssiDriftsOverVirtualTime) {
  // rssi-drift = 8 4000 swings the RSSI up to 8 dB around -60 over a 4000 ms cycle; sampled every
  // 1000 ms it reads base, peak, base, trough, base.
  Load(R"(
[adapter]
instance = 0007
name = Dudivo0
[network]
ssid = Open
bssid = 02:00:00:00:01:01
channel = 1
rssi = -60
rssi-drift = 8 4000
)");
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Open"), 0);
  std::vector<int32_t> seen;
  for (int i = 0; i < 5; ++i) {
    seen.push_back(lib().QueryWL_RSSI(&h));
    clock_.AdvanceBy(1000);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-60, -52, -60, -68, -60}));
}

TEST_F(SimAdapterTest, ALinkEndsWhenItsNetworkGoesAway) {
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Open"), 0);
  Command("rssi Open -99");  // below the default sensitivity of -95 dBm
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  Command("rssi Open -60");
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);  // no rejoin of its own
  ASSERT_EQ(Join(h, "Open"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  // Removing the network by BSSID ends the link at once.
  Command("network remove 02:00:00:00:01:01");
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  // network add takes key=value words with a quoted SSID and comma-separated rates; the link then
  // runs at 11000, the fastest of 1, 2 and 11 Mbit/s.
  Command("network add ssid=\"Open Again\" bssid=02:00:00:00:09:09 channel=2 rates=1*,2*,11");
  ASSERT_EQ(Join(h, "Open Again"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  EXPECT_EQ(lib().QueryWL_CurrentLinkSpeed(&h), 11000);
}

TEST_F(SimAdapterTest, AnEmptySsidJoinsTheStrongestNetworkItCan) {
  // With encryption off and open authentication, an empty SSID joins Open, the strongest network
  // at -45 dBm that this setup can join; the SSID query then returns its 4-byte length.
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(lib().SetWL_SSID(&h, nullptr, 0), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  std::array<uint8_t, kSSIDQueryBufferSize> ssid{};
  EXPECT_EQ(lib().QueryWL_SSID(&h, ssid.data()), 4);

  // Inserts empty-ssid = none after the name line; find runs on another copy of the same text, so
  // its offset fits the copy being changed, and 14 is the length of "name = Dudivo0".
  Load(std::string(kJoinWorld)
           .replace(std::string(kJoinWorld).find("name = Dudivo0"), 14, "name = Dudivo0\nempty-ssid = none"));
  // A new world was loaded, so the adapter is opened again.
  h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(lib().SetWL_SSID(&h, nullptr, 0), 0);
  // With empty-ssid = none, an empty SSID joins nothing.
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
}

TEST_F(SimAdapterTest, SettersStoreWhatQueriesReadBackAndRefuseWhatADriverWould) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  // Defaults before any setter: 2346 for fragmentation and 2347 for RTS/CTS.
  EXPECT_EQ(lib().QueryWL_FragmentationThreshold(&h), 2346);
  EXPECT_EQ(lib().QueryWL_RTS_CTS_Threshold(&h), 2347);
  EXPECT_EQ(lib().SetWL_FragmentationThreshold(&h, 1024), 0);
  EXPECT_EQ(lib().QueryWL_FragmentationThreshold(&h), 1024);
  // 100 is out of range; the refused value leaves the stored 1024.
  EXPECT_EQ(lib().SetWL_FragmentationThreshold(&h, 100), -1);
  EXPECT_EQ(lib().QueryWL_FragmentationThreshold(&h), 1024);
  EXPECT_EQ(lib().SetWL_PSMode(&h, 2), 0);
  EXPECT_EQ(lib().QueryWL_PSMode(&h), 2);
  // 8 is beyond the highest authentication code the driver takes.
  EXPECT_EQ(lib().SetWL_AuthenticationMode(&h, 8), -1);
  EXPECT_EQ(lib().SetWL_KVUseKVXOidState(&h, 3), 0);
  EXPECT_EQ(lib().QueryWL_KVUseKVXOidState(&h), 3);
  EXPECT_EQ(lib().SetWL_OperationRegionCode(&h, 0x41), 0);
  EXPECT_EQ(lib().QueryWL_OperationRegionCode(&h), 0x41);
  // 0x41 is taken as an operation region code but refused as a region with a channel set; 0x50 is
  // accepted and also becomes the operation region code.
  EXPECT_EQ(lib().SetWL_RegionAndSupportChannel(&h, 0x41), -1);
  EXPECT_EQ(lib().SetWL_RegionAndSupportChannel(&h, 0x50), 0);
  EXPECT_EQ(lib().QueryWL_OperationRegionCode(&h), 0x50);
  EXPECT_EQ(lib().SetWL_Channel(&h, 2), -1);  // not a channel of region 0x50
  EXPECT_EQ(lib().SetWL_Channel(&h, 3), 0);
  uint8_t channels[2] = {1, 6};
  EXPECT_EQ(lib().SetWL_SupportChannel(&h, channels, 2), 0);
  uint8_t out[kSupportChannelBufferSize] = {};
  // count = 1 lets only one channel out although two were set, and the first one, channel 1, is
  // returned.
  int32_t count = 1;
  EXPECT_EQ(lib().QueryWL_SupportChannel(&h, out, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(out[0], 1);
  // 101 channels is more than the setter accepts.
  EXPECT_EQ(lib().SetWL_SupportChannel(&h, channels, 101), -1);
  uint8_t key[5] = {1, 2, 3, 4, 5};
  // Slot 4 is past the slots this setter takes, and length class 3 is not one it knows.
  EXPECT_EQ(lib().SetWL_WriteKey(&h, 4, 0, 1, key), -1);
  EXPECT_EQ(lib().SetWL_WriteKey(&h, 0, 3, 1, key), -1);
  // Same three-word layout as the USB read: properties 0x74 and 0x80 are writable, 0x99 is
  // refused.
  uint8_t command[12] = {};
  PutLe32(command, 12);
  PutLe32(command + 4, 0x74);
  PutLe32(command + 8, 2);
  EXPECT_EQ(lib().WriteOid(&h, WLAN_OID_VENDOR_COMMAND, command, 12), 0);
  PutLe32(command + 4, 0x80);
  PutLe32(command + 8, 1);
  EXPECT_EQ(lib().WriteOid(&h, WLAN_OID_VENDOR_COMMAND, command, 12), 0);
  PutLe32(command + 4, 0x99);
  EXPECT_EQ(lib().WriteOid(&h, WLAN_OID_VENDOR_COMMAND, command, 12), -1);
}

// The setters no other test reaches: the value must arrive as the second argument (its range decides) and the
// handle as the first (a closed one is refused).
TEST_F(SimAdapterTest, EachValueSetterTakesTheHandleAndItsValue) {
  struct Case {
    const char* name;
    // Every setter listed shares the function type of SetWL_PSMode, so one member-pointer type
    // covers the whole table.
    PFN_SetWL_PSMode AdapterLibrary::*setter;
    int32_t highest;  // the driver refuses the value after it
  };
  const Case cases[] = {
      {"RTS/CTS threshold", &AdapterLibrary::SetWL_RTS_CTS_Threshold, 2347},
      {"preamble", &AdapterLibrary::SetWL_PreambleMode, 2},
      {"multi-domain", &AdapterLibrary::SetWL_MultiDomainCapability, 1},
      {"WMM QoS", &AdapterLibrary::SetWL_KVWMMQosMode, 1},
      {"transmit power", &AdapterLibrary::SetWLAP_TxPowerLevel, 3},
      {"hidden SSID", &AdapterLibrary::SetWLAP_HideSSIDState, 1},
      {"MAC filter mode", &AdapterLibrary::SetWLAP_FilterMode, 2},
  };
  Load(kOneAdapter);
  AdapterHandle h = Open();
  // Same name as the open handle but handle -1, standing for a closed adapter.
  AdapterHandle closed = h;
  closed.handle = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads the function pointer out of the library table through the member pointer.
    auto set = lib().*c.setter;
    EXPECT_EQ(set(&h, c.highest), 0);
    // One past the highest value, any negative value and a closed handle are all refused with -1.
    EXPECT_EQ(set(&h, c.highest + 1), -1);
    EXPECT_EQ(set(&h, -1), -1);
    EXPECT_EQ(set(&closed, 0), -1);
  }
  // A value inside the range is stored and read back.
  EXPECT_EQ(lib().SetWL_RTS_CTS_Threshold(&h, 1500), 0);
  EXPECT_EQ(lib().QueryWL_RTS_CTS_Threshold(&h), 1500);

  // Exactly kMacFilterListSize bytes are accepted; one more is refused.
  std::vector<uint8_t> list(kMacFilterListSize + 1, 0x02);
  EXPECT_EQ(lib().SetWLAP_FilterList(&h, list.data(), kMacFilterListSize), 0);
  EXPECT_EQ(lib().SetWLAP_FilterList(&h, list.data(), kMacFilterListSize + 1), -1);
  EXPECT_EQ(lib().SetWLAP_FilterList(&closed, list.data(), 6), -1);
}

TEST_F(SimAdapterTest, ADesiredBssidChoosesAmongNetworksOfOneName) {
  // Two networks share the SSID Twin; the weaker -70 one is asked for first, so its being chosen
  // shows the desired BSSID, not signal strength, picks the network.
  Load(std::string(kOneAdapter) +
       "[network]\nssid = Twin\nbssid = 02:00:00:00:02:01\nchannel = 1\nrssi = -40\n"
       "[network]\nssid = Twin\nbssid = 02:00:00:00:02:02\nchannel = 6\nrssi = -70\n");
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  std::array<uint8_t, 6> bssid{};
  for (const char* wanted : {"02 00 00 00 02 02", "02 00 00 00 02 01"}) {
    SCOPED_TRACE(wanted);
    ASSERT_EQ(lib().SetWL_BSSID(&h, Hex(wanted).data()), 0);
    ASSERT_EQ(Join(h, "Twin"), 0);
    ASSERT_EQ(lib().QueryWL_BSSID(&h, bssid.data()), 0);
    EXPECT_EQ(Bytes(bssid.begin(), bssid.end()), Hex(wanted));
  }
  AdapterHandle closed = h;
  closed.handle = -1;
  // The BSSID setter refuses a closed handle like the value setters do.
  EXPECT_EQ(lib().SetWL_BSSID(&closed, Hex("02 00 00 00 02 02").data()), -1);
}

TEST_F(SimAdapterTest, AnAccessPointAdapterIsUpOnceItHasAnSsid) {
  Load(std::string(kOneAdapter) + "mode = ap\ntraffic = 10 4\n");
  AdapterHandle h = Open();
  // An access-point adapter is down until it has an SSID.
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  ASSERT_EQ(Join(h, "WLAN_AP"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  std::array<uint8_t, 6> bssid{};
  EXPECT_EQ(lib().QueryWL_BSSID(&h, bssid.data()), 0);
  // The access point's BSSID is the adapter's own MAC from kOneAdapter.
  EXPECT_EQ(Bytes(bssid.begin(), bssid.end()), Hex("02 0A 0B 0C 0D 0E"));
  clock_.AdvanceBy(2000);
  // traffic = 10 4 over 2 s gives 20 sent and 8 received.
  EXPECT_EQ(Frames(h), std::make_pair(20u, 8u));
  // Radio off takes the access point down, and radio on brings it back without setting the SSID
  // again.
  ASSERT_EQ(lib().SetWL_KVRadioState(&h, 0), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  ASSERT_EQ(lib().SetWL_KVRadioState(&h, 1), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
}

// ---------------------------------------------------------------- faults

TEST_F(SimAdapterTest, FaultsMakeCallsFail) {
  // Each case lists the results of successive calls; this export fails with -1 by default and
  // succeeds with 0 because kOneAdapter is not in AP mode.
  struct Case {
    const char* name;
    const char* command;
    std::vector<int32_t> results;  // of QueryWL_OperationMode_STA_AP, one call after another
  };
  // A count N fails the next N calls, always or no count fails indefinitely, after M lets M calls
  // succeed first, and returns replaces -1 with the given value.
  const Case cases[] = {
      {"always", "fail QueryWL_OperationMode_STA_AP always", {-1, -1, -1}},
      {"no count is always", "fail QueryWL_OperationMode_STA_AP", {-1, -1, -1}},
      {"twice", "fail QueryWL_OperationMode_STA_AP 2", {-1, -1, 0}},
      {"with a value", "fail QueryWL_OperationMode_STA_AP 1 returns 5", {5, 0, 0}},
      {"always with a value", "fail QueryWL_OperationMode_STA_AP always returns 7", {7, 7, 7}},
      {"once after two successes", "fail QueryWL_OperationMode_STA_AP 1 after 2", {0, 0, -1, 0}},
      {"always after one success", "fail QueryWL_OperationMode_STA_AP always after 1", {0, -1, -1, -1}},
      {"no count after one success", "fail QueryWL_OperationMode_STA_AP after 1 returns 9", {0, 9, 9}},
      {"after no success", "fail QueryWL_OperationMode_STA_AP 2 after 0", {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reloads the world and opens a fresh handle before its command.
    Load(kOneAdapter);
    AdapterHandle h = Open();
    Command(c.command);
    std::vector<int32_t> results;
    for (size_t i = 0; i < c.results.size(); ++i) results.push_back(lib().QueryWL_OperationMode_STA_AP(&h));
    EXPECT_EQ(results, c.results);
  }
}

TEST_F(SimAdapterTest, EachExportFailsWithItsOwnFailureValue) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  Command("fail KvOpenAdapter 1");
  // KvOpenAdapter's failure value is 0, the same it gives an unknown adapter.
  EXPECT_EQ(lib().KvOpenAdapter(&h), 0);
  Command("fail QueryWL_IsWindows95 1");
  // The scenario's [faults] section injects a one-time failure at load; QueryWL_IsWindows95 fails
  // with its own value 0, then answers 1 because os = 98.
  Load("[system]\nos = 98\n" + std::string(kOneAdapter) + "\n[faults]\nfail QueryWL_IsWindows95 1\n");
  EXPECT_EQ(lib().QueryWL_IsWindows95(), 0);
  EXPECT_EQ(lib().QueryWL_IsWindows95(), 1);
  Command("fail CreateAllNICAdapterList");
  std::vector<NICAdapterEntry> entries(kMaxNICAdapters);
  // The list fails with -1, and ok CALL lifts that failure for the next call.
  EXPECT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), -1);
  Command("ok CreateAllNICAdapterList");
  EXPECT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), 1);
  // A failing call leaves its buffers alone.
  h = Open();
  Command("fail GetNICAdapterMAC");
  // Pre-filled with 9s so that an untouched buffer is told from one the failed call wrote.
  std::array<uint8_t, 6> mac{9, 9, 9, 9, 9, 9};
  EXPECT_EQ(lib().GetNICAdapterMAC(&h, mac.data()), -1);
  EXPECT_EQ(mac, (std::array<uint8_t, 6>{9, 9, 9, 9, 9, 9}));
  // An unknown export name is refused, and the reply names it.
  EXPECT_NE(CommandError("fail NoSuchCall").find("NoSuchCall"), std::string::npos);
  // Malformed forms: a count of 0, returns without a value, after without a count, a negative or
  // non-numeric count, and after given twice.
  CommandError("fail QueryWL_RSSI 0");
  CommandError("fail QueryWL_RSSI 2 returns");
  CommandError("fail QueryWL_RSSI 2 after");
  CommandError("fail QueryWL_RSSI after -1");
  CommandError("fail QueryWL_RSSI after x");
  CommandError("fail QueryWL_RSSI after 1 after 2");
}

TEST_F(SimAdapterTest, SlowCallsWaitThroughTheClock) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  Command("slow QueryWL_DriverVersion 300");
  uint64_t before = clock_.NowMs();
  EXPECT_NE(lib().QueryWL_DriverVersion(&h), -1);
  // The 300 ms delay shows as exactly 300 ms of virtual time used up inside the call.
  EXPECT_EQ(clock_.NowMs() - before, 300u);
  // A delay of 0 removes it again.
  Command("slow QueryWL_DriverVersion 0");
  before = clock_.NowMs();
  lib().QueryWL_DriverVersion(&h);
  EXPECT_EQ(clock_.NowMs(), before);
  // * applies 50 ms to every export, so two calls cost 100 ms.
  Command("slow * 50");
  before = clock_.NowMs();
  lib().QueryWL_Channel(&h);
  lib().KV_GetOSVersion();
  EXPECT_EQ(clock_.NowMs() - before, 100u);
}

TEST_F(SimAdapterTest, AnAdapterVanishesAndComesBack) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 1);
  // unplug without an argument removes the adapter; the open handle then fails, the list is empty
  // and opening by name is refused.
  Command("unplug");
  EXPECT_EQ(lib().QueryWL_DriverVersion(&h), -1);
  std::vector<NICAdapterEntry> entries(kMaxNICAdapters);
  EXPECT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), 0);
  EXPECT_EQ(lib().KvOpenAdapter(&h), 0);
  // plug names the adapter by its instance key.
  Command("plug 0007");
  EXPECT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), 1);
  // The old handle died with the old driver instance; opening again works, with the defaults back.
  EXPECT_EQ(lib().QueryWL_DriverVersion(&h), -1);
  lib().KvCloseAdapter(&h);
  h = Open();
  EXPECT_NE(lib().QueryWL_DriverVersion(&h), -1);
  // The network type reads 1 on the fresh handle.
  EXPECT_EQ(lib().QueryWL_NetworkType(&h), 1);
  // unplug with an unknown instance is refused, and the reply names it.
  EXPECT_NE(CommandError("unplug 0099").find("0099"), std::string::npos);
}

// ---------------------------------------------------------------- commands and log

TEST_F(SimAdapterTest, CommandsThatAreNotUnderstoodSayWhy) {
  Load(kJoinWorld);
  // Each of these is refused with a reason that is not empty.
  const char* bad[] = {"",
                       "teleport",
                       "rssi Open",
                       "rssi Open loud",
                       "rssi Nowhere -50",
                       "wzc maybe",
                       "usb 2",
                       "region 300",
                       "slow QueryWL_RSSI",
                       "network add ssid=X",
                       "network add ssid=Dup bssid=02:00:00:00:01:01 channel=1",
                       "network remove Nowhere",
                       "network fly"};
  for (const char* command : bad) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(CommandError(command).empty());
  }
}

// A refused script line shows its reply, so each is held word for word; the rows run in order on one world.
TEST_F(SimAdapterTest, CommandsReplyWordForWord) {
  // The rows run in order and change the world, so later rows see earlier plugs, signal levels and
  // failures; command words are case-insensitive (PLUG, Plug, WZC), and wzc also takes a number.
  Load(kJoinWorld);
  struct Case {
    const char* command;
    bool ok;
    const char* reply;
  };
  const Case cases[] = {
      {"", false, "an empty command"},
      {"Teleport now", false, "unknown command 'Teleport'"},
      {"unplug", true, "ok"},
      {"PLUG 0007", true, "ok"},
      {"drop Dudivo0", true, "ok"},
      {"unplug 0007 Dudivo0", false, "unplug takes at most an adapter"},
      {"Plug a b", false, "plug takes at most an adapter"},
      {"drop a b", false, "drop takes at most an adapter"},
      {"drop 0099", false, "no adapter '0099'"},
      {"plug \"Nobody\"", false, "no adapter 'Nobody'"},
      {"rssi Open -50", true, "ok"},
      {"rssi 02:00:00:00:01:02 -120", true, "ok"},
      {"rssi Open", false, "rssi SSID|BSSID DBM, DBM from -120 to -10"},
      {"rssi Open -9", false, "rssi SSID|BSSID DBM, DBM from -120 to -10"},
      {"rssi Nowhere -50", false, "no network Nowhere"},
      {"fail QueryWL_RSSI 2 after 1 returns 5", true, "ok"},
      {"fail QueryWL_RSSI always returns -2147483648", true, "ok"},
      {"slow * 600000", true, "ok"},
      {"ok QueryWL_RSSI", true, "ok"},
      {"ok", true, "ok"},
      {"fail NoSuchCall", false, "no export named 'NoSuchCall'"},
      {"slow NoSuchCall x", false, "no export named 'NoSuchCall'"},
      {"ok NoSuchCall x", false, "no export named 'NoSuchCall'"},
      {"ok QueryWL_RSSI x", false, "ok [CALL]"},
      {"slow QueryWL_RSSI", false, "slow CALL|* MS, MS from 0 to 600000"},
      {"slow * 600001", false, "slow CALL|* MS, MS from 0 to 600000"},
      {"fail", false, "fail CALL [N|always] [after M] [returns VALUE]"},
      {"fail *", false, "fail CALL [N|always] [after M] [returns VALUE]"},
      {"fail QueryWL_RSSI 0", false, "fail CALL [N|always]: N is a count from 1"},
      {"fail QueryWL_RSSI after x", false, "fail CALL ... after M: M is a count of successes from 0"},
      {"fail QueryWL_RSSI 2 returns", false, "fail CALL [N|always] [after M] [returns VALUE]"},
      {"fail QueryWL_RSSI returns 2147483648", false, "fail CALL [N|always] [after M] [returns VALUE]"},
      {"fail QueryWL_RSSI after 1 after 2", false, "fail CALL [N|always] [after M] [returns VALUE]"},
      {"wzc service", true, "ok"},
      {"WZC 2", true, "ok"},
      {"wzc maybe", false, "wzc program|service|third (0, 1, 2)"},
      {"wzc", false, "wzc program|service|third (0, 1, 2)"},
      {"wzc-service stopped", true, "ok"},
      {"wzc-service Running", true, "ok"},
      {"wzc-service paused", false, "wzc-service running|stopped"},
      {"usb 0", true, "ok"},
      {"usb 1 0007", true, "ok"},
      {"usb 2", false, "usb 0|1 [ADAPTER]: 1 for a high-speed port"},
      {"usb 1 0007 x", false, "usb 0|1 [ADAPTER]: 1 for a high-speed port"},
      {"usb 1 0099", false, "no adapter '0099'"},
      {"region 0x30", true, "ok"},
      {"region 16 Dudivo0", true, "ok"},
      {"region 256", false, "region CODE [ADAPTER]"},
      {"region", false, "region CODE [ADAPTER]"},
      {"region 16 0099", false, "no adapter '0099'"},
      {"network add ssid=New bssid=02:00:00:00:09:01 channel=5", true, "ok"},
      {"network remove New", true, "ok"},
      {"network add ssid=Dup bssid=02:00:00:00:01:01 channel=1", false,
       "a network with that bssid is there already"},
      {"network add ssid", false, "'ssid' is not key=value"},
      {"network remove Nowhere", false, "no network Nowhere"},
      {"network remove", false, "network add KEY=VALUE... | network remove SSID|BSSID"},
      {"network fly", false, "network add KEY=VALUE... | network remove SSID|BSSID"},
  };
  // control().command is called directly because the helpers each expect one fixed outcome; the
  // reply must match to the letter.
  for (const Case& c : cases) {
    char reply[512] = "";
    EXPECT_EQ(control().command(c.command, reply, sizeof(reply)), c.ok ? 0 : -1) << c.command;
    EXPECT_STREQ(reply, c.reply) << c.command;
  }
}

TEST_F(SimAdapterTest, NetworkAddStopsAtTheWorldsLimit) {
  Load(kOneAdapter);
  char bssid[32];
  for (int i = 0; i < 512; ++i) {
    // BSSIDs are built from the high and low bytes of i, so all 512 are distinct.
    std::snprintf(bssid, sizeof bssid, "02:00:00:00:%02X:%02X", i >> 8, i & 0xFF);
    ASSERT_EQ(Command("network add ssid=N bssid=" + std::string(bssid) + " channel=1"), "ok") << i;
  }
  // kOneAdapter has no networks, so 512 additions reach the limit and the next is refused for the
  // count, though its BSSID is unused.
  EXPECT_EQ(CommandError("network add ssid=N bssid=02:00:00:00:FF:FF channel=1"), "at most 512 networks");
}

TEST_F(SimAdapterTest, RegionCommandChangesTheChannels) {
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 0);
  Bytes key = Hex("0102030405");
  ASSERT_EQ(lib().SetWL_WriteKey(&h, 0, 0, 1, key.data()), 0);
  ASSERT_EQ(Join(h, "Wep"), 0);  // channel 11
  ASSERT_EQ(lib().QueryWL_ConnectState(&h), 0);
  Command("region 0x50");  // channels 3 to 9
  EXPECT_EQ(lib().QueryWL_OperationRegionCode(&h), 0x50);
  // The link was on channel 11, outside region 0x50, so changing the region ends it.
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
}

TEST_F(SimAdapterTest, QueriesTellTheWorldWithoutChangingIt) {
  Load(kJoinWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 0, 0);
  Bytes key = Hex("0102030405");
  ASSERT_EQ(lib().SetWL_WriteKey(&h, 0, 0, 1, key.data()), 0);
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* query;
    const char* answer;
  };
  // Cases run in order and build on each other; each change runs before the log is cleared, so
  // only the query itself is checked for export calls.
  const Case cases[] = {
      {"radio at first", [] {}, "query radio", "on"},
      {"no link yet", [] {}, "query link", "none"},
      {"present", [] {}, "query present", "yes"},
      {"the link's network, quoted", [&] { ASSERT_EQ(Join(h, "Wep"), 0); }, "query link", "\"Wep\""},
      {"its channel", [] {}, "query channel", "11"},
      {"an adapter by name", [] {}, "query radio Dudivo0", "on"},
      {"radio off", [&] { ASSERT_EQ(lib().SetWL_KVRadioState(&h, 0), 0); }, "query radio", "off"},
      {"radio off has no link", [] {}, "query link", "none"},
      {"unplugged", [&] { Command("unplug"); }, "query present", "no"},
  };
  for (const Case& c : cases) {
    c.change();
    control().clear_call_log();
    EXPECT_EQ(Command(c.query), c.answer) << c.name;
    // A query command reads the world directly and calls no export, so the log stays empty.
    EXPECT_EQ(CallLog(), "") << c.name;
  }
  EXPECT_NE(CommandError("query weather").find("query radio|link|channel|present"), std::string::npos);
  EXPECT_NE(CommandError("query radio Nobody").find("no adapter"), std::string::npos);
}

TEST_F(SimAdapterTest, TheCallLogNamesEveryExportCallInOrder) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  control().clear_call_log();
  lib().QueryWL_DriverVersion(&h);
  lib().QueryWL_CheckWZCStatus(&h);
  Command("fail QueryWL_ConnectState");
  lib().QueryWL_ConnectState(&h);
  lib().KV_GetOSVersion();
  // The QueryWL_ConnectState that failed by injection is logged like the others.
  EXPECT_EQ(CallLog(),
            "QueryWL_DriverVersion\nQueryWL_CheckWZCStatus\nQueryWL_ConnectState\nKV_GetOSVersion\n");
  // A 10-byte buffer still gets the full length returned, with the text cut to 9 characters and a
  // NUL.
  char small[10];
  EXPECT_EQ(control().call_log(small, sizeof(small)), static_cast<int32_t>(CallLog().size()));
  EXPECT_STREQ(small, "QueryWL_D");
  control().clear_call_log();
  EXPECT_EQ(CallLog(), "");
  // Off, as a loaded stand-in starts: nothing is kept, and what was is gone.
  lib().KV_GetOSVersion();
  // Turning the log off drops what it held, including the KV_GetOSVersion just logged, and keeps
  // nothing new.
  control().keep_call_log(0);
  lib().QueryWL_DriverVersion(&h);
  EXPECT_EQ(CallLog(), "");
  // Turning it back on logs the next call.
  control().keep_call_log(1);
  lib().QueryWL_DriverVersion(&h);
  EXPECT_EQ(CallLog(), "QueryWL_DriverVersion\n");
}

TEST_F(SimAdapterTest, TheCallLogWithArgumentsShowsSettingsButNoKeyMaterial) {
  Load(kOneAdapter);
  AdapterHandle h = Open();
  // The key and the 31-byte secret share a distinctive pattern so the test can search each log
  // line for it.
  const Bytes key = Hex("a1b2c3d4e5a1b2c3d4e5a1b2c3");
  const Bytes vendor = Hex("01 00 00 00 07 00 00 00 2a 00 00 00");
  const Bytes secret = Hex("a1b2c3d4e5 a1b2c3d4e5 a1b2c3d4e5 a1b2c3d4e5 a1b2c3d4e5 a1b2c3d4e5 a1");
  // An SSID with quotes and a 0x01 byte appears in the log quoted, with \" and \x01 escapes,
  // followed by its length.
  const uint8_t ssid[] = {'M', 'y', ' ', '"', 'N', '"', 0x01};
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string line;
  };
  const Case cases[] = {
      {"no arguments", [&] { lib().QueryWL_RSSI(&h); }, "QueryWL_RSSI"},
      {"a setter's value", [&] { lib().SetWL_NetworkType(&h, 1); }, "SetWL_NetworkType 1"},
      {"a negative value", [&] { lib().SetWLAP_TxPowerLevel(&h, -3); }, "SetWLAP_TxPowerLevel -3"},
      {"an SSID as a quoted text", [&] { lib().SetWL_SSID(&h, ssid, 7); }, R"(SetWL_SSID "My \"N\"\x01" 7)"},
      {"a key's slot, never the key", [&] { lib().SetWL_WriteKey(&h, 2, 1, 1, key.data()); },
       "SetWL_WriteKey 2 1 1"},
      {"a vendor command's bytes", [&] { lib().WriteOid(&h, WLAN_OID_VENDOR_COMMAND, vendor.data(), 12); },
       "WriteOid 0xFF129901 12 01000000070000002a000000"},
      {"another identifier's length only",
       [&] { lib().WriteOid(&h, WLAN_OID_ADD_KEY, secret.data(), static_cast<int32_t>(secret.size())); },
       "WriteOid 0xFF12FF1D 31"},
      {"a read's identifier and room",
       [&] {
         uint8_t buffer[8] = {};
         lib().ReadOid(&h, WLAN_OID_ASSOCIATION_INFORMATION, buffer, 8);
       },
       "ReadOid 0x0D01011F 8"},
      {"a BSSID", [&] { lib().SetWL_BSSID(&h, Hex("02 00 00 00 00 09").data()); },
       "SetWL_BSSID 020000000009"},
      {"the radio", [&] { lib().SetWL_KVRadioState(&h, 0); }, "SetWL_KVRadioState 0"},
  };
  // Each call gets its own cleared log, so the line with arguments is the only one present.
  for (const Case& c : cases) {
    control().clear_call_log();
    c.call();
    // Same two-pass read as CallLog(): length first, then the text with its NUL, which pop_back
    // removes.
    std::string text(static_cast<size_t>(control().call_log_with_args(nullptr, 0)) + 1, '\0');
    control().call_log_with_args(text.data(), static_cast<int32_t>(text.size()));
    text.pop_back();
    EXPECT_EQ(text, c.line + "\n") << c.name;
    // The key pattern must appear in no line, whatever the export.
    EXPECT_EQ(text.find("a1b2c3d4e5"), std::string::npos) << c.name;
    // The names-only log stays as it was.
    EXPECT_EQ(CallLog(), c.line.substr(0, c.line.find(' ')) + "\n") << c.name;
  }
}

TEST_F(SimAdapterTest, DriverKeysAreRegistryTextTheProgramCanRead) {
  // The default world, without a [system] section, writes the NT class key, while os = 98 writes
  // the Windows 95 path; the key ends in the adapter's instance.
  struct Case {
    const char* name;
    const char* system;
    const char* key;
  };
  const Case cases[] = {
      {"NT", "", "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007"},
      {"Windows 95", "[system]\nos = 98\n", "System\\CurrentControlSet\\Services\\Class\\Net\\0007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(std::string(c.system) + std::string(kOneAdapter) + R"(
[adapter]
instance = 0008
name = NoId0
[adapter]
instance = 0009
name = Gone0
matching-device-id = USB\VID_F1E5
present = no
)");
    // The library renders registry import text, read with the usual two-pass size query.
    std::string text(static_cast<size_t>(control().driver_keys(nullptr, 0)) + 1, '\0');
    control().driver_keys(text.data(), static_cast<int32_t>(text.size()));
    text.pop_back();
    MemoryRegistry registry;
    // The text goes through the program's own in-memory registry importer, which must accept it.
    RegImportResult result = registry.ImportReg(text);
    ASSERT_TRUE(result.ok) << result.message << "\n" << text;
    auto id = registry.LocalMachine().ReadValue(c.key, "MatchingDeviceId");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->AsText(), "USB\\VID_F1E3&PID_F1B1");
    // Replacing the last four characters, the instance, reaches 0008's key: present though it has
    // no MatchingDeviceId value.
    std::string other = std::string(c.key).replace(std::string(c.key).size() - 4, 4, "0008");
    EXPECT_TRUE(registry.LocalMachine().KeyExists(other));
    EXPECT_FALSE(registry.LocalMachine().ReadValue(other, "MatchingDeviceId"));
    // An adapter with present = no gets no key at all.
    std::string gone = std::string(c.key).replace(std::string(c.key).size() - 4, 4, "0009");
    EXPECT_FALSE(registry.LocalMachine().KeyExists(gone));
  }
}

// ---------------------------------------------------------------- scenarios

TEST_F(SimAdapterTest, ParseErrorsNameTheLineAndLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;  // start of the message
  };
  // Errors on a single line name that line; missing required keys and a duplicate BSSID are
  // reported at the header line of the section they belong to.
  const Case cases[] = {
      {"unknown section", "[adapter]\ninstance = 0001\nname = A\n[radio]\n", "line 4:"},
      {"unknown key", "\n[network]\nssid = X\nbssid = 02:00:00:00:00:01\ncolour = red\n", "line 5:"},
      {"no section", "# a comment\nname = A\n", "line 2:"},
      {"not key = value", "[system]\nos xp\n", "line 2:"},
      {"bad value", "[system]\nos = 3.11\n", "line 2:"},
      {"twice", "[adapter]\ninstance = 0001\ninstance = 0002\n", "line 3:"},
      {"long SSID", "[network]\nssid = 123456789012345678901234567890123\n", "line 2:"},
      {"bad escape", "[network]\nssid = \"a\\q\"\n", "line 2:"},
      {"unterminated quote", "[network]\nssid = \"abc\n", "line 2:"},
      {"WEP key of 6 bytes", "[network]\nwep-key = 0 010203040506\n", "line 2:"},
      {"passphrase too short", "[network]\npassphrase = short\n", "line 2:"},
      {"network without BSSID", "[adapter]\ninstance = 0001\nname = A\n[network]\nssid = X\nchannel = 1\n",
       "line 4:"},
      {"WEP without key", "[network]\nssid = X\nbssid = 02:00:00:00:00:01\nchannel = 1\nsecurity = wep\n",
       "line 1:"},
      {"adapter without name", "[adapter]\ninstance = 0001\n[network]\n", "line 1:"},
      {"same BSSID twice",
       "[network]\nssid = X\nbssid = 02:00:00:00:00:01\nchannel = 1\n"
       "[network]\nssid = Y\nbssid = 02:00:00:00:00:01\nchannel = 2\n",
       "line 5:"},
      {"bad fault", "[faults]\nfail QueryWL_RSSI always\nfail Nothing\n", "line 3:"},
      {"command not allowed as a fault", "[faults]\nunplug\n", "line 2:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The base world injects a failure making QueryWL_Channel return 3, so the checks after a
    // refused load show failures survive too.
    Load(std::string(kOneAdapter) + "\n[faults]\nfail QueryWL_Channel always returns 3\n");
    std::string error = LoadError(c.text);
    // rfind with position 0 returns 0 only when the message starts with the expected prefix.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    // Still the old world, faults included.
    std::vector<NICAdapterEntry> entries(kMaxNICAdapters);
    ASSERT_EQ(lib().CreateAllNICAdapterList(entries.data(), kMaxNICAdapters), 1);
    EXPECT_STREQ(entries[0].first_name, "Dudivo0");
    AdapterHandle h = Open();
    EXPECT_EQ(lib().QueryWL_Channel(&h), 3);
  }
}

TEST_F(SimAdapterTest, TheShippedScenariosLoad) {
  size_t count = 0;
  // Only files ending in .scenario count; each must load without error.
  for (const auto& entry : std::filesystem::directory_iterator(WLAN_SIM_SCENARIOS)) {
    if (entry.path().extension() != ".scenario") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream file(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Load(text);
    ++count;
  }
  // At least five scenario files must be found and loaded.
  EXPECT_GE(count, 5u);
}

// ---------------------------------------------------------------- WPA and EAP with the access point

constexpr std::string_view kWpaWorld = R"(
[adapter]
instance = 0007
name = Dudivo0
mac = 02:0A:0B:0C:0D:0E
[network]
ssid = Wpa2
bssid = 02:00:00:00:01:05
channel = 6
security = wpa2-psk
passphrase = correct horse
traffic = 10 10
[network]
ssid = Tkip
bssid = 02:00:00:00:01:06
channel = 7
security = wpa-psk
passphrase = correct horse
traffic = 10 10
[network]
ssid = Corp
bssid = 02:00:00:00:01:07
channel = 8
security = wpa2
eap = peap
identity = alice
password = wonderland
server-subject = radius.example
server-issuer = Example Root CA
eap-delay-ms = 300
traffic = 10 10
[network]
ssid = Dynamic
bssid = 02:00:00:00:01:08
channel = 9
security = wep-8021x
eap = tls
client-subject = alice
traffic = 10 10
[certificate]
store = root
subject = Example Root CA
issuer = Example Root CA
[certificate]
store = my
subject = alice | alice@example.com
issuer = Example Root CA
exportable = no
alt-name = alice@example.com
)";

// Matches the mac line of kWpaWorld; the supplicant uses it as its own address.
const wpa::MacAddress kStation = {0x02, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};

// Adds helpers that talk to the simulated access point: EAPOL frames out of it through
// WLAN_SIM_OID_EAPOL_FROM_AP and into it through WLAN_SIM_OID_EAPOL_TO_AP, both as a 4-byte length
// followed by the frame.
class SimAccessPointTest : public SimAdapterTest {
 protected:
  // 0 with a frame, 1 when the access point has none.
  int32_t ReadFrame(AdapterHandle& h, Bytes& frame) {
    std::vector<uint8_t> buffer(4096);
    int32_t result =
        lib().ReadOid(&h, WLAN_SIM_OID_EAPOL_FROM_AP, buffer.data(), static_cast<int32_t>(buffer.size()));
    // Only on 0 is the buffer parsed, as a length word followed by that many frame bytes; -1, seen
    // on open networks and after a drop, is passed back as it is.
    if (result == 0) frame.assign(buffer.begin() + 4, buffer.begin() + 4 + GetLe32(buffer.data()));
    return result;
  }
  // Prefixes the payload with its length and writes it to the given OID; the OID's return value is
  // passed back.
  int32_t Send(AdapterHandle& h, uint32_t oid, const Bytes& payload) {
    Bytes buffer(4 + payload.size());
    PutLe32(buffer.data(), static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), buffer.begin() + 4);
    return lib().WriteOid(&h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
  }
  // The key message: total length, index word (0xE0000000 pairwise, 0x20000001 group), key length,
  // the current BSSID at 12, zero bytes up to 32, then the key.
  int32_t AddKey(AdapterHandle& h, const Bytes& key, bool pairwise) {
    Bytes message(32 + key.size());
    PutLe32(message.data(), static_cast<uint32_t>(message.size()));
    PutLe32(message.data() + 4, pairwise ? 0xE0000000u : 0x20000001u);
    PutLe32(message.data() + 8, static_cast<uint32_t>(key.size()));
    // The BSSID comes from the current association; the query's return value is not checked.
    lib().QueryWL_BSSID(&h, message.data() + 12);
    std::copy(key.begin(), key.end(), message.begin() + 32);
    return lib().WriteOid(&h, WLAN_OID_ADD_KEY, message.data(), static_cast<int32_t>(message.size()));
  }
  // The station's security element from the association request.
  Bytes RequestElement(AdapterHandle& h, uint8_t id) {
    std::vector<uint8_t> info(1000);
    // Request elements start at the offset stored at 20 and end where the response elements begin,
    // at the offset stored at 36.
    if (lib().ReadOid(&h, WLAN_OID_ASSOCIATION_INFORMATION, info.data(), 1000) != 0) return {};
    uint32_t request = GetLe32(info.data() + 20);
    uint32_t response = GetLe32(info.data() + 36);
    Bytes found;
    // Walks type-length elements and keeps the last one with the wanted id; the result is empty if
    // the read fails or no element matches.
    for (uint32_t at = request; at + 2 <= response;) {
      if (info[at] == id) found.assign(info.begin() + at, info.begin() + at + 2 + info[at + 1]);
      at += 2 + info[at + 1];
    }
    return found;
  }
  wpa::Supplicant MakeSupplicant(std::string_view passphrase, std::string_view ssid, wpa::Protocol protocol,
                                 wpa::Cipher cipher, const Bytes& own_element, const wpa::MacAddress& bssid) {
    wpa::SupplicantConfig config;
    config.protocol = protocol;
    config.pairwise = cipher;
    // Group cipher is set to the pairwise one, as each network here uses a single cipher.
    config.group = cipher;
    // The PMK is derived from passphrase and SSID, so a wrong passphrase gives a PMK the access
    // point will not accept.
    config.pmk = *wpa::PassphraseToPsk(passphrase, Bytes(ssid.begin(), ssid.end()));
    config.own_address = kStation;
    config.ap_address = bssid;
    config.ie = own_element;
    // A fixed nonce makes each handshake the same on every run.
    config.nonce = [] { return wpa::Nonce{0x42}; };
    // Every key the supplicant installs is recorded in order, so installed_.front() is the first
    // one.
    config.install = [this](const wpa::InstalledKey& key) {
      installed_.push_back({key.kind, Bytes(key.key.begin(), key.key.end())});
    };
    return wpa::Supplicant(std::move(config));
  }
  // Feeds the access point's frames to the station until the exchange stops; false when a frame is refused.
  bool RunHandshake(AdapterHandle& h, wpa::Supplicant& station) {
    Bytes frame;
    // At most 8 frames; the loop ends when ReadFrame returns 1 (nothing waiting) or -1 (no access
    // point side or dropped).
    for (int round = 0; round < 8 && ReadFrame(h, frame) == 0; ++round) {
      wpa::Step step = station.Receive(frame);
      if (step.outcome != wpa::Outcome::kAccepted) return false;
      // Replies are sent back with their length prefix; an accepted frame with no reply sends
      // nothing.
      if (!step.reply.empty() && Send(h, WLAN_SIM_OID_EAPOL_TO_AP, step.reply) != 0) return false;
    }
    return true;
  }

  // Keys the supplicant installed, in installation order, with their kind.
  std::vector<std::pair<wpa::KeyKind, Bytes>> installed_;
};

TEST_F(SimAccessPointTest, Wpa2PskLinkCarriesDataOnceThePairwiseKeyIsInstalled) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  // WPA2-PSK with AES, codes 7 and 6.
  Configure(h, 1, 7, 6);
  ASSERT_EQ(Join(h, "Wpa2"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  // The RSN element the station sent in its association request, later fed to the supplicant.
  Bytes element = RequestElement(h, 0x30);
  EXPECT_EQ(element, Hex("30 14 01 00 00 0F AC 04 01 00 00 0F AC 04 01 00 00 0F AC 02 00 00"));
  clock_.AdvanceBy(2000);
  // Associated, yet no data flows before keys are in place.
  EXPECT_EQ(Frames(h), std::make_pair(0u, 0u));

  wpa::Supplicant station = MakeSupplicant("correct horse", "Wpa2", wpa::Protocol::kRsn, wpa::Cipher::kCcmp,
                                           element, {0x02, 0, 0, 0, 0x01, 0x05});
  // The station asks for the exchange; the message 1 waiting since the association answers it.
  ASSERT_EQ(Send(h, WLAN_SIM_OID_EAPOL_TO_AP, wpa::BuildEapolStart(1)), 0);
  ASSERT_TRUE(RunHandshake(h, station));
  ASSERT_EQ(station.State(), wpa::SupplicantState::kEstablished);
  ASSERT_FALSE(installed_.empty());
  clock_.AdvanceBy(1000);
  // The supplicant installing keys in itself carries no data; the key must reach the adapter
  // through ADD_KEY.
  EXPECT_EQ(Frames(h), std::make_pair(0u, 0u));

  // A key other than the one agreed carries nothing; the right one does.
  Bytes wrong(16, 0x11);
  ASSERT_EQ(AddKey(h, wrong, true), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(0u, 0u));
  // The first key the supplicant installed starts traffic at the scenario's 10 frames per second
  // each way.
  ASSERT_EQ(AddKey(h, installed_.front().second, true), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(10u, 10u));
}

TEST_F(SimAccessPointTest, WpaTkipRunsTheGroupKeyHandshakeToo) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 4, 4);
  ASSERT_EQ(Join(h, "Tkip"), 0);
  // WPA uses the vendor element DD instead of RSN.
  Bytes element = RequestElement(h, 0xDD);
  EXPECT_EQ(element, Hex("DD 16 00 50 F2 01 01 00 00 50 F2 02 01 00 00 50 F2 02 01 00 00 50 F2 02"));
  wpa::Supplicant station = MakeSupplicant("correct horse", "Tkip", wpa::Protocol::kWpa, wpa::Cipher::kTkip,
                                           element, {0x02, 0, 0, 0, 0x01, 0x06});
  ASSERT_TRUE(RunHandshake(h, station));
  EXPECT_EQ(station.State(), wpa::SupplicantState::kEstablished);
  ASSERT_TRUE(station.InstalledGtk());
  // The pairwise temporal key, as the station derived it, is what opens the link.
  ASSERT_EQ(AddKey(h, station.InstalledPtk()->tk, true), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(10u, 10u));
}

TEST_F(SimAccessPointTest, AWrongPassphraseGetsTheStationDropped) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 7, 6);
  ASSERT_EQ(Join(h, "Wpa2"), 0);
  wpa::Supplicant station = MakeSupplicant("wrong horse", "Wpa2", wpa::Protocol::kRsn, wpa::Cipher::kCcmp,
                                           RequestElement(h, 0x30), {0x02, 0, 0, 0, 0x01, 0x05});
  // The result is ignored: with the wrong PMK the exchange breaks off, and the access point drops
  // the station.
  RunHandshake(h, station);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 1);
  Bytes frame;
  // After the drop no access point side answers, so the read gives -1 rather than 1.
  EXPECT_EQ(ReadFrame(h, frame), -1);
  // Rejoining starts over with a new message 1.
  ASSERT_EQ(Join(h, "Wpa2"), 0);
  EXPECT_EQ(lib().QueryWL_ConnectState(&h), 0);
  EXPECT_EQ(ReadFrame(h, frame), 0);
}

TEST_F(SimAccessPointTest, AnEmptyReadAnswersAtOnce) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 7, 6);
  ASSERT_EQ(Join(h, "Wpa2"), 0);
  Bytes frame;
  ASSERT_EQ(ReadFrame(h, frame), 0);  // message 1
  uint64_t before = clock_.NowMs();
  // A read with nothing waiting returns 1 at once and uses no virtual time.
  EXPECT_EQ(ReadFrame(h, frame), 1);
  EXPECT_EQ(clock_.NowMs(), before);
  // Open networks have no access point side to talk to.
  Load(kJoinWorld);
  h = Open();
  Configure(h, 1, 0, 1);
  ASSERT_EQ(Join(h, "Open"), 0);
  EXPECT_EQ(ReadFrame(h, frame), -1);
  EXPECT_EQ(Send(h, WLAN_SIM_OID_EAPOL_TO_AP, wpa::BuildEapolStart(1)), -1);
}

// The EAP outcome as the tests read it: result from ReadOid (1 pending, 0 ready), status 1
// accepted or 2 refused, a 64-byte MSK on success, and the reason text.
struct EapAnswer {
  int32_t result = -1;
  uint32_t status = 0;
  Bytes msk;
  std::string reason;
};

TEST_F(SimAccessPointTest, EapIsDecidedByTheScenariosCredentials) {
  // Credentials are key=value lines; the method name is case-insensitive, and a refusal names it
  // in lower case.
  struct Case {
    const char* name;
    const char* credentials;
    uint32_t status;
    const char* reason;
  };
  const Case cases[] = {
      {"accepted",
       "method=PEAP\nidentity=alice\npassword=wonderland\nvalidate=1\nca-subject=Example Root CA\n", 1,
       "accepted"},
      {"no validation asked", "method=peap\nidentity=alice\npassword=wonderland\n", 1, "accepted"},
      {"wrong password", "method=PEAP\nidentity=alice\npassword=looking-glass\n", 2, "wrong password"},
      {"unknown identity", "method=PEAP\nidentity=bob\npassword=wonderland\n", 2, "unknown identity"},
      {"method not offered", "method=TLS\nclient-subject=alice\n", 2,
       "the network does not accept EAP method 'tls'"},
      {"server not trusted",
       "method=PEAP\nidentity=alice\npassword=wonderland\nvalidate=1\nca-subject=Other CA\n", 2,
       "server certificate not trusted"},
  };
  // Result layout after the 4-byte prefix: status, MSK length, MSK, then the reason text; the
  // zero-filled vector gives that text a terminator.
  auto read_result = [&](AdapterHandle& h) {
    std::vector<uint8_t> buffer(512);
    EapAnswer answer;
    answer.result =
        lib().ReadOid(&h, WLAN_SIM_OID_EAP_RESULT, buffer.data(), static_cast<int32_t>(buffer.size()));
    const uint8_t* payload = buffer.data() + 4;
    answer.status = GetLe32(payload);
    uint32_t msk_length = GetLe32(payload + 4);
    answer.msk.assign(payload + 8, payload + 8 + msk_length);
    answer.reason = reinterpret_cast<const char*>(payload + 8 + msk_length);
    return answer;
  };
  Bytes first_msk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kWpaWorld);
    AdapterHandle h = Open();
    Configure(h, 1, 6, 6);
    ASSERT_EQ(Join(h, "Corp"), 0);
    // Before any credentials arrive the result is pending.
    EXPECT_EQ(read_result(h).result, 1);
    std::string text = c.credentials;
    ASSERT_EQ(Send(h, WLAN_SIM_OID_EAP_CREDENTIALS, Bytes(text.begin(), text.end())), 0);
    // Corp has eap-delay-ms = 300, so one millisecond short the answer is still pending.
    clock_.AdvanceBy(299);
    EXPECT_EQ(read_result(h).result, 1);  // the server takes its time
    clock_.AdvanceBy(1);
    EapAnswer answer = read_result(h);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.reason, c.reason);
    // The MSK is 64 bytes on success and empty on refusal.
    EXPECT_EQ(answer.msk.size(), c.status == 1 ? 64u : 0u);
    if (c.status == 1 && first_msk.empty()) first_msk = answer.msk;
    if (c.status == 1) {
      EXPECT_EQ(answer.msk, first_msk);  // deterministic for the same credentials
    }
  }
}

TEST_F(SimAccessPointTest, EapSuccessLeadsIntoTheKeyHandshakeWithTheMsk) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  Configure(h, 1, 6, 6);
  ASSERT_EQ(Join(h, "Corp"), 0);
  Bytes frame;
  // An EAP network sends no key frames until EAP has succeeded.
  EXPECT_EQ(ReadFrame(h, frame), 1);  // nothing before EAP
  std::string text = "method=PEAP\nidentity=alice\npassword=wonderland\n";
  ASSERT_EQ(Send(h, WLAN_SIM_OID_EAP_CREDENTIALS, Bytes(text.begin(), text.end())), 0);
  // Corp's 300 ms delay passes, so the result is ready in one read.
  clock_.AdvanceBy(300);
  std::vector<uint8_t> buffer(512);
  ASSERT_EQ(lib().ReadOid(&h, WLAN_SIM_OID_EAP_RESULT, buffer.data(), 512), 0);
  // The MSK starts at 12: 4-byte prefix, status word, length word.
  Bytes msk(buffer.begin() + 12, buffer.begin() + 12 + 64);

  wpa::SupplicantConfig config;
  config.protocol = wpa::Protocol::kRsn;
  config.pairwise = config.group = wpa::Cipher::kCcmp;
  // The PMK is the first 32 bytes of the MSK.
  std::copy_n(msk.begin(), 32, config.pmk.begin());
  config.own_address = kStation;
  config.ap_address = {0x02, 0, 0, 0, 0x01, 0x07};
  config.ie = RequestElement(h, 0x30);
  // Differs from the PSK network's element only in the final suite byte, 01 rather than 02.
  EXPECT_EQ(config.ie, Hex("30 14 01 00 00 0F AC 04 01 00 00 0F AC 04 01 00 00 0F AC 01 00 00"));
  config.nonce = [] { return wpa::Nonce{7}; };
  wpa::Supplicant station(std::move(config));
  ASSERT_TRUE(RunHandshake(h, station));
  ASSERT_EQ(station.State(), wpa::SupplicantState::kEstablished);
  ASSERT_EQ(AddKey(h, station.InstalledPtk()->tk, true), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(10u, 10u));
}

TEST_F(SimAccessPointTest, DynamicWepKeysComeInSignedRc4KeyFramesAfterEap) {
  Load(kWpaWorld);
  AdapterHandle h = Open();
  // Open authentication with WEP on, as for static WEP.
  Configure(h, 1, 0, 0);
  ASSERT_EQ(Join(h, "Dynamic"), 0);
  ASSERT_EQ(lib().QueryWL_ConnectState(&h), 0);
  std::string text = "method=TLS\nclient-subject=alice\n";
  ASSERT_EQ(Send(h, WLAN_SIM_OID_EAP_CREDENTIALS, Bytes(text.begin(), text.end())), 0);
  std::vector<uint8_t> result(512);
  // Dynamic has no eap-delay-ms, so the result is ready without advancing the clock.
  ASSERT_EQ(lib().ReadOid(&h, WLAN_SIM_OID_EAP_RESULT, result.data(), 512), 0);
  ASSERT_EQ(GetLe32(result.data() + 4), 1u);
  Bytes msk(result.begin() + 12, result.begin() + 12 + 64);

  EnsureGcrypt();
  std::vector<std::pair<uint8_t, Bytes>> keys;  // key index byte, key
  Bytes frame;
  while (ReadFrame(h, frame) == 0) {
    // Each key frame is 48 bytes of header and fields followed by a 13-byte encrypted key.
    ASSERT_EQ(frame.size(), 48u + 13u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 7), Hex("01 03 00 39 01 00 0D"));
    Bytes unsigned_frame = frame;
    // The signature covers the frame with its own 16 bytes zeroed, keyed with MSK bytes 32 to 63.
    std::fill(unsigned_frame.begin() + 32, unsigned_frame.begin() + 48, 0);
    auto signature =
        wpa::EapolKeyMic(wpa::KeyVersion::kHmacMd5Rc4, std::span(msk).subspan(32, 32), unsigned_frame);
    ASSERT_TRUE(signature);
    EXPECT_EQ(Bytes(signature->begin(), signature->end()), Bytes(frame.begin() + 32, frame.begin() + 48));
    // The RC4 key is the 16 bytes at 15 to 30 followed by the first 32 MSK bytes; byte 31 is the
    // key index.
    Bytes rc4_key(frame.begin() + 15, frame.begin() + 31);
    rc4_key.insert(rc4_key.end(), msk.begin(), msk.begin() + 32);
    Bytes key(frame.begin() + 48, frame.end());
    gcry_cipher_hd_t cipher = nullptr;
    ASSERT_EQ(gcry_cipher_open(&cipher, GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, 0), 0);
    ASSERT_EQ(gcry_cipher_setkey(cipher, rc4_key.data(), rc4_key.size()), 0);
    ASSERT_EQ(gcry_cipher_decrypt(cipher, key.data(), key.size(), nullptr, 0), 0);
    gcry_cipher_close(cipher);
    // Keys are kept in arrival order with their index byte.
    keys.emplace_back(frame[31], key);
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].first, 0x01);  // broadcast key 1
  EXPECT_EQ(keys[1].first, 0x80);  // unicast key

  // The WEP key message: total length, index word, key length, then the key from byte 12.
  auto add_wep = [&](const Bytes& key, uint32_t index_word) {
    Bytes message(12 + key.size());
    PutLe32(message.data(), static_cast<uint32_t>(message.size()));
    PutLe32(message.data() + 4, index_word);
    PutLe32(message.data() + 8, static_cast<uint32_t>(key.size()));
    std::copy(key.begin(), key.end(), message.begin() + 12);
    return lib().WriteOid(&h, WLAN_OID_ADD_WEP, message.data(), static_cast<int32_t>(message.size()));
  };
  ASSERT_EQ(add_wep(keys[0].second, 1), 0);
  ASSERT_EQ(add_wep(keys[0].second, 0x80000000u), 0);  // the broadcast key as the transmit key: no data
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(0u, 0u));
  // With the unicast key as the transmit key, traffic starts at 10 frames per second each way.
  ASSERT_EQ(add_wep(keys[1].second, 0x80000000u), 0);
  clock_.AdvanceBy(1000);
  EXPECT_EQ(Frames(h), std::make_pair(10u, 10u));
}

TEST_F(SimAccessPointTest, CertificateStoresAreReadableWithoutAnAdapter) {
  Load(kWpaWorld);
  std::vector<uint8_t> buffer(1024);
  // A null handle is accepted here: the stores belong to the world, not to an adapter.
  ASSERT_EQ(lib().ReadOid(nullptr, WLAN_SIM_OID_CERTIFICATES, buffer.data(), 1024), 0);
  // Tab-separated fields: store, exportable flag (1 unless exportable = no), subject, issuer,
  // alt-name; the spaces around | in the subject are dropped.
  std::string text(reinterpret_cast<char*>(buffer.data() + 4), GetLe32(buffer.data()));
  EXPECT_EQ(text,
            "root\t1\tExample Root CA\tExample Root CA\t\n"
            "my\t0\talice|alice@example.com\tExample Root CA\talice@example.com\n");
  // Too small a buffer learns the size it needs.
  EXPECT_EQ(lib().ReadOid(nullptr, WLAN_SIM_OID_CERTIFICATES, buffer.data(), 10), -1);
  // On refusal the first word of the buffer holds the size the text needs.
  EXPECT_EQ(GetLe32(buffer.data()), text.size());
}

// ---------------------------------------------------------------- threads

TEST_F(SimAdapterTest, TwoThreadsHammeringTheLibrarySeeAConsistentWorld) {
  Load(kJoinWorld);
  std::atomic<bool> bad{false};
  // Each thread holds its own handle by name and reopens it every round, since the main thread
  // keeps unplugging the adapter.
  auto station = [&](int rounds) {
    AdapterHandle h{};
    h.handle = -1;
    std::strcpy(h.first_name, "Dudivo0");
    for (int i = 0; i < rounds; ++i) {
      if (lib().KvOpenAdapter(&h) == 0) continue;  // unplugged for a moment
      lib().SetWL_NetworkType(&h, 1);
      lib().SetWL_AuthenticationMode(&h, 0);
      lib().SetWL_WEPStatus(&h, 1);
      // Alternates between Nowhere and Open, so the link comes and goes while the other thread
      // does the same.
      lib().SetWL_SSID(&h, reinterpret_cast<const uint8_t*>(i % 2 ? "Open" : "Nowhere"), i % 2 ? 4 : 7);
      int32_t state = lib().QueryWL_ConnectState(&h);
      // Besides 0 and 1, -1 is allowed because an unplug may land between the open and the query.
      if (state != 0 && state != 1 && state != -1) bad = true;
      uint32_t sent = 0;
      uint32_t received = 0;
      lib().GetTxRxFrameCount(&h, &sent, &received);
      std::vector<uint8_t> buffer(kScanResultBufferSize);
      lib().WL_SiteSurveyStart(&h);
      int32_t count = lib().WL_RetrieveSiteSurveyData(&h, buffer.data(), kScanResultBufferSize);
      // kJoinWorld has seven networks, so a larger count cannot come from any state of this world.
      if (count > 7) bad = true;
      std::array<uint8_t, kSSIDQueryBufferSize> ssid{};
      // No SSID in any state can exceed 32 bytes.
      if (lib().QueryWL_SSID(&h, ssid.data()) > 32) bad = true;
    }
  };
  std::thread first(station, 300);
  std::thread second(station, 300);
  // The main thread races 100 rounds of plug and unplug, signal changes, injected failures and log
  // reads against the two station threads.
  for (int i = 0; i < 100; ++i) {
    char reply[128];
    control().command(i % 2 ? "unplug" : "plug", reply, sizeof(reply));
    control().command("rssi Open -50", reply, sizeof(reply));
    control().command(i % 3 ? "fail QueryWL_RSSI 1" : "ok", reply, sizeof(reply));
    char log[64];
    control().call_log(log, sizeof(log));
  }
  // Leaves the adapter present, so the threads' remaining rounds can open it.
  Command("plug");
  first.join();
  second.join();
  // Only results impossible in any state of the world fail the test; which values each call saw
  // depends on timing.
  EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace wlan
