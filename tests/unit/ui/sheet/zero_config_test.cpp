// Handing the adapter between the program and the system's wireless service: the tray menu's switch in both
// directions, the waits for the service, "Open" while the service controls, and the question when an adapter
// arrives under the service's control; the whole program on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "support/program_fixture.h"

namespace wlan {
namespace {

using test::ProgramFixture;

std::string World(const std::string& system) {
  return "[system]\nos = xp\n" + system +
         "\n[adapter]\ninstance = 0007\nname = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}\n"
         "matching-device-id = USB\\VID_F1E2&PID_F1A1\n"
         "[network]\nssid = Open\nbssid = 02:1A:2B:3C:4D:10\nchannel = 6\nrssi = -55\n";
}

class ZeroConfigTest : public ProgramFixture {
 protected:
  int Controller() { return Ctx().Lib().QueryWL_CheckWZCStatus(&Ctx().handle); }
  void ChooseFromTray(uint32_t command) {
    Queue(Input::TrayRight());
    Queue(Input::Choose(command));
  }
};

TEST_F(ZeroConfigTest, EnablingHandsTheAdapterToTheServiceAndHidesTheWindow) {
  LoadScenario(World(""));
  std::vector<Step> steps;
  steps.push_back([&] { Advance(1000); });
  steps.push_back([&] {
    ASSERT_EQ(Controller(), 0);
    Sheet().ShowStatusPage();
    ChooseFromTray(kCmdZeroConfiguration);
  });
  steps.push_back([&] {
    EXPECT_EQ(backend_.Menus().back().chosen, kCmdZeroConfiguration);
    EXPECT_NE(backend_.Menus().back().items.find("Enable Zero Configuration"), std::string::npos);
    EXPECT_EQ(Controller(), 1);
    EXPECT_FALSE(Sheet().IsWindowVisible());
    ASSERT_EQ(backend_.TrayIcons().size(), 1u);
    EXPECT_EQ(backend_.TrayIcons()[0].icon, res::kIconProgram);
    EXPECT_EQ(backend_.TrayIcons()[0].tip, Ctx().title);
    // Shown again meanwhile: the poll hides it while the service is in control.
    Sheet().ShowWindow(kSwShow);
    Advance(2000);
  });
  steps.push_back([&] {
    EXPECT_FALSE(Sheet().IsWindowVisible());
    EXPECT_EQ(Sheet().StatusPage().CoexistenceState(), 1);
  });
  Run(steps);
}

TEST_F(ZeroConfigTest, DisablingGivesTheAdapterBackAndShowsTheStatusPage) {
  LoadScenario(World("wzc = service"));
  std::vector<Step> steps;
  steps.push_back([&] { Advance(1000); });
  steps.push_back([&] {
    ASSERT_EQ(Controller(), 1);
    ASSERT_FALSE(Sheet().IsWindowVisible());
    ChooseFromTray(kCmdZeroConfiguration);
  });
  steps.push_back([&] {
    EXPECT_NE(backend_.Menus().back().items.find("Disable Zero Configuration"), std::string::npos);
    EXPECT_EQ(Controller(), 0);
    EXPECT_TRUE(Sheet().IsWindowVisible());
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
    Advance(2000);
  });
  steps.push_back([&] {
    EXPECT_TRUE(Sheet().IsWindowVisible());
    EXPECT_EQ(Sheet().StatusPage().CoexistenceState(), 0);
    EXPECT_EQ(Sheet().StatusPage().GetDlgItemText(1009), "Connected to Access Point.");
  });
  Run(steps);
}

TEST_F(ZeroConfigTest, TheWaitForTheServiceGivesUpAfterTenSeconds) {
  struct Case {
    int switch_ms;
    uint64_t waited_ms;
  };
  // The service answers as before for switch_ms after a hand-over; the program asks every 200 ms, 51 times.
  const Case cases[] = {{0, 0}, {1000, 1000}, {60000, 51 * 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switch_ms);
    LoadScenario(World("wzc-switch-ms = " + std::to_string(c.switch_ms)));
    uint64_t before = 0;
    std::vector<Step> steps;
    steps.push_back([&] { Advance(1000); });
    steps.push_back([&] {
      before = clock_.NowMs();
      ChooseFromTray(kCmdZeroConfiguration);
    });
    steps.push_back([&] {
      EXPECT_EQ(clock_.NowMs() - before, c.waited_ms);
      EXPECT_FALSE(Sheet().IsWindowVisible()) << "the program goes on as if the service had answered";
    });
    Run(steps);
  }
}

TEST_F(ZeroConfigTest, OpenWhileTheServiceControlsTakesTheAdapterWithoutAsking) {
  LoadScenario(World("wzc = service"));
  size_t boxes = backend_.MessageBoxes().size();
  std::vector<Step> steps;
  steps.push_back([&] { Advance(1000); });
  steps.push_back([&] { ChooseFromTray(kCmdOpen); });
  steps.push_back([&] {
    EXPECT_EQ(backend_.MessageBoxes().size(), boxes);
    EXPECT_EQ(Controller(), 0);
    EXPECT_TRUE(Sheet().IsWindowVisible());
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
  });
  Run(steps);
}

TEST_F(ZeroConfigTest, AnAdapterArrivingUnderTheServiceAsksBeforeShowing) {
  struct Case {
    int answer;
    bool shown;
    int controller;
  };
  const Case cases[] = {{kIdYes, true, 0}, {kIdNo, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == kIdYes ? "yes" : "no");
    LoadScenario(World("wzc = service"));
    size_t boxes = backend_.MessageBoxes().size();
    std::vector<Step> steps;
    steps.push_back([&] {
      SimCommand("unplug");
      Advance(3000);
    });
    steps.push_back([&] {
      ASSERT_TRUE(backend_.TrayIcons().empty());
      SimCommand("plug");
      // The tick after the one that opens the adapter shows the window, asking first. The opening tick lasts
      // its period (the adapter's wait), so the next one comes a period after its end.
      Advance(3000);
      Queue(Input::Answer(c.answer));
    });
    steps.push_back([&] {
      std::vector<MessageBoxRecord> records = backend_.MessageBoxes();
      ASSERT_EQ(records.size() - boxes, 1u);
      EXPECT_EQ(records.back().text, kZeroConfigQuestion);
      EXPECT_EQ(records.back().caption, kZeroConfigCaption);
      EXPECT_EQ(Controller(), c.controller);
      EXPECT_EQ(backend_.TrayIcons().size(), 1u) << "the icon is back either way";
      Advance(2000);
    });
    steps.push_back([&] {
      EXPECT_EQ(Sheet().IsWindowVisible(), c.shown);
      EXPECT_EQ(backend_.MessageBoxes().size() - boxes, 1u) << "asked once per arrival";
    });
    Run(steps);
  }
}

}  // namespace
}  // namespace wlan
