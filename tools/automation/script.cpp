/*
 * Turns script text into Commands, one line at a time: Tokenize splits a line into words and
 * quoted texts, ParseLine looks the first word up in the command table (or, after `expect [not]`,
 * in the check table), and the entry's handler checks the argument count and values and fills the
 * Command. Handlers report problems by throwing LineError; Parse catches it per line, so one bad
 * line does not stop the others, and each error is recorded with its line number. CheckOrder then
 * applies the rules that span lines and sorts all errors by line. Tokens keep their offsets in the
 * raw line, so the `sim` and `expect world` handlers can pass on text exactly as written.
 */
#include "script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <span>

#include "framework/types.h"
#include "platform/ascii_text.h"

namespace wlan::automation {
namespace {

// Newline is not a blank here because Parse has already split the text at '\n'; '\r' is a blank,
// so lines ending in CRLF tokenize like LF lines.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Returns -1 for a non-digit; decimal parsing also goes through here and rejects 'a'..'f' through
// the digit >= base test in ParseNumber.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal or 0x hexadecimal, an optional '-'; nullopt when it is not that or does not fit 64 bits.
std::optional<int64_t> ParseNumber(std::string_view text) {
  // Only one leading '-' is removed, so "--5" fails on the second '-'; "-0x10" gives -16.
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  // The size must be above 2, so a bare "0x" stays decimal and fails at 'x'; "0x1F" goes on as hex
  // and gives 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    // Checks for overflow before multiplying: value * base + digit fits in 64 bits exactly when
    // value <= (max - digit) / base, so "18446744073709551615" is accepted and any longer decimal
    // run is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / base)
      return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
  }
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The magnitude may reach kMax + 1 only when negative, so "-9223372036854775808" is accepted and
  // "9223372036854775808" is refused.
  if (value > kMax + (negative ? 1 : 0)) return std::nullopt;
  // That one value is returned directly because negating it as int64_t would overflow.
  if (negative) return value == kMax + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
  return static_cast<int64_t>(value);
}

constexpr int64_t kUInt32MaxValue = std::numeric_limits<uint32_t>::max();

// One row of the name tables below: a name as the script writes it and the number it stands for.
struct NamedNumber {
  std::string_view name;
  int value;
};

// Control names accepted after W: in a target; they are looked up in any case, so the names here
// must be upper case to match.
constexpr std::array kControlNames = {
    NamedNumber{"IDOK", kIdOk},
    NamedNumber{"IDCANCEL", kIdCancel},
    NamedNumber{"IDABORT", kIdAbort},
    NamedNumber{"IDRETRY", kIdRetry},
    NamedNumber{"IDIGNORE", kIdIgnore},
    NamedNumber{"IDYES", kIdYes},
    NamedNumber{"IDNO", kIdNo},
    NamedNumber{"IDHELP", kIdHelp},
    NamedNumber{"ID_APPLY_NOW", kIdApplyNow},
    NamedNumber{"IDC_TAB_CONTROL", kIdTabControl},
    NamedNumber{"IDC_PAGE_TREE", kIdPageTree},
    NamedNumber{"IDC_PAGE_CAPTION", kIdPageCaption},
};

// The names `answer` takes for a message box button, looked up in any case.
constexpr std::array kButtonNames = {
    NamedNumber{"IDOK", kIdOk},       NamedNumber{"IDCANCEL", kIdCancel}, NamedNumber{"IDABORT", kIdAbort},
    NamedNumber{"IDRETRY", kIdRetry}, NamedNumber{"IDIGNORE", kIdIgnore}, NamedNumber{"IDYES", kIdYes},
    NamedNumber{"IDNO", kIdNo},
};

// Key names for `key`; RETURN and ENTER, and ESCAPE and ESC, are two spellings of one code each.
constexpr std::array kKeyNames = {
    NamedNumber{"BACK", 0x08},   NamedNumber{"TAB", 0x09},    NamedNumber{"RETURN", 0x0D},
    NamedNumber{"ENTER", 0x0D},  NamedNumber{"ESCAPE", 0x1B}, NamedNumber{"ESC", 0x1B},
    NamedNumber{"SPACE", 0x20},  NamedNumber{"PRIOR", 0x21},  NamedNumber{"NEXT", 0x22},
    NamedNumber{"END", 0x23},    NamedNumber{"HOME", 0x24},   NamedNumber{"LEFT", 0x25},
    NamedNumber{"UP", 0x26},     NamedNumber{"RIGHT", 0x27},  NamedNumber{"DOWN", 0x28},
    NamedNumber{"INSERT", 0x2D}, NamedNumber{"DELETE", 0x2E},
};

// Message names for `send`, matched against the upper-cased token by NamedOrNumber.
constexpr std::array kMessageNames = {
    NamedNumber{"WM_NULL", kWmNull},       NamedNumber{"WM_CLOSE", kWmClose},
    NamedNumber{"WM_COMMAND", kWmCommand}, NamedNumber{"WM_SYSCOMMAND", kWmSysCommand},
    NamedNumber{"WM_TIMER", kWmTimer},     NamedNumber{"WM_USER", kWmUser},
    NamedNumber{"WM_APP", kWmApp},
};

constexpr std::array kSysCommandNames = {
    NamedNumber{"SC_MINIMIZE", kScMinimize},
    NamedNumber{"SC_CLOSE", kScClose},
    NamedNumber{"SC_RESTORE", kScRestore},
};

// Page names usable as a window; they are matched exactly as written (lower case), unlike control
// and key names.
constexpr std::array kPageNames = {
    NamedNumber{"status", 133},     NamedNumber{"survey", 132},   NamedNumber{"general", 134},
    NamedNumber{"encryption", 131}, NamedNumber{"advanced", 135}, NamedNumber{"host", 137},
    NamedNumber{"country", 253},    NamedNumber{"version", 146},
};

// The `edit.` names give a kEditPage window, not a kTemplate one, though they share template
// numbers with entries of kPageNames.
constexpr std::array kEditPages = {
    NamedNumber{"edit.general", 134},
    NamedNumber{"edit.encryption", 131},
    NamedNumber{"edit.advanced", 135},
};

// With any_case only the wanted name is upper-cased, so a table used that way must hold upper-case
// names; otherwise the match is exact.
template <size_t N>
std::optional<int> Lookup(const std::array<NamedNumber, N>& table, std::string_view name, bool any_case) {
  std::string wanted = any_case ? Upper(name) : std::string(name);
  for (const NamedNumber& entry : table) {
    if (entry.name == wanted) return entry.value;
  }
  return std::nullopt;
}

// Failures inside one line's parse.
struct LineError {
  // Thrown by every parse helper in this file and caught in Parse, which pairs the message with
  // the line number.
  std::string message;
};

using Args = std::span<const Token>;

// Range bounds are inclusive; for example NumberIn of "5" with 0..2 and "the check state" throws
// "the check state 5 is outside 0..2".
int64_t NumberIn(const Token& token, int64_t min, int64_t max, std::string_view what) {
  std::optional<int64_t> value = ParseNumber(token.text);
  if (!value) throw LineError{std::string(what) + " is not a number: \"" + token.text + "\""};
  if (*value < min || *value > max) {
    throw LineError{std::string(what) + " " + std::to_string(*value) + " is outside " + std::to_string(min) +
                    ".." + std::to_string(max)};
  }
  return *value;
}

// Order of tests matters: the fixed names "main" and "modal" first, then page names, then `edit.`
// names, and only then a bare number 1..0xFFFF as a template id, so "0" or "70000" is an unknown
// window.
WindowRef ParseWindow(std::string_view name) {
  WindowRef ref;
  ref.written = std::string(name);
  if (name == "main") {
    ref.kind = WindowRef::Kind::kMain;
  } else if (name == "modal") {
    ref.kind = WindowRef::Kind::kModal;
  } else if (std::optional<int> page = Lookup(kPageNames, name, false)) {
    ref.kind = WindowRef::Kind::kTemplate;
    ref.template_id = *page;
  } else if (std::optional<int> edit = Lookup(kEditPages, name, false)) {
    ref.kind = WindowRef::Kind::kEditPage;
    ref.template_id = *edit;
  } else if (std::optional<int64_t> number = ParseNumber(name); number && *number >= 1 && *number <= 0xFFFF) {
    ref.kind = WindowRef::Kind::kTemplate;
    ref.template_id = static_cast<int>(*number);
  } else {
    throw LineError{"unknown window \"" + std::string(name) + "\""};
  }
  return ref;
}

// W or W:ID.
Target ParseTarget(const Token& token) {
  // A quoted "main" is refused so windows and controls are always bare words.
  if (token.quoted) throw LineError{"a window is not a quoted text"};
  std::string_view text = token.text;
  // Without a colon, substr(0, npos) takes the whole text as the window and no control is set.
  size_t colon = text.find(':');
  Target target;
  target.window = ParseWindow(text.substr(0, colon));
  if (colon != std::string_view::npos) {
    std::string_view id = text.substr(colon + 1);
    // "graph.N" picks a graph by index 0..255; a leading '-' is refused separately because "-0"
    // parses as 0 and would pass the range test.
    if (id.starts_with("graph.")) {
      std::optional<int64_t> index = ParseNumber(id.substr(6));
      if (!index || *index < 0 || *index > 255 || id.substr(6).starts_with('-'))
        throw LineError{"unknown control \"" + std::string(id) + "\""};
      target.graph = static_cast<int>(*index);
    } else if (std::optional<int> named = ControlIdByName(id)) {
      target.control = *named;
    } else if (std::optional<int64_t> number = ParseNumber(id); number && *number >= 0 && *number <= 0xFFFF) {
      target.control = static_cast<int>(*number);
    } else {
      throw LineError{"unknown control \"" + std::string(id) + "\""};
    }
  }
  return target;
}

// Both bounds are inclusive; handlers pass SIZE_MAX as max for "no upper limit".
void Count(Args args, size_t min, size_t max, std::string_view usage) {
  if (args.size() < min || args.size() > max) throw LineError{"usage: " + std::string(usage)};
}

std::vector<std::string> Words(Args args) {
  std::vector<std::string> out;
  for (const Token& token : args) out.push_back(token.text);
  return out;
}

// Only an unquoted token is a keyword, so "\"hold\"" in quotes never matches "hold".
bool IsKeyword(const Token& token, std::string_view word) {
  return !token.quoted && token.text == word;
}

// A registry path: the root (HKCU, HKEY_CURRENT_USER, HKLM, HKEY_LOCAL_MACHINE) and the key below it.
void CheckRegistryPath(const Token& token) {
  std::string_view path = token.text;
  // The root is the text up to the first backslash, upper-cased, so "hkcu\\Software" passes; a
  // path with no backslash is checked as a root on its own.
  std::string root = Upper(path.substr(0, path.find('\\')));
  if (root != "HKCU" && root != "HKEY_CURRENT_USER" && root != "HKLM" && root != "HKEY_LOCAL_MACHINE") {
    throw LineError{"a registry path starts with HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE: \"" + token.text +
                    "\""};
  }
}

// A registry value as `expect reg` and `reg set` write it: "TEXT", a bare word, or dword:N.
void RegistryValue(Command& c, const Token& value) {
  // Only an unquoted dword: prefix is a number, so a quoted "dword:5" is stored as text. The rest,
  // up to 0xFFFFFFFF, is parsed through a temporary token.
  if (!value.quoted && value.text.starts_with("dword:")) {
    c.mode = Mode::kDword;
    c.number = NumberIn(Token{value.text.substr(6)}, 0, kUInt32MaxValue, "the dword");
  } else {
    c.mode = Mode::kText;
    c.words = {value.text};
  }
}

// MS or MIN..MAX into number and column.
void TimeRange(Command& c, const Token& token, std::string_view usage) {
  // One value sets number and column to it, a point range; "100..250" gives number 100 and column
  // 250.
  if (token.quoted) throw LineError{"usage: " + std::string(usage)};
  size_t dots = token.text.find("..");
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (dots == std::string::npos) {
    c.number = NumberIn(token, 0, kMax, "the time");
    c.column = c.number;
    return;
  }
  // An empty side such as "..5" fails as "the time is not a number"; a negative side fails the 0
  // lower bound.
  c.number = NumberIn(Token{token.text.substr(0, dots)}, 0, kMax, "the time");
  c.column = NumberIn(Token{token.text.substr(dots + 2)}, 0, kMax, "the time");
  // Equal ends are allowed, so "100..100" is the same as "100".
  if (*c.column < *c.number) throw LineError{"the time range " + token.text + " ends before it starts"};
}

// A message or system command by its Win32 name (any case) or number.
int64_t NamedOrNumber(const Token& token, std::span<const NamedNumber> names, int64_t max,
                      std::string_view what) {
  // A name matches in any case ("wm_close" works); anything else must be a number 0..max.
  std::string upper = Upper(token.text);
  for (const NamedNumber& entry : names) {
    if (entry.name == upper) return entry.value;
  }
  return NumberIn(token, 0, max, what);
}

using Handler = std::function<void(Command&, Args, std::string_view line)>;

// Exactly one argument; a quoted "" passes the count but is refused by the empty test.
void File(Command& c, Args args, std::string_view usage) {
  Count(args, 1, 1, usage);
  c.text = args[0].text;
  if (c.text.empty()) throw LineError{"the file name is empty"};
}

// Builds a handler that only checks the count and reads a target from the first argument; usage is
// captured by value and points at a string literal.
Handler WindowInput(size_t min_args, size_t max_args, std::string_view usage) {
  return [=](Command& c, Args args, std::string_view) {
    Count(args, min_args, max_args, usage);
    c.target = ParseTarget(args[0]);
  };
}

// Same shape as WindowInput with exactly one argument, used by checks that read only a control's
// state.
Handler ControlCheck(std::string_view usage) {
  return [=](Command& c, Args args, std::string_view) {
    Count(args, 1, 1, usage);
    c.target = ParseTarget(args[0]);
  };
}

// A target then one number in min..max, exactly two arguments.
Handler ControlNumberCheck(int64_t min, int64_t max, std::string_view what, std::string_view usage) {
  return [=](Command& c, Args args, std::string_view) {
    Count(args, 2, 2, usage);
    c.target = ParseTarget(args[0]);
    c.number = NumberIn(args[1], min, max, what);
  };
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUInt32Max = std::numeric_limits<uint32_t>::max();
// A day of virtual time per line: the program's timers fire all through it (the status tick every second), so
// a longer stretch is better written as several lines than risked as one that never ends.
constexpr int64_t kMaxAdvanceMs = 86400000;

// A table row: the Op the line becomes and the handler that fills the rest of the Command from the
// words after the keyword.
struct Entry {
  Op op;
  Handler parse;
};

// The table is built once, on the first call, and is never destroyed, so it stays usable for the
// life of the process; std::less<> allows lookup with any string-like key.
const std::map<std::string, Entry, std::less<>>& Commands() {
  static const auto* table = new std::map<std::string, Entry, std::less<>>{
      {"program-dir", {Op::kProgramDir, [](Command& c, Args a, auto) { File(c, a, "program-dir DIR"); }}},
      {"ini", {Op::kIni, [](Command& c, Args a, auto) { File(c, a, "ini FILE"); }}},
      {"language",
       {Op::kLanguage,
        [](Command& c, Args a, auto) {
          // The optional NAME is the plain file name the language file is copied as.
          Count(a, 1, 2, "language FILE [NAME]");
          c.text = a[0].text;
          if (a.size() == 2) {
            // A slash or backslash in NAME is refused, so the copy cannot land outside its folder.
            if (a[1].text.empty() || a[1].text.find_first_of("/\\") != std::string::npos)
              throw LineError{"the name a language file is copied as is a plain file name"};
            c.extra = a[1].text;
          }
        }}},
      {"registry", {Op::kRegistry, [](Command& c, Args a, auto) { File(c, a, "registry FILE.reg"); }}},
      {"scenario", {Op::kScenario, [](Command& c, Args a, auto) { File(c, a, "scenario FILE"); }}},
      {"args",
       {Op::kArgs,
        [](Command& c, Args a, auto) {
          // At least one argument; every token is kept as text, quoted or not.
          Count(a, 1, SIZE_MAX, "args ARG...");
          c.words = Words(a);
        }}},
      {"stall-limit",
       {Op::kStallLimit,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "stall-limit MS");
          // The limit is in milliseconds, 100 to 3600000 (one hour).
          c.number = NumberIn(a[0], 100, 3600000, "the limit");
        }}},
      {"thread-boxes",
       {Op::kThreadBoxes,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "thread-boxes hold|answer");
          // The keyword is stored as a number: hold is 1, answer is 0.
          if (IsKeyword(a[0], "hold")) {
            c.number = 1;
          } else if (IsKeyword(a[0], "answer")) {
            c.number = 0;
          } else {
            throw LineError{"usage: thread-boxes hold|answer"};
          }
        }}},
      {"start", {Op::kStart, [](Command&, Args a, auto) { Count(a, 0, 0, "start"); }}},
      {"advance",
       {Op::kAdvance,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "advance MS");
          c.number = NumberIn(a[0], 0, kMaxAdvanceMs, "the time");
        }}},
      {"click",
       {Op::kClick,
        [](Command& c, Args a, auto) {
          // The row is optional; without it number is not set here. A row of -1 is accepted.
          Count(a, 1, 2, "click W:ID [ROW]");
          c.target = ParseTarget(a[0]);
          if (a.size() == 2) c.number = NumberIn(a[1], -1, kInt32Max, "the row");
        }}},
      {"dblclick",
       {Op::kDoubleClick,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "dblclick W:ID ROW");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], -1, kInt32Max, "the row");
        }}},
      {"rclick",
       {Op::kRightClick,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "rclick W:ID ROW");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], -1, kInt32Max, "the row");
        }}},
      {"select",
       {Op::kSelect,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "select W:ID INDEX");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], -1, kInt32Max, "the index");
        }}},
      {"type",
       {Op::kType,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "type W:ID TEXT");
          c.target = ParseTarget(a[0]);
          c.text = a[1].text;
        }}},
      {"blur", {Op::kBlur, WindowInput(1, 1, "blur W:ID")}},
      {"check",
       {Op::kCheck,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "check W:ID 0|1|2");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], 0, 2, "the check state");
        }}},
      {"spin",
       {Op::kSpin,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "spin W:ID STEPS");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], kInt32Min, kInt32Max, "the steps");
        }}},
      {"key",
       {Op::kKey,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "key W:ID VK");
          c.target = ParseTarget(a[0]);
          std::optional<uint32_t> vk = VirtualKeyByName(a[1].text);
          if (!vk) throw LineError{"unknown key \"" + a[1].text + "\""};
          c.number = *vk;
        }}},
      {"hover",
       {Op::kHover,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "hover W:ID");
          c.target = ParseTarget(a[0]);
        }}},
      {"close", {Op::kClose, WindowInput(1, 1, "close W")}},
      {"minimize", {Op::kMinimize, WindowInput(1, 1, "minimize W")}},
      {"page",
       {Op::kPage,
        [](Command& c, Args a, auto) {
          Count(a, 1, 2, "page [W] N");
          // With one argument the window defaults to main and the page number is the last token
          // either way.
          c.target = a.size() == 2 ? ParseTarget(a[0]) : Target{ParseWindow("main"), 0};
          c.number = NumberIn(a.back(), 0, kInt32Max, "the page");
        }}},
      {"tray",
       {Op::kTray,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "tray left|right|double");
          if (IsKeyword(a[0], "left")) {
            // The button words become the mouse message numbers the tray receives.
            c.number = kWmLButtonDown;
          } else if (IsKeyword(a[0], "right")) {
            c.number = kWmRButtonDown;
          } else if (IsKeyword(a[0], "double")) {
            c.number = kWmLButtonDblClk;
          } else {
            throw LineError{"usage: tray left|right|double"};
          }
        }}},
      {"choose",
       {Op::kChoose,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "choose COMMAND|none");
          if (IsKeyword(a[0], "none")) {
            c.mode = Mode::kDismiss;
          } else {
            // `none` sets kDismiss and leaves number unset; otherwise a menu command id
            // 1..0xFFFFFFFF.
            c.number = NumberIn(a[0], 1, kUInt32Max, "the menu command");
          }
        }}},
      {"answer",
       {Op::kAnswer,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "answer IDOK|IDCANCEL|IDYES|IDNO|IDABORT|IDRETRY|IDIGNORE|close");
          if (IsKeyword(a[0], "close")) {
            c.mode = Mode::kCloseBox;
          } else if (std::optional<int> button = Lookup(kButtonNames, a[0].text, true)) {
            c.number = *button;
          } else {
            c.number = NumberIn(a[0], 1, 11, "the button");
          }
        }}},
      {"send",
       {Op::kSend,
        [](Command& c, Args a, auto) {
          Count(a, 4, 4, "send W MSG WPARAM LPARAM");
          c.target = ParseTarget(a[0]);
          // wparam and lparam accept kInt32Min..kUInt32Max, so a script may write either -1 or
          // 4294967295 for an all-ones value.
          c.numbers = {NamedOrNumber(a[1], kMessageNames, 0xFFFF, "the message"),
                       NumberIn(a[2], kInt32Min, kUInt32Max, "the wparam"),
                       NumberIn(a[3], kInt32Min, kUInt32Max, "the lparam")};
        }}},
      {"syscommand",
       {Op::kSysCommand,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "syscommand W SC_...");
          c.target = ParseTarget(a[0]);
          c.number = NamedOrNumber(a[1], kSysCommandNames, 0xFFFF, "the system command");
        }}},
      {"reg",
       {Op::kReg,
        [](Command& c, Args a, auto) {
          constexpr std::string_view kUsage =
              "reg set PATH NAME \"TEXT\"|dword:N | reg delete PATH NAME | reg delete-key PATH";
          // Checked before the subcommand is read so a bare `reg` gets the usage and not an index
          // out of range.
          if (a.empty()) throw LineError{"usage: " + std::string(kUsage)};
          if (IsKeyword(a[0], "set")) {
            // The count includes the subcommand: set PATH NAME VALUE is four tokens, delete three,
            // delete-key two.
            Count(a, 4, 4, kUsage);
            RegistryValue(c, a[3]);
            c.mode = c.mode == Mode::kDword ? Mode::kDword : Mode::kText;
            c.extra = a[2].text;
          } else if (IsKeyword(a[0], "delete")) {
            Count(a, 3, 3, kUsage);
            c.mode = Mode::kDelete;
            c.extra = a[2].text;
          } else if (IsKeyword(a[0], "delete-key")) {
            Count(a, 2, 2, kUsage);
            c.mode = Mode::kDeleteKey;
          } else {
            throw LineError{"usage: " + std::string(kUsage)};
          }
          // The path is checked after the subcommand, so a wrong subcommand reports the usage
          // first.
          CheckRegistryPath(a[1]);
          c.text = a[1].text;
          // delete-key needs at least one backslash, so "HKCU" alone is refused as a root.
          if (c.mode == Mode::kDeleteKey && c.text.find('\\') == std::string::npos)
            throw LineError{"a root key cannot be deleted"};
        }}},
      {"mark-time", {Op::kMarkTime, [](Command&, Args a, auto) { Count(a, 0, 0, "mark-time"); }}},
      {"host",
       {Op::kHost,
        [](Command& c, Args a, auto) {
          constexpr std::string_view kUsage =
              "host name TEXT|fail|no-sockets | host interface NAME \"DESCRIPTION\" ADDRESS MASK [GATEWAY] "
              "[dhcp] "
              "| host remove NAME | host list ok|fail";
          if (a.empty()) throw LineError{"usage: " + std::string(kUsage)};
          // words hold every token after the subcommand; each branch below only checks how many
          // there are.
          c.words = Words(a.subspan(1));
          if (IsKeyword(a[0], "name")) {
            Count(a, 2, 2, kUsage);
            c.mode = Mode::kHostName;
          } else if (IsKeyword(a[0], "interface")) {
            // interface NAME DESCRIPTION ADDRESS MASK is five tokens with the subcommand; GATEWAY
            // and `dhcp` bring it to six or seven.
            Count(a, 5, 7, kUsage);
            c.mode = Mode::kHostInterface;
            // Only an unquoted trailing `dhcp` counts, so with six tokens the sixth is either the
            // gateway (dhcp 0) or dhcp (number 1, no gateway).
            bool dhcp = a.back().text == "dhcp" && !a.back().quoted;
            // Seven tokens fill both optional slots, which is only valid when the last one is
            // dhcp.
            if (a.size() == 7 && !dhcp) throw LineError{"usage: " + std::string(kUsage)};
            if (dhcp) c.words.pop_back();
            c.number = dhcp ? 1 : 0;
          } else if (IsKeyword(a[0], "remove")) {
            Count(a, 2, 2, kUsage);
            c.mode = Mode::kHostRemove;
          } else if (IsKeyword(a[0], "list")) {
            Count(a, 2, 2, kUsage);
            // list takes exactly one keyword, ok or fail, kept in words.
            if (!IsKeyword(a[1], "ok") && !IsKeyword(a[1], "fail"))
              throw LineError{"usage: " + std::string(kUsage)};
            c.mode = Mode::kHostList;
          } else {
            throw LineError{"usage: " + std::string(kUsage)};
          }
        }}},
      {"sim",
       {Op::kSim,
        [](Command& c, Args a, std::string_view line) {
          // text is the raw line from the first argument's start to the last argument's end; for
          // `sim set ssid="My Net"` it is `set ssid="My Net"` with quotes and inner blanks as
          // written.
          Count(a, 1, SIZE_MAX, "sim COMMAND ARGS...");
          // The stand-in parses its own quoting, so it gets the words as written.
          c.text = std::string(line.substr(a.front().begin, a.back().end - a.front().begin));
        }}},
      {"second-start", {Op::kSecondStart, [](Command& c, Args a, auto) { c.words = Words(a); }}},
      {"clear-calls", {Op::kClearCalls, [](Command&, Args a, auto) { Count(a, 0, 0, "clear-calls"); }}},
      {"dump", {Op::kDump, [](Command& c, Args a, auto) { File(c, a, "dump FILE"); }}},
  };
  return *table;
}

