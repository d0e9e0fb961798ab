// The registry as an in-memory tree: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, loaded from and saved to
// .reg text, for the headless program and the tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace wlan {

struct RegImportResult {
  bool ok = true;
  size_t line = 0;  // 1-based line of the error; 0 when ok
  std::string message;
};

class MemoryRegistry {
 public:
  MemoryRegistry();
  ~MemoryRegistry();
  MemoryRegistry(const MemoryRegistry&) = delete;
  MemoryRegistry& operator=(const MemoryRegistry&) = delete;

  SettingsStore& CurrentUser();
  MachineRegistry& LocalMachine();
  // HKEY_LOCAL_MACHINE writable, for whoever prepares the machine (tests, the automation driver).
  SettingsStore& LocalMachineForSetup();

  // Applies a whole .reg file or, on the first error, nothing at all.
  RegImportResult ImportReg(std::string_view file_bytes);
  // REGEDIT4 text of the key (e.g. "HKEY_CURRENT_USER\\Software\\OSTREL") and everything below it, CRLF line
  // ends; empty when the key does not exist.
  std::string ExportReg(std::string_view full_key) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wlan
