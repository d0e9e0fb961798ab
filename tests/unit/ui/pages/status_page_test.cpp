// The status page and its main loop, run through the whole program on the headless backend against the
// stand-in adapter library; and the figures and texts of one tick on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "store/profile_settings.h"
#include "support/program_fixture.h"
#include "ui/pages/status_page.h"

namespace wlan {
namespace {

using test::ProgramFixture;

// The tooltip a tray icon is expected to carry when a tick re-adds it after the adapter comes
// back.
constexpr char kTitle[] = "Ostrel Brightlane Wireless Utility";
// Names the same matching device id as the adapter record that World writes. Tests that write
// WlanUtility.INI with extra sections prepend it, so that device is still listed.
constexpr char kIni[] = "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E2&PID_F1A1\r\n";

// One adapter of the program's kind; extra lines go into its record.
std::string World(const std::string& system, const std::string& adapter, const std::string& networks) {
  // Builds a scenario with one adapter. The system lines come first, then the fixed instance, name
  // and matching id, then any extra adapter lines, then the network text exactly as passed. An
  // empty networks argument leaves nothing in range, and several tests rely on that for a link
  // that stays down.
  return "[system]\n" + system +
         "\n[adapter]\ninstance = 0007\nname = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}\n"
         "matching-device-id = USB\\VID_F1E2&PID_F1A1\n" +
         adapter + "\n" + networks;
}
// Lines passed as extra, such as "quality = 80" or "traffic = 40 20", land inside the same
// [network] block and so change this one network.
std::string OpenNetwork(const std::string& extra = "") {
  return "[network]\nssid = Open\nbssid = 02:1A:2B:3C:4D:10\nchannel = 6\nrssi = -55\n" + extra + "\n";
}

// The calls of a run less those the site survey page makes while its window exists: its scan cycle and the
// link-state query behind its profile icons, every 300 ms while it is on display.
std::vector<std::string> WithoutSurveyCalls(std::vector<std::string> calls) {
  // Drops every occurrence of the three names and keeps the rest in order. Exact call sequences
  // can then be compared whichever page is on display when the tick runs.
  std::erase_if(calls, [](const std::string& call) {
    return call == "QueryWL_ConnectState" || call == "WL_SiteSurveyStart" ||
           call == "WL_RetrieveSiteSurveyData";
  });
  return calls;
}

// ---------------------------------------------------------------- figures and texts

TEST(StatusFiguresTest, ChannelIsCorrectedByRegion) {
  // One row per case: the channel the adapter reports, the region code, and the channel expected
  // on screen.
  struct Case {
    int channel, region, shown;
  };
  // In every row where the channel changes, it becomes 1; the others keep it. Channel 13 stays
  // under 0x30 but falls to 1 under 0x10. Channel 14 stays under 0x40 and falls to 1 under 0x30.
  // Channel 12 falls to 1 under 0x00 and 0x20, where 11 stays. Region -1 leaves 14 alone.
  const Case cases[] = {
      {13, 0x10, 1}, {13, 0x30, 13}, {14, 0x30, 1},  {11, 0x00, 11}, {12, 0x00, 1},
      {12, 0x20, 1}, {11, 0x20, 11}, {14, 0x40, 14}, {14, -1, 14},   {1, 0x10, 1},
  };
  // The streamed channel and region appear only when a row fails, naming the row.
  for (const Case& c : cases)
    EXPECT_EQ(ChannelForRegion(c.channel, c.region), c.shown) << c.channel << " on " << c.region;
}

// Link speed in kbps turned into text with the unit passed in.
TEST(StatusFiguresTest, RateTexts) {
  struct Case {
    int kbps;
    const char* text;
  };
  // The expected texts drop a zero tenth (6000 gives "6") and keep one decimal otherwise (2500
  // gives "2.5"). 125 gives "0.1", so tenths are cut off, not rounded: 125 kbps is 1.25 tenths of
  // a Mbps.
  const Case cases[] = {
      {11000, "11 Mbps"}, {5500, "5.5 Mbps"}, {54000, "54 Mbps"}, {0, "0 Mbps"},
      {1000, "1 Mbps"},   {2500, "2.5 Mbps"}, {6000, "6 Mbps"},   {125, "0.1 Mbps"},
  };
  for (const Case& c : cases) EXPECT_EQ(RateText(c.kbps, "Mbps"), c.text) << c.kbps;
}

// Authentication mode and encryption status joined into one text with a dash. Each half is looked
// up on its own, and "Unknow" is the exact text expected for values outside the table.
TEST(StatusFiguresTest, SecurityTexts) {
  struct Case {
    int authentication, wep;
    const char* text;
  };
  // The cases pair authentication 0..4, 6 and 7 with Open, Shared, Auto, WPA, WPAPSK, WPA2 and
  // WPA2PSK. Encryption 1, 0, 4 and 6 give None, WEP, TKIP and AES. Authentication 5, 8 and -1,
  // and encryption 7, 2 and -1, give "Unknow" for their half.
  const Case cases[] = {
      {0, 1, "Open-None"},       {1, 0, "Shared-WEP"},    {2, 0, "Auto-WEP"},    {3, 4, "WPA-TKIP"},
      {4, 4, "WPAPSK-TKIP"},     {6, 6, "WPA2-AES"},      {7, 6, "WPA2PSK-AES"}, {5, 4, "Unknow-TKIP"},
      {-1, -1, "Unknow-Unknow"}, {8, 2, "Unknow-Unknow"}, {0, 7, "Open-Unknow"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SecurityText(c.authentication, c.wep), c.text) << c.authentication << "/" << c.wep;
}

TEST(StatusFiguresTest, SSIDTextsAreBoundedAndPrintable) {
  // 64 zeroed bytes, of which the first 40 get a..z and then a..n. Byte 26 is 'a' again and bytes
  // 40..63 stay zero.
  std::array<uint8_t, 64> buffer{};
  for (size_t i = 0; i < 40; ++i) buffer[i] = static_cast<uint8_t>('a' + i % 26);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int length;
    std::string text;
  };
  // Exactly 32 bytes, none of them zero, so only the length can end the text.
  std::vector<uint8_t> unterminated(buffer.begin(), buffer.begin() + 32);
  // Two bounds are visible here: at most 32 bytes are ever read, and never more than the buffer
  // holds. Text also ends at the first zero byte. Bytes below 0x20 and 0x7F become '?', while
  // bytes above 0x7F pass through unchanged. A negative length gives an empty text.
  const Case cases[] = {
      {"32 bytes, no terminator", unterminated, 32, "abcdefghijklmnopqrstuvwxyzabcdef"},
      {"length beyond 32 is capped", {buffer.begin(), buffer.end()}, 45, "abcdefghijklmnopqrstuvwxyzabcdef"},
      {"length beyond the buffer", {'a', 'b'}, 10, "ab"},
      {"control bytes", {'A', 0x01, 'B', 0x7F, 0x1F}, 5, "A?B??"},
      {"high bytes stay",
       {'C', 0xE9, 'f'},
       3,
       "C\xE9"
       "f"},
      {"a zero byte ends it", {'a', 0, 'b'}, 3, "a"},
      {"shorter length", {'a', 'b', 'c'}, 2, "ab"},
      {"negative length", {'a'}, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SSIDText(c.bytes, c.length), c.text) << c.name;
}

// StrengthPercent and QualityPercent take a ring of kSampleRing slots plus a count, and only the
// first count slots are read.
TEST(StatusFiguresTest, SignalAndQualityAverageTheSamplesTaken) {
  using Ring = std::array<int, kSampleRing>;
  struct Case {
    const char* name;
    Ring ring;
    int samples;
    int strength;
  };
  // The expected values fit a linear scale from -105 dBm (0) to -40 dBm (100), truncated. -72 is
  // 33 of 65 dB, 50.7, which gives 50. Two samples average to -56, 49/65, which gives 75. Six
  // samples of -60 give 45/65, or 69. A count of zero gives 0 and no division.
  const Case cases[] = {
      {"one sample of -72", {-72, 0, 0, 0, 0, 0}, 1, 50},     {"-40 is full", {-40, 0, 0, 0, 0, 0}, 1, 100},
      {"-105 is none", {-105, 0, 0, 0, 0, 0}, 1, 0},          {"two samples", {-72, -40, 0, 0, 0, 0}, 2, 75},
      {"six samples", {-60, -60, -60, -60, -60, -60}, 6, 69}, {"no samples", {}, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrengthPercent(c.ring, c.samples), c.strength) << c.name;
  // The zero in the sixth slot is outside the five samples counted, so the average stays 100.
  EXPECT_EQ(QualityPercent(Ring{100, 100, 100, 100, 100, 0}, 5), 100);
  EXPECT_EQ(QualityPercent(Ring{100, 0, 0, 0, 0, 0}, 1), 100);
  // (90 + 60) / 2 = 75: quality is a plain mean with no scale.
  EXPECT_EQ(QualityPercent(Ring{90, 60, 0, 0, 0, 0}, 2), 75);
}

TEST(StatusFiguresTest, FrameScales) {
  struct Case {
    uint64_t frames;
    uint64_t scale;
    const char* label;
    int sample;
  };
  // The scale fits these rules: 100 covers up to 100 frames; 101 to 999 frames get 1000; from 1000
  // the scale is the next thousand strictly above (1000 gives 2000, 54321 gives 55000). Each
  // sample is frames * 100 / scale, truncated: 2500 / 3000 gives 83.
  const Case cases[] = {
      {2500, 3000, "3000", 83},
      {0, 100, "100", 0},
      {100, 100, "100", 100},
      {101, 1000, "1000", 10},
      {999, 1000, "1000", 99},
      {1000, 2000, "2000", 50},
      {54321, 55000, "55000", 98},
      // What an unsigned counter gone backwards would give: no overflow of the scale.
      {4294964796u, 4294965000u, "4294965000", 99},
  };
  // For every case, the same frame count both picks the scale and is drawn against it, as one tick
  // would do.
  for (const Case& c : cases) {
    FrameScale scale = ScaleForFrames(c.frames);
    EXPECT_EQ(scale.scale, c.scale) << c.frames;
    EXPECT_EQ(scale.label, c.label) << c.frames;
    EXPECT_EQ(GraphSample(c.frames, scale.scale), c.sample) << c.frames;
  }
  // A count above its scale would exceed the graph range. GraphSample caps it at kGraphMax rather
  // than drawing it off the top.
  EXPECT_EQ(GraphSample(500, 100), kGraphMax) << "a sample is clipped to the graph's range";
}

// ---------------------------------------------------------------- the whole program

class StatusPageTest : public ProgramFixture {
 protected:
  // Each helper reads the live program through the sheet set up by ProgramFixture.
  CStatusPage& Page() { return Sheet().StatusPage(); }
  std::string Box(int id) { return Page().GetDlgItemText(id); }
  // -1 marks a missing control or a control that is not a CMeter; meter values are never negative.
  int Meter(int id) {
    auto* meter = Page().GetDlgItemAs<CMeter>(id);
    return meter ? meter->GetValue() : -1;
  }
  // Only the first icon is looked at. nullptr means the program currently shows no tray icon.
  const TrayIconState* Tray() const {
    return backend_.TrayIcons().empty() ? nullptr : &backend_.TrayIcons().front();
  }
  // Reads a station-mode value by name from the live settings store, as a text.
  std::string Live(std::string_view name) { return Ctx().store.ReadLiveNamed(kStationMode, name); }
  // The registry key under which the live station settings are kept, for tests that seed them
  // before the run starts.
  std::string LiveKey() const { return AppKey() + "\\LastSetting\\Station"; }

  // Steps: count ticks of the main loop, each followed by check(k). A run's first step comes at the moment
  // the status page started its timer, so each advance of one period holds exactly one tick.
  void AddTicks(std::vector<Step>& steps, int count, std::function<void(int)> check) {
    // Each tick is two steps, so a check runs after its tick and before the next Advance. k counts
    // from 0 within this batch only.
    for (int k = 0; k < count; ++k) {
      steps.push_back([this] { Advance(1000); });
      steps.push_back([check, k] { check(k); });
    }
  }
  // Ticks with no check, for moving the loop ahead.
  void AddTicks(std::vector<Step>& steps, int count) {
    AddTicks(steps, count, [](int) {});
  }
};

// Pins the exact call sequence of one connected tick, and the text every box shows afterwards.
TEST_F(StatusPageTest, ConnectedTickCallsTheLibraryInOrderAndFillsThePage) {
  LoadScenario(World("os = xp", "", OpenNetwork("quality = 80")));
  // ConnectState is queried twice at the start, and NetworkType before and after the frame
  // counters. A reordering inside the tick changes this vector and fails the test.
  const std::vector<std::string> expected = {"QueryWL_DriverVersion",
                                             "QueryWL_CheckWZCStatus",
                                             "QueryWL_ConnectState",
                                             "QueryWL_ConnectState",
                                             "QueryWL_NetworkType",
                                             "QueryWL_BSSID",
                                             "QueryWL_RSSI",
                                             "QueryWL_CommQuality",
                                             "KV_GetOSVersion",
                                             "GetTxRxFrameCount",
                                             "QueryWL_NetworkType",
                                             "QueryWL_Channel",
                                             "QueryWL_OperationRegionCode",
                                             "QueryWL_SSID",
                                             "QueryWL_CurrentLinkSpeed"};
  std::vector<Step> steps;
  // Two ticks first, so the boxes and sample rings already hold values. Clearing the log just
  // before the third Advance leaves exactly that tick's calls.
  AddTicks(steps, 2);
  steps.push_back([&] {
    ClearCallLog();
    Advance(1000);
  });
  steps.push_back([&] {
    EXPECT_EQ(CallLog(), expected);
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
    EXPECT_EQ(Box(status_ids::kSSID), "Open");
    EXPECT_EQ(Box(status_ids::kProfile), "Open") << "no profile names the network: its SSID stands";
    EXPECT_EQ(Box(status_ids::kNetworkType), "Infrastructure");
    EXPECT_EQ(Box(status_ids::kChannel), "6");
    EXPECT_EQ(Box(status_ids::kTxRate), "54 Mbps");
    EXPECT_EQ(Box(status_ids::kSecurity), "Auto-None");
    EXPECT_EQ(Meter(status_ids::kStrengthMeter), 76);  // -55 dBm
    EXPECT_EQ(Meter(status_ids::kQualityMeter), 80);
    EXPECT_EQ(Ctx().survey_current_ssid, "Open");
    // 0 is the connected state; the radio-off test reads 1 for a link that is down.
    EXPECT_EQ(Page().LinkConnectState(), 0);
    ASSERT_NE(Tray(), nullptr);
    // On this xp scenario the tooltip has two lines, like the os-version 6 and 7 cases of the next
    // test.
    EXPECT_EQ(Tray()->tip, "Connect to: Open\nSignal Strength: 76");
  });
  EXPECT_EQ(Run(steps), StartOutcome::kRan);
  // A stall recorded by the backend would mean the tick blocked the message loop.
  EXPECT_TRUE(backend_.Stalls().empty());
}

// The connected picture alternates between green and grey on every tick. The tooltip format
// depends on the reported os-version.
TEST_F(StatusPageTest, ConnectedTrayPictureAlternatesAndTheTooltipFollowsTheSystem) {
  struct Case {
    const char* os;
    const char* tip;
  };
  // Versions 6 and 7 put the signal on a second line; version 8 puts it in parentheses on the same
  // line.
  const Case cases[] = {
      {"os-version = 7", "Connect to: Open\nSignal Strength: 76"},
      {"os-version = 6", "Connect to: Open\nSignal Strength: 76"},
      {"os-version = 8", "Connect to: Open (Signal Strength: 76)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    LoadScenario(World(c.os, "", OpenNetwork()));
    std::vector<int> pictures;
    std::vector<std::string> tips;
    std::vector<Step> steps;
    AddTicks(steps, 4, [&](int) {
      ASSERT_NE(Tray(), nullptr);
      pictures.push_back(Tray()->icon);
      tips.push_back(Tray()->tip);
    });
    Run(steps);
    // Four ticks give green, grey, green, grey; the first connected tick uses green.
    EXPECT_EQ(pictures, (std::vector<int>{res::kIconConnectedGreen, res::kIconConnectedGrey,
                                          res::kIconConnectedGreen, res::kIconConnectedGrey}));
    // The tooltip names what the SSID box showed before the tick: nothing yet on the first.
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[0].substr(0, 12), "Connect to: ");
    EXPECT_EQ(tips[0].find("Open"), std::string::npos);
    EXPECT_EQ(tips[3], c.tip);
  }
}

// With the radio off, the page shows a not-connected state: the meters are zeroed and the status
// text grows by three dots each tick.
TEST_F(StatusPageTest, RadioOffCountsAsNotConnectedWithGrowingDots) {
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) { ASSERT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point."); });
  // The same WM_COMMAND a click on the sheet's radio button sends, delivered straight to the
  // sheet.
  steps.push_back([&] { Sheet().SendMessage(kWmCommand, MakeWParam(kIdRadioButton, kBnClicked)); });
  AddTicks(steps, 21, [&](int k) {
    std::string expected = "Connecting...";
    // k % 19 makes the dots start over. Tick 19 shows plain "Connecting..." again, and tick 20
    // shows one added "...".
    for (int i = 0; i < k % 19; ++i) expected += "...";
    EXPECT_EQ(Box(status_ids::kLinkStatus), expected) << "tick " << k;
    EXPECT_EQ(Meter(status_ids::kStrengthMeter), 0);
    EXPECT_EQ(Meter(status_ids::kQualityMeter), 0);
    ASSERT_NE(Tray(), nullptr);
    EXPECT_EQ(Tray()->icon, res::kIconNotConnected);
    // Unlike the status box, the tooltip stays fixed for as long as the link is down.
    EXPECT_EQ(Tray()->tip, "Disconnecting.....");
    EXPECT_EQ(Page().LinkConnectState(), 1);
  });
  // After 21 ticks with no second click the radio is still off, so the tick loop does not turn it
  // back on.
  steps.push_back([&] { EXPECT_FALSE(Sheet().RadioOn()); });
  Run(steps);
}

// Signal readings above -40 dBm or below -105 dBm are clamped before averaging, so the meter never
// leaves 0..100.
TEST_F(StatusPageTest, SignalIsClampedAndAveragedOverTheSamplesTaken) {
  struct Case {
    const char* name;
    int rssi;
    int strength;
  };
  const Case cases[] = {
      {"above -40 counts as -40", -30, 100},
      {"below -105 counts as -105", -110, 0},
      {"one sample of -72 is half", -72, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The adapter's sensitivity is set to -120, so a network at -110 dBm is still heard and its
    // reading reaches the clamp.
    LoadScenario(
        World("", "sensitivity = -120",
              "[network]\nssid = Open\nbssid = 02:1A:2B:3C:4D:10\nchannel = 6\nquality = 100\nrssi = " +
                  std::to_string(c.rssi) + "\n"));
    std::vector<Step> steps;
    // Every sample in the ring is the same, so the average must not move over five ticks, whatever
    // the ring holds.
    AddTicks(steps, 5, [&](int k) {
      EXPECT_EQ(Meter(status_ids::kStrengthMeter), c.strength) << "tick " << k;
      EXPECT_EQ(Meter(status_ids::kQualityMeter), 100) << "tick " << k;
    });
    Run(steps);
  }
}

TEST_F(StatusPageTest, LinkSpeedTexts) {
  struct Case {
    int kbps;
    const char* text;
  };
  const Case cases[] = {{11000, "11 Mbps"}, {5500, "5.5 Mbps"}, {54000, "54 Mbps"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LoadScenario(World("", "", OpenNetwork("link-speed = " + std::to_string(c.kbps))));
    std::vector<Step> steps;
    AddTicks(steps, 1, [&](int) { EXPECT_EQ(Box(status_ids::kTxRate), c.text); });
    Run(steps);
  }
}

// The channel box and the stored live channel both follow the region correction, using the region
// the adapter reports on that tick.
TEST_F(StatusPageTest, ChannelBeyondTheRegionIsShownAndStoredAsOne) {
  struct Case {
    const char* reported_region;  // nullptr: what the adapter reports
    const char* shown;
  };
  // The program applies its stored region (none: every channel is heard), so the link is on channel 13
  // whatever region the adapter then reports.
  const Case cases[] = {{"16", "1"}, {"48", "13"}, {"32", "1"}, {nullptr, "1"}, {"64", "13"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported_region ? c.reported_region : "stored region");
    LoadScenario(World("", "", "[network]\nssid = Far\nbssid = 02:1A:2B:3C:4D:13\nchannel = 13\n"));
    std::vector<Step> steps;
    AddTicks(steps, 1, [&](int) {
      ASSERT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
      // From here on, the region query returns the given code. It is set after the first tick, so
      // the next tick reads it.
      if (c.reported_region)
        SimCommand(std::string("fail QueryWL_OperationRegionCode always returns ") + c.reported_region);
    });
    AddTicks(steps, 1, [&](int) {
      EXPECT_EQ(Box(status_ids::kChannel), c.shown);
      EXPECT_EQ(Live("Channel"), c.shown);
      // Puts the simulated library back to normal calls, since the fixture is reused by the next
      // case.
      SimCommand("ok");
    });
    Run(steps);
  }
}

// When one query fails, its box keeps the text it had, except for the channel box, which shows "no
// action".
TEST_F(StatusPageTest, FailedQueriesLeaveTheirBoxesAsTheyWere) {
  struct Case {
    const char* call;
    int box;
    const char* after;  // nullptr: as before
  };
  const Case cases[] = {
      {"QueryWL_CurrentLinkSpeed", status_ids::kTxRate, nullptr},
      {"QueryWL_SSID", status_ids::kSSID, nullptr},
      {"QueryWL_Channel", status_ids::kChannel, "no action"},
      {"QueryWL_NetworkType", status_ids::kNetworkType, nullptr},
      {"QueryWL_ConnectState", status_ids::kLinkStatus, nullptr},
      {"GetTxRxFrameCount", status_ids::kTxFrames, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The traffic line makes the frame counters move, so the frames box has a value to keep.
    LoadScenario(World("", "", OpenNetwork("traffic = 40 20")));
    std::string before;
    std::vector<Step> steps;
    // Overwritten on each tick, so before holds the box as the second tick left it.
    AddTicks(steps, 2, [&](int) { before = Box(c.box); });
    steps.push_back([&] {
      ASSERT_FALSE(before.empty());
      // From the third tick on, every call to this function fails.
      SimCommand(std::string("fail ") + c.call + " always");
      Advance(1000);
    });
    steps.push_back([&] {
      // Only the box belonging to the failing call is checked; the other boxes of that tick are
      // not compared.
      EXPECT_EQ(Box(c.box), c.after ? std::string(c.after) : before);
      SimCommand("ok");
    });
    Run(steps);
  }
}

// The SSID box and the profile box both show the cleaned SSID. No profile names this network, so
// the profile box falls back to the SSID text.
TEST_F(StatusPageTest, ControlCharactersOfAnSSIDAreShownAsQuestionMarks) {
  LoadScenario(
      World("", "", "[network]\nssid = \"Cafe\\x01\\x7F\"\nbssid = 02:1A:2B:3C:4D:10\nchannel = 6\n"));
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) {
    EXPECT_EQ(Box(status_ids::kSSID), "Cafe??");
    EXPECT_EQ(Box(status_ids::kProfile), "Cafe??");
  });
  Run(steps);
}

// Frame counts are the difference between two consecutive counter readings. That difference picks
// the graph scale and the graph samples.
TEST_F(StatusPageTest, FramesPerTickSetTheGraphScale) {
  LoadScenario(World("", "", OpenNetwork("traffic = 2500 1200")));
  uint32_t sent = 0, received = 0;
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) {
    // The first tick has no earlier reading to subtract, so it shows 0 on the smallest scale, 100.
    EXPECT_EQ(Box(status_ids::kTxFrames), "0") << "the first sample has no predecessor";
    EXPECT_EQ(Box(status_ids::kGraphScale), "100");
  });
  AddTicks(steps, 2, [&](int) {
    // Reads the simulated counter directly, the way the tick does, so sent holds the total after
    // each of ticks two and three.
    ASSERT_EQ(Ctx().Lib().GetTxRxFrameCount(&Ctx().handle, &sent, &received), 0);
    EXPECT_EQ(Box(status_ids::kTxFrames), "2500");
    EXPECT_EQ(Box(status_ids::kRxFrames), "1200");
    EXPECT_EQ(Box(status_ids::kGraphScale), "3000");
    ASSERT_FALSE(Page().TransmitGraph().Samples().empty());
    // 2500 frames drawn on the 3000 scale: 2500 * 100 / 3000 = 83.
    EXPECT_EQ(Page().TransmitGraph().Samples().back(), 83);
    // The receive graph shares the transmit scale: 1200 * 100 / 3000 = 40.
    EXPECT_EQ(Page().ReceiveGraph().Samples().back(), 40);
  });
  Run(steps);
  // The total after the last of three ticks at 2500 frames each.
  EXPECT_EQ(sent, 7500u) << "the counter went from 5000 to 7500 on the last tick";
}

// After an unplug and plug, a counter that starts again from zero is treated like a first sample.
// Subtracting from the old total would wrap.
TEST_F(StatusPageTest, ACounterThatStartsAgainCountsAsAFirstSample) {
  LoadScenario(World("", "", OpenNetwork("traffic = 2500 1200")));
  // Every graph sample and scale of the run: the new adapter counts from 0 after 10000 frames were counted,
  // which must not read as some four thousand million frames.
  std::vector<std::string> scales;
  // Records the scale text only when it changes, so a single wrong tick would show up as an extra
  // entry.
  auto watch = [&](int) {
    const std::string scale = Box(status_ids::kGraphScale);
    if (scales.empty() || scales.back() != scale) scales.push_back(scale);
  };
  std::vector<Step> steps;
  AddTicks(steps, 4, watch);
  steps.push_back([&] {
    // The unplug tick and the plug tick each advance a full period and are not watched. Their
    // graph samples are still in the ring.
    SimCommand("unplug");
    Advance(1000);
  });
  steps.push_back([&] {
    // The adapter has been seen to close before it comes back.
    ASSERT_FALSE(Page().Discovery()->adapter_open);
    SimCommand("plug");
    Advance(1000);
  });
  AddTicks(steps, 3, [&](int k) {
    watch(k);
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
    EXPECT_EQ(Box(status_ids::kTxFrames), "2500");
  });
  steps.push_back([&] {
    const std::deque<int>& samples = Page().TransmitGraph().Samples();
    ASSERT_GE(samples.size(), 8u);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 83);
    // Three full ticks on each side of the replug draw 83. The ticks around the replug draw less,
    // and nothing goes above 83.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 83), 6) << "three ticks before and after";
  });
  Run(steps);
  // Only "100" for the first sample and "3000" afterwards: no huge scale from a wrapped
  // difference.
  EXPECT_EQ(scales, (std::vector<std::string>{"100", "3000"}));
}

// Two stored profiles name the network "Open". The profile box shows the later one in store order.
TEST_F(StatusPageTest, ProfileNameIsTheLastProfileOfTheSSID) {
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  steps.push_back([&] {
    // The store order is First, Other, Second, Third; Third ends up at index 3.
    for (auto [name, ssid] : {std::pair{"First", "Open"}, std::pair{"Other", "Elsewhere"},
                              std::pair{"Second", "Open"}, std::pair{"Third", "Far"}}) {
      ASSERT_EQ(Ctx().store.AddProfile(name), 0);
      ASSERT_EQ(Ctx().store.FindProfile(name), 0);
      ProfileSettings record;
      ResetToDefaults(record);
      record.SSID = ssid;
      ASSERT_EQ(Ctx().store.WriteProfile(record), 0);
    }
    // The table is read when the page becomes active.
    Sheet().SetActivePage(kStatusPageIndex);
    // Confirms that the table was filled in store order before the tick reads it.
    ASSERT_EQ(Ctx().profile_table[3].name, "Third");
    EXPECT_EQ(Ctx().profile_table[3].ssid, "Far");
  });
  AddTicks(steps, 1, [&](int) { EXPECT_EQ(Box(status_ids::kProfile), "Second"); });
  Run(steps);
}

// Security text is built from the stored authentication and encryption values. For the cases here,
// the 802.1x passphrase is cleared for Open-None and Auto-WEP and kept for WPAPSK-TKIP.
TEST_F(StatusPageTest, SecurityTextAndPassphraseClearing) {
  struct Case {
    int authentication, wep;
    const char* text;
    bool cleared;
  };
  const Case cases[] = {{0, 1, "Open-None", true}, {2, 0, "Auto-WEP", true}, {4, 4, "WPAPSK-TKIP", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No network: the settings are kept as they are stored.
    LoadScenario(World("", "", ""));
    std::vector<Step> steps;
    steps.push_back([&] {
      // Seeded before the first tick, so that tick builds its text from these values.
      Ctx().store.WriteLive(kStationMode, stored::kAuthenticationMode, c.authentication);
      Ctx().store.WriteLive(kStationMode, stored::kWEPStatus, c.wep);
      Ctx().store.WriteLive(kStationMode, stored::kDot1xPassphrase, "kept secret");
    });
    AddTicks(steps, 1, [&](int) {
      EXPECT_EQ(Box(status_ids::kSecurity), c.text);
      // Reads the passphrase back after the first tick.
      EXPECT_EQ(Live("Dot1xPassphrase"), c.cleared ? "" : "kept secret");
    });
    Run(steps);
  }
}

// Profiles stored in this order, each with its SSID.
void StoreProfiles(AppContext& ctx, std::initializer_list<std::pair<const char*, const char*>> profiles) {
  // Each name is added, then found, then written with default settings and its own SSID, in that
  // order. The first failure stops the test and names the profile.
  for (auto [name, ssid] : profiles) {
    ASSERT_EQ(ctx.store.AddProfile(name), 0) << name;
    ASSERT_EQ(ctx.store.FindProfile(name), 0) << name;
    ProfileSettings record;
    ResetToDefaults(record);
    record.SSID = ssid;
    ASSERT_EQ(ctx.store.WriteProfile(record), 0) << name;
  }
}

// While no link comes up, the tick applies the SSID of each stored profile in turn, skipping the
// profile in use.
TEST_F(StatusPageTest, RotationTriesTheOtherProfilesInTurnWhileTheLinkIsDown) {
  // Nothing in range and the live SSID names a network that is gone: the SSID box stays empty, so the
  // profile without an SSID is the one in use.
  LoadScenario(World("", "", ""));
  // Written to the registry before the run, so the program starts with this live SSID.
  WriteText(reg_.CurrentUser(), LiveKey(), "SSID", "Gone");
  std::vector<std::string> applied;
  std::vector<int> indexes;
  std::vector<Step> steps;
  steps.push_back([&] {
    // The first profile has an empty SSID, which matches the empty SSID box, so it counts as the
    // profile in use.
    StoreProfiles(Ctx(), {{"Any", ""}, {"Second", "NetB"}, {"Third", "NetC"}});
    Sheet().SetActivePage(kStatusPageIndex);
  });
  // 110 ticks are enough to see the rotation go round once and start again.
  AddTicks(steps, 110, [&](int) {
    EXPECT_EQ(Box(status_ids::kProfile), "Any");
    EXPECT_EQ(Box(status_ids::kSSID), "");
    std::string ssid = Live("SSID");
    if (applied.empty() || applied.back() != ssid) applied.push_back(ssid);
    // Records the rotation index only when it changes.
    if (indexes.empty() || indexes.back() != Page().RotationIndex())
      indexes.push_back(Page().RotationIndex());
  });
  Run(steps);
  // The applied SSIDs start with the one already live, then follow the store order and wrap round.
  // "Any" is never applied.
  EXPECT_EQ(applied, (std::vector<std::string>{"Gone", "NetB", "NetC", "NetB"}));
  // The profile in use is passed over, at the start and after wrapping round.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 1, 2}));
}

// With no stored profiles, the rotation makes no SSID call and leaves both the live SSID and its
// index alone.
TEST_F(StatusPageTest, RotationWithoutProfilesDoesNothing) {
  LoadScenario(World("", "", ""));
  WriteText(reg_.CurrentUser(), LiveKey(), "SSID", "Gone");
  std::vector<Step> steps;
  steps.push_back([&] { ClearCallLog(); });
  AddTicks(steps, 45);
  steps.push_back([&] {
    std::vector<std::string> calls = CallLog();
    // Counts only this run's calls, since the log was cleared at the start.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetWL_SSID"), 0);
    EXPECT_EQ(Live("SSID"), "Gone");
    EXPECT_EQ(Page().RotationIndex(), 0);
  });
  Run(steps);
}

// While roaming_suppressed is set, the rotation holds still. The first link clears the flag, and
// the rotation goes on once that link is gone again.
TEST_F(StatusPageTest, SuppressedRoamingKeepsTheProfilesStillUntilALinkIsSeen) {
  LoadScenario(World("", "", ""));
  WriteText(reg_.CurrentUser(), LiveKey(), "SSID", "Gone");
  std::vector<Step> steps;
  steps.push_back([&] {
    StoreProfiles(Ctx(), {{"Second", "NetB"}, {"Third", "NetC"}});
    // Set by hand after the profiles are stored and before any tick runs.
    Ctx().roaming_suppressed = 1;
  });
  AddTicks(steps, 45, [&](int) {
    EXPECT_EQ(Live("SSID"), "Gone");
    EXPECT_EQ(Ctx().roaming_suppressed, 1);
  });
  steps.push_back([&] {
    // The network comes into range; switching the radio off and on applies the live settings again.
    SimCommand("network add ssid=Gone bssid=02:00:00:00:00:09 channel=6");
    // Two clicks turn the radio off and back on.
    Sheet().SendMessage(kWmCommand, MakeWParam(kIdRadioButton, kBnClicked));
    Sheet().SendMessage(kWmCommand, MakeWParam(kIdRadioButton, kBnClicked));
  });
  AddTicks(steps, 1, [&](int) {
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
    EXPECT_EQ(Ctx().roaming_suppressed, 0) << "a link clears the suppression";
    // Removed right after the link is seen, so the following ticks find the link down again.
    SimCommand("network remove Gone");
  });
  AddTicks(steps, 25);
  // Within 25 ticks of losing the link, the rotation applies the second profile in store order.
  steps.push_back([&] { EXPECT_EQ(Live("SSID"), "NetB") << "the rotation goes on"; });
  Run(steps);
}

// A second start asked to exit makes the running program end on its next tick, whichever page is
// shown.
TEST_F(StatusPageTest, ExitRequestOfASecondStartEndsTheProgram) {
  struct Case {
    const char* name;
    int position;  // the sheet's page on display
  };
  // kVersionPagePosition covers the last page of the sheet, next to the two pages with fixed
  // indexes.
  const Case cases[] = {{"status page", 0}, {"site survey page", 1}, {"version page", kVersionPagePosition}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScenario(World("", "", OpenNetwork()));
    bool after_exit = false;
    StartOutcome second = StartOutcome::kNotStarted;
    std::vector<Step> steps;
    AddTicks(steps, 1);
    steps.push_back([&] {
      Sheet().ShowStatusPage();
      Sheet().SetActivePage(c.position);
    });
    steps.push_back([&] {
      // Returns what the second start decided; the running program only learns of the request on
      // its own next tick.
      second = SecondStart({"-exit"});
      ClearCallLog();
      Advance(1000);
    });
    // This step would run only if the program were still going after that tick.
    steps.push_back([&] { after_exit = true; });
    EXPECT_EQ(Run(steps), StartOutcome::kRan);
    EXPECT_EQ(second, StartOutcome::kExitRequested);
    EXPECT_FALSE(after_exit) << "the tick ended the program";
    // The exit request is reset to 0 on the way out, so a later start does not find it still set.
    EXPECT_EQ(UserDword("DUDIvoExit"), 0u);
    EXPECT_TRUE(backend_.TrayIcons().empty());
    std::vector<std::string> calls = WithoutSurveyCalls(CallLog());
    ASSERT_FALSE(calls.empty());
    // The exit path's first call is SetWL_KVUseKVXOidState. It makes no DriverVersion call, so the
    // usual poll does not run on the exit tick.
    EXPECT_EQ(calls.front(), "SetWL_KVUseKVXOidState");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "QueryWL_DriverVersion"), 0);
  }
}

// The tick reads a wake-up request and clears it. It shows the window on the status page, but
// first asks the user when the wireless service has control; a No keeps the window hidden and the
// service in charge.
TEST_F(StatusPageTest, WakeUpRequestShowsTheWindowAskingFirstWhenTheServiceControls) {
  struct Case {
    const char* name;
    const char* system;
    int answer;  // 0: no question
    bool shown;
    int controller_after;
  };
  const Case cases[] = {
      {"program in control", "wzc = program", 0, true, 0},
      {"service in control, yes", "wzc = service", kIdYes, true, 0},
      {"service in control, no", "wzc = service", kIdNo, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScenario(World(c.system, "", OpenNetwork()));
    size_t boxes_before = backend_.MessageBoxes().size();
    std::vector<Step> steps;
    AddTicks(steps, 1);
    steps.push_back([&] {
      ASSERT_FALSE(Sheet().IsWindowVisible());
      // What a second start writes when it finds this window at its second look.
      WriteDword(reg_.CurrentUser(), AppKey(), "DUDIvoWakeUp", 1);
      Advance(1000);
      // The answer is queued after the tick has opened the question, so it goes to that box.
      if (c.answer != 0) Queue(Input::Answer(c.answer));
    });
    steps.push_back([&] {
      // The request is cleared whatever the answer was.
      EXPECT_EQ(UserDword("DUDIvoWakeUp"), 0u);
      EXPECT_EQ(Sheet().IsWindowVisible(), c.shown);
      if (c.shown) {
        EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
      }
      std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
      ASSERT_EQ(boxes.size() - boxes_before, c.answer != 0 ? 1u : 0u);
      if (c.answer != 0) {
        EXPECT_EQ(boxes.back().caption, kZeroConfigCaption);
        EXPECT_EQ(boxes.back().text, kZeroConfigQuestionDudivo);
        EXPECT_EQ(boxes.back().type, kMbYesNo | kMbIconQuestion);
      }
      // The library's view of who controls the adapter, after the answer: 0 when the program took
      // it, 1 when the service kept it.
      EXPECT_EQ(Ctx().Lib().QueryWL_CheckWZCStatus(&Ctx().handle), c.controller_after);
      bool timer = false;
      // Looks for the status page's own timer among all the backend timers.
      for (const TimerState& t : backend_.Timers()) timer |= t.window == &Page() && t.id == kStatusTimer;
      EXPECT_TRUE(timer) << "the main loop goes on";
      // Two more ticks, to check that the window's state holds.
      Advance(2000);
    });
    steps.push_back([&] { EXPECT_EQ(Sheet().IsWindowVisible(), c.shown) << "later ticks keep it so"; });
    Run(steps);
  }
}

// Losing the adapter hides the window and moves it to the status page. The missing adapter is then
// looked for again, and its return shows the window and restores the tray icon.
TEST_F(StatusPageTest, AnAdapterThatVanishesIsLookedForAndShownAgainOnArrival) {
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  AddTicks(steps, 1);
  steps.push_back([&] {
    Sheet().ShowStatusPage();
    // Another page is made active first, to prove that losing the adapter sets the status page
    // back.
    Sheet().SetActivePage(kSiteSurveyPageIndex);
    ASSERT_EQ(Ctx().active_page, kSiteSurveyPageIndex);
    SimCommand("unplug");
    Advance(1000);
  });
  steps.push_back([&] {
    EXPECT_FALSE(Sheet().IsWindowVisible()) << "the adapter-lost steps hide the window";
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
    EXPECT_EQ(Ctx().active_page, kStatusPageIndex);
    EXPECT_FALSE(Page().Discovery()->adapter_open);
    // A handle of -1 marks the adapter closed.
    EXPECT_EQ(Ctx().handle.handle, -1);
    Advance(3000);
  });
  steps.push_back([&] {
    EXPECT_TRUE(backend_.TrayIcons().empty()) << "no icon while no adapter is present";
    EXPECT_FALSE(Sheet().IsWindowVisible());
    // 1 records that the window should be shown when the adapter returns; after it returns the
    // value reads 2.
    EXPECT_EQ(Page().ShowOnArrival(), 1);
    // The sheet's controls still exist while it is hidden.
    ASSERT_NE(Sheet().GetDlgItem(kIdRadioButton), nullptr);
    SimCommand("plug");
    Advance(3000);
  });
  steps.push_back([&] {
    EXPECT_TRUE(Page().Discovery()->adapter_open);
    EXPECT_TRUE(Sheet().IsWindowVisible()) << "an arriving adapter shows the window";
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
    EXPECT_EQ(Page().ShowOnArrival(), 2);
    ASSERT_EQ(backend_.TrayIcons().size(), 1u);
    EXPECT_TRUE(Sheet().TrayIconPresent());
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
  });
  Run(steps);
  EXPECT_TRUE(backend_.Stalls().empty());
}

// After the adapter returns, a tick that finds no tray icon adds one with the program picture and
// the title.
TEST_F(StatusPageTest, TheIconComesBackWithTheProgramPictureAndTitle) {
  // No network: the tick after the arrival posts the not-connected picture, so look between the two.
  LoadScenario(World("", "", ""));
  std::vector<Step> steps;
  AddTicks(steps, 1);
  steps.push_back([&] {
    SimCommand("unplug");
    Advance(2000);
  });
  steps.push_back([&] {
    ASSERT_TRUE(backend_.TrayIcons().empty());
    SimCommand("plug");
    Advance(2000);
  });
  steps.push_back([&] {
    ASSERT_TRUE(Page().Discovery()->adapter_open);
    // Remove the icon as no adapter would, then let one tick add it back.
    Sheet().TrayIcon("", res::kIconSignalRed, TrayAction::kDelete);
    // Runs one tick straight away instead of waiting for the timer, so the next timer tick cannot
    // replace the picture first.
    Page().Tick();
    ASSERT_EQ(backend_.TrayIcons().size(), 1u);
    EXPECT_EQ(backend_.TrayIcons()[0].icon, res::kIconProgram);
    EXPECT_EQ(backend_.TrayIcons()[0].tip, kTitle);
  });
  Run(steps);
}

// A left click on the tray icon while the service controls the adapter asks a single question. A
// second click and a wake-up request made meanwhile add no second box.
TEST_F(StatusPageTest, TrayClickWhileTheServiceControlsAsksOnce) {
  struct Case {
    int answer;
    bool shown;
    int controller_after;
  };
  const Case cases[] = {{kIdNo, false, 1}, {kIdYes, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == kIdYes ? "yes" : "no");
    LoadScenario(World("wzc = service", "", OpenNetwork()));
    size_t boxes_before = backend_.MessageBoxes().size();
    std::vector<Step> steps;
    AddTicks(steps, 1);
    steps.push_back([&] { Queue(Input::TrayLeft()); });
    steps.push_back([&] {
      ASSERT_TRUE(backend_.MessageBoxOpen());
      // A second click, and a wake-up request, while the question is on screen ask nothing more.
      Sheet().PostMessage(kWmLButtonDown, 0, 0);
      WriteDword(reg_.CurrentUser(), AppKey(), "DUDIvoWakeUp", 1);
      Advance(1000);
    });
    steps.push_back([&] {
      // The tick under the open box still clears the wake-up request, though it asks nothing.
      EXPECT_EQ(UserDword("DUDIvoWakeUp"), 0u);
      Queue(Input::Answer(c.answer));
    });
    steps.push_back([&] {
      std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
      // Exactly one box over the whole case, holding the tray question, which has a different text
      // from the wake-up question.
      ASSERT_EQ(boxes.size() - boxes_before, 1u);
      EXPECT_EQ(boxes.back().text, kZeroConfigQuestion);
      EXPECT_EQ(boxes.back().caption, kZeroConfigCaption);
      EXPECT_EQ(Sheet().IsWindowVisible(), c.shown);
      EXPECT_EQ(Ctx().Lib().QueryWL_CheckWZCStatus(&Ctx().handle), c.controller_after);
      if (c.shown) {
        EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
      }
      Advance(2000);
    });
    steps.push_back([&] {
      EXPECT_EQ(Sheet().IsWindowVisible(), c.shown);
      // Two ticks later, the page's coexistence state agrees with the library's controller value.
      EXPECT_EQ(Page().CoexistenceState(), c.controller_after);
    });
    Run(steps);
  }
}

// With no adapter of this kind present, a tray click neither asks a question nor shows the window.
TEST_F(StatusPageTest, TrayClickWithoutAnAdapterDoesNothing) {
  // The adapter line present = no, together with an empty network list.
  LoadScenario(World("wzc = service", "present = no", ""));
  size_t boxes_before = backend_.MessageBoxes().size();
  std::vector<Step> steps;
  AddTicks(steps, 1);
  steps.push_back([&] {
    EXPECT_EQ(Ctx().adapter_found, 0);
    Queue(Input::TrayLeft());
  });
  steps.push_back([&] {
    EXPECT_EQ(backend_.MessageBoxes().size(), boxes_before);
    EXPECT_FALSE(Sheet().IsWindowVisible());
  });
  Run(steps);
}

// When the service takes the adapter, the tick hides the window and hands the adapter over. The
// call sequence depends on the reported operating system. When the program takes the adapter back,
// it restores its OID mode and its settings.
TEST_F(StatusPageTest, ServiceTakingOverHidesTheWindowAndHandsItTheAdapter) {
  struct Case {
    const char* system;
    std::vector<std::string> calls;
  };
  // Every case opens with the version and controller queries and the OID mode handover; the tails
  // differ by operating system.
  const std::vector<std::string> common = {"QueryWL_DriverVersion", "QueryWL_CheckWZCStatus",
                                           "SetWL_KVUseKVXOidState", "SetWL_KVUseKVXOidState",
                                           "QueryWL_KVUseKVXOidState"};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> calls = common;
    calls.insert(calls.end(), tail.begin(), tail.end());
    return calls;
  };
  // xp turns the service setting over and queries the controller again. vista starts the service.
  // 2000 only queries the version three times.
  const Case cases[] = {
      {"os = xp", with({"KV_GetOSVersion", "KV_GetOSVersion", "SetWL_WZCStatus", "KV_GetOSVersion",
                        "QueryWL_CheckWZCStatus"})},
      {"os = vista", with({"KV_GetOSVersion", "KVStartWZCService"})},
      {"os = 2000", with({"KV_GetOSVersion", "KV_GetOSVersion", "KV_GetOSVersion"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    LoadScenario(World(c.system, "", OpenNetwork()));
    std::vector<Step> steps;
    AddTicks(steps, 1);
    steps.push_back([&] {
      Sheet().ShowStatusPage();
      Sheet().SetActivePage(kSiteSurveyPageIndex);
      // The service takes control in the simulated library before the next tick.
      SimCommand("wzc service");
      ClearCallLog();
      Advance(1000);
    });
    steps.push_back([&] {
      EXPECT_EQ(WithoutSurveyCalls(CallLog()), c.calls);
      EXPECT_EQ(Page().CoexistenceState(), 1);
      EXPECT_FALSE(Sheet().IsWindowVisible());
      EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
      // Shown meanwhile: the next tick hides it again.
      Sheet().ShowWindow(kSwShow);
      Advance(1000);
    });
    steps.push_back([&] {
      EXPECT_FALSE(Sheet().IsWindowVisible());
      SimCommand("wzc program");
      ClearCallLog();
      Advance(1000);
    });
    steps.push_back([&] {
      EXPECT_EQ(Page().CoexistenceState(), 0);
      std::vector<std::string> calls = WithoutSurveyCalls(CallLog());
      // Six calls at least: the two queries, the three OID-mode calls at positions 2 to 4, and at
      // least one more.
      ASSERT_GE(calls.size(), 6u);
      // The program has the adapter again: its OID mode and its settings.
      EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.begin() + 5),
                (std::vector<std::string>{"SetWL_KVUseKVXOidState", "SetWL_KVUseKVXOidState",
                                          "QueryWL_KVUseKVXOidState"}));
      // Settings applied on takeover include the SSID.
      EXPECT_NE(std::find(calls.begin(), calls.end(), "SetWL_SSID"), calls.end());
      Advance(1000);
    });
    steps.push_back([&] { EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point."); });
    Run(steps);
  }
}

// The USB 1.1 warning appears once per start, and only when the page is shown. Clearing its
// checkbox stores 1, which makes it appear again at the next start; leaving the box checked stores
// 0.
TEST_F(StatusPageTest, USBWarningShowsUntilItsBoxIsLeftChecked) {
  struct Case {
    const char* name;
    bool clear_box;
    uint32_t stored;
    bool shown_at_next_start;
  };
  const Case cases[] = {
      {"OK with the box checked", false, 0, false},
      {"box cleared, then OK", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no stored choice.
    reg_.CurrentUser().DeleteValue(AppKey(), "USBWarningDisplay");
    LoadScenario(World("", "usb = 1.1", OpenNetwork()));
    int warnings = 0;
    // Counts the warning only when the innermost modal dialog was built from the USB warning
    // template.
    auto count_warning = [&] {
      CWnd* modal = backend_.InnermostModal();
      if (!modal || modal->TemplateId() != res::kDlgUSBWarning) return false;
      ++warnings;
      return true;
    };
    std::vector<Step> steps;
    // Two ticks while hidden, and the warning must not open.
    AddTicks(steps, 2, [&](int) { EXPECT_FALSE(count_warning()) << "not while the page is hidden"; });
    steps.push_back([&] {
      Sheet().ShowStatusPage();
      Advance(1000);
    });
    steps.push_back([&] {
      ASSERT_TRUE(count_warning());
      CWnd* dialog = backend_.InnermostModal();
      EXPECT_EQ(dialog->GetWindowText(), "Warning");
      // The checkbox starts checked; clicking it first clears it before OK.
      EXPECT_EQ(dialog->IsDlgButtonChecked(1293), 1);
      if (c.clear_box) Queue(Input::Click(OnModal(backend_, 1293)));
      Queue(Input::Click(OnModal(backend_, kIdOk)));
    });
    steps.push_back([&] {
      // The stored value follows the checkbox at OK: 0 if it was left checked, 1 if it was
      // cleared.
      EXPECT_EQ(UserDword("USBWarningDisplay"), c.stored);
      Advance(3000);
    });
    // Three more ticks, and the warning does not open again in this start.
    steps.push_back([&] { EXPECT_FALSE(count_warning()) << "once per start"; });
    Run(steps);
    EXPECT_EQ(warnings, 1);

    // The next start of the program, with the page shown.
    warnings = 0;
    // A second Run of the same fixture is the next start, and it reads the value stored above.
    std::vector<Step> next;
    AddTicks(next, 1);
    next.push_back([&] {
      Sheet().ShowStatusPage();
      Advance(1000);
    });
    next.push_back([&] {
      if (count_warning()) Queue(Input::Click(OnModal(backend_, kIdOk)));
    });
    Run(next);
    // Only a cleared checkbox brings the warning back.
    EXPECT_EQ(warnings, c.shown_at_next_start ? 1 : 0);
  }
}

// In access point mode, out-of-range stored settings are reset to fixed values, while values
// within range are kept.
TEST_F(StatusPageTest, AccessPointChecksRepairTheStoredSettings) {
  LoadScenario(World("", "mode = ap", ""));
  std::vector<Step> steps;
  steps.push_back([&] {
    ASSERT_EQ(Ctx().operating_mode, kAccessPointMode);
    ProfileStore& store = Ctx().store;
    // Four bad values: channel 150, an empty SSID, encryption 4 and power level 9. The check
    // resets them to 6, "WLAN_AP", 1 and 0.
    store.WriteLiveNamed(kAccessPointMode, "Channel", "150");
    store.WriteLive(kAccessPointMode, stored::kSSID, "");
    store.WriteLiveNamed(kAccessPointMode, "WEPStatus", "4");
    store.WriteLiveNamed(kAccessPointMode, "TxPowerLevel", "9");
    // Called directly, without a tick, so only this check touches the store.
    Page().Poll().CheckAccessPointSettings();
    EXPECT_EQ(store.ReadLiveNamed(kAccessPointMode, "Channel"), "6");
    EXPECT_EQ(store.ReadLive(kAccessPointMode, stored::kSSID), "WLAN_AP");
    EXPECT_EQ(store.ReadLiveNamed(kAccessPointMode, "WEPStatus"), "1");
    EXPECT_EQ(store.ReadLiveNamed(kAccessPointMode, "TxPowerLevel"), "0");

    // Settings within bounds stay; an SSID of more than 32 characters is not empty.
    store.WriteLiveNamed(kAccessPointMode, "Channel", "11");
    store.WriteLive(kAccessPointMode, stored::kSSID, std::string(40, 'x'));
    store.WriteLiveNamed(kAccessPointMode, "TxPowerLevel", "3");
    Page().Poll().CheckAccessPointSettings();
    EXPECT_EQ(store.ReadLiveNamed(kAccessPointMode, "Channel"), "11");
    EXPECT_EQ(store.ReadLive(kAccessPointMode, stored::kSSID), std::string(40, 'x'));
    EXPECT_EQ(store.ReadLiveNamed(kAccessPointMode, "TxPowerLevel"), "3");
  });
  // In access point mode, a tick still writes the link status box.
  AddTicks(steps, 1, [&](int) { EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point."); });
  Run(steps);
}

// Labels come from the language file where it has them. Controls without an entry keep their
// built-in English text.
TEST_F(StatusPageTest, LabelsComeFromTheLanguageFile) {
  // Only three keys are given, so SSID and the link quality label must come from the program's own
  // texts.
  WriteProgramFile("KVMLa.INI",
                   "[LANGUAGES]\r\nLanguage_1_Section=Deutsch\r\n[Deutsch]\r\n"
                   "MP_Dialog_Title=Ostrel Brightlane Wireless Utility\r\nMP_STA_Link_Status=Verbindung:\r\n"
                   "MP_STA_Link_Status_Con_AP=Verbunden.\r\n");
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) {
    EXPECT_EQ(Page().GetDlgItemText(1198), "Verbindung:");
    EXPECT_EQ(Page().GetDlgItemText(1063), "SSID:");
    EXPECT_EQ(Page().GetDlgItemText(1010), "Link Quality/Signal Strength");
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Verbunden.");
    // What the page base gives every page besides its labels.
    EXPECT_EQ(Page().ControlBackground(), std::optional<uint32_t>(kPageBackground));
    EXPECT_EQ(Ctx().active_page, kStatusPageIndex);
  });
  Run(steps);
}

// A changed language file is read again on the next tick. Here the edit keeps the file size the
// same and changes only its write time.
TEST_F(StatusPageTest, AnEditedLanguageFileShowsOnTheNextTick) {
  const std::string head =
      "[LANGUAGES]\r\nLanguage_1_Section=Deutsch\r\n[Deutsch]\r\nMP_STA_Link_Status_Con_AP=";
  WriteProgramFile("KVMLa.INI", head + "Verbunden.\r\n");
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) {
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Verbunden.");
    // The same size: only the write time tells the versions apart.
    WriteProgramFile("KVMLa.INI", head + "Verknpft.\r\n");
    std::filesystem::path file = std::filesystem::path(ModulePath()).parent_path() / "KVMLa.INI";
    // Moves the write time an hour forward, so the change shows even on a file system with a
    // coarse timestamp.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
  });
  AddTicks(steps, 1, [&](int) { EXPECT_EQ(Box(status_ids::kLinkStatus), "Verknpft."); });
  Run(steps);
}

TEST_F(StatusPageTest, ShowBSSIDAddsTheAccessPointAddress) {
  // Show_BSSID=1 adds the access point address to the status text.
  WriteProgramFile("WlanUtility.INI", std::string(kIni) + "[MAIN_INFO]\r\nShow_BSSID=1\r\n");
  LoadScenario(World("", "", OpenNetwork()));
  std::vector<Step> steps;
  AddTicks(steps, 1, [&](int) {
    // The address is given as six hex bytes separated by spaces.
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point. BSSID=02 1A 2B 3C 4D 10");
  });
  Run(steps);
}

// The General page as the status poll sees it.
class GeneralRates final : public GeneralRateView {
 public:
  // All four members have public defaults, so tests change only the parts they need.
  bool shown = true;
  std::vector<std::string> entries;
  // A twelve-byte supported set. A test may shrink it with resize to put an entry position out of
  // reach.
  std::vector<uint8_t> rates = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};
  bool IsShown() const override { return shown; }
  std::vector<std::string> RateEntryTexts() const override { return entries; }
  std::vector<uint8_t> SupportedRateSet() const override { return rates; }
};

// The tick writes DesiredRate from the General page only when that page is shown. The entry
// matching the shown rate selects one byte of the supported set, padded with zeros to 16; when the
// first entry matches, the whole set is stored instead.
TEST_F(StatusPageTest, DesiredRateFollowsTheShownRate) {
  const std::vector<std::string> list = {"Auto",    "1 Mbps",  "2 Mbps",  "5.5 Mbps", "11 Mbps",
                                         "6 Mbps",  "9 Mbps",  "12 Mbps", "18 Mbps",  "24 Mbps",
                                         "36 Mbps", "48 Mbps", "54 Mbps"};
  struct Case {
    const char* name;
    bool shown;
    std::vector<std::string> entries;
    size_t rate_bytes;
    const char* stored;  // nullptr: unchanged
  };
  // "54 Mbps" is entry 12 of the list, one past "Auto", and the stored value is byte 12 of the
  // set, the last. With the set cut to 4 bytes, that position has no byte, and the value stays as
  // it was.
  const Case cases[] = {
      {"an entry names the rate", true, list, 12, "6C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"the first entry takes the whole set",
       true,
       {"54 Mbps", "1 Mbps"},
       12,
       "82 84 8B 96 0C 12 18 24 30 48 60 6C 00 00 00 00"},
      {"page not shown", false, list, 12, nullptr},
      {"entry beyond the set", true, list, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScenario(World("", "", OpenNetwork()));
    GeneralRates general;
    general.shown = c.shown;
    general.entries = c.entries;
    // Cuts or pads the default set to rate_bytes.
    general.rates.resize(c.rate_bytes);
    std::string before;
    std::vector<Step> steps;
    steps.push_back([&] {
      before = Live("DesiredRate");
      Ctx().general_rates = &general;
    });
    AddTicks(steps, 1, [&](int) {
      ASSERT_EQ(Box(status_ids::kTxRate), "54 Mbps");
      EXPECT_EQ(Live("DesiredRate"), c.stored ? std::string(c.stored) : before);
      // The view is local to this loop pass, so the pointer is cleared before the pass ends and
      // leaves nothing that outlives it.
      Ctx().general_rates = nullptr;
    });
    Run(steps);
  }
}

// Who controls the adapter decides the OID mode and how much of the tick runs. Under the service
// the tick ends before the status update and the window stays hidden.
TEST_F(StatusPageTest, WhoControlsTheAdapterSetsTheOidModeAndThePoll) {
  struct Case {
    const char* system;
    int coexistence;
    int oid_mode;
    const char* link;  // nullptr: the tick ends before the status update
    bool shown;
  };
  const Case cases[] = {
      {"wzc = program", 0, 1, "Connected to Access Point.", true},
      {"wzc = third", 2, 0, "Connected to Access Point.", true},
      {"wzc = service", 1, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // KVXOidMode=1 asks for the OID mode, yet only the program-in-control case reads back 1.
    WriteProgramFile("WlanUtility.INI", std::string(kIni) + "[MAIN_INFO]\r\nKVXOidMode=1\r\n");
    LoadScenario(World(c.system, "", OpenNetwork()));
    std::vector<Step> steps;
    AddTicks(steps, 1);
    steps.push_back([&] {
      Sheet().ShowStatusPage();
      Advance(1000);
    });
    steps.push_back([&] {
      EXPECT_EQ(Page().CoexistenceState(), c.coexistence);
      EXPECT_EQ(Ctx().Lib().QueryWL_KVUseKVXOidState(&Ctx().handle), c.oid_mode);
      // Under the service the link status box stays empty, because the update never runs.
      EXPECT_EQ(Box(status_ids::kLinkStatus), c.link ? c.link : "");
      EXPECT_EQ(Sheet().IsWindowVisible(), c.shown);
    });
    Run(steps);
  }
}

// With only adapters of another kind present, the program first shows its icon with the no-card
// tooltip. A tick later the icon is gone, the window is hidden, and showing on arrival is set.
TEST_F(StatusPageTest, AdaptersOfAnotherKindSayNoCardAndLoseTheIcon) {
  LoadScenarioFile("no-match.scenario");
  std::vector<Step> steps;
  // 50 ms, less than one period, is enough to see the startup icon before any tick.
  steps.push_back([&] { Advance(50); });
  steps.push_back([&] {
    EXPECT_EQ(Ctx().adapter_found, 0);
    ASSERT_NE(Tray(), nullptr);
    EXPECT_EQ(Tray()->icon, res::kIconProgram);
    EXPECT_EQ(Tray()->tip, kNoCardTooltip);
    // One tick removes the icon.
    Advance(1000);
  });
  steps.push_back([&] {
    EXPECT_TRUE(backend_.TrayIcons().empty());
    EXPECT_FALSE(Sheet().IsWindowVisible());
    EXPECT_EQ(Page().ShowOnArrival(), 1);
  });
  Run(steps);
}

// A PCMCIA card is opened only after a countdown of twenty ticks. The status page runs normally
// from the tick after that.
TEST_F(StatusPageTest, PcmciaCardOpensAfterTwentyTicks) {
  // Names the card's PCMCIA id, so this adapter matches.
  WriteProgramFile("WlanUtility.INI",
                   "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=PCMCIA\\DUDIVO-WLAN_CARD-F1A1\r\n");
  LoadScenarioFile("pcmcia.scenario");
  std::vector<Step> steps;
  steps.push_back([&] {
    // The wait state is set before any tick runs.
    EXPECT_EQ(Page().Discovery()->pcmcia_wait_state, 1);
    EXPECT_FALSE(Page().Discovery()->adapter_open);
  });
  AddTicks(steps, 19, [&](int k) {
    EXPECT_FALSE(Page().Discovery()->adapter_open) << "tick " << k;
    // The countdown drops by one per tick, from 19 after the first tick to 1 after the nineteenth;
    // the twentieth tick opens the card.
    EXPECT_EQ(Page().Discovery()->pcmcia_countdown, 19 - k);
  });
  AddTicks(steps, 1, [&](int) {
    EXPECT_TRUE(Page().Discovery()->adapter_open);
    EXPECT_EQ(Page().Discovery()->pcmcia_wait_state, 0);
  });
  AddTicks(steps, 2, [&](int) {
    EXPECT_EQ(Box(status_ids::kLinkStatus), "Connected to Access Point.");
    EXPECT_EQ(backend_.TrayIcons().size(), 1u);
  });
  Run(steps);
}

}  // namespace
}  // namespace wlan