// The last word of the existence checks.
Mode ExistsOrAbsent(const Token& word, const char* usage) {
  if (IsKeyword(word, "exists")) return Mode::kExists;
  if (IsKeyword(word, "absent")) return Mode::kAbsent;
  throw LineError{usage};
}

const std::map<std::string, Entry, std::less<>>& Expectations() {
  // Built once and never destroyed, like Commands(); keys are the word after `expect` (and after
  // `not`).
  static const auto* table = new std::map<std::string, Entry, std::less<>>{
      {"text",
       {Op::kExpectText,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "expect text W:ID \"TEXT\"");
          c.target = ParseTarget(a[0]);
          c.text = a[1].text;
        }}},
      {"enabled", {Op::kExpectEnabled, ControlCheck("expect enabled W:ID")}},
      {"disabled", {Op::kExpectDisabled, ControlCheck("expect disabled W:ID")}},
      {"visible", {Op::kExpectVisible, ControlCheck("expect visible W:ID")}},
      {"hidden", {Op::kExpectHidden, ControlCheck("expect hidden W:ID")}},
      {"checked",
       {Op::kExpectChecked, ControlNumberCheck(0, 2, "the check state", "expect checked W:ID 0|1|2")}},
      {"selection",
       {Op::kExpectSelection, ControlNumberCheck(-1, kInt32Max, "the selection", "expect selection W:ID N")}},
      {"rows", {Op::kExpectRows, ControlNumberCheck(0, kInt32Max, "the count", "expect rows W:ID N")}},
      {"cell",
       {Op::kExpectCell,
        [](Command& c, Args a, auto) {
          Count(a, 4, 4, "expect cell W:ID ROW COL \"TEXT\"");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], 0, kInt32Max, "the row");
          c.column = NumberIn(a[2], 0, kInt32Max, "the column");
          c.text = a[3].text;
        }}},
      {"icon",
       {Op::kExpectIcon,
        [](Command& c, Args a, auto) {
          Count(a, 3, 3, "expect icon W:ID ROW N");
          c.target = ParseTarget(a[0]);
          c.number = NumberIn(a[1], 0, kInt32Max, "the row");
          // column holds the image index here; -1 is accepted.
          c.column = NumberIn(a[2], -1, kInt32Max, "the image");
        }}},
      {"picture",
       {Op::kExpectPicture, ControlNumberCheck(0, kInt32Max, "the picture", "expect picture W:ID N")}},
      {"value",
       {Op::kExpectValue, ControlNumberCheck(kInt32Min, kInt32Max, "the value", "expect value W:ID N")}},
      {"samples",
       {Op::kExpectSamples,
        [](Command& c, Args a, auto) {
          // At least one sample; each must fit in a signed 32-bit value, and their order is kept.
          Count(a, 2, SIZE_MAX, "expect samples W:ID N...");
          c.target = ParseTarget(a[0]);
          for (const Token& token : a.subspan(1))
            c.numbers.push_back(NumberIn(token, kInt32Min, kInt32Max, "a sample"));
        }}},
      {"msgbox",
       {Op::kExpectMsgBox,
        [](Command& c, Args a, auto) {
          Count(a, 1, 2, "expect msgbox \"TEXT\" [\"CAPTION\"]");
          c.text = a[0].text;
          if (a.size() == 2) c.extra = a[1].text;
        }}},
      {"no-msgbox",
       {Op::kExpectNoMsgBox, [](Command&, Args a, auto) { Count(a, 0, 0, "expect no-msgbox"); }}},
      {"reg",
       {Op::kExpectReg,
        [](Command& c, Args a, auto) {
          Count(a, 3, 3, "expect reg PATH NAME \"TEXT\"|dword:N|absent");
          CheckRegistryPath(a[0]);
          c.text = a[0].text;
          c.extra = a[1].text;
          // Only an unquoted `absent` means the value must be missing; a quoted "absent" is a text
          // value.
          if (IsKeyword(a[2], "absent")) {
            c.mode = Mode::kAbsent;
          } else {
            RegistryValue(c, a[2]);
          }
        }}},
      {"key",
       {Op::kExpectKey,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "expect key PATH exists|absent");
          CheckRegistryPath(a[0]);
          c.text = a[0].text;
          // The usage text is passed whole, since ExistsOrAbsent throws it as the message without
          // adding a prefix.
          c.mode = ExistsOrAbsent(a[1], "usage: expect key PATH exists|absent");
        }}},
      {"file",
       {Op::kExpectFile,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "expect file NAME exists|absent");
          const std::string& name = a[0].text;
          // A plain name in the program folder: nothing of the script may reach outside it.
          if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
            throw LineError{"expect file takes a plain file name of the program folder"};
          c.text = name;
          c.mode = ExistsOrAbsent(a[1], "usage: expect file NAME exists|absent");
        }}},
      {"tray",
       {Op::kExpectTray,
        [](Command& c, Args a, auto) {
          Count(a, 1, 2, "expect tray PICTURE [\"TOOLTIP\"] | expect tray none | expect tray any");
          // `none` takes no tooltip; `any` takes an optional one into extra and no picture number.
          if (IsKeyword(a[0], "none")) {
            if (a.size() != 1) throw LineError{"usage: expect tray none"};
            c.mode = Mode::kNoIcon;
            return;
          }
          if (IsKeyword(a[0], "any")) {
            c.mode = Mode::kAnyIcon;
            if (a.size() == 2) c.extra = a[1].text;
            return;
          }
          // Otherwise the first word is a picture number, with an optional tooltip in extra.
          c.number = NumberIn(a[0], 0, kInt32Max, "the picture");
          if (a.size() == 2) c.extra = a[1].text;
        }}},
      {"menu",
       {Op::kExpectMenu,
        [](Command& c, Args a, auto) {
          Count(a, 2, 2, "expect menu \"TEXT\" enabled|grayed|absent");
          c.text = a[0].text;
          if (IsKeyword(a[1], "enabled")) {
            c.mode = Mode::kEnabled;
          } else if (IsKeyword(a[1], "grayed")) {
            c.mode = Mode::kGrayed;
          } else if (IsKeyword(a[1], "absent")) {
            c.mode = Mode::kAbsent;
          } else {
            throw LineError{"usage: expect menu \"TEXT\" enabled|grayed|absent"};
          }
        }}},
      {"window",
       {Op::kExpectWindow,
        [](Command& c, Args a, auto) {
          constexpr std::string_view kUsage = "expect window shown|hidden|minimized [active|inactive]";
          Count(a, 1, 2, kUsage);
          if (IsKeyword(a[0], "shown")) {
            c.mode = Mode::kShown;
          } else if (IsKeyword(a[0], "hidden")) {
            c.mode = Mode::kHidden;
          } else if (IsKeyword(a[0], "minimized")) {
            c.mode = Mode::kMinimized;
          } else {
            throw LineError{"usage: " + std::string(kUsage)};
          }
          // Without a second word number is not set; active stores 1, inactive 0.
          if (a.size() == 2) {
            if (!IsKeyword(a[1], "active") && !IsKeyword(a[1], "inactive"))
              throw LineError{"usage: " + std::string(kUsage)};
            c.number = IsKeyword(a[1], "active") ? 1 : 0;
          }
        }}},
      {"calls",
       {Op::kExpectCalls,
        [](Command& c, Args a, auto) {
          // After `exactly` no Count is applied, so `expect calls exactly` with no names parses
          // with empty words.
          if (!a.empty() && IsKeyword(a[0], "exactly")) {
            c.mode = Mode::kExactly;
            a = a.subspan(1);
          } else {
            Count(a, 1, SIZE_MAX, "expect calls [exactly] NAME...");
          }
          c.words = Words(a);
        }}},
      {"call",
       {Op::kExpectCall,
        [](Command& c, Args a, auto) {
          Count(a, 1, SIZE_MAX, "expect call NAME [ARG...]");
          if (a[0].quoted) throw LineError{"a call's name is not a quoted text"};
          c.words = Words(a);
        }}},
      {"time",
       {Op::kExpectTime,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "expect time MS|MIN..MAX");
          TimeRange(c, a[0], "expect time MS|MIN..MAX");
        }}},
      {"elapsed",
       {Op::kExpectElapsed,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "expect elapsed MS|MIN..MAX");
          TimeRange(c, a[0], "expect elapsed MS|MIN..MAX");
        }}},
      {"nowhere",
       {Op::kExpectNowhere,
        [](Command& c, Args a, auto) {
          Count(a, 1, 1, "expect nowhere \"TEXT\"");
          c.text = a[0].text;
          if (c.text.empty()) throw LineError{"an empty text is everywhere"};
        }}},
      {"world",
       {Op::kExpectWorld,
        [](Command& c, Args a, std::string_view line) {
          // With two arguments a[a.size() - 2] is a[0], so `expect world radio on` gives text
          // "query radio"; `expect world link "Net 1" up` gives "query link \"Net 1\"" and words
          // {"up"}.
          constexpr std::string_view kUsage = "expect world radio|link|channel|present [ADAPTER] VALUE";
          Count(a, 2, 3, kUsage);
          if (a[0].quoted || (a[0].text != "radio" && a[0].text != "link" && a[0].text != "channel" &&
                              a[0].text != "present"))
            throw LineError{"usage: " + std::string(kUsage)};
          // The stand-in answers "query WHAT [ADAPTER]"; the adapter goes as written, quotes and all.
          c.text = "query " + std::string(line.substr(a[0].begin, a[a.size() - 2].end - a[0].begin));
          c.words = {a.back().text};
        }}},
      {"shell",
       {Op::kExpectShell,
        [](Command& c, Args a, auto) {
          Count(a, 1, 2, "expect shell FILE [\"PARAMETERS\"]");
          c.text = a[0].text;
          if (a.size() == 2) c.extra = a[1].text;
        }}},
      {"no-shell", {Op::kExpectNoShell, [](Command&, Args a, auto) { Count(a, 0, 0, "expect no-shell"); }}},
  };
  return *table;
}

