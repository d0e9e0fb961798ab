#include "platform/machine_time.h"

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

uint64_t MachineNowMs() {
#ifdef _WIN32
  // The tick count is read from memory the system maps into every process. The C++ library's steady clock
  // asks for the performance counter and its frequency, which under Wine is a call into its Unix side each,
  // and the worker and the stand-ins ask the time a dozen times a step. Milliseconds are all they need.
  return ::GetTickCount64();
#else
  auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
#endif
}

uint32_t MachineTimeStepMs() {
#ifdef _WIN32
  return 16;
#else
  return 1;
#endif
}

}  // namespace wlan
