// Secret box bound to the Windows user account (DPAPI).
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/secret_box.h"

namespace wlan {

class DpapiSecretBox final : public SecretBox {
 public:
  DpapiSecretBox() = default;
  ~DpapiSecretBox() override;
  DpapiSecretBox(const DpapiSecretBox&) = delete;
  DpapiSecretBox& operator=(const DpapiSecretBox&) = delete;

  std::optional<std::string> Protect(std::string_view plain) override;
  std::optional<std::string> Unprotect(std::string_view stored) override;

 private:
  // The provider that computes the blobs' digests, acquired at the first use and kept: acquired per digest,
  // the system loaded and unloaded its provider library each time (twice per secret read under Wine). Held,
  // it also keeps that library loaded for DPAPI's own use. 0 when none can be acquired (tried again next
  // time).
  uintptr_t Provider();

  std::mutex provider_mutex_;  // the window's thread and the supplicant worker both read secrets
  uintptr_t provider_ = 0;
};

}  // namespace wlan