// Checks that take what they look at (a message box, the calls, a shell request) would leave the next check
// with a different view when negated; `nowhere` has its own sense.
bool Negatable(Op op) {
  // Returns false for checks that may not follow `not`; ParseLine refuses those lines.
  switch (op) {
    case Op::kExpectMsgBox:
    case Op::kExpectNoMsgBox:
    case Op::kExpectCalls:
    case Op::kExpectCall:
    case Op::kExpectShell:
    case Op::kExpectNoShell:
    case Op::kExpectNowhere:
      return false;
    default:
      return true;
  }
}

// Returns nullopt for a blank or comment-only line; any other problem is thrown as LineError.
std::optional<Command> ParseLine(std::string_view line, size_t number) {
  std::string error;
  std::optional<std::vector<Token>> tokens = Tokenize(line, error);
  if (!tokens) throw LineError{error};
  if (tokens->empty()) return std::nullopt;
  Args args(*tokens);
  // A quoted first word cannot name a command, so "\"start\"" is an error and not an unknown
  // command.
  if (args[0].quoted) throw LineError{"a command is not a quoted text"};
  const Entry* entry = nullptr;
  bool negated = false;
  if (args[0].text == "expect") {
    args = args.subspan(1);
    // Only the word directly after `expect` can be `not`, so `expect text not ...` reads `text` as
    // the check and `not` as its target.
    if (!args.empty() && IsKeyword(args[0], "not")) {
      negated = true;
      args = args.subspan(1);
    }
    if (args.empty() || args[0].quoted) throw LineError{"usage: expect [not] WHAT ..."};
    auto it = Expectations().find(args[0].text);
    if (it == Expectations().end()) throw LineError{"unknown check \"expect " + args[0].text + "\""};
    entry = &it->second;
    // The negation check needs the looked-up entry, so an unknown check name is reported before
    // this.
    if (negated && !Negatable(entry->op))
      throw LineError{"\"expect " + args[0].text + "\" cannot be negated: it takes what it checks"};
    args = args.subspan(1);
  } else {
    auto it = Commands().find(args[0].text);
    if (it == Commands().end()) throw LineError{"unknown command \"" + args[0].text + "\""};
    entry = &it->second;
    args = args.subspan(1);
  }
  Command command;
  command.op = entry->op;
  command.line = number;
  command.negated = negated;
  // The handler sees only the words after the command (and after `expect [not] WHAT`), plus the
  // raw line for offset-based slicing.
  entry->parse(command, args, line);
  return command;
}

