// The two stand-in libraries, loaded once per test process through the program's own bindings (the adapter
// library first, as the program loads it), with the adapter library's control interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/adapter_library.h"
#include "security/dot1x_library.h"
#include "sim_control.h"

namespace wlan::test {

struct SimControl {
  int32_t(WLAN_CDECL* load)(const char*, char*, int32_t) = nullptr;
  int32_t(WLAN_CDECL* command)(const char*, char*, int32_t) = nullptr;
  void(WLAN_CDECL* set_clock)(const WlanSimClock*) = nullptr;
  int32_t(WLAN_CDECL* call_log)(char*, int32_t) = nullptr;
  int32_t(WLAN_CDECL* call_log_with_args)(char*, int32_t) = nullptr;
  void(WLAN_CDECL* clear_call_log)(void) = nullptr;
  void(WLAN_CDECL* keep_call_log)(int32_t) = nullptr;
  int32_t(WLAN_CDECL* driver_keys)(char*, int32_t) = nullptr;
};

struct SimLibraries {
  std::optional<BoundLibrary<AdapterLibrary>> adapter;  // empty, with error set, when it did not load
  std::optional<BoundLibrary<Dot1xLibrary>> dot1x;
  SimControl control;
  std::string error;
};

// The bytes of hex pairs with optional blanks, as the program's own reader takes them.
std::vector<uint8_t> HexBytes(std::string_view text);

// Kept for the whole process: both libraries keep process-wide state, like the program's.
SimLibraries& LoadedSimLibraries();

// The text of a scenario file of sim/scenarios.
std::string ScenarioFileText(std::string_view name);
// Puts that scenario's world in place of the stand-ins' one: empty when it did, else why not.
std::string LoadScenarioFile(const SimControl& control, std::string_view name);

}  // namespace wlan::test
