// The instance gate as a named mutex of the user's session: the system releases it when the process ends,
// even after a crash.
#pragma once

#include "platform/instance_gate.h"

namespace wlan {

class Win32InstanceGate final : public InstanceGate {
 public:
  std::unique_ptr<Hold> TryAcquire(std::string_view name) override;
};

}  // namespace wlan
