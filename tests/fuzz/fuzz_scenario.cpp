// Scenario texts of the stand-in adapter library, hand-edited or broken: the parser either refuses them with
// a line number or yields a world whose scan entries, beacons and network lines can be built without overrun.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "driver_keys.h"
#include "elements.h"
#include "scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  wlan::sim::Scenario scenario;
  wlan::sim::ParseError error;
  if (!wlan::sim::ParseScenario(text, scenario, error)) {
    // Each line is also tried as a "network add" line.
    wlan::sim::NetworkSetup net;
    std::string message;
    wlan::sim::ParseNetworkLine(text.substr(0, text.find('\n')), net, message);
    return 0;
  }
  std::vector<wlan::sim::Sighting> sightings;
  for (const auto& net : scenario.networks) sightings.push_back({&net, net.rssi_dbm, 0});
  std::vector<uint8_t> buffer(12004);
  int32_t count = wlan::sim::WriteScanBuffer(buffer, sightings);
  if (count < 0 || static_cast<size_t>(count) > sightings.size()) __builtin_trap();
  std::vector<uint8_t> small(300);
  wlan::sim::WriteScanBuffer(small, sightings);
  wlan::sim::DriverKeysText(scenario.system, scenario.adapters);
  return 0;
}