// Rules across lines: setup first, one start, input only once something runs.
void CheckOrder(const Script& script, std::vector<ParseError>& errors) {
  // Lines that failed to parse are not in script.commands, so they count toward none of these
  // rules.
  bool seen_other = false;
  bool started = false;
  bool program_dir = false;
  bool scenario = false;
  for (const Command& c : script.commands) {
    if (IsSetup(c.op)) {
      // Every setup line after the first non-setup command is reported, not just the first.
      if (seen_other) errors.push_back({c.line, "setup comes before every other command"});
      if (c.op == Op::kProgramDir) {
        if (program_dir) errors.push_back({c.line, "the program folder is given twice"});
        program_dir = true;
      }
      if (c.op == Op::kScenario) {
        if (scenario) errors.push_back({c.line, "the scenario is given twice"});
        scenario = true;
      }
      continue;
    }
    seen_other = true;
    if (c.op == Op::kStart) {
      if (started) errors.push_back({c.line, "start comes once; second-start starts another instance"});
      started = true;
    } else if ((IsInput(c.op) || c.op == Op::kSecondStart) && !started) {
      errors.push_back({c.line, "the program is not started yet (start comes first)"});
    }
  }
  // Parse errors were pushed in line order and these rule errors after them; the stable sort puts
  // all in ascending line order and keeps the order of several errors on one line.
  std::stable_sort(errors.begin(), errors.end(),
                   [](const ParseError& a, const ParseError& b) { return a.line < b.line; });
}

}  // namespace

