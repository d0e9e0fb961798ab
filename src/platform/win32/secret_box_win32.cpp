#include "platform/win32/secret_box_win32.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <vector>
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
  // The blob's own length goes first: the system's parser accepts data appended to a blob, we do not.
  std::vector<uint8_t> payload(4 + out.blob.cbData);
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(out.blob.cbData >> (8 * i));
  std::copy_n(out.blob.pbData, out.blob.cbData, payload.begin() + 4);
  return std::string(kProtectedMarker) + Base64Encode(payload);
}

std::optional<std::string> DpapiSecretBox::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::nullopt;
  auto bytes = Base64Decode(stored.substr(kProtectedMarker.size()));
  if (!bytes || bytes->size() <= 4 || !FitsDword(bytes->size())) return std::nullopt;
  const uint32_t blob_size = (*bytes)[0] | (*bytes)[1] << 8 | (*bytes)[2] << 16 | static_cast<uint32_t>((*bytes)[3]) << 24;
  if (blob_size != bytes->size() - 4) return std::nullopt;
  DATA_BLOB in{blob_size, bytes->data() + 4};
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
