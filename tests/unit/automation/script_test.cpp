// The automation script language: words and quoting, every command's arguments, window and control names,
// the rules across lines, and errors with their line numbers.
#include <gtest/gtest.h>

#include "framework/types.h"
#include "script.h"

namespace wlan::automation {
namespace {

// Reduces tokens to their text alone, so a case can be compared against a plain word list while
// the quoted flag and positions are ignored.
std::vector<std::string> Texts(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) out.push_back(token.text);
  return out;
}

// One tokenizer case; the name is streamed into every failure message so a failing row can be
// found in the table.
struct TokenCase {
  const char* name;
  std::string_view line;
  std::vector<std::string> words;
};

// Each case pairs a line with the words it must yield. The hex case builds its expected word with
// an explicit length of 3, because a plain C string would end at the embedded zero byte. A
// trailing carriage return is dropped rather than kept in the last word. A quote that follows KEY=
// is decoded and joined to the key as one word, so ssid="Guest Net" becomes the single word
// ssid=Guest Net.
TEST(AutomationTokenize, SplitsWordsAndDecodesQuotedTexts) {
  const TokenCase cases[] = {
      {"blanks and tabs", "  click \t main:1  ", {"click", "main:1"}},
      {"comment line", "# nothing here", {}},
      {"comment after words", "advance 100 # a second", {"advance", "100"}},
      {"hash inside quotes", R"(type general:1 "a#b")", {"type", "general:1", "a#b"}},
      {"quoted blanks", R"(expect msgbox "two words")", {"expect", "msgbox", "two words"}},
      {"escapes", R"(x "q\"b\\s\n\r\t")", {"x", "q\"b\\s\n\r\t"}},
      {"hex escape", R"(x "\x41\x00z")", {"x", std::string("A\0z", 3)}},
      {"empty quoted", R"(x "")", {"x", ""}},
      {"carriage return at the end", "start\r", {"start"}},
      {"quoted text then comment", R"(x "a"# c)", {"x", "a"}},
      {"quoted value after KEY=",
       R"(sim network add ssid="Guest Net" channel=11)",
       {"sim", "network", "add", "ssid=Guest Net", "channel=11"}},
      {"escapes in a value after KEY=", R"(x k="a\"b"# c)", {"x", "k=a\"b"}},
  };
  // ASSERT rather than EXPECT, because dereferencing an empty optional on the next line would be
  // undefined; a failed tokenize ends the test there.
  for (const TokenCase& c : cases) {
    std::string error;
    std::optional<std::vector<Token>> tokens = Tokenize(c.line, error);
    ASSERT_TRUE(tokens) << c.name << ": " << error;
    EXPECT_EQ(Texts(*tokens), c.words) << c.name;
  }
}

// Besides the text, each token records whether it was quoted and where it sat in the line. The
// parser relies on the flag to tell keywords from quoted texts.
TEST(AutomationTokenize, MarksQuotedWordsAndKeepsTheirPlace) {
  std::string error;
  std::optional<std::vector<Token>> tokens = Tokenize(R"(sim rssi "Home Net" -70)", error);
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 4u);
  // An unquoted word keeps quoted false even inside a line that has quotes elsewhere.
  EXPECT_FALSE((*tokens)[1].quoted);
  EXPECT_TRUE((*tokens)[2].quoted);
  // Positions count from the start of the line. The opening quote sits at 9, after "sim " and
  // "rssi ". end is one past the closing quote: the ten characters of "Home Net" with its quotes
  // fill 9..18, so end is 19.
  EXPECT_EQ((*tokens)[2].begin, 9u);
  EXPECT_EQ((*tokens)[2].end, 19u);
}

// One refused line; message is only a fragment that must appear somewhere in the error text.
struct TokenErrorCase {
  const char* name;
  std::string_view line;
  std::string message;
};

