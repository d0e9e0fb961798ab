#include "platform/win32/secret_box_win32.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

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

constexpr size_t kDigestSize = 32;

bool FitsDword(size_t size) {
  return static_cast<uint64_t>(size) <= std::numeric_limits<DWORD>::max();
}

// Not every DPAPI implementation authenticates the whole blob (Wine ignores changes to several header
// fields), so a digest over it makes any changed byte a rejected value, as in the portable box. It need not
// be keyed: the plain text itself stays authenticated by DPAPI. The system's provider computes it, so the
// program carries no hash library of its own.
std::optional<std::array<uint8_t, kDigestSize>> BlobDigest(HCRYPTPROV provider,
                                                           std::span<const uint8_t> blob) {
  if (provider == 0 || !FitsDword(blob.size())) return std::nullopt;
  std::optional<std::array<uint8_t, kDigestSize>> result;
  HCRYPTHASH hash = 0;
  if (CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) {
    std::array<uint8_t, kDigestSize> digest{};
    DWORD size = kDigestSize;
    if (CryptHashData(hash, blob.data(), static_cast<DWORD>(blob.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &size, 0) && size == kDigestSize) {
      result = digest;
    }
    CryptDestroyHash(hash);
  }
  return result;
}

// The marker as entropy ties a blob to this use, as the associated data does in the portable box.
DATA_BLOB MarkerEntropy() {
  return DATA_BLOB{static_cast<DWORD>(kProtectedMarker.size()),
                   reinterpret_cast<BYTE*>(const_cast<char*>(kProtectedMarker.data()))};
}

}  // namespace

DpapiSecretBox::~DpapiSecretBox() {
  if (provider_ != 0) CryptReleaseContext(static_cast<HCRYPTPROV>(provider_), 0);
}

uintptr_t DpapiSecretBox::Provider() {
  std::lock_guard lock(provider_mutex_);
  HCRYPTPROV provider = 0;
  if (provider_ == 0 && CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
    provider_ = provider;
  return provider_;
}

std::optional<std::string> DpapiSecretBox::Protect(std::string_view plain) {
  if (!FitsDword(plain.size())) return std::nullopt;
  // Wine refuses a null pointer even for zero bytes.
  char empty = 0;
  DATA_BLOB in{static_cast<DWORD>(plain.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(plain.empty() ? &empty : plain.data()))};
  DATA_BLOB entropy = MarkerEntropy();
  LocalBlob out;
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return std::nullopt;
  }
  std::vector<uint8_t> payload(out.blob.pbData, out.blob.pbData + out.blob.cbData);
  auto digest = BlobDigest(static_cast<HCRYPTPROV>(Provider()), payload);
  if (!digest) return std::nullopt;
  payload.insert(payload.end(), digest->begin(), digest->end());
  return std::string(kProtectedMarker) + Base64Encode(payload);
}

std::optional<std::string> DpapiSecretBox::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::nullopt;
  auto payload = Base64Decode(stored.substr(kProtectedMarker.size()));
  if (!payload || payload->size() <= kDigestSize) return std::nullopt;
  auto blob = std::span<uint8_t>(*payload).first(payload->size() - kDigestSize);
  auto digest = BlobDigest(static_cast<HCRYPTPROV>(Provider()), blob);
  if (!digest || !std::equal(digest->begin(), digest->end(), payload->end() - kDigestSize)) {
    return std::nullopt;
  }
  DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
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
