// The automation runner against a small program of the tests' own: setup, the script run from the idle
// hook, every check against the framework's state with its failure line, refused and impossible inputs,
// further instances, the end of the run, and the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/sim_libraries.h"
#include "support/temp_dir.h"
#include "test_program.h"

namespace wlan::automation {
namespace {

using namespace test_program;
using Lines = std::vector<std::string>;

// getline drops each newline, and a trailing newline adds no empty last entry, so the expected
// lists hold only the failure lines.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RunnerTest : public testing::Test {
 protected:
  // The simulated adapter library must be loaded; a failed assertion returns from SetUp before a
  // handle is opened.
  void SetUp() override {
    ASSERT_TRUE(test::LoadedSimLibraries().adapter) << test::LoadedSimLibraries().error;
    std::string error;
    sim_ = SimLibrary::Open(WLAN_SIM_ADAPTER_LIBRARY, error);
    ASSERT_TRUE(sim_) << error;
  }

  // Runs the script text; the failures are in out_, the driver's notes in notes_.
  ExitCode Run(const std::string& text) {
    // The streamed message is built only when the expectation fails, so errors[0] is read only
    // when at least one error exists.
    ParseResult parsed = Parse(text);
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors[0].line << ": " << parsed.errors[0].message;
    // The settings are the script name, the temporary folder, its out subfolder (where the dump
    // test finds its file), the temporary folder again, and false. Compared with the keeping test
    // below, false means the run's temporary folder is removed afterward.
    RunSettings settings{"t.auto", dir_.path(), dir_.path() / "out", dir_.path(), false};
    std::ostringstream out, notes;
    ExitCode code;
    {
      // The inner block destroys the runner before out and notes are copied, so the captured text
      // includes everything written until its destruction.
      Runner runner(parsed.script, program_, *sim_, settings, out, notes);
      code = runner.Run();
    }
    out_ = out.str();
    notes_ = notes.str();
    return code;
  }

