// Scripts against the real program in process: the failing scripts of tests/scenarios/failing fail the way
// they must, with their lines, while the checks around them hold.
#include <gtest/gtest.h>

#include <sstream>

#include "real_program.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"

namespace wlan::automation {
namespace {

// getline drops each newline, and a trailing newline adds no empty last entry, so the expected
// lists hold only the failure lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RealProgramScriptTest : public testing::Test {
 protected:
  // The simulated adapter library must be loaded before any test; a failed assertion returns from
  // SetUp before the library is opened.
  void SetUp() override {
    ASSERT_TRUE(test::LoadedSimLibraries().adapter) << test::LoadedSimLibraries().error;
    std::string error;
    // This handle is what the run uses to change and query the simulated adapter.
    sim_ = SimLibrary::Open(WLAN_SIM_ADAPTER_LIBRARY, error);
    ASSERT_TRUE(sim_) << error;
  }

  // Runs a script from the failing scenario folder against the real program. Its failure lines go
  // to out_ and the driver's notes to notes_.
  ExitCode RunFailing(const std::string& name) {
    RunSettings settings;
    settings.script_name = name;
    settings.output_dir = out_dir_.path();
    std::ostringstream out, notes;
    ExitCode code = RunScriptFile(std::string(WLAN_SCENARIO_SCRIPTS) + "/failing/" + name, program_, *sim_,
                                  settings, out, notes);
    out_ = out.str();
    notes_ = notes.str();
    return code;
  }

  std::unique_ptr<SimLibrary> sim_;
  // Built from the same simulated adapter library the runner opens, plus the simulated dot1x
  // library.
  RealProgram program_{WLAN_SIM_ADAPTER_LIBRARY, WLAN_SIM_DOT1X_LIBRARY};
  test::TempDir out_dir_;
  std::string out_;
  std::string notes_;
};

TEST_F(RealProgramScriptTest, AnUnknownControlFailsItsLineAndTheRunGoesOn) {
  // kSomeFailed rather than an abort: the script runs to its last line even though some lines
  // fail.
  EXPECT_EQ(RunFailing("unknown_control.auto"), kSomeFailed);
  EXPECT_EQ(SplitLines(out_), (std::vector<std::string>{
                                  "unknown_control.auto:6: status has no control 9999",
                                  "unknown_control.auto:7: status has no control 9998",
                                  "unknown_control.auto:9: expected main text \"Another Title\", got "
                                  "\"Ostrel Brightlane Wireless Utility\"",
                              }));
  // Nothing is left open after the last line, so the driver writes no notes.
  EXPECT_EQ(notes_, "");
}

TEST_F(RealProgramScriptTest, MenuChecksSayWhatTheItemIs) {
  EXPECT_EQ(RunFailing("wrong_menu.auto"), kSomeFailed);
  // Each menu failure names the item and what was found in its place: no menu shown, grayed,
  // enabled, or absent.
  EXPECT_EQ(SplitLines(out_), (std::vector<std::string>{
                                  "wrong_menu.auto:4: expected menu item \"Open\", got no menu shown",
                                  "wrong_menu.auto:8: expected menu item \"Minimize\" enabled, got grayed",
                                  "wrong_menu.auto:9: expected menu item \"Open\" grayed, got enabled",
                                  "wrong_menu.auto:10: expected menu item \"Nothing\" enabled, got absent",
                              }));
}

TEST_F(RealProgramScriptTest, LaterChecksSayWhatTheyFound) {
  EXPECT_EQ(RunFailing("missed_checks.auto"), kSomeFailed);
  // Each failure reports what the run found in place of the expectation. The findings include a
  // measured time, a registry value holding the text that must appear nowhere, the tray icon's
  // picture and tip, the argument actually recorded for a call, a graph's sample count, and the
  // refusal of an unknown adapter.
  EXPECT_EQ(
      SplitLines(out_),
      (std::vector<std::string>{
          "missed_checks.auto:8: expected time 1000..1499 ms, got 2500 ms",
          "missed_checks.auto:11: expected elapsed 5 ms, got 10 ms",
          "missed_checks.auto:12: expected \"correct horse battery\" nowhere, got it in the registry value "
          "HKEY_CURRENT_USER\\Software\\OSTREL\\WlanUtility\\Profile\\Office \"Dot1xPassphrase\"",
          "missed_checks.auto:13: expected the check not to hold, but it held",
          "missed_checks.auto:14: expected a tray icon \"Another tip\", got 267 \"Connect to: \\nSignal "
          "Strength: 76\"",
          "missed_checks.auto:15: expected the call SetWL_AuthenticationMode \"five x\", got "
          "SetWL_AuthenticationMode 2",
          "missed_checks.auto:16: expected the call SetWL_Channel 99, got no call SetWL_Channel",
          "missed_checks.auto:17: expected the call NoSuchCall, got no call NoSuchCall",
          "missed_checks.auto:18: expected status:graph.0 samples 1 2 3, got 0",
          "missed_checks.auto:19: status has no graph.7",
          "missed_checks.auto:20: expected the check not to hold, but it held",
          "missed_checks.auto:21: expected world radio \"off\", got \"on\"",
          "missed_checks.auto:22: the stand-in refused \"query radio Nobody\": no adapter 'Nobody'",
      }));
}

}  // namespace
}  // namespace wlan::automation
