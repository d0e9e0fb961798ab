#include "platform/win32/secret_box_win32.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <cstdint>
#include <limits>
#include <span>

#include "platform/base64.h"

namespace wlan {
namespace {

// Freed by LocalFree as the API wants; a plain text is wiped first.
struct LocalBlob {
  DATA_BLOB blob{};
  bool secret = false;
  ~LocalBlob() {
    if (!blob.pbData) return;
    if (secret) SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
  }
};

// The marker as entropy ties a blob to this use, as the associated data does in the portable box.
bool FitsDword(size_t size) {
  return static_cast<uint64_t>(size) <= std::numeric_limits<DWORD>::max();
}

DATA_BLOB MarkerEntropy() {
  return DATA_BLOB{static_cast<DWORD>(kProtectedMarker.size()),
                   reinterpret_cast<BYTE*>(const_cast<char*>(kProtectedMarker.data()))};
}

}  // namespace

std::optional<std::string> DpapiSecretBox::Protect(std::string_view plain) {
  if (!FitsDword(plain.size())) return std::nullopt;
  // A valid pointer even for the empty text: the API rejects a null one.
  char empty = 0;
  DATA_BLOB in{static_cast<DWORD>(plain.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(plain.empty() ? &empty : plain.data()))};
  DATA_BLOB entropy = MarkerEntropy();
  LocalBlob out;
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return std::nullopt;
  }
  return std::string(kProtectedMarker) +
         Base64Encode(std::span<const uint8_t>(out.blob.pbData, out.blob.cbData));
}

std::optional<std::string> DpapiSecretBox::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::nullopt;
  auto bytes = Base64Decode(stored.substr(kProtectedMarker.size()));
  if (!bytes || bytes->empty() || !FitsDword(bytes->size())) return std::nullopt;
  DATA_BLOB in{static_cast<DWORD>(bytes->size()), bytes->data()};
  DATA_BLOB entropy = MarkerEntropy();
  LocalBlob out;
  out.secret = true;
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return std::nullopt;
  }
  if (out.blob.cbData == 0) return std::string();
  return std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
}

}  // namespace wlan
