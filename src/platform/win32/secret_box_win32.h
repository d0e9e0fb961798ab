// Secret box bound to the Windows user account (DPAPI).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/secret_box.h"

namespace wlan {

class DpapiSecretBox final : public SecretBox {
 public:
  DpapiSecretBox();
  ~DpapiSecretBox() override;
  DpapiSecretBox(const DpapiSecretBox&) = delete;
  DpapiSecretBox& operator=(const DpapiSecretBox&) = delete;

  std::optional<std::string> Protect(std::string_view plain) override;
  std::optional<std::string> Unprotect(std::string_view stored) override;
  void ReleaseIdle(uint64_t now_ms) override;

  // Whether the system's protection library is loaded now (for tests).
  bool Holding();

 private:
  struct System;
  // Loads the protection library and acquires the digests' provider when they are not held; with mutex_.
  System* Acquire();

  std::mutex mutex_;  // the window's thread and the supplicant worker both read secrets
  std::unique_ptr<System> system_;
  uint64_t uses_ = 0;
  uint64_t uses_seen_ = 0;
  uint64_t last_active_ms_ = 0;
};

}  // namespace wlan
