// The only source of time for program logic.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace wlan {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale.
  virtual uint64_t NowMs() = 0;
  // The smallest step NowMs moves by: a time shorter than it cannot be told from none.
  virtual uint32_t StepMs() { return 1; }
  virtual void SleepMs(uint32_t ms) = 0;
  // Seconds since 1970-01-01 UTC.
  virtual int64_t UtcSecond() = 0;
  virtual uint32_t RandomSeed() = 0;
  // Starts fn on a thread whose sleeps go by this clock.
  virtual std::thread StartThread(std::function<void()> fn) = 0;
  // Waits for a thread from StartThread to end, letting time pass while it sleeps.
  virtual void JoinThread(std::thread& thread) = 0;
};

}  // namespace wlan
