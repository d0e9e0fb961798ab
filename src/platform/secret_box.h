// Protection of secret texts at rest (keys, passphrases, passwords).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wlan {

// Every protected text starts with this marker; anything else is a plain value from an older store.
inline constexpr std::string_view kProtectedMarker = "@sbx1:";

class SecretBox {
 public:
  virtual ~SecretBox() = default;
  // The marked, printable protected form; nullopt when protection is not possible.
  virtual std::optional<std::string> Protect(std::string_view plain) = 0;
  // The plain text of a marked value; nullopt when it was tampered with or protected for someone else.
  virtual std::optional<std::string> Unprotect(std::string_view stored) = 0;
  // Called now and then (each status tick): lets go of what only protecting and opening need (a system
  // library and what it loads) once neither was asked for during kSecretIdleReleaseMs; the next use takes
  // them again. An idle tray program keeps only what its idle work needs.
  virtual void ReleaseIdle(uint64_t /*now_ms*/) {}
};

inline constexpr uint64_t kSecretIdleReleaseMs = 30000;

bool IsProtected(std::string_view stored);

// What a stored secret means: a plain value unchanged, a protected one decrypted, and a protected value that
// cannot be opened the empty text, so it is never taken for the secret itself.
std::string RevealStored(SecretBox& box, std::string_view stored);

}  // namespace wlan