// The eight setup commands; CheckOrder requires them before anything else.
bool IsSetup(Op op) {
  switch (op) {
    case Op::kProgramDir:
    case Op::kIni:
    case Op::kLanguage:
    case Op::kRegistry:
    case Op::kScenario:
    case Op::kArgs:
    case Op::kStallLimit:
    case Op::kThreadBoxes:
      return true;
    default:
      return false;
  }
}

bool IsInput(Op op) {
  // Relies on declaration order in Op: every enumerator from kAdvance through kSysCommand counts
  // as an input, so a new input op placed outside that span would not.
  return op >= Op::kAdvance && op <= Op::kSysCommand;
}

bool IsCheck(Op op) {
  // Same range rule over Op: every enumerator from kExpectText through kExpectWorld is a check.
  return op >= Op::kExpectText && op <= Op::kExpectWorld;
}

std::string Target::Describe() const {
  // Starts from the window as the script wrote it, so "status" stays "status" and not its template
  // number.
  std::string out = window.written;
  // A graph index wins over a control, and control 0 adds nothing; a named control prints as its
  // number, so "main:IDOK" is described with the number from kControlNames.
  if (graph) {
    out += ":graph." + std::to_string(*graph);
  } else if (control != 0) {
    out += ":" + std::to_string(control);
  }
  return out;
}