// The backslash case ends the line with a backslash inside an open quote, so it is reported as not
// closed rather than as a bad escape. A quoted word must be followed by a blank or the end of the
// line. A quote may only open a word, or follow KEY=.
TEST(AutomationTokenize, RefusesBrokenQuoting) {
  const TokenErrorCase cases[] = {
      {"not closed", R"(type w "abc)", "not closed"},
      {"backslash at the end", "type w \"abc\\", "not closed"},
      {"unknown escape", R"(type w "a\qb")", "unknown escape \\q"},
      {"short hex escape", R"(type w "\x4")", "two hex digits"},
      {"bad hex escape", R"(type w "\xG0")", "two hex digits"},
      {"text touching the quote", R"(type w "abc"d)", "followed by a blank"},
      {"quote inside a word", R"(type w ab"c")", "quote inside a word"},
      {"quote at the start of a value", R"(x k=a"b")", "quote inside a word"},
      {"text after a quoted value", R"(x k="a"b)", "followed by a blank"},
      {"quoted value not closed", R"(x k="a)", "not closed"},
  };
  // Tokenize returns an empty optional on failure and fills error. Matching by substring lets the
  // full wording carry more detail without breaking the cases.
  for (const TokenErrorCase& c : cases) {
    std::string error;
    EXPECT_FALSE(Tokenize(c.line, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

// Setup lines must not get the "start" prefix, because setup after start is an error. Each keyword
// includes its trailing blank, so a bare keyword with no argument is not treated as setup here.
// second-start is not in the list, so it gets the prefix.
bool IsSetupLine(const std::string& line) {
  for (const char* word : {"program-dir ", "ini ", "language ", "registry ", "scenario ", "args ",
                           "stall-limit ", "thread-boxes "}) {
    if (line.starts_with(word)) return true;
  }
  return false;
}

// The one command of a script made of the setup a line needs and the line itself.
Command ParseOne(const std::string& line) {
  // A non-setup line is placed after a start line, since input commands before start are refused
  // with "not started yet"; "click main" is parsed as "start\nclick main\n".
  std::string text = IsSetupLine(line) ? line + "\n" : "start\n" + line + "\n";
  ParseResult result = Parse(text);
  // The error message is looked up only when errors is non-empty, so a passing parse never touches
  // errors[0].
  EXPECT_TRUE(result.errors.empty()) << line << ": "
                                     << (result.errors.empty() ? "" : result.errors[0].message);
  // A default Command is returned when nothing was parsed, so the caller's field checks fail
  // instead of calling back() on an empty vector.
  if (result.script.commands.empty()) return {};
  // back() skips the prefixed start and returns the command of the line itself.
  return result.script.commands.back();
}

// language takes a file and an optional second name. When the second name is left out, extra stays
// an empty optional rather than an empty string. args keeps each word decoded, so a quoted
// argument stays one word.
TEST(AutomationParse, SetupCommands) {
  Command dir = ParseOne("program-dir prog");
  EXPECT_EQ(dir.op, Op::kProgramDir);
  EXPECT_EQ(dir.text, "prog");
  Command language = ParseOne("language lang/de.ini KVMLu.INI");
  EXPECT_EQ(language.op, Op::kLanguage);
  EXPECT_EQ(language.text, "lang/de.ini");
  EXPECT_EQ(language.extra, "KVMLu.INI");
  EXPECT_FALSE(ParseOne("language de.ini").extra);
  Command args = ParseOne(R"(args -hide "two words")");
  EXPECT_EQ(args.op, Op::kArgs);
  EXPECT_EQ(args.words, (std::vector<std::string>{"-hide", "two words"}));
  EXPECT_EQ(ParseOne("registry fixture.reg").op, Op::kRegistry);
  EXPECT_EQ(ParseOne("scenario demo.scenario").op, Op::kScenario);
  EXPECT_EQ(ParseOne("ini WlanUtility.INI").op, Op::kIni);
}

// Expected parse of one window:control name; template_id is 0 for the main and modal kinds, which
// carry no template.
struct TargetCase {
  const char* line;
  WindowRef::Kind kind;
  int template_id;
  int control;
};

// Control names are matched case-insensitively (idcancel), and numbers may be hex (0x410). A bare
// window such as "main" gives control 0. The edit. prefix keeps the page's template but changes
// the kind to kEditPage. A plain number as the window, such as 226, is taken as the template id
// itself.
TEST(AutomationParse, WindowAndControlNames) {
  const TargetCase cases[] = {
      {"click main", WindowRef::Kind::kMain, 0, 0},
      {"click main:0", WindowRef::Kind::kMain, 0, 0},
      {"click main:IDOK", WindowRef::Kind::kMain, 0, kIdOk},
      {"click main:idcancel", WindowRef::Kind::kMain, 0, kIdCancel},
      {"click main:ID_APPLY_NOW", WindowRef::Kind::kMain, 0, kIdApplyNow},
      {"click modal:IDNO", WindowRef::Kind::kModal, 0, kIdNo},
      {"click status:1001", WindowRef::Kind::kTemplate, 133, 1001},
      {"click survey:0x410", WindowRef::Kind::kTemplate, 132, 0x410},
      {"click general:1", WindowRef::Kind::kTemplate, 134, 1},
      {"click encryption:1", WindowRef::Kind::kTemplate, 131, 1},
      {"click advanced:1", WindowRef::Kind::kTemplate, 135, 1},
      {"click host:1", WindowRef::Kind::kTemplate, 137, 1},
      {"click country:1", WindowRef::Kind::kTemplate, 253, 1},
      {"click version:1", WindowRef::Kind::kTemplate, 146, 1},
      {"click edit.general:1", WindowRef::Kind::kEditPage, 134, 1},
      {"click edit.encryption:1", WindowRef::Kind::kEditPage, 131, 1},
      {"click edit.advanced:1", WindowRef::Kind::kEditPage, 135, 1},
      {"click 226:1002", WindowRef::Kind::kTemplate, 226, 1002},
  };
  // All three fields are checked on every row, so a name that picks the right kind but the wrong
  // template still fails.
  for (const TargetCase& c : cases) {
    Command command = ParseOne(c.line);
    EXPECT_EQ(command.target.window.kind, c.kind) << c.line;
    EXPECT_EQ(command.target.window.template_id, c.template_id) << c.line;
    EXPECT_EQ(command.target.control, c.control) << c.line;
  }
  // graph.N names a graph by index instead of a control, so control stays 0. Describe rebuilds the
  // written name from the parsed target.
  Command graph = ParseOne("expect samples status:graph.1 5");
  EXPECT_EQ(graph.target.graph, 1);
  EXPECT_EQ(graph.target.control, 0);
  EXPECT_EQ(graph.target.Describe(), "status:graph.1");
  // An ordinary control leaves graph as an empty optional, not 0, so graph index 0 stays
  // distinguishable.
  EXPECT_FALSE(ParseOne("click status:1001").target.graph);
  EXPECT_EQ(ParseOne("click survey:1040").target.Describe(), "survey:1040");
  // Describe leaves out a zero control, so main:0 prints as plain "main".
  EXPECT_EQ(ParseOne("click main:0").target.Describe(), "main");
}

// Expected parse of one input line; number is an empty optional for commands that take no number.
struct InputCase {
  const char* line;
  Op op;
  std::optional<int64_t> number;
  std::string text;
  Mode mode;
};

TEST(AutomationParse, InputCommands) {
  const InputCase cases[] = {
      {"advance 1500", Op::kAdvance, 1500, "", Mode::kNone},
      {"advance 0x10", Op::kAdvance, 16, "", Mode::kNone},
      {"click main:1", Op::kClick, std::nullopt, "", Mode::kNone},
      {"click survey:1040 -1", Op::kClick, -1, "", Mode::kNone},
      {"dblclick survey:1040 2", Op::kDoubleClick, 2, "", Mode::kNone},
      {"rclick survey:1040 0", Op::kRightClick, 0, "", Mode::kNone},
      {"select general:1003 4", Op::kSelect, 4, "", Mode::kNone},
      {R"(type general:1001 "My Net")", Op::kType, std::nullopt, "My Net", Mode::kNone},
      {"type general:1001 word", Op::kType, std::nullopt, "word", Mode::kNone},
      {"blur general:1001", Op::kBlur, std::nullopt, "", Mode::kNone},
      {"check advanced:1010 1", Op::kCheck, 1, "", Mode::kNone},
      {"spin advanced:1011 -3", Op::kSpin, -3, "", Mode::kNone},
      {"key main RETURN", Op::kKey, kVkReturn, "", Mode::kNone},
      {"key main:1 escape", Op::kKey, kVkEscape, "", Mode::kNone},
      {"key survey:1040 F1", Op::kKey, kVkF1, "", Mode::kNone},
      {"key survey:1040 F12", Op::kKey, kVkF1 + 11, "", Mode::kNone},
      {"key survey:1040 0x41", Op::kKey, 0x41, "", Mode::kNone},
      {"close 226", Op::kClose, std::nullopt, "", Mode::kNone},
      {"minimize main", Op::kMinimize, std::nullopt, "", Mode::kNone},
      {"page 2", Op::kPage, 2, "", Mode::kNone},
      {"page modal 1", Op::kPage, 1, "", Mode::kNone},
      {"tray left", Op::kTray, kWmLButtonDown, "", Mode::kNone},
      {"tray right", Op::kTray, kWmRButtonDown, "", Mode::kNone},
      {"tray double", Op::kTray, kWmLButtonDblClk, "", Mode::kNone},
      {"choose 32771", Op::kChoose, 32771, "", Mode::kNone},
      {"choose none", Op::kChoose, std::nullopt, "", Mode::kDismiss},
      {"answer IDYES", Op::kAnswer, kIdYes, "", Mode::kNone},
      {"answer idno", Op::kAnswer, kIdNo, "", Mode::kNone},
      {"answer 4", Op::kAnswer, 4, "", Mode::kNone},
      {"answer close", Op::kAnswer, std::nullopt, "", Mode::kCloseBox},
  };
  // IsInput must hold for every command here. It separates input commands, which need a started
  // program, from checks and setup.
  for (const InputCase& c : cases) {
    Command command = ParseOne(c.line);
    EXPECT_EQ(command.op, c.op) << c.line;
    EXPECT_TRUE(IsInput(command.op)) << c.line;
    EXPECT_EQ(command.number, c.number) << c.line;
    EXPECT_EQ(command.text, c.text) << c.line;
    EXPECT_EQ(command.mode, c.mode) << c.line;
  }
  // page without a window targets main; with "modal" the first word is the window and the second
  // is the page number.
  EXPECT_EQ(ParseOne("page modal 1").target.window.kind, WindowRef::Kind::kModal);
  EXPECT_EQ(ParseOne("page 1").target.window.kind, WindowRef::Kind::kMain);
  EXPECT_EQ(ParseOne("page 1").target.Describe(), "main");
}

TEST(AutomationParse, SimTakesTheRestOfTheLineAsWritten) {
  // sim keeps the rest of the line as written: the blanks after sim and the trailing comment are
  // dropped, but inner spacing and quotes stay, giving rssi "Home Net"  -70.
  EXPECT_EQ(ParseOne(R"(sim   rssi "Home Net"  -70   # weaker)").text, R"(rssi "Home Net"  -70)");
  EXPECT_EQ(ParseOne("sim unplug").text, "unplug");
  // second-start collects its words for the second launch, and an empty list is allowed.
  Command second = ParseOne("second-start -exit");
  EXPECT_EQ(second.op, Op::kSecondStart);
  EXPECT_EQ(second.words, std::vector<std::string>{"-exit"});
  EXPECT_TRUE(ParseOne("second-start").words.empty());
}

// IsCheck classifies expect commands. Checks may also appear before start or after the last input,
// as the cross-line test shows.
TEST(AutomationParse, Checks) {
  Command text = ParseOne(R"(expect text status:1001 "Connected")");
  EXPECT_EQ(text.op, Op::kExpectText);
  EXPECT_EQ(text.text, "Connected");
  EXPECT_TRUE(IsCheck(text.op));

  EXPECT_EQ(ParseOne("expect enabled main:1").op, Op::kExpectEnabled);
  EXPECT_EQ(ParseOne("expect disabled main:1").op, Op::kExpectDisabled);
  EXPECT_EQ(ParseOne("expect visible main").op, Op::kExpectVisible);
  EXPECT_EQ(ParseOne("expect hidden main").op, Op::kExpectHidden);
  EXPECT_EQ(ParseOne("expect checked advanced:1010 2").number, 2);
  EXPECT_EQ(ParseOne("expect selection survey:1040 -1").number, -1);
  EXPECT_EQ(ParseOne("expect rows survey:1040 3").number, 3);
  EXPECT_EQ(ParseOne("expect picture status:1020 267").number, 267);
  EXPECT_EQ(ParseOne("expect value status:1021 -5").number, -5);

  // A cell check carries two numbers: the first goes to number and the second to column, and the
  // quoted text to text.
  Command cell = ParseOne(R"(expect cell survey:1040 1 2 "Home")");
  EXPECT_EQ(cell.op, Op::kExpectCell);
  EXPECT_EQ(cell.number, 1);
  EXPECT_EQ(cell.column, 2);
  EXPECT_EQ(cell.text, "Home");

  Command icon = ParseOne("expect icon survey:1040 0 3");
  EXPECT_EQ(icon.number, 0);
  EXPECT_EQ(icon.column, 3);

  // The message box text is decoded, so \n becomes a real newline. The caption is optional and
  // lands in extra, which is empty when left out.
  Command box = ParseOne(R"(expect msgbox "Line one\nLine two" "Caption")");
  EXPECT_EQ(box.text, "Line one\nLine two");
  EXPECT_EQ(box.extra, "Caption");
  EXPECT_FALSE(ParseOne(R"(expect msgbox "Text only")").extra);
  EXPECT_EQ(ParseOne("expect no-msgbox").op, Op::kExpectNoMsgBox);

  // expect tray takes a number and a tip, or the word none, which sets kNoIcon instead of a
  // number.
  Command tray = ParseOne(R"(expect tray 128 "WlanUtility")");
  EXPECT_EQ(tray.number, 128);
  EXPECT_EQ(tray.extra, "WlanUtility");
  EXPECT_EQ(ParseOne("expect tray none").mode, Mode::kNoIcon);

  EXPECT_EQ(ParseOne("expect window shown").mode, Mode::kShown);
  EXPECT_EQ(ParseOne("expect window hidden").mode, Mode::kHidden);
  EXPECT_EQ(ParseOne("expect window minimized").mode, Mode::kMinimized);

  // expect calls lists names in order into words. The single word "exactly" is taken as a mode
  // rather than as a name, which leaves words empty.
  Command calls = ParseOne("expect calls KvOpenAdapter SetWL_SSID");
  EXPECT_EQ(calls.mode, Mode::kNone);
  EXPECT_EQ(calls.words, (std::vector<std::string>{"KvOpenAdapter", "SetWL_SSID"}));
  Command exactly = ParseOne("expect calls exactly");
  EXPECT_EQ(exactly.mode, Mode::kExactly);
  EXPECT_TRUE(exactly.words.empty());

  // The shell check puts the program in text and its argument in extra; no-shell takes none.
  Command shell = ParseOne(R"(expect shell hh.exe "help.chm::/status.htm")");
  EXPECT_EQ(shell.text, "hh.exe");
  EXPECT_EQ(shell.extra, "help.chm::/status.htm");
  EXPECT_EQ(ParseOne("expect no-shell").op, Op::kExpectNoShell);
  EXPECT_EQ(ParseOne("dump out/state.json").text, "out/state.json");
  EXPECT_EQ(ParseOne("clear-calls").op, Op::kClearCalls);
}

// Every field a command carries, for the forms below.
struct FormCase {
  // Every field has a default, so each case names only what differs from an empty command, and all
  // other fields must stay at these defaults.
  const char* line;
  Op op;
  Mode mode = Mode::kNone;
  std::optional<int64_t> number = std::nullopt;
  std::optional<int64_t> column = std::nullopt;
  std::string text = "";
  std::optional<std::string> extra = std::nullopt;
  std::vector<std::string> words = {};
  std::vector<int64_t> numbers = {};
  bool negated = false;
};

// An unquoted dword: prefix sets kDword and parses the number, while a quoted "dword:1" stays
// text. reg delete with "" keeps the empty name in extra, which is not the same as no name.
// Message names are case-insensitive: WM_USER gives 0x400 and wm_close gives 0x10. A single time
// value sets both bounds, so 2000 means 2000..2000. thread-boxes hold is 1 and answer is 0. For
// expect world, text is "query" plus the written words before the last, kept raw with their
// spacing and quotes, and the last word, decoded, goes to words.
TEST(AutomationParse, WorldChangesRawInputTimeAndLooseChecks) {
  const FormCase cases[] = {
      {.line = R"(reg set HKCU\Software\OSTREL\WlanUtility DUDIvoWakeUp dword:1)",
       .op = Op::kReg,
       .mode = Mode::kDword,
       .number = 1,
       .text = R"(HKCU\Software\OSTREL\WlanUtility)",
       .extra = "DUDIvoWakeUp"},
      {.line = R"(reg set HKLM\SYSTEM\X Name "two words")",
       .op = Op::kReg,
       .mode = Mode::kText,
       .text = R"(HKLM\SYSTEM\X)",
       .extra = "Name",
       .words = {"two words"}},
      {.line = R"(reg set HKCU\X Name "dword:1")",
       .op = Op::kReg,
       .mode = Mode::kText,
       .text = R"(HKCU\X)",
       .extra = "Name",
       .words = {"dword:1"}},
      {.line = R"(reg delete HKCU\X "")",
       .op = Op::kReg,
       .mode = Mode::kDelete,
       .text = R"(HKCU\X)",
       .extra = ""},
      {.line = R"(reg delete-key HKCU\Software\X\Profile1)",
       .op = Op::kReg,
       .mode = Mode::kDeleteKey,
       .text = R"(HKCU\Software\X\Profile1)"},
      {.line = "mark-time", .op = Op::kMarkTime},
      {.line = "send main WM_USER 5 -1", .op = Op::kSend, .numbers = {0x400, 5, -1}},
      {.line = "send status:1001 0x8001 0xFFFFFFFF 0", .op = Op::kSend, .numbers = {0x8001, 0xFFFFFFFF, 0}},
      {.line = "send main wm_close 0 0", .op = Op::kSend, .numbers = {0x10, 0, 0}},
      {.line = "syscommand main SC_CLOSE", .op = Op::kSysCommand, .number = 0xF060},
      {.line = "syscommand modal sc_restore", .op = Op::kSysCommand, .number = 0xF120},
      {.line = "syscommand main 0xF030", .op = Op::kSysCommand, .number = 0xF030},
      {.line = "expect time 2000", .op = Op::kExpectTime, .number = 2000, .column = 2000},
      {.line = "expect time 1000..10000", .op = Op::kExpectTime, .number = 1000, .column = 10000},
      {.line = "expect elapsed 0x10..0x20", .op = Op::kExpectElapsed, .number = 16, .column = 32},
      {.line = R"(expect nowhere "pass phrase")", .op = Op::kExpectNowhere, .text = "pass phrase"},
      {.line = "expect call SetWL_NetworkType 1", .op = Op::kExpectCall, .words = {"SetWL_NetworkType", "1"}},
      {.line = R"(expect call SetWL_SSID "Home Net" *)",
       .op = Op::kExpectCall,
       .words = {"SetWL_SSID", "Home Net", "*"}},
      {.line = "expect call KvOpenAdapter", .op = Op::kExpectCall, .words = {"KvOpenAdapter"}},
      {.line = "expect samples status:1021 76 -5 0", .op = Op::kExpectSamples, .numbers = {76, -5, 0}},
      {.line = "expect tray any", .op = Op::kExpectTray, .mode = Mode::kAnyIcon},
      {.line = R"(expect tray any "Tip")", .op = Op::kExpectTray, .mode = Mode::kAnyIcon, .extra = "Tip"},
      {.line = R"(expect not text status:1009 "Connected")",
       .op = Op::kExpectText,
       .text = "Connected",
       .negated = true},
      {.line = "expect not tray none", .op = Op::kExpectTray, .mode = Mode::kNoIcon, .negated = true},
      {.line = "expect not time 0..999", .op = Op::kExpectTime, .number = 0, .column = 999, .negated = true},
      {.line = "stall-limit 500", .op = Op::kStallLimit, .number = 500},
      {.line = "thread-boxes hold", .op = Op::kThreadBoxes, .number = 1},
      {.line = "thread-boxes answer", .op = Op::kThreadBoxes, .number = 0},
      {.line = "expect world radio off", .op = Op::kExpectWorld, .text = "query radio", .words = {"off"}},
      {.line = R"(expect world link  "Dudivo0"   "Guest Net")",
       .op = Op::kExpectWorld,
       .text = R"(query link  "Dudivo0")",
       .words = {"Guest Net"}},
      {.line = "expect not world present no",
       .op = Op::kExpectWorld,
       .text = "query present",
       .words = {"no"},
       .negated = true},
  };
  // Comparing every field catches a parse that sets the right value but also leaves a stray one
  // behind.
  for (const FormCase& c : cases) {
    Command command = ParseOne(c.line);
    EXPECT_EQ(command.op, c.op) << c.line;
    EXPECT_EQ(command.mode, c.mode) << c.line;
    EXPECT_EQ(command.number, c.number) << c.line;
    EXPECT_EQ(command.column, c.column) << c.line;
    EXPECT_EQ(command.text, c.text) << c.line;
    EXPECT_EQ(command.extra, c.extra) << c.line;
    EXPECT_EQ(command.words, c.words) << c.line;
    EXPECT_EQ(command.numbers, c.numbers) << c.line;
    EXPECT_EQ(command.negated, c.negated) << c.line;
  }
  // send targets a window:control like the click commands; send and syscommand count as input,
  // while reg counts as neither input nor check.
  EXPECT_EQ(ParseOne("send survey:1040 WM_TIMER 1 0").target.Describe(), "survey:1040");
  EXPECT_TRUE(IsInput(Op::kSend));
  EXPECT_TRUE(IsInput(Op::kSysCommand));
  EXPECT_FALSE(IsInput(Op::kReg));
  EXPECT_TRUE(IsCheck(Op::kExpectNowhere));
  EXPECT_TRUE(IsSetup(Op::kStallLimit));
}

struct RegCase {
  const char* line;
  Mode mode;
  std::optional<int64_t> number;
  std::vector<std::string> words;
};

// Unquoted dword: and absent are keywords, but quoted "absent" and "dword:3" are texts compared
// literally; any other word is also text. Both short (HKCU) and long (HKEY_CURRENT_USER) roots are
// accepted. dword:0xFFFFFFFF shows the full unsigned 32-bit range fits in number.
TEST(AutomationParse, RegistryChecksTellKeywordsFromQuotedTexts) {
  const RegCase cases[] = {
      {R"(expect reg HKCU\Software\OSTREL\WlanUtility LanguageId dword:3)", Mode::kDword, 3, {}},
      {R"(expect reg HKCU\Software\X Name dword:0xFFFFFFFF)", Mode::kDword, 0xFFFFFFFF, {}},
      {R"(expect reg HKEY_CURRENT_USER\Software\X Name absent)", Mode::kAbsent, std::nullopt, {}},
      {R"(expect reg HKLM\SYSTEM\X Name "absent")", Mode::kText, std::nullopt, {"absent"}},
      {R"(expect reg HKEY_LOCAL_MACHINE\SYSTEM\X Name "dword:3")", Mode::kText, std::nullopt, {"dword:3"}},
      {R"(expect reg HKCU\Software\X "" "default value")", Mode::kText, std::nullopt, {"default value"}},
      {R"(expect reg HKCU\Software\X Name plain)", Mode::kText, std::nullopt, {"plain"}},
  };
  for (const RegCase& c : cases) {
    Command command = ParseOne(c.line);
    EXPECT_EQ(command.op, Op::kExpectReg) << c.line;
    EXPECT_EQ(command.mode, c.mode) << c.line;
    EXPECT_EQ(command.number, c.number) << c.line;
    EXPECT_EQ(command.words, c.words) << c.line;
  }
  // An empty quoted value name yields extra "", naming the default value rather than no name.
  EXPECT_EQ(ParseOne(R"(expect reg HKCU\Software\X "" absent)").extra, "");
  EXPECT_EQ(ParseOne(R"(expect key HKCU\Software\X exists)").mode, Mode::kExists);
  EXPECT_EQ(ParseOne(R"(expect key HKCU\Software\X absent)").mode, Mode::kAbsent);
  EXPECT_EQ(ParseOne("expect file caroot.pem exists").op, Op::kExpectFile);
  EXPECT_EQ(ParseOne("expect file caroot.pem exists").text, "caroot.pem");
  // A quoted file name is decoded before the exists or absent word is read.
  EXPECT_EQ(ParseOne("expect file \"Kavrin_key.pem\" absent").mode, Mode::kAbsent);
}

// One script expected to fail; line counts from 1 and message is a fragment of the error text.
struct ErrorCase {
  const char* name;
  std::string script;
  size_t line;
  std::string message;
};

// Limits show in the messages: times run 0..86400000, check states 0..2, rows from -1, and dwords
// 0..4294967295. Control 65536 and window 0 are refused. A number too long to fit reports "not a
// number" rather than wrapping. Setup after any other command fails, start may come once, and
// input before start fails. Only not-able checks accept "not".
TEST(AutomationParse, MistakesGiveTheirLineAndWhy) {
  const ErrorCase cases[] = {
      {"unknown command", "start\nclik main:1\n", 2, "unknown command \"clik\""},
      {"unknown check", "expect colour main red\n", 1, "unknown check \"expect colour\""},
      {"expect alone", "expect\n", 1, "usage: expect"},
      {"quoted command", "\"start\"\n", 1, "not a quoted text"},
      {"unknown window", "start\nclick mian:1\n", 2, "unknown window \"mian\""},
      {"edit of a page without one", "start\nclick edit.status:1\n", 2, "unknown window \"edit.status\""},
      {"window number zero", "start\nclick 0:1\n", 2, "unknown window \"0\""},
      {"window number too big", "start\nclick 70000:1\n", 2, "unknown window \"70000\""},
      {"unknown control", "start\nclick main:IDMAYBE\n", 2, "unknown control \"IDMAYBE\""},
      {"control too big", "start\nclick main:65536\n", 2, "unknown control \"65536\""},
      {"graph without a number", "expect value status:graph.x 1\n", 1, "unknown control \"graph.x\""},
      {"graph below 0", "expect value status:graph.-1 1\n", 1, "unknown control \"graph.-1\""},
      {"graph without an index", "expect value status:graph. 1\n", 1, "unknown control \"graph.\""},
      {"quoted window", "start\nclick \"main:1\"\n", 2, "not a quoted text"},
      {"missing argument", "start\ntype general:1001\n", 2, "usage: type W:ID TEXT"},
      {"extra argument", "start\nblur general:1001 x\n", 2, "usage: blur W:ID"},
      {"negative time", "start\nadvance -5\n", 2, "outside 0.."},
      {"more than a day", "start\nadvance 86400001\n", 2, "outside 0..86400000"},
      {"time is not a number", "start\nadvance soon\n", 2, "not a number: \"soon\""},
      {"time overflows", "start\nadvance 99999999999999999999999\n", 2, "not a number"},
      {"check state 3", "start\ncheck main:5 3\n", 2, "outside 0..2"},
      {"row below -1", "start\ndblclick survey:1 -2\n", 2, "outside -1.."},
      {"unknown key", "start\nkey main PANIC\n", 2, "unknown key \"PANIC\""},
      {"key F0", "start\nkey main F0\n", 2, "unknown key \"F0\""},
      {"key F25", "start\nkey main F25\n", 2, "unknown key \"F25\""},
      {"key 256", "start\nkey main 256\n", 2, "unknown key \"256\""},
      {"tray middle", "start\ntray middle\n", 2, "usage: tray"},
      {"choose zero", "start\nchoose 0\n", 2, "outside 1.."},
      {"answer maybe", "start\nanswer MAYBE\n", 2, "not a number: \"MAYBE\""},
      {"sim alone", "sim\n", 1, "usage: sim"},
      {"reg without a root", "expect reg Software\\X Name absent\n", 1, "starts with HKEY_CURRENT_USER"},
      {"reg with another root", "expect reg HKEY_USERS\\X Name absent\n", 1, "starts with HKEY_CURRENT_USER"},
      {"reg without value", "expect reg HKCU\\X Name\n", 1, "usage: expect reg"},
      {"dword too big", "expect reg HKCU\\X N dword:4294967296\n", 1, "outside 0..4294967295"},
      {"dword not a number", "expect reg HKCU\\X N dword:ten\n", 1, "not a number: \"ten\""},
      {"key check word", "expect key HKCU\\X gone\n", 1, "usage: expect key"},
      {"file check word", "expect file a.pem gone\n", 1, "usage: expect file"},
      {"file in a folder", "expect file sub/a.pem exists\n", 1, "plain file name of the program folder"},
      {"file up a folder", "expect file ..\\a.pem exists\n", 1, "plain file name of the program folder"},
      {"file the folder", "expect file .. exists\n", 1, "plain file name of the program folder"},
      {"tray none with a tip", "expect tray none \"x\"\n", 1, "usage: expect tray none"},
      {"window state", "expect window open\n", 1, "usage: expect window"},
      {"calls without names", "expect calls\n", 1, "usage: expect calls"},
      {"language name with a folder", "language a.ini sub/KVMLu.INI\n", 1, "plain file name"},
      {"empty file name", "ini \"\"\n", 1, "file name is empty"},
      {"broken quote", "expect msgbox \"open\n", 1, "not closed"},
      {"setup after start", "start\nini x.ini\n", 2, "setup comes before every other command"},
      {"setup after a check", "expect no-msgbox\nregistry x.reg\n", 2,
       "setup comes before every other command"},
      {"two starts", "start\nstart\n", 2, "start comes once"},
      {"input before start", "advance 10\nstart\n", 1, "not started yet"},
      {"second start before start", "second-start -exit\n", 1, "not started yet"},
      {"two program folders", "program-dir a\nprogram-dir b\n", 2, "given twice"},
      {"two scenarios", "scenario a\nscenario b\n", 2, "given twice"},
      {"reg without an action", "reg\n", 1, "usage: reg set"},
      {"reg with another action", "reg put HKCU\\X N dword:1\n", 1, "usage: reg set"},
      {"reg set without a value", "reg set HKCU\\X N\n", 1, "usage: reg set"},
      {"reg set absent", "reg set HKCU\\X N dword:x\n", 1, "not a number: \"x\""},
      {"reg delete without a name", "reg delete HKCU\\X\n", 1, "usage: reg set"},
      {"reg delete of a root", "reg delete-key HKCU\n", 1, "a root key cannot be deleted"},
      {"reg with a bad root", "reg delete HKEY_USERS\\X N\n", 1, "starts with HKEY_CURRENT_USER"},
      {"mark-time with a word", "mark-time now\n", 1, "usage: mark-time"},
      {"send without lparam", "start\nsend main WM_USER 0\n", 2, "usage: send W MSG WPARAM LPARAM"},
      {"send of an unknown message", "start\nsend main WM_PAINTING 0 0\n", 2,
       "not a number: \"WM_PAINTING\""},
      {"send of a message too big", "start\nsend main 0x10000 0 0\n", 2, "outside 0..65535"},
      {"send before start", "send main WM_USER 0 0\nstart\n", 1, "not started yet"},
      {"syscommand unknown", "start\nsyscommand main SC_EXPLODE\n", 2, "not a number"},
      {"syscommand without a command", "start\nsyscommand main\n", 2, "usage: syscommand"},
      {"time not a number", "expect time soon\n", 1, "not a number: \"soon\""},
      {"time range backwards", "expect time 10..5\n", 1, "ends before it starts"},
      {"time range open", "expect elapsed 10..\n", 1, "not a number"},
      {"time quoted", "expect time \"10\"\n", 1, "usage: expect time"},
      {"nowhere of nothing", "expect nowhere \"\"\n", 1, "an empty text is everywhere"},
      {"nowhere of two texts", "expect nowhere a b\n", 1, "usage: expect nowhere"},
      {"call without a name", "expect call\n", 1, "usage: expect call"},
      {"call with a quoted name", "expect call \"SetWL_SSID\"\n", 1, "not a quoted text"},
      {"samples without values", "expect samples status:1021\n", 1, "usage: expect samples"},
      {"sample not a number", "expect samples status:1021 high\n", 1, "not a number: \"high\""},
      {"not alone", "expect not\n", 1, "usage: expect [not]"},
      {"not of a message box", "expect not msgbox \"x\"\n", 1, "cannot be negated"},
      {"not of calls", "expect not calls X\n", 1, "cannot be negated"},
      {"not of nowhere", "expect not nowhere x\n", 1, "cannot be negated"},
      {"world without a value", "expect world radio\n", 1, "usage: expect world"},
      {"world of an unknown thing", "expect world weather sunny\n", 1, "usage: expect world"},
      {"world with too much", "expect world link a b c\n", 1, "usage: expect world"},
      {"thread boxes kept", "thread-boxes keep\n", 1, "usage: thread-boxes hold|answer"},
      {"thread boxes after start", "start\nthread-boxes hold\n", 2, "setup comes before"},
      {"stall limit too short", "stall-limit 10\n", 1, "outside 100..3600000"},
      {"stall limit after start", "start\nstall-limit 1000\n", 2, "setup comes before"},
  };
  // Each script must produce exactly one error, so a mistake cannot also trigger a follow-on error
  // on a later line.
  for (const ErrorCase& c : cases) {
    ParseResult result = Parse(c.script);
    ASSERT_EQ(result.errors.size(), 1u) << c.name;
    EXPECT_EQ(result.errors[0].line, c.line) << c.name;
    EXPECT_NE(result.errors[0].message.find(c.message), std::string::npos)
        << c.name << ": " << result.errors[0].message;
  }
}

TEST(AutomationParse, EveryBadLineIsReportedInLineOrder) {
  ParseResult result = Parse("advance 5\nstart\nbogus\n\n# fine\nclick nowhere:1\nexpect rows main:1 x\n");
  ASSERT_EQ(result.errors.size(), 4u);
  EXPECT_EQ(result.errors[0].line, 1u);
  EXPECT_EQ(result.errors[1].line, 3u);
  EXPECT_EQ(result.errors[2].line, 6u);
  EXPECT_EQ(result.errors[3].line, 7u);
}

TEST(AutomationParse, LinesKeepTheirNumbersAcrossBlanksCommentsAndCrlf) {
  ParseResult result =
      Parse("# setup\r\nprogram-dir p\r\n\r\nstart\r\n  # idle\r\nadvance 10\r\nexpect no-msgbox");
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  ASSERT_EQ(result.script.commands.size(), 4u);
  EXPECT_EQ(result.script.commands[0].line, 2u);
  // The carriage return is not part of the last word, so program-dir gets plain "p".
  EXPECT_EQ(result.script.commands[0].text, "p");
  EXPECT_EQ(result.script.commands[1].line, 4u);
  EXPECT_EQ(result.script.commands[2].line, 6u);
  EXPECT_EQ(result.script.commands[3].line, 7u);
}

TEST(AutomationParse, ChecksAndWorldChangesMayComeBeforeStartAndAfterTheEnd) {
  // Setup comes first. Registry checks and sim world changes may precede start, and checks and
  // second-start may follow the last input; none of this is an error.
  ParseResult result = Parse(
      "registry r.reg\nexpect reg HKCU\\X N absent\nsim unplug\nstart\nchoose 2\n"
      "expect no-msgbox\nsecond-start\n");
  EXPECT_TRUE(result.errors.empty());
}

TEST(AutomationNames, ControlsKeysAndPages) {
  // Control names match case-insensitively; a plain number is not a name here and gives an empty
  // optional, since numbers are read elsewhere.
  EXPECT_EQ(ControlIdByName("IDOK"), kIdOk);
  EXPECT_EQ(ControlIdByName("idhelp"), kIdHelp);
  EXPECT_EQ(ControlIdByName("IDC_PAGE_TREE"), kIdPageTree);
  EXPECT_EQ(ControlIdByName("1001"), std::nullopt);
  // Key names ignore case, and ENTER is another name for Return. F keys count from F1, so f5 is
  // kVkF1 + 4. A leading zero as in F05 is refused. A bare digit is not a key name, although the
  // key command accepts hex codes itself.
  EXPECT_EQ(VirtualKeyByName("Return"), kVkReturn);
  EXPECT_EQ(VirtualKeyByName("ENTER"), kVkReturn);
  EXPECT_EQ(VirtualKeyByName("DOWN"), kVkDown);
  EXPECT_EQ(VirtualKeyByName("f5"), kVkF1 + 4);
  EXPECT_EQ(VirtualKeyByName("F05"), std::nullopt);
  EXPECT_EQ(VirtualKeyByName("0"), std::nullopt);
  EXPECT_EQ(VirtualKeyByName(""), std::nullopt);
  // Page names are case-sensitive: Survey is refused. main is a window rather than a page, so it
  // has no template.
  EXPECT_EQ(PageTemplate("survey"), 132);
  EXPECT_EQ(PageTemplate("Survey"), std::nullopt);
  EXPECT_EQ(PageTemplate("main"), std::nullopt);
}

}  // namespace
}  // namespace wlan::automation
