// sim-driver-keys SCENARIO: prints the driver keys of the scenario's present adapters as REGEDIT4 text, for
// scripts that prepare a registry before the program starts.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "driver_keys.h"
#include "scenario.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sim-driver-keys SCENARIO\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "sim-driver-keys: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  wlan::sim::Scenario scenario;
  wlan::sim::ParseError error;
  if (!wlan::sim::ParseScenario(text, scenario, error)) {
    std::fprintf(stderr, "sim-driver-keys: %s: %s\n", argv[1], error.Text().c_str());
    return 1;
  }
  std::vector<wlan::sim::AdapterSetup> present;
  for (const auto& adapter : scenario.adapters) {
    if (adapter.present) present.push_back(adapter);
  }
  std::string reg = wlan::sim::DriverKeysText(scenario.system, present);
  std::fwrite(reg.data(), 1, reg.size(), stdout);
  return 0;
}
