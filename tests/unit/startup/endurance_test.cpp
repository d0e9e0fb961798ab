// A long run of the whole program: ten thousand connected ticks in virtual time, and every hundred ticks
// every page visited, a scan, quick connect, and the link lost (long enough for the profiles to rotate) and
// found again. What the program holds must come back to where it stood: windows, timers, posted messages,
// tray icons, threads, registry keys and values, heap bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "resources/site_survey_template.h"
#include "resources/tray_commands.h"
#include "support/held_watch.h"
#include "support/program_fixture.h"

namespace wlan {
namespace {

using test::HeldWatch;

constexpr uint64_t kTickMs = 1000;
constexpr int kTicksPerRound = 100;
constexpr int kRefreshTicks = 3;
constexpr int kQuickConnectTicks = 15;
// Two turns of the profiles, one every twenty seconds while the link is down; the next after the networks
// are back joins one.
constexpr int kLostTicks = 40;

// Two open networks, both with a stored profile; the live settings name the office.
constexpr char kWorld[] = R"([system]
os = xp

[adapter]
instance = 0007
name = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}
description = Endurance adapter
mac = 02:0A:0B:0C:0D:0E

[network]
ssid = OfficeNet
bssid = 02:1A:2B:3C:4D:10
channel = 6
rssi = -55
quality = 80

[network]
ssid = CafeNet
bssid = 02:1A:2B:3C:4D:11
channel = 11
rssi = -60
quality = 70
)";

constexpr char kProfiles[] = R"(REGEDIT4

[HKEY_CURRENT_USER\Software\OSTREL\WlanUtility]
"ProfileLink"="Office"

[HKEY_CURRENT_USER\Software\OSTREL\WlanUtility\LastSetting\Station]
"SSID"="OfficeNet"

[HKEY_CURRENT_USER\Software\OSTREL\WlanUtility\Profile\Office]
"ProfileLink"="Cafe"
"SSID"="OfficeNet"
"NetworkType"=dword:00000001
"Channel"=dword:00000006

[HKEY_CURRENT_USER\Software\OSTREL\WlanUtility\Profile\Cafe]
"SSID"="CafeNet"
"NetworkType"=dword:00000001
"Channel"=dword:0000000b
)";

uint64_t CountLinesStartingWith(const std::string& text, char first) {
  uint64_t count = text.empty() || text[0] != first ? 0 : 1;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == first) ++count;
  }
  return count;
}

class EnduranceTest : public test::ProgramFixture {
 protected:
  EnduranceTest() {
    LoadScenario(kWorld);
    EXPECT_TRUE(reg_.ImportReg(kProfiles).ok);
    watch_.AddSource([this](HeldWatch::Counts& counts) {
      HeldObjects held = backend_.Held();
      counts["windows"] = held.windows;
      counts["timers"] = held.timers;
      counts["posted messages"] = held.posted;
      counts["tray icons"] = held.tray_icons;
      counts["pictures"] = held.pictures;
      counts["gdi objects"] = held.gdi_objects;
      counts["threads"] = clock_.Participants();
      std::string user = reg_.ExportReg("HKEY_CURRENT_USER");
      counts["registry keys"] = CountLinesStartingWith(user, '[');
      counts["registry values"] = CountLinesStartingWith(user, '"');
    });
  }

  // The steps of one round of kTicksPerRound ticks, sampled at its end.
  void AddRound(std::vector<Step>& steps) {
    steps.push_back([this] {
      // The window comes up from the tray (after the first tick, which hides it at the start); every page is
      // visited, the site survey page's list refreshed.
      Advance(kTickMs);
      Queue(Input::TrayLeft());
      for (int page = 0; page < kSheetPageCount; ++page) {
        Queue(Input::Page(On(Sheet()), page));
        // The refresh's progress dialog closes itself within two seconds.
        if (page == kSiteSurveyPageIndex) {
          Queue(Input::Click(On(*Sheet().GetPage(page), survey_ids::kRefresh)));
          Advance(kRefreshTicks * kTickMs);
        }
        Advance(kTickMs);
      }
      Queue(Input::Page(On(Sheet()), kStatusPageIndex));
      // Quick connect to the strongest open network.
      Queue(Input::Click(On(Sheet(), kIdPcToApButton)));
      Advance(kQuickConnectTicks * kTickMs);
    });
    steps.push_back([this] {
      // Both networks out of reach for long enough that the stored profiles take turns, then back.
      SimCommand("rssi OfficeNet -120");
      SimCommand("rssi CafeNet -120");
      Advance(kLostTicks * kTickMs);
    });
    steps.push_back([this] {
      SimCommand("rssi OfficeNet -55");
      SimCommand("rssi CafeNet -60");
      Advance((kTicksPerRound - 1 - kSheetPageCount - kRefreshTicks - kQuickConnectTicks - kLostTicks) *
              kTickMs);
    });
    steps.push_back([this] {
      EXPECT_TRUE(backend_.Stalls().empty()) << backend_.Stalls().front();
      EXPECT_FALSE(backend_.MessageBoxOpen());
      EXPECT_NE(SimCommand("query link"), "none") << "the round ends connected";
      for (const InputRecord& input : backend_.Inputs())
        EXPECT_TRUE(input.accepted) << input.input << ": " << input.note << "\n" << backend_.Dump();
      // The records of this test, not of the program.
      backend_.ClearRecords();
      ClearCallLog();
      // The first round fills the caches and lists: it is not sampled.
      if (rounds_run_++ > 0) watch_.Sample();
    });
  }

