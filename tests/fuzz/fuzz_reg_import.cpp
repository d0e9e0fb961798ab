// Any bytes as a .reg file: import never crashes, and whatever was imported exports to a file that imports
// cleanly and exports the same again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/portable/memory_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wlan::MemoryRegistry reg;
  wlan::RegImportResult result = reg.ImportReg(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.ok) {
    if (result.line == 0 || result.message.empty()) std::abort();
    return 0;
  }
  const std::string user = reg.ExportReg("HKEY_CURRENT_USER");
  const std::string machine = reg.ExportReg("HKEY_LOCAL_MACHINE");
  wlan::MemoryRegistry again;
  if (!again.ImportReg(user).ok || !again.ImportReg(machine).ok) std::abort();
  if (again.ExportReg("HKEY_CURRENT_USER") != user || again.ExportReg("HKEY_LOCAL_MACHINE") != machine)
    std::abort();
  return 0;
}
