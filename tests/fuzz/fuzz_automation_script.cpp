// Arbitrary bytes as an automation script: the parser must give a script or line-numbered errors, never crash
// or hang. What it gives must hold together: errors name lines of the text in order, commands keep their
// lines in order, and window and control numbers stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';

  wlan::automation::ParseResult result = wlan::automation::Parse(text);
  size_t previous = 0;
  for (const wlan::automation::ParseError& error : result.errors) {
    if (error.line < 1 || error.line > lines || error.line < previous || error.message.empty()) abort();
    previous = error.line;
  }
  previous = 0;
  for (const wlan::automation::Command& command : result.script.commands) {
    if (command.line <= previous || command.line > lines) abort();
    previous = command.line;
  }
  for (const wlan::automation::Command& command : result.script.commands) {
    int id = command.target.window.template_id;
    if (id < 0 || id > 0xFFFF || command.target.control < 0 || command.target.control > 0xFFFF) abort();
  }
  return 0;
}
