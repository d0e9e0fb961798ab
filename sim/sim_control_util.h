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

// The lines of a DudivoSim_CallLog or DudivoSim_CallLogWithArgs text.
inline std::vector<std::string> CallLines(std::string_view log) {
  std::vector<std::string> calls;
  std::istringstream lines{std::string(log)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) calls.push_back(line);
  }
  return calls;
}

// The call names of a DudivoSim_CallLog text, one a line.
inline std::vector<std::string> CallNames(std::string_view log) {
  return CallLines(log);
}

// The name of one call of a DudivoSim_CallLogWithArgs line.
inline std::string_view CallName(std::string_view call) {
  return call.substr(0, call.find(' '));
}

}  // namespace wlan::sim
