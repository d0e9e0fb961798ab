// The machine's own time, for the real program.
#pragma once

#include "platform/clock.h"

namespace wlan {

class RealClock final : public Clock {
 public:
  uint64_t NowMs() override;
  uint32_t StepMs() override;
  void SleepMs(uint32_t ms) override;
  int64_t UtcSecond() override;
  uint32_t RandomSeed() override;
  std::thread StartThread(std::function<void()> fn) override { return std::thread(std::move(fn)); }
  void JoinThread(std::thread& thread) override { thread.join(); }
};

}  // namespace wlan
