// The machine's own time, for the real clock and the stand-in libraries: the calling thread's sleep and a
// monotonic count of milliseconds.
#pragma once

#include <cstdint>

namespace wlan {

void ThreadSleepMs(uint32_t ms);

// Milliseconds since a fixed point in the past (the system's start under Windows); never goes back. Under
// Windows it steps by the system's timer period (10 to 16 ms): its users time 100 ms and longer.
uint64_t MachineNowMs();

}  // namespace wlan
