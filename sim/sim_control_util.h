// C++ conveniences over the stand-ins' control interface, for tests, benchmarks and the automation driver.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim_control.h"

namespace wlan::sim {

// The stand-ins' time source over any clock with NowMs() and SleepMs(ms) (a virtual clock in tests).
template <typename ClockType>
WlanSimClock SimClockOf(ClockType& clock) {
  return {&clock, [](void* context) -> uint64_t { return static_cast<ClockType*>(context)->NowMs(); },
          [](void* context, uint32_t ms) { static_cast<ClockType*>(context)->SleepMs(ms); }};
}

// The call names of a DudivoSim_CallLog text, one a line.
inline std::vector<std::string> CallNames(std::string_view log) {
  std::vector<std::string> names;
  std::istringstream lines{std::string(log)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

}  // namespace wlan::sim
