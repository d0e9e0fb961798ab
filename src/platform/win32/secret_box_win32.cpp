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
#include <string>
#include <vector>

#include "platform/base64.h"
#include "platform/dynamic_library.h"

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
  if (!FitsDword(blob.size())) return std::nullopt;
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

// From the system folder only: a library of that name beside the program must not be loaded in its place.
std::unique_ptr<DynamicLibrary> OpenSystemLibrary(const char* name) {
  char folder[MAX_PATH];
  UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string error;
  return DynamicLibrary::Open(std::string(folder, length) + '\\' + name, error);
}

}  // namespace

// The protection library (and, under Wine, the TLS library it brings) and the digests' provider, held from a
// use until the box has been idle a while: an idle program keeps none of them. Acquired per use instead, the
// system loaded and unloaded its provider twice per secret read.
struct DpapiSecretBox::System {
  std::unique_ptr<DynamicLibrary> library;
  decltype(&CryptProtectData) protect = nullptr;
  decltype(&CryptUnprotectData) unprotect = nullptr;
  HCRYPTPROV provider = 0;

  ~System() {
    if (provider != 0) CryptReleaseContext(provider, 0);
  }
};

DpapiSecretBox::DpapiSecretBox() = default;
DpapiSecretBox::~DpapiSecretBox() = default;

DpapiSecretBox::System* DpapiSecretBox::Acquire() {
  if (system_) return system_.get();
  auto system = std::make_unique<System>();
  system->library = OpenSystemLibrary("crypt32.dll");
  if (!system->library) return nullptr;
  system->protect =
      reinterpret_cast<decltype(&CryptProtectData)>(system->library->Symbol("CryptProtectData"));
  system->unprotect =
      reinterpret_cast<decltype(&CryptUnprotectData)>(system->library->Symbol("CryptUnprotectData"));
  if (!system->protect || !system->unprotect ||
      !CryptAcquireContextA(&system->provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
    system->provider = 0;
    return nullptr;
  }
  system_ = std::move(system);
  return system_.get();
}

bool DpapiSecretBox::Holding() {
  std::lock_guard lock(mutex_);
  return system_ != nullptr;
}

void DpapiSecretBox::ReleaseIdle(uint64_t now_ms) {
  std::lock_guard lock(mutex_);
  if (uses_ != uses_seen_ || !system_) {
    uses_seen_ = uses_;
    last_active_ms_ = now_ms;
    return;
  }
  if (now_ms - last_active_ms_ >= kSecretIdleReleaseMs) system_.reset();
}

std::optional<std::string> DpapiSecretBox::Protect(std::string_view plain) {
  if (!FitsDword(plain.size())) return std::nullopt;
  std::lock_guard lock(mutex_);
  System* system = Acquire();
  if (!system) return std::nullopt;
  ++uses_;
  // Wine refuses a null pointer even for zero bytes.
  char empty = 0;
  DATA_BLOB in{static_cast<DWORD>(plain.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(plain.empty() ? &empty : plain.data()))};
  DATA_BLOB entropy = MarkerEntropy();
  LocalBlob out;
  if (!system->protect(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return std::nullopt;
  }
  std::vector<uint8_t> payload(out.blob.pbData, out.blob.pbData + out.blob.cbData);
  auto digest = BlobDigest(system->provider, payload);
  if (!digest) return std::nullopt;
  payload.insert(payload.end(), digest->begin(), digest->end());
  return std::string(kProtectedMarker) + Base64Encode(payload);
}

std::optional<std::string> DpapiSecretBox::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::nullopt;
  auto payload = Base64Decode(stored.substr(kProtectedMarker.size()));
  if (!payload || payload->size() <= kDigestSize) return std::nullopt;
  std::lock_guard lock(mutex_);
  System* system = Acquire();
  if (!system) return std::nullopt;
  ++uses_;
  auto blob = std::span<uint8_t>(*payload).first(payload->size() - kDigestSize);
  auto digest = BlobDigest(system->provider, blob);
  if (!digest || !std::equal(digest->begin(), digest->end(), payload->end() - kDigestSize)) {
    return std::nullopt;
  }
  DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
  DATA_BLOB entropy = MarkerEntropy();
  LocalBlob out;
  out.secret = true;
  if (!system->unprotect(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return std::nullopt;
  }
  if (out.blob.cbData == 0) return std::string();
  return std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
}

}  // namespace wlan
