#include "platform/portable/gcrypt_secret_box.h"

#include <fcntl.h>
#include <gcrypt.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base64.h"
#include "platform/gcrypt_init.h"

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace wlan {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using Key = std::array<uint8_t, kKeySize>;

// The compiler may not drop these stores as dead: they go through a volatile pointer.
void Wipe(void* data, size_t size) {
  volatile auto* bytes = static_cast<volatile uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// Wipes a key when it goes out of scope, on every path.
struct KeyHolder {
  Key key{};
  ~KeyHolder() { Wipe(key.data(), key.size()); }
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// Wide names on Windows: a narrow copy of a path may not be representable in the ANSI code page.
int OpenFile(const std::filesystem::path& file, int flags, int mode = 0) {
#ifdef _WIN32
  return _wopen(file.c_str(), flags, mode);
#else
  return open(file.c_str(), flags, mode);
#endif
}

bool SyncFile(int fd) {
#ifdef _WIN32
  return _commit(fd) == 0;
#else
  return fsync(fd) == 0;
#endif
}

enum class KeyState { kLoaded, kMissing, kBroken };

KeyState LoadKey(const std::filesystem::path& key_file, Key& key) {
  Fd fd(OpenFile(key_file, O_RDONLY | O_BINARY | O_CLOEXEC));
  if (fd.Get() < 0) {
    std::error_code ec;
    return std::filesystem::exists(key_file, ec) || ec ? KeyState::kBroken : KeyState::kMissing;
  }
  // One byte more than a key, to tell a longer file from a key.
  std::array<uint8_t, kKeySize + 1> buffer{};
  size_t filled = 0;
  while (filled < buffer.size()) {
    auto got = read(fd.Get(), buffer.data() + filled, static_cast<unsigned>(buffer.size() - filled));
    if (got < 0) {
      Wipe(buffer.data(), buffer.size());
      return KeyState::kBroken;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bool ok = filled == kKeySize;
  if (ok) std::copy_n(buffer.begin(), kKeySize, key.begin());
  Wipe(buffer.data(), buffer.size());
  return ok ? KeyState::kLoaded : KeyState::kBroken;
}

// Only folders we create get 0700; existing ones, such as ~/.config, are the user's business.
bool CreatePrivateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  if (!CreatePrivateFolders(folder.parent_path())) return false;
  if (!std::filesystem::create_directory(folder, ec)) return !ec && std::filesystem::is_directory(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  return !ec;
}

bool WriteNewFile(const std::filesystem::path& file, const Key& key) {
  Fd fd(OpenFile(file, O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (fd.Get() < 0) return false;
  size_t written = 0;
  while (written < key.size()) {
    auto put = write(fd.Get(), key.data() + written, static_cast<unsigned>(key.size() - written));
    if (put <= 0) return false;
    written += static_cast<size_t>(put);
  }
  return SyncFile(fd.Get()) && fd.Close();
}

// Writes the key to a private temporary file and links it into place: linking never replaces an existing
// file, and the key file appears complete, so a process that loses the race reads the winner's whole key.
bool CreateKey(const std::filesystem::path& key_file, Key& key) {
  if (key_file.empty() || !CreatePrivateFolders(key_file.parent_path())) return false;
  gcry_randomize(key.data(), key.size(), GCRY_VERY_STRONG_RANDOM);

  std::array<uint8_t, 8> tag{};
  gcry_create_nonce(tag.data(), tag.size());
  std::string suffix = ".new-";
  for (uint8_t byte : tag) {
    suffix += "0123456789abcdef"[byte >> 4];
    suffix += "0123456789abcdef"[byte & 15];
  }
  auto temp_file = key_file;
  temp_file += suffix;

  std::error_code ec;
  bool linked = false;
  if (WriteNewFile(temp_file, key)) {
    std::filesystem::create_hard_link(temp_file, key_file, ec);
    linked = !ec;
  }
  std::filesystem::remove(temp_file, ec);
  if (linked) return true;

  // Either another process won the race, or the file system has no hard links; in the latter case an
  // exclusive create still never overwrites, only a racing reader might see a short file for a moment.
  if (LoadKey(key_file, key) == KeyState::kLoaded) return true;
  if (std::filesystem::exists(key_file, ec)) return false;
  return WriteNewFile(key_file, key) || LoadKey(key_file, key) == KeyState::kLoaded;
}

struct CipherHandle {
  gcry_cipher_hd_t handle = nullptr;
  ~CipherHandle() {
    if (handle) gcry_cipher_close(handle);
  }
};

// GCM with the marker as associated data, so a blob cannot be moved under another format's marker.
bool OpenCipher(CipherHandle& cipher, const Key& key, std::span<const uint8_t> nonce) {
  if (gcry_cipher_open(&cipher.handle, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM, GCRY_CIPHER_SECURE) != 0) {
    return false;
  }
  return gcry_cipher_setkey(cipher.handle, key.data(), key.size()) == 0 &&
         gcry_cipher_setiv(cipher.handle, nonce.data(), nonce.size()) == 0 &&
         gcry_cipher_authenticate(cipher.handle, kProtectedMarker.data(), kProtectedMarker.size()) == 0;
}

}  // namespace

GcryptSecretBox::GcryptSecretBox(std::filesystem::path key_file) : key_file_(std::move(key_file)) {}

std::optional<std::string> GcryptSecretBox::Protect(std::string_view plain) {
  EnsureGcrypt();
  KeyHolder holder;
  switch (LoadKey(key_file_, holder.key)) {
    case KeyState::kLoaded:
      break;
    case KeyState::kMissing:
      if (!CreateKey(key_file_, holder.key)) return std::nullopt;
      break;
    case KeyState::kBroken:
      return std::nullopt;
  }

  std::vector<uint8_t> blob(kNonceSize + plain.size() + kTagSize);
  auto nonce = std::span(blob).first(kNonceSize);
  auto body = std::span(blob).subspan(kNonceSize, plain.size());
  auto tag = std::span(blob).last(kTagSize);
  gcry_create_nonce(nonce.data(), nonce.size());

  CipherHandle cipher;
  if (!OpenCipher(cipher, holder.key, nonce)) return std::nullopt;
  gcry_cipher_final(cipher.handle);
  if (gcry_cipher_encrypt(cipher.handle, body.data(), body.size(), plain.data(), plain.size()) != 0 ||
      gcry_cipher_gettag(cipher.handle, tag.data(), tag.size()) != 0) {
    return std::nullopt;
  }
  return std::string(kProtectedMarker) + Base64Encode(blob);
}

std::optional<std::string> GcryptSecretBox::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::nullopt;
  auto blob = Base64Decode(stored.substr(kProtectedMarker.size()));
  if (!blob || blob->size() < kNonceSize + kTagSize) return std::nullopt;

  EnsureGcrypt();
  KeyHolder holder;
  // Without our key the value was protected by someone else; it is never a reason to make a key.
  if (LoadKey(key_file_, holder.key) != KeyState::kLoaded) return std::nullopt;

  auto nonce = std::span<const uint8_t>(*blob).first(kNonceSize);
  auto body = std::span<const uint8_t>(*blob).subspan(kNonceSize, blob->size() - kNonceSize - kTagSize);
  auto tag = std::span<const uint8_t>(*blob).last(kTagSize);

  CipherHandle cipher;
  if (!OpenCipher(cipher, holder.key, nonce)) return std::nullopt;
  // Decrypted in place in the result, so no other copy of the plain text is left behind.
  std::optional<std::string> plain(std::in_place, body.size(), '\0');
  gcry_cipher_final(cipher.handle);
  bool ok = gcry_cipher_decrypt(cipher.handle, plain->data(), plain->size(), body.data(), body.size()) == 0 &&
            gcry_cipher_checktag(cipher.handle, tag.data(), tag.size()) == 0;
  if (!ok) {
    Wipe(plain->data(), plain->size());
    plain.reset();
  }
  return plain;
}

std::filesystem::path DefaultSecretKeyPath() {
  std::filesystem::path base;
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return base / "wlanutility" / "secret.key";
}

}  // namespace wlan
