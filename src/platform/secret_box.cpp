/*
 * Tells protected secrets from plain ones by their marker and opens them, an unopenable protected
 * value becoming empty.
 */
#include "platform/secret_box.h"

namespace wlan {

bool IsProtected(std::string_view stored) {
  return stored.starts_with(kProtectedMarker);
}

std::string RevealStored(SecretBox& box, std::string_view stored) {
  if (!IsProtected(stored)) return std::string(stored);
  return box.Unprotect(stored).value_or(std::string());
}

}  // namespace wlan
