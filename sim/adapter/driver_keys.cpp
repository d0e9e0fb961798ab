/*
 * Builds REGEDIT4 text with one key per adapter under the class key of the configured system
 * family, holding its DriverDesc and, when set, its MatchingDeviceId.
 */
#include "driver_keys.h"

namespace wlan::sim {
namespace {

// Wraps text in double quotes and puts a backslash before each backslash or quote, so a"b becomes
// "a\"b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string DriverKeysText(const SystemSetup& system, const std::vector<AdapterSetup>& adapters) {
  const char* base = system.windows95
                         ? "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Net\\"
                         : "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\"
                           "{4D36E972-E325-11CE-BFC1-08002BE10318}\\";
  std::string text = "REGEDIT4\r\n\r\n";
  for (const AdapterSetup& adapter : adapters) {
    // The key path is base followed by the adapter's instance; a blank line ends each key.
    text += "[" + std::string(base) + adapter.instance + "]\r\n";
    if (adapter.matching_device_id)
      text += "\"MatchingDeviceId\"=" + Quoted(*adapter.matching_device_id) + "\r\n";
    text += "\"DriverDesc\"=" + Quoted(adapter.second_name) + "\r\n\r\n";
  }
  return text;
}

}  // namespace wlan::sim
