/*
 * Checks the single-value setters one by one. Each sends one library call, or an open and a vendor
 * OID write, and records the value in the live record only when the library takes it. Values go
 * into the record of the current mode, except the operation region, which goes into both records.
 * SSIDs, WEP keys, rate sets and the MAC filter list are turned into the text form the record
 * keeps.
 */
#include <gtest/gtest.h>

#include "adapter/apply.h"
#include "store/hex_text.h"
#include "support/adapter_fixture.h"

namespace wlan {
namespace {

using Calls = std::vector<std::string>;

class SettersTest : public test::AdapterFixture {};

// Each case pairs a setter with its library call and record name. Every setter shares the
// signature int(AdapterAccess&, int), so one loop checks them all: 7 is taken and recorded, then
// -3 is refused and the record keeps 7.
TEST_F(SettersTest, IntegerSettersRecordOnlyWhatTheLibraryTakes) {
  struct Case {
    int (*setter)(AdapterAccess&, int);
    const char* call;
    const char* value_name;
  };
  const Case cases[] = {
      {ApplyHideSSID, "SetWLAP_HideSSIDState", "HideSSID"},
      {ApplyChannel, "SetWL_Channel", "Channel"},
      {ApplyNetworkType, "SetWL_NetworkType", "NetworkType"},
      {ApplyWEPStatus, "SetWL_WEPStatus", "WEPStatus"},
      {ApplyAuthenticationMode, "SetWL_AuthenticationMode", "AuthenticationMode"},
      {ApplyPowerSaveMode, "SetWL_PSMode", "PowerSaveMode"},
      {ApplyFragmentationThreshold, "SetWL_FragmentationThreshold", "FragmentationThreshold"},
      {ApplyRTSThreshold, "SetWL_RTS_CTS_Threshold", "RTSThreshold"},
      {ApplyPreambleMode, "SetWL_PreambleMode", "PreambleMode"},
      {ApplyTxPowerLevel, "SetWLAP_TxPowerLevel", "TxPowerLevel"},
      {ApplyMACFilterMode, "SetWLAP_FilterMode", "MACFilterMode"},
      {ApplyMultiDomainCapability, "SetWL_MultiDomainCapability", "MultiDomainCapability"},
      {ApplyWMMQosMode, "SetWL_KVWMMQosMode", "WMMQosMode"},
  };
  for (const Case& c : cases) {
    fake_.calls.clear();
    EXPECT_EQ(c.setter(access_, 7), 0) << c.call;
    EXPECT_EQ(fake_.calls, Calls{std::string(c.call) + "(7)"});
    EXPECT_EQ(Live(kStationMode, c.value_name), "7") << c.value_name;

    fake_.Queue(c.call, {-1});
    EXPECT_EQ(c.setter(access_, -3), -1) << c.call;
    EXPECT_EQ(Live(kStationMode, c.value_name), "7") << "a refused value is not recorded: " << c.value_name;
  }
}

// In access-point mode a channel goes only into the access-point record.
TEST_F(SettersTest, SettersRecordInTheCurrentModesRecord) {
  mode_ = kAccessPointMode;
  ApplyChannel(access_, 11);
  EXPECT_EQ(Live(kAccessPointMode, "Channel"), "11");
  EXPECT_EQ(Live(kStationMode, "Channel"), "");
  // The region goes to both records whatever the mode.
  mode_ = kStationMode;
  EXPECT_EQ(ApplyOperationRegion(access_, 0x30), 0);
  EXPECT_EQ(Live(kStationMode, "OperationRegion"), "48");
  EXPECT_EQ(Live(kAccessPointMode, "OperationRegion"), "48");
  // RecordKeyFormat stores its argument under RadioHexString in the station record.
  EXPECT_EQ(RecordKeyFormat(access_, 1), 0);
  EXPECT_EQ(Live(kStationMode, "RadioHexString"), "1");
}

// All five bytes go to the library, but the record stops at the zero byte. A 40-byte name is cut
// to 32 both in the call and in the record.
TEST_F(SettersTest, SSIDIsRecordedUpToItsFirstZeroByte) {
  const uint8_t ssid[] = {'N', 'e', 't', 0, 'x'};
  EXPECT_EQ(ApplySSID(access_, ssid), 0);
  EXPECT_EQ(fake_.calls.back(), "SetWL_SSID(4E 65 74 00 78,5)");
  EXPECT_EQ(Live(kStationMode, "SSID"), "Net");
  std::string long_ssid(40, 'a');
  ApplySSID(access_, {reinterpret_cast<const uint8_t*>(long_ssid.data()), long_ssid.size()});
  EXPECT_EQ(Live(kStationMode, "SSID"), std::string(32, 'a'));
  EXPECT_TRUE(fake_.calls.back().ends_with(",32)"));
}

// ApplyWEPKey takes index, length class, transmit flag and key bytes. A non-transmit key is only
// recorded, here as the 13 bytes of class 1, and WEPKeyLength stays empty. A transmit key of class
// 0 sends and records the first five bytes, and also records length 64 and default key 1.
TEST_F(SettersTest, WEPKeyGoesToTheAdapterOnlyAsTheTransmitKey) {
  const uint8_t key[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(ApplyWEPKey(access_, 2, 1, false, key), 0);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(Live(kStationMode, "WEPKey128_2"), "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
  EXPECT_EQ(Live(kStationMode, "WEPKeyLength"), "");

  EXPECT_EQ(ApplyWEPKey(access_, 1, 0, true, key), 0);
  EXPECT_EQ(fake_.calls, Calls{"SetWL_WriteKey(1,0,1,01 02 03 04 05)"});
  EXPECT_EQ(Live(kStationMode, "WEPKey64_1"), "01 02 03 04 05");
  EXPECT_EQ(Live(kStationMode, "WEPKeyLength"), "64");
  EXPECT_EQ(Live(kStationMode, "WEPDefaultKeyId"), "1");

  // A refused write records nothing, and index 4 is rejected.
  fake_.Queue("SetWL_WriteKey", {-1});
  EXPECT_EQ(ApplyWEPKey(access_, 3, 2, true, key), -1);
  EXPECT_EQ(Live(kStationMode, "WEPKey256_3"), "");
  EXPECT_EQ(Live(kStationMode, "WEPDefaultKeyId"), "1");
  EXPECT_EQ(ApplyWEPKey(access_, 4, 0, false, key), -1);
}

TEST_F(SettersTest, RatesAndMacFilterListAreRecordedAsHex) {
  std::array<uint8_t, 16> rates = {0x02, 0x04, 0x0B, 0x16};
  // The four rate bytes are recorded padded to the full 16.
  EXPECT_EQ(ApplyDesiredRate(access_, rates), 0);
  EXPECT_EQ(Live(kStationMode, "DesiredRate"), "02 04 0B 16 00 00 00 00 00 00 00 00 00 00 00 00");

  mode_ = kAccessPointMode;
  // Entry 1 starts at byte 7: an in-use byte, then the six address bytes at 8 to 13. Entries left
  // at zero, such as 15, are recorded as six zero bytes.
  std::array<uint8_t, 112> list{};
  list[7] = 1;
  for (int i = 0; i < 6; ++i) list[8 + i] = static_cast<uint8_t>(0xA0 + i);
  EXPECT_EQ(ApplyMACFilterList(access_, list), 0);
  EXPECT_EQ(Live(kAccessPointMode, "MACFilterAddr1"), "A0 A1 A2 A3 A4 A5");
  EXPECT_EQ(Live(kAccessPointMode, "MACFilterAddr15"), "00 00 00 00 00 00");
}

TEST_F(SettersTest, VendorCommands) {
  // Each vendor command opens the adapter and then writes a 12-byte request to one fixed OID. The
  // transmit-power command carries its level and records it once written.
  EXPECT_EQ(SendVendorCommand80(access_), 0);
  EXPECT_EQ(fake_.calls,
            (Calls{"KvOpenAdapter()", "WriteOid(FF129901,0C 00 00 00 80 00 00 00 01 00 00 00)"}));
  fake_.calls.clear();
  EXPECT_EQ(ApplyTxPowerCommand(access_, 2), 0);
  EXPECT_EQ(fake_.calls.back(), "WriteOid(FF129901,0C 00 00 00 74 00 00 00 02 00 00 00)");
  EXPECT_EQ(Live(kStationMode, "TxPowerLevel"), "2");

  fake_.calls.clear();
  // A failed open stops before the write. A write result of 5 returns -1 and leaves the recorded
  // level at 2.
  fake_.Queue("KvOpenAdapter", {0});
  EXPECT_EQ(SendTxPowerCommand(access_, 1), -1);
  EXPECT_EQ(fake_.calls, Calls{"KvOpenAdapter()"});
  fake_.Queue("WriteOid", {5});
  EXPECT_EQ(ApplyTxPowerCommand(access_, 3), -1);
  EXPECT_EQ(Live(kStationMode, "TxPowerLevel"), "2");
}

// ApplyRegionChannels opens the adapter, sets the region and sends that region's channel list with
// its count. Code 0x41 returns -1 right after the open, with no region or channel call.
TEST_F(SettersTest, RegionChannels) {
  struct Case {
    int code;
    int result;
    Calls calls;
  };
  const Case cases[] = {
      {0x31, 0, {"KvOpenAdapter()", "SetWL_OperationRegionCode(49)", "SetWL_SupportChannel(0A 0B,2)"}},
      {0x00, 0, {"KvOpenAdapter()", "SetWL_OperationRegionCode(0)", "SetWL_SupportChannel(,0)"}},
      {0x50,
       0,
       {"KvOpenAdapter()", "SetWL_OperationRegionCode(80)", "SetWL_SupportChannel(03 04 05 06 07 08 09,7)"}},
      {0x41, -1, {"KvOpenAdapter()"}},
  };
  for (const Case& c : cases) {
    fake_.calls.clear();
    EXPECT_EQ(ApplyRegionChannels(access_, c.code), c.result) << c.code;
    EXPECT_EQ(fake_.calls, c.calls) << c.code;
  }
  // RegionChannels gives the table directly: 14 channels for 0x40, and a list ending at 13 for
  // 0x30.
  EXPECT_EQ(RegionChannels(0x40)->size(), 14u);
  EXPECT_EQ(RegionChannels(0x30)->back(), 13);
}

}  // namespace
}  // namespace wlan
