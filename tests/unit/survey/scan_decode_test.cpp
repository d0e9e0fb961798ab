/*
 * Checks the steps that turn the survey buffer into list rows: string table texts, channel from
 * frequency, 802.11b or g from the rate list, security types from WPA and RSN elements, the
 * encryption and signal texts, the fixed-size SSID and mode table, and DecodeScanList, which
 * combines them for each entry. Buffers and elements are laid out with the scan builder, so each
 * expected text follows from the fields given. ScanListTest decodes into one NetworkRowTable kept
 * across calls within a test, so a refill is checked against what the earlier decode left there.
 */
#include "survey/scan_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_builder.h"
#include "survey/survey_strings.h"

namespace wlan {
namespace {

using test::Bytes;
using test::Concat;
using test::EntryBytes;
using test::EntryFields;
using test::MakeElement;
using test::RsnElement;
using test::ScanBuffer;
using test::SuiteLists;
using test::WpaElement;

// Suite type bytes of the two element kinds.
constexpr uint8_t kTkip = 2;
constexpr uint8_t kCcmp = 4;
constexpr uint8_t kAkmDot1X = 1;
constexpr uint8_t kAkmPsk = 2;

// Only the two mode switches and Show_dBm are set; every other option keeps its default.
ScanOptions Config(int wpa_mode, int wpa2_mode, int show_dbm = 0) {
  ScanOptions config;
  config.WPAMode = wpa_mode;
  config.WPA2Mode = wpa2_mode;
  config.Show_dBm = show_dbm;
  return config;
}

TEST(SurveyStringsTest, StringTableTexts) {
  // Ids 48 to 57 map to these texts, with both 49 and 55 giving WEP; the ids just outside the
  // range give empty text.
  const std::pair<int, const char*> expected[] = {{48, "Auto"},   {49, "WEP"},  {50, "WPA2PSK"}, {51, "WPA"},
                                                  {52, "WPAPSK"}, {53, "WPA2"}, {54, "None"},    {55, "WEP"},
                                                  {56, "TKIP"},   {57, "AES"}};
  for (auto [id, text] : expected) EXPECT_EQ(SurveyString(id), text) << id;
  EXPECT_EQ(SurveyString(47), "");
  EXPECT_EQ(SurveyString(58), "");
}

TEST(DecodeChannelTest, Frequencies) {
  // From 2412000 to 2483999 the channel is (frequency - 2407000) / 5000 with integer division, so
  // 2412999 gives 1 and 2483999 gives 15, while 2484000 alone gives 14. From 5000000 to 6000000 it
  // is (frequency - 5000000) / 5000, so 5180000 gives 36 and 5000000 gives 0. Any other frequency
  // gives "Unknow".
  const std::pair<uint32_t, const char*> cases[] = {
      {2412000, "1"},  {2437000, "6"},         {2467000, "12"},     {2472000, "13"},     {2484000, "14"},
      {2483999, "15"}, {2411999, "Unknow"},    {2484001, "Unknow"}, {2412999, "1"},      {5000000, "0"},
      {5180000, "36"}, {5745000, "149"},       {6000000, "200"},    {6000001, "Unknow"}, {4999999, "Unknow"},
      {0, "Unknow"},   {0xFFFFFFFF, "Unknow"},
  };
  for (auto [frequency, text] : cases) EXPECT_EQ(DecodeChannel(frequency), text) << frequency;
}

TEST(DecodeRateTypeTest, LastRateDecides) {
  struct Case {
    const char* name;
    Bytes rates;
    const char* type;
  };
  // The list ends at its first 0 byte or after 16 bytes, and the last rate before that end
  // decides, with the 0x80 bit ignored, so 0x16 and 0x96 both read as b. An empty list, or one
  // that starts with 0, decides as a rate of 0; 0x80 is such a rate rather than an end. In the
  // 17-byte case the 16th byte, 0x96, decides and the 0x6C after it is not read.
  const Case cases[] = {
      {"1, 2, 5.5, 11", {0x82, 0x84, 0x8B, 0x96}, "802.11b"},
      {"b rates then g rates", {0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C}, "802.11g"},
      {"last rate 5.5", {0x82, 0x84, 0x8B}, "802.11g"},
      {"last rate 5.0", {0x82, 0x0A}, "802.11b"},
      {"11 without the basic bit", {0x16}, "802.11b"},
      {"empty list counts as 0", {}, "802.11g"},
      {"leading 0 ends the list", {0x00, 0x96}, "802.11g"},
      {"0 ends the list after 11", {0x96, 0x00, 0x6C}, "802.11b"},
      {"0x80 is a rate of 0, not the end", {0x96, 0x80}, "802.11g"},
      {"only 16 bytes are walked",
       {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C, 0x6C, 0x6C, 0x6C, 0x96, 0x6C},
       "802.11b"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeRateType(c.rates), c.type) << c.name;
}

// The expected result, in order: whether a WPA and an RSN element were found, the cipher and AKM
// suite types, and, when given, that the walk ended on malformed bytes.
struct SecurityCase {
  const char* name;
  Bytes elements;
  SecurityElements found;
};

// Each WPA or RSN element sets its found flag and replaces the cipher and AKM types with the first
// suite of its lists, so the later of two elements wins, and an empty list leaves that type as it
// was. With a pairwise count of 3, the 12 bytes after the count (one suite, the AKM count, the AKM
// suite and the capabilities) are all read as pairwise suites: the first is CCMP and nothing is
// left for an AKM.
TEST(ParseSecurityElementsTest, ElementsAndOverrides) {
  // Same OUI as the WPA element but type 2 after it, where WpaElement writes 1, so it is not read
  // as WPA.
  const Bytes wmm = MakeElement(221, {0x00, 0x50, 0xF2, 0x02, 0x01, 0x01, 0x00});
  // An RSN of version only, or one cut inside its pairwise count, is still found, with both types
  // left at zero, and the walk goes on to later elements.
  const SecurityCase cases[] = {
      {"nothing", {}, {}},
      {"other elements only", Concat({test::SsidElement("x"), MakeElement(1, {0x82, 0x84})}), {}},
      {"WPA TKIP PSK", WpaElement(kTkip, kAkmPsk), {true, false, kTkip, kAkmPsk}},
      {"RSN CCMP 802.1X", RsnElement(kCcmp, kAkmDot1X), {false, true, kCcmp, kAkmDot1X}},
      {"RSN then WPA: WPA wins",
       Concat({RsnElement(kCcmp, kAkmPsk), WpaElement(kTkip, kAkmPsk)}),
       {true, true, kTkip, kAkmPsk}},
      {"WPA then RSN: RSN wins",
       Concat({WpaElement(kTkip, kAkmDot1X), RsnElement(kCcmp, kAkmPsk)}),
       {true, true, kCcmp, kAkmPsk}},
      {"WMM changes nothing", Concat({RsnElement(kCcmp, kAkmPsk), wmm}), {false, true, kCcmp, kAkmPsk}},
      {"other vendor OUI", MakeElement(221, {0x02, 0x10, 0x18, 0x01, 0x01, 0x00}), {}},
      {"vendor element shorter than an OUI and type", MakeElement(221, {0x00, 0x50, 0xF2}), {}},
      {"first suite of each list counts",
       RsnElement(SuiteLists{{kCcmp, kTkip}, {kAkmPsk, kAkmDot1X}}),
       {false, true, kCcmp, kAkmPsk}},
      {"empty lists keep earlier types",
       Concat({WpaElement(kTkip, kAkmPsk), RsnElement(SuiteLists{{}, {}})}),
       {true, true, kTkip, kAkmPsk}},
      {"later empty pairwise list keeps the cipher, takes the AKM",
       Concat({WpaElement(kTkip, kAkmPsk), RsnElement(SuiteLists{{}, {kAkmDot1X}})}),
       {true, true, kTkip, kAkmDot1X}},
      {"pairwise count that just fits leaves no AKM list",
       RsnElement(SuiteLists{{kCcmp}, {kAkmPsk}, 3}),
       {false, true, kCcmp, 0}},
      {"WPA element of OUI and type only", MakeElement(221, {0x00, 0x50, 0xF2, 0x01}), {true, false, 0, 0}},
      {"RSN of version only", MakeElement(48, {0x01, 0x00}), {false, true, 0, 0}},
      {"RSN cut inside its pairwise count",
       MakeElement(48, {1, 0, 0, 0x0F, 0xAC, 4, 1}),
       {false, true, 0, 0}},
      {"RSN without an AKM list",
       MakeElement(48, {1, 0, 0, 0x0F, 0xAC, 4, 1, 0, 0, 0x0F, 0xAC, 4}),
       {false, true, kCcmp, 0}},
      {"element of suite bytes only after the walk continues",
       Concat({MakeElement(48, {0x01, 0x00}), WpaElement(kTkip, kAkmPsk)}),
       {true, true, kTkip, kAkmPsk}},
  };
  for (const SecurityCase& c : cases) EXPECT_EQ(ParseSecurityElements(c.elements), c.found) << c.name;
}

TEST(ParseSecurityElementsTest, MalformedInputEndsTheWalk) {
  Bytes rsn_past_block = RsnElement(kCcmp, kAkmPsk);
  rsn_past_block[1] += 1;  // body claims one byte more than the block has
  // An element whose length runs past the block is not read at all, so its found flag stays clear.
  // A suite count that runs past its element ends the whole walk as malformed: a pairwise count of
  // 4 needs 16 bytes where 12 remain, so neither type is set and no later element is read. An AKM
  // count of 9 needs 36 bytes where 6 remain, which keeps the cipher this element already set. A
  // bad RSN still sets its found flag.
  const SecurityCase cases[] = {
      {"element past the block is not read",
       Concat({WpaElement(kTkip, kAkmPsk), rsn_past_block}),
       {true, false, kTkip, kAkmPsk, true}},
      {"lone byte after the last element",
       Concat({RsnElement(kCcmp, kAkmPsk), Bytes{48}}),
       {false, true, kCcmp, kAkmPsk, true}},
      {"pairwise count past the element",
       RsnElement(SuiteLists{{kCcmp}, {kAkmPsk}, 4}),
       {false, true, 0, 0, true}},
      {"huge pairwise count", WpaElement(SuiteLists{{kTkip}, {kAkmPsk}, 0xFFFF}), {true, false, 0, 0, true}},
      {"AKM count past the element keeps the cipher",
       RsnElement(SuiteLists{{kCcmp}, {kAkmPsk}, {}, 9}),
       {false, true, kCcmp, 0, true}},
      {"the walk ends: a later element is not read",
       Concat({RsnElement(SuiteLists{{kCcmp}, {kAkmPsk}, 7}), WpaElement(kTkip, kAkmPsk)}),
       {false, true, 0, 0, true}},
      {"types set before the bad element stay",
       Concat({WpaElement(kTkip, kAkmPsk), RsnElement(SuiteLists{{kCcmp}, {kAkmDot1X}, {}, 3})}),
       {true, true, kCcmp, kAkmPsk, true}},
  };
  for (const SecurityCase& c : cases) EXPECT_EQ(ParseSecurityElements(c.elements), c.found) << c.name;
}

TEST(DecodeSecurityTest, AuthenticationAndCipherTexts) {
  struct Case {
    const char* name;
    Bytes elements;
    int wpa_mode;
    int wpa2_mode;
    SecurityTexts texts;
  };
  // In these cases an AKM of 0, as with no element at all, gives Auto, and an AKM other than 0, 1
  // or 2 gives empty text. For 1 and 2 the name comes from WPA when it was found and WPAMode is
  // on, else from RSN when it was found and WPA2Mode is on, else it is empty. The cipher text
  // ignores the modes: 0 None, 1 and 5 WEP, 2 TKIP, 3 and 4 AES, above 5 empty.
  const Case cases[] = {
      {"no elements", {}, 1, 1, {"Auto", "None"}},
      {"WPA PSK", WpaElement(kTkip, kAkmPsk), 1, 1, {"WPAPSK", "TKIP"}},
      {"WPA 802.1X", WpaElement(kTkip, kAkmDot1X), 1, 0, {"WPA", "TKIP"}},
      {"WPA with WPAMode off", WpaElement(kTkip, kAkmPsk), 0, 1, {"", "TKIP"}},
      {"RSN PSK", RsnElement(kCcmp, kAkmPsk), 0, 1, {"WPA2PSK", "AES"}},
      {"RSN 802.1X", RsnElement(kCcmp, kAkmDot1X), 0, 1, {"WPA2", "AES"}},
      {"RSN with both modes off", RsnElement(kCcmp, kAkmPsk), 0, 0, {"", "AES"}},
      {"RSN with only WPAMode", RsnElement(kCcmp, kAkmPsk), 1, 0, {"", "AES"}},
      {"both elements prefer the WPA name",
       Concat({WpaElement(kCcmp, kAkmPsk), RsnElement(kCcmp, kAkmPsk)}),
       1,
       1,
       {"WPAPSK", "AES"}},
      {"both elements, WPAMode off",
       Concat({WpaElement(kCcmp, kAkmPsk), RsnElement(kCcmp, kAkmPsk)}),
       0,
       1,
       {"WPA2PSK", "AES"}},
      {"unknown AKM", RsnElement(kCcmp, 3), 1, 1, {"", "AES"}},
      {"AKM 0", RsnElement(kCcmp, 0), 1, 1, {"Auto", "AES"}},
      {"cipher 0", RsnElement(0, kAkmPsk), 1, 1, {"WPA2PSK", "None"}},
      {"cipher 1", RsnElement(1, kAkmPsk), 1, 1, {"WPA2PSK", "WEP"}},
      {"cipher 3", RsnElement(3, kAkmPsk), 1, 1, {"WPA2PSK", "AES"}},
      {"cipher 5", RsnElement(5, kAkmPsk), 1, 1, {"WPA2PSK", "WEP"}},
      {"cipher 6", RsnElement(6, kAkmPsk), 1, 1, {"WPA2PSK", ""}},
      {"cipher 0xFF", RsnElement(0xFF, kAkmPsk), 1, 1, {"WPA2PSK", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeSecurity(c.elements, Config(c.wpa_mode, c.wpa2_mode)), c.texts) << c.name;
  }
}

TEST(EncryptionTextTest, CombinesOrFallsBackOnPrivacy) {
  struct Case {
    const char* authentication;
    const char* cipher;
    bool privacy;
    const char* text;
  };
  // The two texts are joined with a hyphen even when one of them is empty. The exception is a
  // cipher of None, which gives None, or WEP with the privacy bit, whatever the authentication.
  const Case cases[] = {
      {"WPAPSK", "TKIP", false, "WPAPSK-TKIP"},
      {"WPA2", "AES", true, "WPA2-AES"},
      {"", "AES", false, "-AES"},
      {"WPA2PSK", "", false, "WPA2PSK-"},
      {"Auto", "None", false, "None"},
      {"Auto", "None", true, "WEP"},
      {"WPA2PSK", "None", true, "WEP"},
      {"Auto", "WEP", false, "Auto-WEP"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncryptionText(c.authentication, c.cipher, c.privacy), c.text)
        << c.authentication << "/" << c.cipher << "/" << c.privacy;
  }
}

TEST(FormatSignalTest, PercentOrDbm) {
  // Any RSSI of -40 or above, up to INT32_MAX, gives 100%, and any of -105 or below, down to
  // INT32_MIN, gives 0%; between them, -72 gives 50%.
  const std::pair<int32_t, const char*> percent[] = {
      {-30, "100%"}, {-40, "100%"}, {-41, "98%"}, {-72, "50%"},         {-104, "1%"},
      {-105, "0%"},  {-120, "0%"},  {0, "100%"},  {2147483647, "100%"}, {-2147483647 - 1, "0%"},
  };
  for (auto [rssi, text] : percent) EXPECT_EQ(FormatSignal(rssi, Config(0, 0, 0)), text) << rssi;
  // In dBm the value is printed as it is, sign included, even at the extremes.
  const std::pair<int32_t, const char*> dbm[] = {
      {-30, "-30 dBm"}, {-120, "-120 dBm"}, {0, "0 dBm"}, {5, "5 dBm"}, {-2147483647 - 1, "-2147483648 dBm"},
  };
  for (auto [rssi, text] : dbm) EXPECT_EQ(FormatSignal(rssi, Config(0, 0, 1)), text) << rssi;
}

TEST(NetworkRowTableTest, RowLayout) {
  NetworkRowTable table;
  // A row is 99 bytes: the SSID and its NUL in bytes 0 to 32, then the mode as decimal text from
  // byte 33.
  ASSERT_TRUE(table.SetRow(0, "Home", 1));
  std::span<const char, 99> row = table.RowBytes(0);
  EXPECT_EQ(std::string(row.data(), 5), std::string("Home\0", 5));
  EXPECT_EQ(std::string(row.data() + 33, 2), std::string("1\0", 2));
  for (size_t i = 5; i < 33; ++i) EXPECT_EQ(row[i], '\0') << i;

  const std::string ssid32(32, 'Z');
  ASSERT_TRUE(table.SetRow(1, ssid32, -2147483647 - 1));
  row = table.RowBytes(1);
  EXPECT_EQ(std::string(row.data(), 32), ssid32);
  EXPECT_EQ(row[32], '\0');
  // The longest mode text, 11 characters for INT32_MIN, ends well before byte 98, which stays the
  // final NUL.
  EXPECT_EQ(std::string(row.data() + 33), "-2147483648");
  EXPECT_EQ(row[98], '\0');
  EXPECT_EQ(table.Ssid(1), ssid32);
  EXPECT_EQ(table.InfrastructureMode(1), -2147483647 - 1);
}

TEST(NetworkRowTableTest, BoundsOfRowsAndTexts) {
  NetworkRowTable table;
  // Rows are 0 to 98; row 99 cannot be set and reads back as an empty SSID, mode 0 and zero bytes.
  EXPECT_TRUE(table.SetRow(98, "last", 0));
  EXPECT_FALSE(table.SetRow(99, "beyond", 1));
  EXPECT_EQ(table.Ssid(98), "last");
  EXPECT_EQ(table.Ssid(99), "");
  EXPECT_EQ(table.InfrastructureMode(99), 0);
  for (char byte : table.RowBytes(99)) EXPECT_EQ(byte, '\0');
  // A longer SSID keeps 32 bytes and cannot reach the mode text.
  ASSERT_TRUE(table.SetRow(2, std::string(40, 'L'), 1));
  EXPECT_EQ(table.Ssid(2), std::string(32, 'L'));
  EXPECT_EQ(table.InfrastructureMode(2), 1);
  // An SSID with a NUL reads as a text up to it.
  ASSERT_TRUE(table.SetRow(3, std::string("ab\0cd", 5), 1));
  EXPECT_EQ(table.Ssid(3), "ab");
  // Bytes after the NUL are still stored, though Ssid stops at it.
  EXPECT_EQ(table.RowBytes(3)[3], 'c');
  // Clear zeroes every row.
  table.Clear();
  for (size_t r = 0; r < NetworkRowTable::kRows; ++r) {
    for (char byte : table.RowBytes(r)) ASSERT_EQ(byte, '\0') << r;
  }
}

TEST(NetworkRowTableTest, FindSsidRowStopsAfterTheFirstEmptyRow) {
  NetworkRowTable table;
  // FindSsidRow compares rows case-sensitively from row 0 through the first row with an empty
  // SSID, and returns the last match.
  table.SetRow(0, "A", 1);
  table.SetRow(1, "B", 1);
  table.SetRow(2, "A", 0);
  table.SetRow(3, "", 1);
  table.SetRow(4, "C", 1);
  EXPECT_EQ(table.FindSsidRow("A"), 2u);  // the last match wins
  EXPECT_EQ(table.FindSsidRow("B"), 1u);
  EXPECT_EQ(table.FindSsidRow("C"), std::nullopt);  // beyond the empty row
  // The empty row itself is compared, so an empty SSID finds it.
  EXPECT_EQ(table.FindSsidRow(""), 3u);
  EXPECT_EQ(table.FindSsidRow("a"), std::nullopt);
}

// A list refill with a fresh table.
class ScanListTest : public testing::Test {
 protected:
  // Every call refills the fixture's table_, so a test sees what the latest decode left there. By
  // default both modes are on, the signal is in percent and the current SSID is empty.
  ScanList Decode(const Bytes& buffer, std::string_view current_ssid = "",
                  ScanOptions config = Config(1, 1)) {
    return DecodeScanList(buffer, config, current_ssid, table_);
  }

  NetworkRowTable table_;
};

TEST_F(ScanListTest, RowTextsOfOneNetwork) {
  // Channel 11 is (2462000 - 2407000) / 5000, 802.11g comes from the last rate 0x6C, and -72 gives
  // 50%.
  EntryFields fields{.bssid = {0x02, 0x0d, 0xa0, 0x0b, 0xc1, 0xff},
                     .ssid = "Office",
                     .privacy = 1,
                     .rssi = -72,
                     .frequency = 2462000,
                     .mode = 1,
                     .rates = {0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C},
                     .elements = Concat({test::SsidElement("Office"), RsnElement(kCcmp, kAkmPsk)})};
  const ScanList list = Decode(ScanBuffer({EntryBytes(fields)}));
  ASSERT_EQ(list.rows.size(), 1u);
  const ScanRow& row = list.rows[0];
  EXPECT_EQ(row.icon, NetworkIcon::kInfrastructure);
  // The first column carries the icon and so has empty text; the BSSID is written as upper-case
  // hex pairs with blanks between them.
  const char* columns[kScanColumns] = {"",   "02 0D A0 0B C1 FF", "Office", "WPA2PSK-AES",
                                       "11", "802.11g",           "50%"};
  for (size_t column = 0; column < kScanColumns; ++column) EXPECT_EQ(row.ColumnText(column), columns[column]);
  // A column index past the last one gives empty text.
  EXPECT_EQ(row.ColumnText(kScanColumns), "");
  EXPECT_EQ(row.authentication, "WPA2PSK");
  EXPECT_EQ(row.cipher, "AES");
  EXPECT_EQ(row.entry, DecodeScanEntries(ScanBuffer({EntryBytes(fields)}))[0]);
  // kCount: the walk ended on the declared count, not on a bad entry or the row limit.
  EXPECT_EQ(list.end, ScanListEnd::kCount);
}

TEST_F(ScanListTest, EncryptionColumnCases) {
  struct Case {
    const char* name;
    EntryFields fields;
    ScanOptions config;
    const char* encryption;
  };
  // Privacy decides only when the cipher text is None. An IE length of 12 + 2 leaves just the
  // RSN's two header bytes, whose body lies past the block, so no RSN is found and privacy gives
  // WEP.
  const Case cases[] = {
      {"open network", {.privacy = 0}, Config(1, 1), "None"},
      {"privacy without elements", {.privacy = 1}, Config(1, 1), "WEP"},
      {"WPA2-PSK AES, both modes off",
       {.privacy = 1, .elements = RsnElement(kCcmp, kAkmPsk)},
       Config(0, 0),
       "-AES"},
      {"WPA2-PSK AES, WPA2Mode on",
       {.privacy = 1, .elements = RsnElement(kCcmp, kAkmPsk)},
       Config(0, 1),
       "WPA2PSK-AES"},
      {"RSN then WPA, both modes on",
       {.privacy = 1, .elements = Concat({RsnElement(kCcmp, kAkmPsk), WpaElement(kTkip, kAkmPsk)})},
       Config(1, 1),
       "WPAPSK-TKIP"},
      {"WMM element on an open network",
       {.elements = MakeElement(221, {0x00, 0x50, 0xF2, 0x02, 0x00, 0x01, 0x00})},
       Config(1, 1),
       "None"},
      {"elements beyond a short IE length are not read",
       {.privacy = 1, .elements = RsnElement(kCcmp, kAkmPsk), .ie_length = 12 + 2},
       Config(1, 1),
       "WEP"},
  };
  for (const Case& c : cases) {
    const ScanList list = Decode(ScanBuffer({EntryBytes(c.fields)}), "", c.config);
    ASSERT_EQ(list.rows.size(), 1u) << c.name;
    EXPECT_EQ(list.rows[0].encryption, c.encryption) << c.name;
  }
}

TEST_F(ScanListTest, SignalColumnFollowsShowDbm) {
  // The same buffer is decoded twice, so Show_dBm alone switches the column, and percent clamps at
  // both ends.
  const Bytes buffer = ScanBuffer({EntryBytes({.rssi = -30}), EntryBytes({.rssi = -120})});
  const ScanList percent = Decode(buffer, "", Config(0, 0, 0));
  const ScanList dbm = Decode(buffer, "", Config(0, 0, 1));
  ASSERT_EQ(percent.rows.size(), 2u);
  ASSERT_EQ(dbm.rows.size(), 2u);
  EXPECT_EQ(percent.rows[0].signal, "100%");
  EXPECT_EQ(percent.rows[1].signal, "0%");
  EXPECT_EQ(dbm.rows[0].signal, "-30 dBm");
  EXPECT_EQ(dbm.rows[1].signal, "-120 dBm");
}

TEST_F(ScanListTest, IconsAndTableFollowTheMode) {
  // Only mode 1 gets the infrastructure icon, and 0 and 7 both get the ad hoc one, while the table
  // keeps each mode as given.
  const Bytes buffer =
      ScanBuffer({EntryBytes({.ssid = "Infra", .mode = 1}), EntryBytes({.ssid = "Cell", .mode = 0}),
                  EntryBytes({.ssid = "Odd", .mode = 7})});
  const ScanList list = Decode(buffer);
  ASSERT_EQ(list.rows.size(), 3u);
  const NetworkIcon icons[] = {NetworkIcon::kInfrastructure, NetworkIcon::kAdHoc, NetworkIcon::kAdHoc};
  const char* ssids[] = {"Infra", "Cell", "Odd"};
  const int32_t modes[] = {1, 0, 7};
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(list.rows[n].icon, icons[n]) << n;
    EXPECT_EQ(table_.Ssid(n), ssids[n]) << n;
    EXPECT_EQ(table_.InfrastructureMode(n), modes[n]) << n;
  }
  // Rows past the entries stay empty.
  EXPECT_EQ(table_.Ssid(3), "");
}

TEST_F(ScanListTest, EmptyResultEmptiesListAndTable) {
  // The first decode fills rows 0 and 1, so the second decode must clear them.
  Decode(ScanBuffer({EntryBytes({.ssid = "Old1"}), EntryBytes({.ssid = "Old2"})}));
  ASSERT_EQ(table_.Ssid(1), "Old2");
  const ScanList list = Decode(ScanBuffer({}));
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(list.end, ScanListEnd::kCount);
  EXPECT_EQ(list.current_row, std::nullopt);
  EXPECT_EQ(table_.Ssid(0), "");
  EXPECT_EQ(table_.Ssid(1), "");
  EXPECT_EQ(table_.InfrastructureMode(0), 0);
}

TEST_F(ScanListTest, RefillReplacesEveryOldRow) {
  Decode(ScanBuffer(
      {EntryBytes({.ssid = "A-long-name"}), EntryBytes({.ssid = "B"}), EntryBytes({.ssid = "C"})}));
  Decode(ScanBuffer({EntryBytes({.ssid = "X", .mode = 0})}));
  // Row 0 held "A-long-name", so bytes 1 to 11 must now be zero, not leftovers of it.
  EXPECT_EQ(std::string(table_.RowBytes(0).data(), 12), std::string("X\0\0\0\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(table_.InfrastructureMode(0), 0);
  EXPECT_EQ(table_.Ssid(1), "");
  EXPECT_EQ(table_.Ssid(2), "");
}

TEST_F(ScanListTest, CurrentNetworkRow) {
  const std::string ssid32(32, 'Q');
  const std::string ssid31(31, 'Q');
  // Home is in rows 0 and 3, and row 4's SSID holds a NUL.
  const Bytes buffer = ScanBuffer({EntryBytes({.ssid = "Home"}), EntryBytes({.ssid = ssid32}),
                                   EntryBytes({.ssid = "Guest"}), EntryBytes({.ssid = "Home", .mode = 0}),
                                   EntryBytes({.ssid = std::string("Nul\0tail", 8)})});
  struct Case {
    const char* name;
    std::string current;
    std::optional<size_t> row;
  };
  // The current row is the last row whose SSID text equals the current SSID exactly: case counts,
  // all 32 bytes are compared, and an SSID with a NUL compares only up to it.
  const Case cases[] = {
      {"unique match", "Guest", 2},
      {"last of two matches", "Home", 3},
      {"32-byte SSID", ssid32, 1},
      {"31 bytes of it do not match", ssid31, std::nullopt},
      {"case matters", "guest", std::nullopt},
      {"no match", "Elsewhere", std::nullopt},
      {"SSID with a NUL compares as its text", "Nul", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(buffer, c.current).current_row, c.row) << c.name;
  const ScanList list = Decode(buffer);
  ASSERT_EQ(list.rows.size(), 5u);
  EXPECT_EQ(list.rows[1].ssid, ssid32);
  // The row's SSID text stops at the NUL, while the decoded entry keeps all 8 bytes.
  EXPECT_EQ(list.rows[4].ssid, "Nul");
  EXPECT_EQ(list.rows[4].entry.ssid.size(), 8u);
  EXPECT_EQ(table_.Ssid(1), ssid32);
}

TEST_F(ScanListTest, HiddenNetworkMatchesAnEmptyCurrentSsid) {
  // The entry with an empty SSID, in row 1, matches the empty current SSID.
  const ScanList list = Decode(ScanBuffer({EntryBytes({.ssid = "Seen"}), EntryBytes({.ssid = ""})}), "");
  EXPECT_EQ(list.current_row, 1u);
}

TEST_F(ScanListTest, MalformedEntryKeepsTheRowsBeforeIt) {
  struct Case {
    const char* name;
    Bytes bad;
  };
  // Each bad entry sits third, after two good ones and before one more: the list keeps the first
  // two rows, the entry after the bad one is not read, and table row 2 stays empty. 11,900 element
  // bytes cannot fit after two entries, so ScanBuffer cuts that entry while its length field still
  // counts them.
  const Case cases[] = {
      {"zero length", EntryBytes({.ssid = "Bad", .length = 0})},
      {"length below the fixed part", EntryBytes({.ssid = "Bad", .length = 100})},
      {"length past the buffer", EntryBytes({.ssid = "Bad", .length = 20000})},
      {"huge length", EntryBytes({.ssid = "Bad", .length = 0xFFFFFFFF})},
      {"truncated by the buffer end", EntryBytes({.ssid = "Bad", .elements = Bytes(11900, 0)})},
  };
  for (const Case& c : cases) {
    const ScanList list =
        Decode(ScanBuffer({EntryBytes({.ssid = "One"}), EntryBytes({.ssid = "Two"}), c.bad, EntryBytes({})}));
    ASSERT_EQ(list.rows.size(), 2u) << c.name;
    EXPECT_EQ(list.rows[1].ssid, "Two") << c.name;
    EXPECT_EQ(list.end, ScanListEnd::kMalformedEntry) << c.name;
    EXPECT_EQ(table_.Ssid(1), "Two") << c.name;
    EXPECT_EQ(table_.Ssid(2), "") << c.name;
  }
}

TEST_F(ScanListTest, ListStopsAt99Rows) {
  // Bare 116-byte entries are the only way to get more than 99 into the buffer.
  std::vector<Bytes> entries;
  // 103 bare 116-byte entries are the most the buffer holds, more than the 99 rows.
  for (int i = 0; i < 103; ++i) {
    Bytes entry = EntryBytes({.ssid = "N" + std::to_string(i), .ie_length = 0, .length = 116});
    entry.resize(kScanEntryFixedSize);
    entries.push_back(entry);
  }
  // Entry 100 carries the current SSID.
  const ScanList list = Decode(ScanBuffer(entries), "N100");
  ASSERT_EQ(list.rows.size(), kMaxScanRows);
  // kRowLimit: the row limit, not the count, ended the list.
  EXPECT_EQ(list.end, ScanListEnd::kRowLimit);
  EXPECT_EQ(list.rows[98].ssid, "N98");
  EXPECT_EQ(table_.Ssid(98), "N98");
  // An entry that is not listed cannot be the current row.
  EXPECT_EQ(list.current_row, std::nullopt);

  entries.resize(99);
  const ScanList exact = Decode(ScanBuffer(entries));
  EXPECT_EQ(exact.rows.size(), 99u);
  // With exactly 99 entries the count runs out at the same time as the rows, and kCount is
  // reported.
  EXPECT_EQ(exact.end, ScanListEnd::kCount);
}

TEST_F(ScanListTest, RowIndexIsEntryIndex) {
  std::vector<Bytes> entries;
  for (int i = 0; i < 6; ++i) {
    // Element blocks growing by 13 bytes give each entry a different length, and row n must still
    // hold the same entry that ScanEntryAt finds at index n.
    EntryFields fields{.ssid = "Net" + std::to_string(i), .elements = Bytes(static_cast<size_t>(i) * 13, 0)};
    entries.push_back(EntryBytes(fields));
  }
  const Bytes buffer = ScanBuffer(entries);
  const ScanList list = Decode(buffer);
  ASSERT_EQ(list.rows.size(), 6u);
  for (size_t n = 0; n < list.rows.size(); ++n) EXPECT_EQ(ScanEntryAt(buffer, n), list.rows[n].entry) << n;
}

}  // namespace
}  // namespace wlan