  // Destroyed last of the members, after the program and the library handle.
  test::TempDir dir_;
  std::unique_ptr<SimLibrary> sim_;
  TestProgram program_;
  std::string out_;
  std::string notes_;
};

// kAllHeld is the code when every check held. A run that holds writes no failure line.
TEST_F(RunnerTest, ChecksOfTheStartedProgramHold) {
  EXPECT_EQ(Run(R"(start
expect window shown
expect tray 128 "Test Utility"
expect text main "Test Utility"
expect text status:1001 "Idle"
expect visible status:1001
expect enabled status:1003
expect checked status:1004 0
expect rows status:1005 3
expect cell status:1005 1 0 "Office"
expect cell status:1005 1 1 "11"
expect icon status:1005 2 2
expect selection status:1005 -1
expect selection status:1006 0
expect rows status:1006 3
expect cell status:1006 2 0 "2"
expect text status:1006 "Auto"
expect value status:1009 40
expect text status:1009 "40%"
expect picture status:1014 267
expect selection main 0
expect rows main 2
expect no-msgbox
expect no-shell
expect calls exactly
)"),
            kAllHeld)
      << out_;
  EXPECT_EQ(out_, "");
  EXPECT_EQ(notes_, "");
  // The driver ended the program when the script was done, through its Exit.
  EXPECT_EQ(program_.journal.events, (Lines{"1 start", "1 end", "1 ran, ended with 1"}));
}

TEST_F(RunnerTest, EveryFailedCheckNamesItsLineAndWhatWasThereAndTheRunGoesOn) {
  EXPECT_EQ(Run(R"(start
expect window hidden
expect tray 143 "Test Utility"
expect tray 128 "Other"
expect tray none
expect text status:1001 "Busy"
expect hidden status:1001
expect disabled status:1003
expect checked status:1004 1
expect rows status:1005 4
expect cell status:1005 1 0 "Home"
expect cell status:1005 3 0 "x"
expect cell status:1005 0 2 "x"
expect icon status:1005 2 0
expect selection status:1006 1
expect value status:1009 41
expect picture status:1014 268
expect selection status:1001 0
expect checked status:1001 1
expect cell status:1006 0 1 "x"
expect msgbox "Save the name?"
expect shell hh.exe
expect calls KV_GetOSVersion
expect calls exactly QueryWL_RSSI
expect text status:1999 "x"
expect text edit.general:1 "x"
expect text 300:1 "x"
expect reg HKCU\Software\Test Name "x"
expect key HKCU\Software\Test exists
expect text status:1001 "Idle"
)"),
            kSomeFailed);
  // Each failing check gives one line with its script position and the actual value. The final
  // check holds and adds nothing, which shows the run went on past every failure. Checks that do
  // not fit the control's kind, and unknown controls or windows, are failures of their line too.
  EXPECT_EQ(
      SplitLines(out_),
      (Lines{
          "t.auto:2: expected window hidden, got shown",
          "t.auto:3: expected tray 143 \"Test Utility\", got 128 \"Test Utility\"",
          "t.auto:4: expected tray 128 \"Other\", got 128 \"Test Utility\"",
          "t.auto:5: expected no tray icon, got 128 \"Test Utility\"",
          "t.auto:6: expected status:1001 text \"Busy\", got \"Idle\"",
          "t.auto:7: expected status:1001 hidden, got visible",
          "t.auto:8: expected status:1003 disabled, got enabled",
          "t.auto:9: expected status:1004 check state 1, got 0",
          "t.auto:10: expected status:1005 rows 4, got 3",
          "t.auto:11: expected status:1005 cell 1 0 \"Home\", got \"Office\"",
          "t.auto:12: expected status:1005 cell 3 0 \"x\", but status:1005 has no row 3 (3 rows)",
          "t.auto:13: expected status:1005 cell 0 2 \"x\", but status:1005 has no column 2",
          "t.auto:14: expected status:1005 icon 2 0, got 2",
          "t.auto:15: expected status:1006 selection 1, got 0",
          "t.auto:16: expected status:1009 value 41, got 40",
          "t.auto:17: expected status:1014 picture 268, got 267",
          "t.auto:18: status:1001 is a label: it has no selection",
          "t.auto:19: status:1001 is a label: it has no check state",
          "t.auto:20: expected status:1006 cell 0 1 \"x\", but status:1006 is a combo: it has one column",
          "t.auto:21: expected message box \"Save the name?\", got none",
          "t.auto:22: expected shell \"hh.exe\", got none",
          "t.auto:23: expected the calls KV_GetOSVersion in this order, got none (KV_GetOSVersion missing)",
          "t.auto:24: expected exactly the calls QueryWL_RSSI, got none",
          "t.auto:25: status has no control 1999",
          "t.auto:26: no window edit.general",
          "t.auto:27: no window 300",
          "t.auto:28: expected HKCU\\Software\\Test value \"Name\" \"x\", got absent",
          "t.auto:29: expected key HKCU\\Software\\Test to exist, got none",
      }));
}

// Inputs run in turn. A click that opens a message box leaves the program waiting until answer
// picks a button, and the effect shows afterward. Registry checks accept HKCU or HKEY_CURRENT_USER
// and match the value name regardless of case.
TEST_F(RunnerTest, InputsRunOneAtATimeAndTheScriptFollowsTheProgramIntoItsMessageBoxes) {
  EXPECT_EQ(Run(R"(start
type status:1002 "My Net"
click status:1003
expect msgbox "Save the name?" "Question"
answer IDYES
expect text status:1001 "saved"
expect reg HKCU\Software\Test Name "My Net"
expect reg HKEY_CURRENT_USER\Software\Test name "My Net"
click status:1003
answer IDNO
expect msgbox "Save the name?"
expect text status:1001 "kept"
expect no-msgbox
check status:1004 1
expect checked status:1004 1
select status:1006 2
expect text status:1006 "2"
click status:1005 1
expect selection status:1005 1
page 1
expect selection main 1
expect text survey:1040 "Survey"
)"),
            kAllHeld)
      << out_;
}

TEST_F(RunnerTest, ModalDialogsAndTheEditSheetAreReachedByTheirNames) {
  // Dialog 226 is named by its template number or as modal. The property sheet's pages are named
  // edit.general and edit.encryption or by their bare page names.
  EXPECT_EQ(Run(R"(start
click status:1007
expect text modal "Details"
expect disabled main
type 226:1050 "abc"
click 226:IDOK
expect text status:1001 "details ok: abc"
click status:1007
key 226:1050 ESCAPE
expect text status:1001 "details cancelled"
click status:1008
type edit.general:1020 "Guest"
expect text edit.general:1020 "Guest"
expect text general:1020 "Guest"
page modal 1
check edit.encryption:1030 1
expect checked encryption:1030 1
click modal:IDOK
expect text status:1001 "profile saved"
expect text edit.general:1020 "x"
)"),
            kSomeFailed);
  // After the sheet closes with IDOK, edit.general no longer exists, so only the last line fails.
  EXPECT_EQ(out_, "t.auto:20: no window edit.general\n");
}

// The counter in control 1013 steps once per full 1000 ms of simulated time. 999 ms leaves 0, one
// more reaches 1, and 2500 more reaches 3500 ms, so it shows 3.
TEST_F(RunnerTest, TimePassesOnlyWithAdvance) {
  EXPECT_EQ(Run(R"(start
expect text status:1013 "0"
advance 999
expect text status:1013 "0"
advance 1
expect text status:1013 "1"
advance 2500
expect text status:1013 "3"
)"),
            kAllHeld)
      << out_;
}

TEST_F(RunnerTest, TheTrayMenuEndsTheProgramAndLaterLinesWorkOnWhatIsLeft) {
  EXPECT_EQ(Run(R"(start
type status:1002 "Kept"
click status:1003
answer IDYES
tray right
choose 40003
choose 40002
expect tray none
expect window hidden
expect reg HKCU\Software\Test Name "Kept"
click status:1003
advance 10
expect msgbox "Save the name?"
)"),
            kSomeFailed);
  // The tray menu has no command 40003. Choosing 40002 ends the program, so later inputs fail as
  // not running, while the registry value saved before the end can still be checked.
  EXPECT_EQ(SplitLines(out_), (Lines{
                                  "t.auto:6: the input was refused: the menu has no command 40003 to choose",
                                  "t.auto:11: the program is not running",
                                  "t.auto:12: the program is not running",
                              }));
  // No "1 end" entry: the program ended through its own menu, so the driver's end step never ran.
  EXPECT_EQ(program_.journal.events, (Lines{"1 start", "1 ran, ended with 1"}));
}

// After the first instance has ended, second-start starts instance 2. Its window becomes main, and
// its timer starts again from 0.
TEST_F(RunnerTest, AStartAfterTheEndIsAFreshInstanceWhoseWindowIsMain) {
  EXPECT_EQ(Run(R"(start
tray right
choose 40002
expect window hidden
second-start
expect window shown
expect text status:1013 "0"
advance 1000
expect text status:1013 "1"
type status:1002 "again"
)"),
            kAllHeld)
      << out_;
  // Only instance 2 was still running at the end, so only it got the driver's end step.
  EXPECT_EQ(program_.journal.events,
            (Lines{"1 start", "1 ran, ended with 1", "2 start", "2 end", "2 ran, ended with 1"}));
}

// The click on 1003 opens the box and is taken. The click on 1007 while the box is open is
// refused, so answer IDNO still finds the box and the name is kept.
TEST_F(RunnerTest, InputsTheProgramRefusesOrCannotTakeAreFailuresOfTheirLine) {
  EXPECT_EQ(Run(R"(start
answer IDOK
click status:1999
click 226
choose 5
click status:1003
click status:1007
answer IDNO
expect text status:1001 "kept"
)"),
            kSomeFailed);
  EXPECT_EQ(SplitLines(out_), (Lines{
                                  "t.auto:2: the input was refused: no message box is open",
                                  "t.auto:3: status has no control 1999",
                                  "t.auto:4: no window 226",
                                  "t.auto:5: the input was refused: no menu is open",
                                  "t.auto:7: the input was refused: a message box is open",
                              }));
}

TEST_F(RunnerTest, AWindowUnderAModalDialogTakesNoInput) {
  // With the details dialog open, the click on the page beneath is refused. After IDCANCEL closes
  // the dialog, the same click is taken and its box answered, so only the first click fails.
  EXPECT_EQ(Run("start\nclick status:1007\nclick status:1003\nclick 226:IDCANCEL\nclick status:1003\nanswer "
                "IDNO\n"),
            kSomeFailed);
  Lines lines = SplitLines(out_);
  ASSERT_EQ(lines.size(), 1u) << out_;
  // Only the prefix is checked, so the reason's wording can change freely.
  EXPECT_TRUE(lines[0].starts_with("t.auto:3: the input was refused: ")) << lines[0];
}

TEST_F(RunnerTest, ADialogLeftOpenAtTheEndIsClosedWithANote) {
  EXPECT_EQ(Run("start\nclick status:1007\nexpect text modal \"Details\"\n"), kAllHeld) << out_;
  // Dialog 226 still open after the last line is closed by the driver and reported in the notes,
  // not as a failure, so the run still counts as held.
  EXPECT_NE(notes_.find("t.auto: after the last line, dialog 226 waited at 0 ms"), std::string::npos)
      << notes_;
  EXPECT_EQ(program_.journal.events, (Lines{"1 start", "1 end", "1 ran, ended with 1"}));
}

TEST_F(RunnerTest, ASecondStartWithExitEndsTheFirstAndTheScriptGoesOnWithoutIt) {
  // With -exit, the second instance asks the first to end and does not stay running itself, so
  // nothing is left and the later click fails.
  EXPECT_EQ(Run(R"(start
type status:1002 "x"
second-start -exit
expect tray none
expect window hidden
click status:1003
)"),
            kSomeFailed);
  EXPECT_EQ(out_, "t.auto:6: the program is not running\n");
  EXPECT_EQ(program_.journal.events,
            (Lines{"1 start", "2 start", "2 asked the running instance to exit", "1 ran, ended with 1"}));
}

TEST_F(RunnerTest, ASecondInstanceRunsInsideTheFirstAndTheEndEndsBothInnermostFirst) {
  // Without -exit, the second instance runs as a modal window over the first, and advancing time
  // reaches it too. At the end the driver ends instance 2 before instance 1.
  EXPECT_EQ(Run(R"(start
second-start
expect text modal "Test Utility"
advance 1000
expect text status:1013 "1"
)"),
            kAllHeld)
      << out_;
  EXPECT_EQ(program_.journal.events,
            (Lines{"1 start", "2 start", "2 end", "2 ran, ended with 1", "1 end", "1 ran, ended with 1"}));
}

TEST_F(RunnerTest, WindowsLeftOpenAtTheEndAreClosedWithANote) {
  EXPECT_EQ(Run("start\nclick status:1003\nexpect msgbox \"Save the name?\"\n"), kAllHeld) << out_;
  EXPECT_EQ(out_, "");
  // The unanswered message box is closed after the last line and reported in the notes; out_ stays
  // empty.
  EXPECT_NE(notes_.find("t.auto: after the last line, message box \"Save the name?\""), std::string::npos)
      << notes_;
  EXPECT_EQ(program_.journal.events, (Lines{"1 start", "1 end", "1 ran, ended with 1"}));
}

TEST_F(RunnerTest, HeldBoxesOfOtherThreadsWaitForTheScriptOrTheEnd) {
  // thread-boxes hold keeps another thread's message box open until the script answers it. Before
  // the answer the worker's value is absent; after IDCANCEL it reads 2, the number of IDCANCEL.
  EXPECT_EQ(Run(R"(thread-boxes hold
start
click status:1015
advance 5000
expect msgbox "From the worker" "Worker"
expect reg HKCU\Software\Test Worker absent
answer IDCANCEL
expect reg HKCU\Software\Test Worker "2"
)"),
            kAllHeld)
      << out_;
  EXPECT_EQ(notes_, "");
  EXPECT_EQ(Run(R"(thread-boxes hold
start
click status:1015
advance 1
expect msgbox "From the worker"
)"),
            kAllHeld)
      << out_;
  // The second run ends with the held box unanswered, so the driver presses its default button and
  // says so in the notes.
  EXPECT_EQ(
      notes_,
      "t.auto: after the last line, 1 message box(es) of another thread still waited for an answer; the "
      "driver gave their default button\n");
  // Without holding, the box takes its default button at once.
  EXPECT_EQ(Run(R"(start
click status:1015
advance 1
expect msgbox "From the worker"
expect reg HKCU\Software\Test Worker "1"
answer IDOK
)"),
            kSomeFailed);
  // Without holding, the worker's box has already taken its default button, value 1, so answer
  // finds no box open.
  EXPECT_EQ(SplitLines(out_), Lines{"t.auto:6: the input was refused: no message box is open"});
}

TEST_F(RunnerTest, TheStandInIsChangedAndItsCallsChecked) {
  // sim fail KV_GetOSVersion always makes every such call fail, which the label shows as -1. sim
  // ok restores the call, and clear-calls empties the call log, so the exact empty check holds.
  // The last click records only KV_GetOSVersion, so the QueryWL_RSSI check fails, and the unknown
  // sim command is refused.
  EXPECT_EQ(Run(R"(start
click status:1010
expect text status:1011 "7"
expect calls KV_GetOSVersion
expect calls exactly
sim fail KV_GetOSVersion always
click status:1010
expect text status:1011 "-1"
click status:1010
expect calls exactly KV_GetOSVersion KV_GetOSVersion
sim ok
click status:1010
clear-calls
expect calls exactly
click status:1010
expect calls QueryWL_RSSI
sim explode
)"),
            kSomeFailed);
  Lines lines = SplitLines(out_);
  ASSERT_EQ(lines.size(), 2u) << out_;
  EXPECT_EQ(
      lines[0],
      "t.auto:16: expected the calls QueryWL_RSSI in this order, got KV_GetOSVersion (QueryWL_RSSI missing)");
  EXPECT_TRUE(lines[1].starts_with("t.auto:17: the stand-in refused \"explode\": ")) << lines[1];
}

TEST_F(RunnerTest, ShellRequestsAreCheckedInOrder) {
  EXPECT_EQ(Run(R"(start
click status:1012
click status:1012
expect shell hh.exe "help.chm::/status.htm"
expect shell hh.exe "other"
expect no-shell
click status:1012
expect no-shell
)"),
            kSomeFailed);
  // Each shell check consumes one request, whether it holds or not. The first check matches the
  // first request and the second check fails on the second request, so no-shell then holds. The
  // third click's request makes the last no-shell fail.
  EXPECT_EQ(SplitLines(out_),
            (Lines{
                "t.auto:5: expected shell \"hh.exe\" \"other\", got \"hh.exe\" \"help.chm::/status.htm\"",
                "t.auto:8: expected no shell request, got \"hh.exe\" \"help.chm::/status.htm\"",
            }));
}

TEST_F(RunnerTest, WindowStatesOfTheMainWindow) {
  // A left click on the tray icon leaves a minimized window minimized.
  EXPECT_EQ(Run("start\nminimize main\nexpect window minimized\ntray left\nexpect window minimized\n"),
            kAllHeld)
      << out_;
}

TEST_F(RunnerTest, SetupFilesGoIntoTheProgramFolderAndTheRegistry) {
  dir_.Write("cfg.ini", "[Settings]\r\nShow_dBm=1\r\n");
  dir_.Write("lang.ini", "[LANGUAGES]\r\n");
  dir_.Write("other.ini", "other");
  dir_.Write("fixture.reg",
             "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n\"Name\"=\"from fixture\"\r\n"
             "\"Count\"=dword:0000002a\r\n");
  // program-dir sets the program folder to dir/prog. ini copies to WlanUtility.INI, and language
  // without a name copies to both KVMLu.INI and KVMLa.INI. registry loads a REGEDIT4 file.
  EXPECT_EQ(Run(R"(program-dir prog
ini cfg.ini
language lang.ini
language other.ini KVMLx.INI
registry fixture.reg
expect reg HKCU\Software\Test Name "from fixture"
expect reg HKCU\Software\Test Count dword:42
expect reg HKCU\Software\Test Count dword:0x2A
expect reg HKCU\Software\Test Missing absent
expect reg HKCU\Software\Test Count "42"
)"),
            kSomeFailed);
  // A dword value matches in decimal or hex, but not as the string "42".
  EXPECT_EQ(out_, "t.auto:10: expected HKCU\\Software\\Test value \"Count\" \"42\", got dword:42\n");
  auto read = [&](const char* name) {
    std::ifstream in(dir_.path() / "prog" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  EXPECT_EQ(read("WlanUtility.INI"), "[Settings]\r\nShow_dBm=1\r\n");
  EXPECT_EQ(read("KVMLu.INI"), "[LANGUAGES]\r\n");
  EXPECT_EQ(read("KVMLa.INI"), "[LANGUAGES]\r\n");
  EXPECT_EQ(read("KVMLx.INI"), "other");
  // The script has no start, so the program never ran.
  EXPECT_TRUE(program_.journal.events.empty());
}

TEST_F(RunnerTest, TheTemporaryFolderGoesUnlessItIsKept) {
  // The driver's temporary folders are recognized by the wlanutil-auto- name prefix in the test
  // folder.
  auto temporary_folders = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().starts_with("wlanutil-auto-")) found.push_back(entry.path());
    }
    return found;
  };
  EXPECT_EQ(Run("start\n"), kAllHeld);
  EXPECT_TRUE(temporary_folders().empty());

