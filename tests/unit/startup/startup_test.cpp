// Start-up and instance control: the command line, the program paths and the registry handshake of a second
// start, run through the whole program on the headless backend.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "startup/command_line.h"
#include "support/program_fixture.h"

namespace wlan {
namespace {

using test::ProgramFixture;

constexpr char kTitle[] = "Ostrel Brightlane Wireless Utility";

TEST(CommandLineTest, OnlyTheExitFlagCounts) {
  struct Case {
    std::vector<std::string> args;
    int exit_requested;
  };
  const Case cases[] = {
      {{"-exit"}, 1},  {{"/EXIT"}, 1},         {{"/Exit"}, 1},      {{"exit"}, 0},
      {{"--exit"}, 0}, {{"-exitnow"}, 0},      {{"-"}, 0},          {{""}, 0},
      {{}, 0},         {{"file", "-eXiT"}, 1}, {{"/x", "EXIT"}, 0},
  };
  for (const Case& c : cases) {
    CWlanUICommandLineInfo info;
    info.ParseCommandLine(c.args);
    std::string joined;
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    EXPECT_EQ(info.exit_requested, c.exit_requested) << joined;
  }
}

TEST(ProgramPathsTest, DirectoryAndBasePath) {
  struct Case {
    std::string module, directory, base;
  };
  const Case cases[] = {
      {"C:\\Tools\\Utility.exe", "C:\\Tools\\", "C:\\Tools\\Utility."},
      {"C:\\Tools\\Utility", "C:\\Tools\\", ""},
      {"C:\\My.Tools\\Utility", "C:\\My.Tools\\", "C:\\My."},
      {"/opt/wlan/WlanUtility.exe", "/opt/wlan/", "/opt/wlan/WlanUtility."},
      {"Utility.exe", "", "Utility."},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    ProgramPaths paths = ProgramPaths::FromModule(c.module);
    EXPECT_EQ(paths.directory, c.directory) << c.module;
    EXPECT_EQ(paths.base, c.base) << c.module;
  }
  // The system hands over at most 255 characters.
  std::string long_path = "C:\\" + std::string(300, 'a') + ".exe";
  ProgramPaths paths = ProgramPaths::FromModule(long_path);
  EXPECT_EQ(paths.module.size(), 255u);
  EXPECT_EQ(paths.base, "");
}

class StartupTest : public ProgramFixture {};

TEST_F(StartupTest, FirstStartRunsInTheTrayAndClearsStaleRequests) {
  WriteDword(reg_.CurrentUser(), AppKey(), "DUDIvoExit", 1);
  WriteDword(reg_.CurrentUser(), AppKey(), "DUDIvoWakeUp", 1);
  uint64_t started = clock_.NowMs();
  bool checked = false;
  StartOutcome outcome = Run({
      [&] { Advance(50); },
      [&] {
        checked = true;
        EXPECT_EQ(Sheet().GetWindowText(), kTitle);
        EXPECT_FALSE(Sheet().IsWindowVisible()) << "the first timer tick hides the window";
        ASSERT_EQ(backend_.TrayIcons().size(), 1u);
        EXPECT_EQ(backend_.TrayIcons()[0].icon, res::kIconProgram);
        EXPECT_EQ(backend_.TrayIcons()[0].tip, kTitle);
        EXPECT_EQ(UserDword("DUDIvoExit"), 0u);
        EXPECT_EQ(UserDword("DUDIvoWakeUp"), 0u);
        // No instance holds the gate, so the handshake does not wait for one to leave: the 1000 ms after the
        // adapter opened, then this step's 50 ms. Each wait once, no more.
        EXPECT_EQ(clock_.NowMs() - started, 1000u + 50u);
        EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
      },
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(outcome, StartOutcome::kRan);
  EXPECT_TRUE(backend_.TrayIcons().empty()) << "the shutdown steps remove the icon";
  EXPECT_TRUE(backend_.Stalls().empty()) << backend_.Stalls().front();
}

TEST_F(StartupTest, SecondStartShowsTheRunningWindowAndAddsNoIcon) {
  StartOutcome second = StartOutcome::kNotStarted;
  Run({
      [&] { Advance(50); },
      [&] {
        ASSERT_FALSE(Sheet().IsWindowVisible());
        // The main sheet and the two hint windows of its quick-connect buttons.
        const size_t windows = backend_.TopLevelWindows().size();
        EXPECT_EQ(windows, 3u);
        second = SecondStart({});
        EXPECT_TRUE(Sheet().IsWindowVisible());
        EXPECT_EQ(backend_.Foreground(), Sheet().GetSafeHwnd());
        EXPECT_EQ(backend_.TrayIcons().size(), 1u);
        EXPECT_EQ(backend_.TopLevelWindows().size(), windows) << "the second start made no window";
      },
  });
  EXPECT_EQ(second, StartOutcome::kActivatedRunning);
}

TEST_F(StartupTest, ExitRequestLeavesTheRunningWindowAlone) {
  StartOutcome second = StartOutcome::kNotStarted;
  Run({
      [&] { Advance(50); },
      [&] {
        second = SecondStart({"-exit"});
        EXPECT_FALSE(Sheet().IsWindowVisible()) << "an exit request must not bring the window up";
        EXPECT_EQ(UserDword("DUDIvoExit"), 1u);
      },
  });
  EXPECT_EQ(second, StartOutcome::kExitRequested);
}

TEST_F(StartupTest, ExitRequestWithoutInstanceIsClearedByTheNextStart) {
  EXPECT_EQ(Run({}, {"/EXIT"}), StartOutcome::kExitRequested);
  EXPECT_EQ(UserDword("DUDIvoExit"), 1u);
  EXPECT_TRUE(backend_.TrayIcons().empty());
  EXPECT_EQ(backend_.TopLevelWindows().size(), 0u);

  bool ran = false;
  EXPECT_EQ(Run({[&] {
              ran = true;
              EXPECT_EQ(UserDword("DUDIvoExit"), 0u);
            }}),
            StartOutcome::kRan);
  EXPECT_TRUE(ran);
}

TEST_F(StartupTest, ConfiguredCompanyNamesTheSettingsKey) {
  WriteProgramFile("WlanUtility.INI", "[MAIN_INFO]\r\nCompany_Abbrev=ACME\r\n");
  Run({}, {"-exit"});
  EXPECT_EQ(ReadDword(reg_.CurrentUser(), "Software\\ACME\\WlanUtility", "DUDIvoExit"), 1u);
  EXPECT_FALSE(UserDword("DUDIvoExit").has_value());
}

TEST_F(StartupTest, LocalizedTitleIsRecordedAndWaitsOnlyForARunningInstance) {
  // The stand-in reports no Windows 2000: the single-byte language file is read.
  WriteProgramFile(
      "KVMLa.INI",
      "[LANGUAGES]\r\nLanguage_1_Section=Deutsch\r\n[Deutsch]\r\nMP_Dialog_Title=Drahtlos-Werkzeug\r\n");
  uint64_t started = clock_.NowMs();
  uint64_t window_at = 0;
  EXPECT_EQ(Run({[&] { window_at = clock_.NowMs(); }}), StartOutcome::kRan);
  // No instance runs: only the 1000 ms after the adapter opened.
  EXPECT_EQ(window_at - started, 1000u);
  EXPECT_EQ(ReadText(reg_.CurrentUser(), AppKey(), "KVConfigProgramTitle"), "Drahtlos-Werkzeug");
  EXPECT_EQ(UserDword("DUDIvoExit"), 0u);

  // One runs and never leaves: the 2000 ms for it to take the new title, then 50 waits of 200 ms for the
  // gate.
  auto other = gate_.TryAcquire("OSTREL\\WlanUtility");
  ASSERT_TRUE(other);
  started = clock_.NowMs();
  EXPECT_EQ(Run({}), StartOutcome::kOtherKeptRunning);
  EXPECT_EQ(clock_.NowMs() - started, 2000u + 50u * 200u);
  EXPECT_EQ(UserDword("DUDIvoExit"), 1u) << "the request stays for the running instance";
}

TEST_F(StartupTest, AnInstanceThatKeepsRunningIsNotJoinedByASecond) {
  // Another instance holds the gate and never answers the exit request.
  auto other = gate_.TryAcquire("OSTREL\\WlanUtility");
  ASSERT_TRUE(other);
  uint64_t started = clock_.NowMs();
  EXPECT_EQ(Run({}), StartOutcome::kOtherKeptRunning);
  EXPECT_EQ(backend_.TopLevelWindows().size(), 0u);
  EXPECT_EQ(UserDword("DUDIvoExit"), 1u) << "the request stays for the running instance";
  // The second look's 200 ms, then 50 waits of 200 ms for the gate.
  EXPECT_EQ(clock_.NowMs() - started, 200u + 50u * 200u);

  other.reset();
  EXPECT_EQ(Run({}), StartOutcome::kRan);
  EXPECT_FALSE(gate_.Held("OSTREL\\WlanUtility")) << "the hold goes with the instance";
}

TEST_F(StartupTest, NoWindowEndsTheProgramWithAnErrorInsteadOfWaiting) {
  LoadScenarioFile("demo.scenario");
  backend_.SetNoDisplay(true);
  bool step_ran = false;
  testing::internal::CaptureStderr();
  StartOutcome outcome = Run({[&] { step_ran = true; }});
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, StartOutcome::kNoWindow);
  EXPECT_EQ(exit_code_, 1);
  EXPECT_EQ(error, "WlanUtility: the main window could not be created; is a display available?\n");
  EXPECT_FALSE(step_ran) << "no loop ran waiting for input";
  EXPECT_TRUE(backend_.TopLevelWindows().empty());
  EXPECT_TRUE(backend_.TrayIcons().empty());
  EXPECT_TRUE(backend_.Timers().empty());
  EXPECT_FALSE(gate_.Held("OSTREL\\WlanUtility"));

  // With a display the next start runs as usual and ends with 0.
  backend_.SetNoDisplay(false);
  EXPECT_EQ(Run({[&] { step_ran = true; }}), StartOutcome::kRan);
  EXPECT_TRUE(step_ran);
  EXPECT_EQ(exit_code_, 0);
}

}  // namespace
}  // namespace wlan
