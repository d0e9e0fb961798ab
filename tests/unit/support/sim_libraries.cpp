#include "support/sim_libraries.h"

#include <fstream>
#include <sstream>

#include "store/hex_text.h"

namespace wlan::test {

std::vector<uint8_t> HexBytes(std::string_view text) {
  size_t digits = 0;
  for (char c : text) digits += c != ' ';
  // Sized from the non-blank characters, two per byte: "0A 1B" has four and gives two bytes, and
  // an odd count rounds down.
  std::vector<uint8_t> bytes(digits / 2);
  HexTextToBytes(text, bytes);
  return bytes;
}

SimLibraries& LoadedSimLibraries() {
  // A function-local static is initialized only once, even with concurrent callers; the object is
  // allocated and not deleted here, so the returned reference stays valid for the rest of the
  // process.
  static SimLibraries* loaded = [] {
    auto* libs = new SimLibraries;
    libs->adapter = LoadAdapterLibrary(WLAN_SIM_ADAPTER_LIBRARY, libs->error);
    // On a load failure the adapter stays empty and the second library is not tried.
    if (!libs->adapter) return libs;
    ExportBinder binder(*libs->adapter->module);
    binder.Bind(libs->control.load, "DudivoSim_LoadScenario");
    binder.Bind(libs->control.command, "DudivoSim_Command");
    binder.Bind(libs->control.set_clock, "DudivoSim_SetClock");
    binder.Bind(libs->control.call_log, "DudivoSim_CallLog");
    binder.Bind(libs->control.call_log_with_args, "DudivoSim_CallLogWithArgs");
    binder.Bind(libs->control.clear_call_log, "DudivoSim_ClearCallLog");
    binder.Bind(libs->control.keep_call_log, "DudivoSim_KeepCallLog");
    binder.Bind(libs->control.driver_keys, "DudivoSim_DriverKeysReg");
    // A missing export resets the adapter, so callers see the same empty-adapter state as a failed
    // load, with the missing names in error.
    if (!binder.Complete()) {
      libs->error = "missing control exports: " + binder.Missing();
      libs->adapter.reset();
      return libs;
    }
    libs->control.keep_call_log(1);  // the tests read what the program asked of the adapter
    libs->dot1x = LoadDot1xLibrary(WLAN_SIM_DOT1X_LIBRARY, libs->error);
    return libs;
  }();
  return *loaded;
}

std::string ScenarioFileText(std::string_view name) {
  // A file that cannot be opened gives an empty string rather than an error.
  std::ifstream in(std::string(WLAN_SIM_SCENARIOS) + "/" + std::string(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LoadScenarioFile(const SimControl& control, std::string_view name) {
  char message[256] = {};
  // The buffer starts zeroed so that an empty message can be told apart; a return of 0 means
  // loaded, and a failure without a message gets a fixed reason.
  if (control.load(ScenarioFileText(name).c_str(), message, sizeof message) == 0) return {};
  return message[0] ? message : "the scenario did not load";
}

}  // namespace wlan::test
