// The stand-in adapter library's control interface (sim/sim_control.h), bound by name from the same file the
// program loads, so both see one simulated world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/virtual_clock.h"
#include "sim_control.h"

namespace wlan::automation {

class SimLibrary {
 public:
  // Null with a reason in error when the file cannot be loaded or lacks a control export.
  static std::unique_ptr<SimLibrary> Open(const std::string& path, std::string& error);
  ~SimLibrary();
  SimLibrary(const SimLibrary&) = delete;
  SimLibrary& operator=(const SimLibrary&) = delete;

  bool LoadScenario(const std::string& text, std::string& error);
  bool Command(const std::string& command, std::string& reply);
  // The calls logged since the last take or clear, each "NAME ARG..." as the stand-in's log gives it.
  std::vector<std::string> TakeCalls();
  void ClearCalls();
  std::string DriverKeysReg();
  // Null goes back to real time; the driver does so before its clock goes away.
  void SetClock(VirtualClock* clock);

 private:
  SimLibrary() = default;
  std::string ReadText(int32_t(WLAN_CDECL* read)(char*, int32_t));

  std::unique_ptr<DynamicLibrary> module_;
  int32_t(WLAN_CDECL* load_)(const char*, char*, int32_t) = nullptr;
  int32_t(WLAN_CDECL* command_)(const char*, char*, int32_t) = nullptr;
  void(WLAN_CDECL* set_clock_)(const WlanSimClock*) = nullptr;
  int32_t(WLAN_CDECL* call_log_)(char*, int32_t) = nullptr;  // with arguments
  void(WLAN_CDECL* clear_call_log_)(void) = nullptr;
  void(WLAN_CDECL* keep_call_log_)(int32_t) = nullptr;
  int32_t(WLAN_CDECL* driver_keys_)(char*, int32_t) = nullptr;
  WlanSimClock clock_{};
  // Calls of the library's log taken already; the log is cleared once this many were, far below its bound.
  static constexpr size_t kClearAfter = 16384;
  size_t taken_ = 0;
};

}  // namespace wlan::automation
