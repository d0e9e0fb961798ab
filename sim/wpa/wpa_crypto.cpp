/*
 * Implements the 802.11i key hierarchy and key-data ciphers on libgcrypt: passphrase to PSK by
 * PBKDF2, PMKID, the SHA1 PRF and its split into a PTK, EAPOL-Key MICs, AES key wrap and RC4 key
 * data. Hmac is the shared MAC helper behind PMKID, PRF and MIC, and CipherHandle owns an opened,
 * keyed cipher for the wrap and RC4 paths so every early return closes it. Each entry point checks
 * its input sizes first and turns any libgcrypt error into an empty result.
 */
#include "wpa/wpa_crypto.h"

#include "platform/gcrypt_init.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>

namespace wlan::wpa {
namespace {

// Stands in for the program's shared libgcrypt start-up until this library can link it; it leaves alone a
// libgcrypt that someone else already finished initialising.

using Parts = std::initializer_list<std::span<const uint8_t>>;

// Views the characters of a label as bytes without copying; the view is valid only while the
// text's storage lives.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// HMAC over the concatenated parts; out receives the first out.size() bytes of the MAC.
bool Hmac(int algo, std::span<const uint8_t> key, Parts parts, std::span<uint8_t> out) {
  EnsureGcrypt();
  gcry_mac_hd_t mac = nullptr;
  // A failed open leaves nothing to close, so it returns at once; every later failure is carried
  // in ok so the handle is closed below on all paths.
  if (gcry_mac_open(&mac, algo, 0, nullptr) != 0) return false;
  bool ok = gcry_mac_setkey(mac, key.data(), key.size()) == 0;
  // Parts are fed in order, so the MAC covers their concatenation; empty parts are skipped, and
  // once the key set or a write fails no further part is written.
  for (std::span<const uint8_t> part : parts) {
    if (ok && !part.empty()) ok = gcry_mac_write(mac, part.data(), part.size()) == 0;
  }
  // Holds the full MAC of any algorithm up to 64 bytes; the checks reject an algorithm whose MAC
  // is longer than this buffer or shorter than out. Example: HMAC-SHA1 gives 20 bytes, of which a
  // 16-byte out keeps the first 16.
  std::array<uint8_t, 64> full{};
  size_t full_length = gcry_mac_get_algo_maclen(algo);
  ok = ok && full_length >= out.size() && full_length <= full.size() &&
       gcry_mac_read(mac, full.data(), &full_length) == 0 && full_length >= out.size();
  gcry_mac_close(mac);
  if (ok) std::copy_n(full.begin(), out.size(), out.begin());
  return ok;
}

// Maps a KEK length to the AES variant of that key size; any other length gives 0, which
// CipherHandle treats as a failed open.
int AesForKek(size_t kek_length) {
  switch (kek_length) {
    case 16:
      return GCRY_CIPHER_AES128;
    case 24:
      return GCRY_CIPHER_AES192;
    case 32:
      return GCRY_CIPHER_AES256;
    default:
      return 0;
  }
}

// A cipher handle with its key set, closed on every path.
class CipherHandle {
 public:
  CipherHandle(int algo, int mode, std::span<const uint8_t> key) {
    EnsureGcrypt();
    // On any failure handle_ is left null, so callers test get() instead of handling an error
    // code; a handle whose key could not be set is closed here before nulling.
    if (algo == 0 || gcry_cipher_open(&handle_, algo, mode, 0) != 0) {
      handle_ = nullptr;
      return;
    }
    if (gcry_cipher_setkey(handle_, key.data(), key.size()) != 0) {
      gcry_cipher_close(handle_);
      handle_ = nullptr;
    }
  }
  ~CipherHandle() {
    if (handle_) gcry_cipher_close(handle_);
  }
  // Not copyable, so exactly one object closes each handle.
  CipherHandle(const CipherHandle&) = delete;
  CipherHandle& operator=(const CipherHandle&) = delete;

  gcry_cipher_hd_t get() const { return handle_; }

