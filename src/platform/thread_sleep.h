// The calling thread sleeps for a while, by the machine's own time.
#pragma once

#include <cstdint>

namespace wlan {

void ThreadSleepMs(uint32_t ms);

}  // namespace wlan
