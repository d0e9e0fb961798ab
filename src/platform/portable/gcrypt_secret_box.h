// Secret box for systems without a user-bound protection service: AES-256-GCM under a per-user key file.
#pragma once

#include <filesystem>

#include "platform/secret_box.h"

namespace wlan {

class GcryptSecretBox final : public SecretBox {
 public:
  // The key file is created on the first Protect; Unprotect only ever reads it.
  explicit GcryptSecretBox(std::filesystem::path key_file);

  std::optional<std::string> Protect(std::string_view plain) override;
  std::optional<std::string> Unprotect(std::string_view stored) override;

 private:
  std::filesystem::path key_file_;
};

// $XDG_CONFIG_HOME/wlanutility/secret.key, or $HOME/.config/...; empty when neither is set, so protection
// fails instead of dropping a key into the working folder.
std::filesystem::path DefaultSecretKeyPath();

}  // namespace wlan
