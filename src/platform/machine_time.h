// The machine's own time, for the real clock and the stand-in libraries: the calling thread's sleep and a
// monotonic count of milliseconds.
#pragma once

#include <cstdint>

namespace wlan {

void ThreadSleepMs(uint32_t ms);

// Milliseconds since a fixed point in the past (the system's start under Windows); never goes back.
uint64_t MachineNowMs();
// The step MachineNowMs moves by: under Windows the system timer's period, 15.6 ms unless a program shortens
// it (the tick count does not follow), so 16.
uint32_t MachineTimeStepMs();

}  // namespace wlan