  ParseResult parsed = Parse("start\n");
  RunSettings settings{"t.auto", dir_.path(), dir_.path(), dir_.path(), true};
  std::ostringstream out, notes;
  { Runner(parsed.script, program_, *sim_, settings, out, notes).Run(); }
  std::vector<std::filesystem::path> kept = temporary_folders();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(kept[0] / "program"));
  // With the last setting true, the folder stays, holds a program subfolder, and its path appears
  // in the notes.
  EXPECT_EQ(notes.str(), "t.auto: the temporary folder " + kept[0].string() + " is kept\n");
}

TEST_F(RunnerTest, TheScenarioIsLoadedAndItsDriverKeysGoToTheMachinePart) {
  dir_.Write("one.scenario",
             "[adapter]\ninstance = 0007\nname = {A}\nmatching-device-id = USB\\VID_F1E2&PID_F1A1\n");
  // The adapter's instance number names the registry key under the network class, and its
  // matching-device-id becomes that key's MatchingDeviceId value. After sim unplug, the button's
  // click records only KV_GetOSVersion.
  EXPECT_EQ(Run(R"(scenario one.scenario
expect reg HKLM\SYSTEM\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318}\0007 MatchingDeviceId USB\VID_F1E2&PID_F1A1
start
sim unplug
click status:1010
expect calls exactly KV_GetOSVersion
)"),
            kAllHeld)
      << out_;
}

