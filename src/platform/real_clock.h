// The machine's own time, for the real program.
#pragma once

#include "platform/clock.h"

namespace wlan {

class RealClock final : public Clock {
 public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  int64_t UtcSecond() override;
  uint32_t RandomSeed() override;
};

}  // namespace wlan
