// Secret box bound to the Windows user account (DPAPI).
#pragma once

#include "platform/secret_box.h"

namespace wlan {

class DpapiSecretBox final : public SecretBox {
 public:
  std::optional<std::string> Protect(std::string_view plain) override;
  std::optional<std::string> Unprotect(std::string_view stored) override;
};

}  // namespace wlan