  // Starts the program and runs a first round and then `rounds` sampled rounds; `also` runs at the start of
  // each.
  void RunRounds(int rounds, const Step& also = nullptr) {
    std::vector<Step> steps;
    for (int round = 0; round <= rounds; ++round) {
      if (also) steps.push_back(also);
      AddRound(steps);
    }
    if (also) steps.push_back(also);
    EXPECT_EQ(Run(std::move(steps)), StartOutcome::kRan);
  }

  HeldWatch watch_;
  int rounds_run_ = 0;
};

TEST_F(EnduranceTest, TenThousandTicksHoldNoMoreThanTheFirstHundred) {
  RunRounds(10000 / kTicksPerRound);
  ASSERT_EQ(watch_.Samples().size(), 10000u / kTicksPerRound);
  EXPECT_EQ(watch_.Growth(), std::vector<std::string>{}) << watch_.Table();
}

// The watch itself: a window of the test's own leaks one thing a tick beside the running program, and the
// count it leaks is the one reported, and only that one.
TEST_F(EnduranceTest, AThingLeakedEveryTickIsReportedAsGrowth) {
  struct Case {
    const char* name;
    const char* grows;
    std::function<void(CWnd& leaker, uint32_t tick)> leak;
  };
  std::vector<std::unique_ptr<std::string>> kept;
  std::vector<std::unique_ptr<CWnd>> children;
  const Case cases[] = {
      {"an icon", "tray icons",
       [&](CWnd& leaker, uint32_t tick) {
         backend_.NotifyIcon(NotifyIconOp::kAdd, {.owner = &leaker, .id = 100 + tick, .flags = kNifIcon});
       }},
      {"a timer", "timers", [](CWnd& leaker, uint32_t tick) { leaker.SetTimer(100 + tick, 3600000); }},
      {"a window", "windows",
       [&](CWnd& leaker, uint32_t) {
         children.push_back(std::make_unique<CWnd>());
         children.back()->CreateEx("", 0, Rect{}, &leaker);
       }},
      {"a heap object", "heap bytes",
       [&](CWnd&, uint32_t) { kept.push_back(std::make_unique<std::string>(100, 'x')); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    if (std::string(each.grows) == "heap bytes" && !test::HeapBytesInUse()) continue;
    watch_.Restart();
    rounds_run_ = 0;
    std::unique_ptr<CWnd> leaker;
    uint32_t ticks = 0;
    constexpr int kRounds = 20;
    int calls = 0;
    RunRounds(kRounds, [&] {
      // Its window and icons go before the program's user interface does.
      if (++calls == kRounds + 2) {
        for (uint32_t tick = 0; tick < ticks; ++tick)
          backend_.NotifyIcon(NotifyIconOp::kDelete, {.owner = leaker.get(), .id = 100 + tick});
        children.clear();
        leaker.reset();
      }
      if (leaker || calls > 1) return;
      leaker = std::make_unique<CWnd>(Ctx().ui);
      ASSERT_TRUE(leaker->CreateEx("leaker", kWsPopup, Rect{0, 0, 10, 10}, nullptr));
      leaker->HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
        if (id == 1) each.leak(*leaker, ticks++);
        return 0;
      });
      leaker->SetTimer(1, kTickMs);
    });
    EXPECT_GE(ticks, uint32_t{kRounds} * kTicksPerRound);
    // What the leak is kept in (the backend's own tables) may add heap bytes; nothing else moves.
    std::vector<std::string> grown = watch_.Growth();
    auto is = [&grown](std::string_view name) {
      return std::any_of(grown.begin(), grown.end(), [name](const std::string& line) {
        return line.starts_with(std::string(name) + ":");
      });
    };
    EXPECT_TRUE(is(each.grows)) << watch_.Table();
    EXPECT_EQ(grown.size(), 1u + (is("heap bytes") && std::string_view(each.grows) != "heap bytes"))
        << watch_.Table();
    kept.clear();
  }
}

}  // namespace
}  // namespace wlan