std::optional<std::vector<Token>> Tokenize(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  // i is shared with read_quoted, which moves it past the quoted text it reads.
  size_t i = 0;
  // Reads a quoted text from the opening quote at i into out; false with error set when it is broken.
  auto read_quoted = [&](std::string& out) {
    // Skips the opening quote; the quotes themselves never enter out.
    ++i;
    bool closed = false;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      // Ordinary characters, '#' and blanks included, are copied as they are inside quotes.
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves closed false, so it reports an unclosed quote.
      if (i >= line.size()) break;
      char e = line[i++];
      switch (e) {
        case '"':
        case '\\':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        // Exactly two hex digits follow, so "\x4" or "\x4g" fails; "\x41" adds the byte 0x41 and
        // moves i past both digits.
        case 'x': {
          int high = i < line.size() ? HexDigit(line[i]) : -1;
          int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
          if (high < 0 || low < 0) {
            error = "\\x takes two hex digits";
            return false;
          }
          out += static_cast<char>(high * 16 + low);
          i += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + e + " in a quoted text";
          return false;
      }
    }
    // Reached when the line ends before a closing quote.
    if (!closed) {
      error = "a quoted text is not closed";
      return false;
    }
    // A quoted text may touch only a blank, a '#' comment or the end of the line, so "\"a\"b" is
    // refused.
    if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
      error = "a quoted text must be followed by a blank";
      return false;
    }
    return true;
  };
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // A '#' outside quotes starts a comment that runs to the end of the line.
    if (line[i] == '#') break;
    Token token;
    token.begin = i;
    if (line[i] == '"') {
      token.quoted = true;
      if (!read_quoted(token.text)) return std::nullopt;
    } else {
      // A '#' ends a bare word too, so "abc#x" gives the token "abc" and the rest is a comment.
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        // The KEY="VALUE" form keeps the token unquoted and its text drops the quotes: ssid="My
        // Net" gives text `ssid=My Net`, while begin and end still span the raw form.
        if (line[i] == '"') {
          // KEY="VALUE" (a stand-in's key with a value holding blanks) ends the word at its closing quote.
          if (token.text.empty() || token.text.back() != '=') {
            error = "a quote inside a word; quote the whole word, or a value after KEY=";
            return std::nullopt;
          }
          // The closing quote ends the word, and read_quoted has already required a blank, '#' or
          // the line's end after it.
          if (!read_quoted(token.text)) return std::nullopt;
          break;
        }
        token.text += line[i++];
      }
    }
    // begin and end are offsets into line covering the token as written, quotes included; the sim
    // and world handlers slice with them.
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