struct SetupErrorCase {
  const char* name;
  std::string script;
  std::string message;
};

TEST_F(RunnerTest, SetupThatCannotBeDoneStopsTheRunBeforeTheProgramStarts) {
  // bad.reg uses HKEY_USERS, which must be refused as an unsupported root key with bad.reg's own
  // line in the message.
  dir_.Write("bad.reg", "REGEDIT4\r\n\r\n[HKEY_USERS\\X]\r\n");
  dir_.Write("bad.scenario", "[adapter]\nname = x\n");
  const SetupErrorCase cases[] = {
      {"missing ini", "ini missing.ini\nstart\n", "t.auto:1: cannot read "},
      {"missing language", "language missing.ini\nstart\n", "t.auto:1: cannot read "},
      {"missing registry", "registry missing.reg\nstart\n", "t.auto:1: cannot read "},
      {"bad registry", "registry bad.reg\nstart\n", "bad.reg:3: unsupported root key"},
      {"missing scenario", "scenario missing.scenario\nstart\n", "t.auto:1: cannot read "},
      {"bad scenario", "scenario bad.scenario\nstart\n", "t.auto:1: the scenario does not load: "},
  };
  // Each setup failure returns kScriptError before start runs. The message is matched as a
  // substring because it goes on with the file's path or the loader's reason.
  for (const SetupErrorCase& c : cases) {
    EXPECT_EQ(Run(c.script), kScriptError) << c.name;
    EXPECT_NE(out_.find(c.message), std::string::npos) << c.name << ": " << out_;
  }
  // No case reached start, so the program's journal stays empty across all of them.
  EXPECT_TRUE(program_.journal.events.empty());
}