 private:
  gcry_cipher_hd_t handle_ = nullptr;
};

}  // namespace

// Length limits are checked before libgcrypt is touched; an out-of-range passphrase or SSID,
// including an empty SSID, gives an empty result. The 32-byte output length comes from the size of
// Pmk.
std::optional<Pmk> PassphraseToPsk(std::string_view passphrase, std::span<const uint8_t> ssid) {
  if (passphrase.size() < kMinPassphraseLength || passphrase.size() > kMaxPassphraseLength)
    return std::nullopt;
  if (ssid.empty() || ssid.size() > kMaxSsidLength) return std::nullopt;
  EnsureGcrypt();
  Pmk psk{};
  if (gcry_kdf_derive(passphrase.data(), passphrase.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA1, ssid.data(),
                      ssid.size(), kPskIterations, psk.size(), psk.data()) != 0) {
    return std::nullopt;
  }
  return psk;
}

std::optional<Bytes16> Pmkid(std::span<const uint8_t> pmk, const MacAddress& aa, const MacAddress& spa) {
  if (pmk.empty()) return std::nullopt;
  Bytes16 out{};
  // out is 16 bytes, so Hmac keeps the first 16 of the 20-byte SHA1 MAC.
  if (!Hmac(GCRY_MAC_HMAC_SHA1, pmk, {AsBytes("PMK Name"), aa, spa}, out)) return std::nullopt;
  return out;
}

std::optional<std::vector<uint8_t>> Prf(std::span<const uint8_t> key, std::string_view label,
                                        std::span<const uint8_t> data, size_t length) {
  constexpr size_t kBlock = 20;
  // The one-byte counter limits output to 255 blocks: i runs from 0 to at most 254, so the counter
  // never wraps. Example: length 48 needs blocks 0, 1 and 2, 60 bytes in all, and the final resize
  // keeps 48.
  if (length > 255 * kBlock) return std::nullopt;
  std::vector<uint8_t> out((length + kBlock - 1) / kBlock * kBlock);
  const uint8_t zero = 0;
  for (size_t i = 0; i * kBlock < length; ++i) {
    const uint8_t counter = static_cast<uint8_t>(i);
    std::span<uint8_t> block(out.data() + i * kBlock, kBlock);
    // Each block is HMAC-SHA1 of label, a zero byte, data and the block counter, written straight
    // into its 20-byte slot of out.
    if (!Hmac(GCRY_MAC_HMAC_SHA1, key, {AsBytes(label), {&zero, 1}, data, {&counter, 1}}, block)) {
      return std::nullopt;
    }
  }
  out.resize(length);
  return out;
}

std::optional<Ptk> DerivePtk(std::span<const uint8_t> pmk, const MacAddress& aa, const MacAddress& spa,
                             const Nonce& anonce, const Nonce& snonce, size_t tk_length) {
  // Only the CCMP and TKIP temporal key sizes are accepted.
  if (pmk.empty() || (tk_length != 16 && tk_length != 32)) return std::nullopt;
  std::vector<uint8_t> data;
  data.reserve(2 * aa.size() + 2 * anonce.size());
  // std::array compares lexicographically byte by byte, so this picks the numerically smaller
  // address as Min; the nonces are ordered the same way. Both sides thus build the same 76-byte
  // input (6 + 6 + 32 + 32) whichever role they play.
  const bool aa_first = aa < spa;
  const MacAddress& low_address = aa_first ? aa : spa;
  const MacAddress& high_address = aa_first ? spa : aa;
  const bool anonce_first = anonce < snonce;
  const Nonce& low_nonce = anonce_first ? anonce : snonce;
  const Nonce& high_nonce = anonce_first ? snonce : anonce;
  for (std::span<const uint8_t> part : Parts{low_address, high_address, low_nonce, high_nonce}) {
    data.insert(data.end(), part.begin(), part.end());
  }
  Ptk ptk;
  std::optional<std::vector<uint8_t>> bytes =
      Prf(pmk, "Pairwise key expansion", data, ptk.kck.size() + ptk.kek.size() + tk_length);
  if (!bytes) return std::nullopt;
  auto it = bytes->begin();
  std::copy_n(it, ptk.kck.size(), ptk.kck.begin());
  it += ptk.kck.size();
  std::copy_n(it, ptk.kek.size(), ptk.kek.begin());
  it += ptk.kek.size();
  ptk.tk.assign(it, bytes->end());
  return ptk;
}

std::optional<Bytes16> EapolKeyMic(KeyVersion version, std::span<const uint8_t> kck,
                                   std::span<const uint8_t> frame) {
  int algo = 0;
  // Only descriptor versions 1 and 2 have a MIC here; any other value gives an empty result before
  // the KCK is checked.
  switch (version) {
    case KeyVersion::kHmacMd5Rc4:
      algo = GCRY_MAC_HMAC_MD5;
      break;
    case KeyVersion::kHmacSha1Aes:
      algo = GCRY_MAC_HMAC_SHA1;
      break;
    default:
      return std::nullopt;
  }
  if (kck.empty()) return std::nullopt;
  Bytes16 mic{};
  // HMAC-MD5 yields exactly 16 bytes; HMAC-SHA1 yields 20, cut to 16 by the size of mic.
  if (!Hmac(algo, kck, {frame}, mic)) return std::nullopt;
  return mic;
}

std::optional<std::vector<uint8_t>> AesKeyWrap(std::span<const uint8_t> kek, std::span<const uint8_t> plain) {
  // Plain text must be whole 8-byte blocks, at least two; the output is one 8-byte integrity block
  // longer, so 16 bytes wrap to 24.
  if (plain.size() < 16 || plain.size() % 8 != 0) return std::nullopt;
  CipherHandle cipher(AesForKek(kek.size()), GCRY_CIPHER_MODE_AESWRAP, kek);
  if (!cipher.get()) return std::nullopt;
  std::vector<uint8_t> out(plain.size() + 8);
  if (gcry_cipher_encrypt(cipher.get(), out.data(), out.size(), plain.data(), plain.size()) != 0) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<uint8_t>> AesKeyUnwrap(std::span<const uint8_t> kek,
                                                 std::span<const uint8_t> wrapped) {
  // The smallest wrapped input is 24 bytes: two blocks of plain text plus the integrity block that
  // the unwrap removes.
  if (wrapped.size() < 24 || wrapped.size() % 8 != 0) return std::nullopt;
  CipherHandle cipher(AesForKek(kek.size()), GCRY_CIPHER_MODE_AESWRAP, kek);
  if (!cipher.get()) return std::nullopt;
  std::vector<uint8_t> out(wrapped.size() - 8);
  // A failed integrity check comes back as GPG_ERR_CHECKSUM.
  if (gcry_cipher_decrypt(cipher.get(), out.data(), out.size(), wrapped.data(), wrapped.size()) != 0) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<uint8_t>> Rc4KeyData(std::span<const uint8_t> iv, std::span<const uint8_t> kek,
                                               std::span<const uint8_t> data) {
  if (iv.size() != 16 || kek.size() != 16) return std::nullopt;
  // The RC4 key is the 16-byte IV followed by the 16-byte KEK, 32 bytes in all.
  std::array<uint8_t, 32> key{};
  std::copy(iv.begin(), iv.end(), key.begin());
  std::copy(kek.begin(), kek.end(), key.begin() + 16);
  CipherHandle cipher(GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, key);
  if (!cipher.get()) return std::nullopt;
  // The first bytes of RC4 key stream leak the key; 802.11i throws 256 of them away.
  std::array<uint8_t, 256> discard{};
  // A null input with length 0 makes libgcrypt encrypt the buffer in place, so encrypting the
  // zeroed discard array only advances the key stream by 256 bytes.
  if (gcry_cipher_encrypt(cipher.get(), discard.data(), discard.size(), nullptr, 0) != 0) return std::nullopt;
  std::vector<uint8_t> out(data.begin(), data.end());
  // Data is copied and then encrypted in place; empty data skips the call and comes back as an
  // empty vector.
  if (!out.empty() && gcry_cipher_encrypt(cipher.get(), out.data(), out.size(), nullptr, 0) != 0) {
    return std::nullopt;
  }
  return out;
}

bool EqualInConstantTime(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  // A length mismatch returns at once, so only the contents, not the lengths, are compared without
  // early exit.
  if (a.size() != b.size()) return false;
  uint8_t diff = 0;
  // Every byte pair is visited whatever the data; any differing bit stays set in diff.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace wlan::wpa