ParseResult Parse(std::string_view text) {
  // Lines are numbered from 1; text ending in '\n' yields no extra empty line because pos then
  // equals text.size().
  ParseResult result;
  size_t number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // The last line may lack a newline and is still parsed.
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // A LineError fails only its own line; parsing goes on, so one run reports every bad line.
    try {
      if (std::optional<Command> command = ParseLine(line, number)) {
        result.script.commands.push_back(std::move(*command));
      }
    } catch (const LineError& e) {
      result.errors.push_back({number, e.message});
    }
  }
  // Rule errors are appended after the line errors and sorted together by line number.
  CheckOrder(result.script, result.errors);
  return result;
}

std::optional<int> ControlIdByName(std::string_view name) {
  // Any case: "idok" and "IDOK" give the same id.
  return Lookup(kControlNames, name, true);
}

std::optional<uint32_t> VirtualKeyByName(std::string_view name) {
  // Named keys first, in any case; then function keys, then a raw number.
  if (std::optional<int> key = Lookup(kKeyNames, name, true)) return static_cast<uint32_t>(*key);
  std::string upper = Upper(name);
  // "F1" to "F24" map in order from kVkF1; a leading zero as in "F01" or "F0" is refused, and
  // anything longer than three characters is not a function key.
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
    std::optional<int64_t> n = ParseNumber(upper.substr(1));
    if (n && *n >= 1 && *n <= 24 && upper[1] != '0' && upper[1] != '-') {
      return static_cast<uint32_t>(kVkF1 + *n - 1);
    }
  }
  // A raw key code must be 1..0xFE; the original spelling is parsed, so hex such as "0x41" works.
  std::optional<int64_t> number = ParseNumber(name);
  if (number && *number >= 1 && *number <= 0xFE) return static_cast<uint32_t>(*number);
  return std::nullopt;
}

std::optional<int> PageTemplate(std::string_view name) {
  // Exact match only, so "Status" is not a page, while control and key names accept any case.
  return Lookup(kPageNames, name, false);
}

}  // namespace wlan::automation