TEST_F(RunnerTest, TheDumpHoldsTheWholeState) {
  // After a saved name, one call, 1500 ms of time and the tray menu's open command, the dump must
  // record the time, instances, windows with their controls, tray, boxes, menus, calls and
  // registry.
  EXPECT_EQ(Run(R"(start
type status:1002 "Dumped"
click status:1003
answer IDYES
click status:1010
advance 1500
tray right
choose 40001
dump state/one.json
)"),
            kAllHeld)
      << out_;
  std::ifstream in(dir_.path() / "out" / "state" / "one.json");
  ASSERT_TRUE(in);
  nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["time_ms"], 1500);
  EXPECT_EQ(j["instances"], nlohmann::json::array({"not started"}));
  ASSERT_EQ(j["windows"].size(), 1u);
  const nlohmann::json& sheet = j["windows"][0];
  EXPECT_EQ(sheet["kind"], "sheet");
  EXPECT_EQ(sheet["text"], "Test Utility");
  EXPECT_EQ(sheet["active_page"], 0);
  const nlohmann::json* page = nullptr;
  for (const nlohmann::json& child : sheet["children"]) {
    // Pages are found by their template number; a child without one reads as 0 and never matches
    // kStatus.
    if (child.value("template", 0) == kStatus) page = &child;
  }
  ASSERT_TRUE(page);
  bool found_list = false;
  for (const nlohmann::json& control : (*page)["children"]) {
    if (control["id"] == kNetworks) {
      found_list = true;
      EXPECT_EQ(control["columns"], nlohmann::json::array({"SSID", "Channel"}));
      EXPECT_EQ(control["rows"][1]["cells"], nlohmann::json::array({"Office", "11"}));
      // The second row of the networks list carries image 1 in the dump.
      EXPECT_EQ(control["rows"][1]["image"], 1);
    }
    if (control["id"] == kState) {
      EXPECT_EQ(control["text"], "saved");
    }
    if (control["id"] == kName) {
      EXPECT_EQ(control["text"], "Dumped");
    }
  }
  EXPECT_TRUE(found_list);
  EXPECT_EQ(j["tray"][0]["picture"], 128);
  EXPECT_EQ(j["tray"][0]["tip"], "Test Utility");
  ASSERT_EQ(j["message_boxes"].size(), 1u);
  EXPECT_EQ(j["message_boxes"][0]["caption"], "Question");
  EXPECT_EQ(j["message_boxes"][0]["answer"], kIdYes);
  ASSERT_EQ(j["menus"].size(), 1u);
  EXPECT_EQ(j["menus"][0]["chosen"], kMenuOpen);
  EXPECT_EQ(j["calls"], nlohmann::json::array({"KV_GetOSVersion"}));
  EXPECT_TRUE(j["inputs_refused"].empty());
  EXPECT_TRUE(j["stalls"].empty());
  // The registry section is dumped as text and searched, so this test fixes no layout for it.
  std::string registry = j["registry"]["HKEY_CURRENT_USER"].dump();
  EXPECT_NE(registry.find("Dumped"), std::string::npos) << registry;
}

