#include "platform/real_clock.h"

#include <chrono>
#include <random>

#include "platform/machine_time.h"

namespace wlan {

uint64_t RealClock::NowMs() {
  return MachineNowMs();
}

uint32_t RealClock::StepMs() {
  return MachineTimeStepMs();
}

void RealClock::SleepMs(uint32_t ms) {
  ThreadSleepMs(ms);
}

int64_t RealClock::UtcSecond() {
  // Since C++20 the system clock counts from 1970-01-01 UTC.
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

uint32_t RealClock::RandomSeed() {
  try {
    std::random_device device;
    return device();
  } catch (const std::exception&) {
    // No entropy source: a seed that still differs from run to run.
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
  }
}

}  // namespace wlan
