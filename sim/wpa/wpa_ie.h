// The security elements of beacons and association requests: WPA (vendor element 221, OUI 00-50-F2 type 1)
// and RSN (element 48). Counts and versions in them are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "wpa/byte_io.h"
#include "wpa/wpa_crypto.h"

namespace wlan::wpa {

enum class Protocol : uint8_t { kWpa, kRsn };
enum class Cipher : uint8_t { kTkip, kCcmp };
enum class Akm : uint8_t { k8021x = 1, kPsk = 2 };

inline constexpr uint8_t kWpaElementId = 0xDD;
inline constexpr uint8_t kRsnElementId = 0x30;

// Suite types, the same numbers under both organisation codes.
inline constexpr uint8_t kSuiteUseGroup = 0;
inline constexpr uint8_t kSuiteWep40 = 1;
inline constexpr uint8_t kSuiteTkip = 2;
inline constexpr uint8_t kSuiteCcmp = 4;
inline constexpr uint8_t kSuiteWep104 = 5;
// A suite under some other organisation code.
inline constexpr uint8_t kSuiteOther = 0xFF;

// 32 for TKIP (key and two Michael keys), 16 for CCMP; the same for a pairwise key and a GTK.
size_t TemporalKeyLength(Cipher cipher);
KeyVersion KeyVersionFor(Cipher pairwise);
uint8_t SuiteOf(Cipher cipher);
std::optional<Cipher> CipherOfSuite(uint8_t suite);

// A whole element (id and length included) with one pairwise suite and one key management suite.
std::vector<uint8_t> BuildSecurityIe(Protocol protocol, Cipher group, Cipher pairwise, Akm akm);

struct SecurityIe {
  Protocol protocol = Protocol::kRsn;
  uint8_t group_suite = kSuiteCcmp;
  std::vector<uint8_t> pairwise_suites;
  std::vector<uint8_t> akm_suites;
  uint16_t capabilities = 0;

  friend bool operator==(const SecurityIe&, const SecurityIe&) = default;
};

// Parses the element at the start of bytes; bytes after it are ignored. Fields left out at the end take the
// defaults of the standard (WPA: TKIP and 802.1X; RSN: CCMP and 802.1X). Another element, another vendor's
// element or a version other than 1 is unsupported.
ParseStatus ParseSecurityIe(std::span<const uint8_t> bytes, SecurityIe& out);

// Both elements parse and say the same, though one may spell out a default the other leaves out (access
// points often add an RSN capabilities field of zero in message 3 that their beacon omits).
bool SameSecurityIe(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace wlan::wpa
