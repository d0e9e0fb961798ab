// Key hierarchy and key-data protection of IEEE 802.11i (WPA and RSN), every primitive from libgcrypt.
// Inputs are byte spans; a result is empty when an input is out of range or libgcrypt refuses it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace wlan::wpa {

using MacAddress = std::array<uint8_t, 6>;
using Pmk = std::array<uint8_t, 32>;
using Nonce = std::array<uint8_t, 32>;
using Bytes16 = std::array<uint8_t, 16>;

inline constexpr size_t kMinPassphraseLength = 8;
inline constexpr size_t kMaxPassphraseLength = 63;
inline constexpr size_t kMaxSsidLength = 32;
inline constexpr int kPskIterations = 4096;

// Key descriptor version of an EAPOL-Key frame: it selects the MIC and the key-data cipher. The pairwise
// cipher decides it: TKIP uses 1, CCMP uses 2.
enum class KeyVersion : uint8_t { kHmacMd5Rc4 = 1, kHmacSha1Aes = 2 };

// PBKDF2-HMAC-SHA1 of the passphrase over the SSID, 4096 rounds, 32 bytes. Passphrases of 8 to 63
// characters and SSIDs of 1 to 32 bytes only.
std::optional<Pmk> PassphraseToPsk(std::string_view passphrase, std::span<const uint8_t> ssid);

// HMAC-SHA1-128(PMK, "PMK Name" || AA || SPA).
std::optional<Bytes16> Pmkid(std::span<const uint8_t> pmk, const MacAddress& aa, const MacAddress& spa);

// PRF-n of IEEE 802.11i: HMAC-SHA1(key, label || 0 || data || i) for i = 0, 1, ... cut to length bytes
// (at most 255 blocks of 20 bytes).
std::optional<std::vector<uint8_t>> Prf(std::span<const uint8_t> key, std::string_view label,
                                        std::span<const uint8_t> data, size_t length);

// Pairwise transient key: KCK, KEK and the temporal key (16 bytes for CCMP; 32 for TKIP: the key, then the
// authenticator's and the supplicant's Michael keys).
struct Ptk {
  Bytes16 kck{};
  Bytes16 kek{};
  std::vector<uint8_t> tk;

  friend bool operator==(const Ptk&, const Ptk&) = default;
};

// PRF(PMK, "Pairwise key expansion", Min(AA,SPA) || Max(AA,SPA) || Min(ANonce,SNonce) || Max(ANonce,SNonce)).
std::optional<Ptk> DerivePtk(std::span<const uint8_t> pmk, const MacAddress& aa, const MacAddress& spa,
                             const Nonce& anonce, const Nonce& snonce, size_t tk_length);

// MIC of a whole EAPOL frame whose MIC field is zero: HMAC-MD5 (version 1) or HMAC-SHA1 cut to 16 bytes
// (version 2), keyed with the KCK.
std::optional<Bytes16> EapolKeyMic(KeyVersion version, std::span<const uint8_t> kck,
                                   std::span<const uint8_t> frame);

// RFC 3394 AES key wrap with a 16, 24 or 32-byte KEK; the plain text is a multiple of 8 bytes, at least 16.
std::optional<std::vector<uint8_t>> AesKeyWrap(std::span<const uint8_t> kek, std::span<const uint8_t> plain);
// Empty when the integrity check fails.
std::optional<std::vector<uint8_t>> AesKeyUnwrap(std::span<const uint8_t> kek,
                                                 std::span<const uint8_t> wrapped);

// Key data of descriptor version 1: RC4 keyed with the 16-byte EAPOL-Key IV followed by the 16-byte KEK,
// the first 256 bytes of key stream skipped. Encrypts and decrypts alike.
std::optional<std::vector<uint8_t>> Rc4KeyData(std::span<const uint8_t> iv, std::span<const uint8_t> kek,
                                               std::span<const uint8_t> data);

// Comparison whose time does not depend on where the inputs differ.
bool EqualInConstantTime(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace wlan::wpa
