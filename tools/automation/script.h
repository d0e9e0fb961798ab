// The automation script language (docs/automation.md): one command per line, parsed whole before anything
// runs so that a mistake anywhere stops the run before the program starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wlan::automation {

enum class Op {
  // Setup, before start.
  kProgramDir,
  kIni,
  kLanguage,
  kRegistry,
  kScenario,
  kArgs,
  kStallLimit,
  kThreadBoxes,
  kStart,
  // Input.
  kAdvance,
  kClick,
  kDoubleClick,
  kRightClick,
  kSelect,
  kType,
  kBlur,
  kCheck,
  kSpin,
  kKey,
  kHover,
  kClose,
  kMinimize,
  kPage,
  kTray,
  kChoose,
  kAnswer,
  kSend,
  kSysCommand,
  // The world and further instances.
  kSim,
  kReg,
  kSecondStart,
  kClearCalls,
  kMarkTime,
  kHost,
  // Checks.
  kExpectText,
  kExpectEnabled,
  kExpectDisabled,
  kExpectVisible,
  kExpectHidden,
  kExpectChecked,
  kExpectSelection,
  kExpectRows,
  kExpectCell,
  kExpectIcon,
  kExpectPicture,
  kExpectValue,
  kExpectSamples,
  kExpectMsgBox,
  kExpectNoMsgBox,
  kExpectReg,
  kExpectKey,
  kExpectFile,
  kExpectTray,
  kExpectMenu,
  kExpectWindow,
  kExpectCalls,
  kExpectCall,
  kExpectShell,
  kExpectNoShell,
  kExpectTime,
  kExpectElapsed,
  kExpectNowhere,
  kExpectWorld,
  kDump,
};

bool IsSetup(Op op);
// Commands that become an input of the user interface: they need a running program.
bool IsInput(Op op);
bool IsCheck(Op op);

// How a script names a window; resolved when the command runs.
struct WindowRef {
  enum class Kind {
    kMain,      // the first instance's main sheet
    kModal,     // the innermost modal dialog or sheet
    kTemplate,  // the newest window of a template: a page name or a dialog number
    kEditPage,  // the page of a template inside the innermost modal sheet that is not a main sheet
  };
  Kind kind = Kind::kMain;
  int template_id = 0;
  std::string written;  // as the script wrote it, for messages
};

struct Target {
  WindowRef window;
  int control = 0;  // 0: the window itself
  // W:graph.N: the window's Nth history graph (they have no control id), from 0 in the order they were made.
  std::optional<int> graph;
  // "survey:1040", "main", "status:graph.1".
  std::string Describe() const;
};

// The variant a keyword picks.
enum class Mode {
  kNone,
  kExactly,        // expect calls exactly ...
  kNoIcon,         // expect tray none
  kShown,          // expect window shown
  kHidden,         // expect window hidden
  kMinimized,      // expect window minimized
  kText,           // expect reg ... "TEXT"
  kDword,          // expect reg ... dword:N
  kAbsent,         // expect reg ... absent, expect key ... absent
  kExists,         // expect key ... exists
  kDismiss,        // choose none
  kCloseBox,       // answer close
  kEnabled,        // expect menu TEXT enabled
  kGrayed,         // expect menu TEXT grayed
  kAnyIcon,        // expect tray any
  kSet,            // reg set
  kDelete,         // reg delete
  kDeleteKey,      // reg delete-key
  kHostName,       // host name TEXT|fail|no-sockets
  kHostInterface,  // host interface NAME "DESCRIPTION" ADDRESS MASK [GATEWAY] [dhcp]
  kHostRemove,     // host remove NAME
  kHostList,       // host list ok|fail
};

struct Command {
  Op op = Op::kStart;
  size_t line = 0;
  Target target;  // window inputs and control checks
  // The command's number: milliseconds, row, index, check state, steps, key code, page, button, menu command,
  // mouse message, expected count, selection, picture or value.
  std::optional<int64_t> number;
  std::optional<int64_t> column;  // expect cell; the upper bound of expect time and elapsed
  // A file, typed or expected text, the sim command line, a registry key path.
  std::string text;
  // A caption, tooltip, shell parameters, registry value name, or the name a language file is copied as.
  std::optional<std::string> extra;
  std::vector<std::string> words;  // args, second-start args, call names, a call's name and arguments
  // expect samples: the values; send: the message, wparam and lparam.
  std::vector<int64_t> numbers;
  Mode mode = Mode::kNone;
  bool negated = false;  // expect not ...: holds when the check does not
};

struct Script {
  std::vector<Command> commands;
};

struct ParseError {
  size_t line = 0;
  std::string message;
};

struct ParseResult {
  Script script;
  std::vector<ParseError> errors;  // in line order; the script is only usable without any
};

// One word of a line; quoted words may hold blanks and escapes.
struct Token {
  std::string text;
  bool quoted = false;
  size_t begin = 0;  // byte offsets in the line, for the raw text of sim commands
  size_t end = 0;
};

// Splits one line (without its line end) into words; a '#' outside quotes ends it. nullopt with a message in
// error when a quoted text is not closed, has an unknown escape, or touches other characters.
std::optional<std::vector<Token>> Tokenize(std::string_view line, std::string& error);

// Parses the whole text; every line with a mistake gives one error.
ParseResult Parse(std::string_view text);

// Control and button names (IDOK, IDCANCEL...) and key names (RETURN, F1...), case-insensitive, or numbers.
std::optional<int> ControlIdByName(std::string_view name);
std::optional<uint32_t> VirtualKeyByName(std::string_view name);
// The template of a page name ("survey" is 132), nullopt for others.
std::optional<int> PageTemplate(std::string_view name);

}  // namespace wlan::automation
