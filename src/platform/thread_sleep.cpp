#include "platform/thread_sleep.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

namespace wlan {

void ThreadSleepMs(uint32_t ms) {
#ifdef _WIN32
  // The C++ library's sleep waits on an event of the thread's, which Wine serves through its server: a round
  // trip each time for threads that sleep ten times a second. A plain sleep asks the system for nothing more.
  ::Sleep(ms);
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#endif
}

}  // namespace wlan