TEST_F(RunnerTest, AScriptFileWithMistakesRunsNothing) {
  // The mistakes are on the third and fourth lines, yet the valid start and click before them do
  // not run either.
  std::string path = dir_.Write("bad.auto", "start\nclick main:1\nclik main:2\nexpect rows main x\n");
  std::ostringstream out, notes;
  // The empty braces give default RunSettings.
  EXPECT_EQ(RunScriptFile(path, program_, *sim_, {}, out, notes), kScriptError);
  EXPECT_EQ(SplitLines(out.str()),
            (Lines{path + ":3: unknown command \"clik\"", path + ":4: the count is not a number: \"x\""}));
  EXPECT_TRUE(program_.journal.events.empty());
  std::ostringstream missing;
  // A missing script file also gives kScriptError and says it cannot read the script.
  EXPECT_EQ(RunScriptFile(dir_.path() / "none.auto", program_, *sim_, {}, missing, notes), kScriptError);
  EXPECT_NE(missing.str().find("cannot read the script"), std::string::npos);
}

TEST_F(RunnerTest, AScriptFileRunsWithItsFolderForFiles) {
  dir_.Write("fixture.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n\"Name\"=\"x\"\r\n");
  // With default settings, the relative fixture and dump names resolve against the script's own
  // folder.
  std::string path = dir_.Write("good.auto",
                                "registry fixture.reg\nstart\nexpect reg HKCU\\Software\\Test Name \"x\"\n"
                                "dump good.json\n");
  std::ostringstream out, notes;
  EXPECT_EQ(RunScriptFile(path, program_, *sim_, {}, out, notes), kAllHeld) << out.str();
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "good.json"));
}

}  // namespace
}  // namespace wlan::automation
