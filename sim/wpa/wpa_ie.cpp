/*
 * Builds and parses the WPA vendor element and the RSN element that carry cipher and
 * key-management suites, and maps between the Cipher enum, suite bytes, temporal key lengths and
 * key descriptor versions. Parsing uses two ByteReaders, an outer one for id and length and one
 * over the body, and fills a SecurityIe that starts from the protocol's defaults, so omitted
 * trailing fields keep them. SameSecurityIe compares two elements by their parsed fields rather
 * than their bytes.
 */
#include "wpa/wpa_ie.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wlan::wpa {
namespace {

constexpr std::array<uint8_t, 3> kWpaOui = {0x00, 0x50, 0xF2};
constexpr std::array<uint8_t, 3> kRsnOui = {0x00, 0x0F, 0xAC};
constexpr uint8_t kWpaVendorType = 1;

// WPA suites carry the vendor organisation code and RSN suites their own; builder and parser both
// pick it by protocol.
const std::array<uint8_t, 3>& OuiOf(Protocol protocol) {
  return protocol == Protocol::kWpa ? kWpaOui : kRsnOui;
}

// A suite is an organisation code and a type; suites of other organisations are kept as kSuiteOther.
uint8_t ReadSuite(ByteReader& reader, const std::array<uint8_t, 3>& oui) {
  std::span<const uint8_t> suite = reader.Bytes(4);
  // A suite cut short gives kSuiteOther; callers detect the truncation through reader.ok() or by
  // checking the remaining bytes first.
  if (suite.empty()) return kSuiteOther;
  const bool ours = suite[0] == oui[0] && suite[1] == oui[1] && suite[2] == oui[2];
  return ours ? suite[3] : kSuiteOther;
}

bool ReadSuiteList(ByteReader& reader, const std::array<uint8_t, 3>& oui, std::vector<uint8_t>& out) {
  const uint16_t count = reader.U16();
  // The count is checked against the bytes left before any suite is read, so an oversized count
  // fails early; for example 10 bytes left allow at most 2 suites. out is cleared only after this
  // check.
  if (!reader.ok() || count > reader.remaining() / 4) return false;
  out.clear();
  for (uint16_t i = 0; i < count; ++i) out.push_back(ReadSuite(reader, oui));
  return reader.ok();
}

}  // namespace

// Any cipher other than TKIP is treated as CCMP here and gets 16 bytes.
size_t TemporalKeyLength(Cipher cipher) {
  return cipher == Cipher::kTkip ? 32 : 16;
}

KeyVersion KeyVersionFor(Cipher pairwise) {
  return pairwise == Cipher::kTkip ? KeyVersion::kHmacMd5Rc4 : KeyVersion::kHmacSha1Aes;
}

uint8_t SuiteOf(Cipher cipher) {
  return cipher == Cipher::kTkip ? kSuiteTkip : kSuiteCcmp;
}

// Suite values other than TKIP and CCMP, kSuiteOther included, have no Cipher.
std::optional<Cipher> CipherOfSuite(uint8_t suite) {
  if (suite == kSuiteTkip) return Cipher::kTkip;
  if (suite == kSuiteCcmp) return Cipher::kCcmp;
  return std::nullopt;
}

// Writes version 1 and exactly one group, one pairwise and one AKM suite, with no capabilities
// field; the WPA body starts with the vendor code and type. Example: the RSN body is 18 bytes,
// giving a 20-byte element; the WPA body is 22, giving 24.
std::vector<uint8_t> BuildSecurityIe(Protocol protocol, Cipher group, Cipher pairwise, Akm akm) {
  const std::array<uint8_t, 3>& oui = OuiOf(protocol);
  std::vector<uint8_t> body;
  ByteWriter w(body);
  if (protocol == Protocol::kWpa) {
    w.Bytes(kWpaOui);
    w.U8(kWpaVendorType);
  }
  w.U16Le(1);
  w.Bytes(oui);
  w.U8(SuiteOf(group));
  w.U16Le(1);
  w.Bytes(oui);
  w.U8(SuiteOf(pairwise));
  w.U16Le(1);
  w.Bytes(oui);
  w.U8(static_cast<uint8_t>(akm));
  std::vector<uint8_t> element(2 + body.size());
  element[0] = protocol == Protocol::kWpa ? kWpaElementId : kRsnElementId;
  // The length byte holds the body size, which for these fixed bodies stays far below 255.
  element[1] = static_cast<uint8_t>(body.size());
  std::copy(body.begin(), body.end(), element.begin() + 2);
  return element;
}

ParseStatus ParseSecurityIe(std::span<const uint8_t> bytes, SecurityIe& out) {
  ByteReader outer(bytes);
  const uint8_t id = outer.U8();
  const uint8_t length = outer.U8();
  // Reading length body bytes fails on a truncated element; any bytes after the element are
  // ignored.
  std::span<const uint8_t> body = outer.Bytes(length);
  if (!outer.ok()) return ParseStatus::kMalformed;

  ByteReader r(body);
  SecurityIe ie;
  // A WPA element is a vendor element: only the expected code and type are accepted, and any other
  // vendor element is unsupported rather than malformed.
  if (id == kWpaElementId) {
    std::span<const uint8_t> oui = r.Bytes(3);
    const uint8_t type = r.U8();
    if (!r.ok()) return ParseStatus::kMalformed;
    if (oui[0] != kWpaOui[0] || oui[1] != kWpaOui[1] || oui[2] != kWpaOui[2] || type != kWpaVendorType) {
      return ParseStatus::kUnsupported;
    }
    ie.protocol = Protocol::kWpa;
    // Defaults kept when the element stops early: TKIP for WPA, CCMP for RSN, and 802.1X key
    // management for both.
    ie.group_suite = kSuiteTkip;
    ie.pairwise_suites = {kSuiteTkip};
  } else if (id == kRsnElementId) {
    ie.protocol = Protocol::kRsn;
    ie.group_suite = kSuiteCcmp;
    ie.pairwise_suites = {kSuiteCcmp};
  } else {
    return ParseStatus::kUnsupported;
  }
  ie.akm_suites = {static_cast<uint8_t>(Akm::k8021x)};
  const std::array<uint8_t, 3>& oui = OuiOf(ie.protocol);

  const uint16_t version = r.U16();
  if (!r.ok()) return ParseStatus::kMalformed;
  if (version != 1) return ParseStatus::kUnsupported;
  // Each later field may be left out, but a field that is started must be complete.
  if (r.remaining() > 0) {
    // Fewer than 4 bytes cannot be a whole group suite.
    if (r.remaining() < 4) return ParseStatus::kMalformed;
    ie.group_suite = ReadSuite(r, oui);
  }
  // Each list is read only while bytes remain, so an element may end after any whole field.
  if (r.remaining() > 0 && !ReadSuiteList(r, oui, ie.pairwise_suites)) return ParseStatus::kMalformed;
  if (r.remaining() > 0 && !ReadSuiteList(r, oui, ie.akm_suites)) return ParseStatus::kMalformed;
  // Only RSN has a capabilities field; bytes left after a WPA element's lists are not read.
  if (ie.protocol == Protocol::kRsn && r.remaining() > 0) {
    ie.capabilities = r.U16();
    if (!r.ok()) return ParseStatus::kMalformed;
  }
  // PMKIDs and group management suites may follow in an RSN element; nothing here needs them.
  out = std::move(ie);
  // out is assigned only on this path; every error return leaves it unchanged.
  return ParseStatus::kOk;
}

// Compares the parsed fields, so an element that omits trailing fields can equal one that spells
// out the same defaults; if either element fails to parse, even two identical unparsable ones, the
// result is false.
bool SameSecurityIe(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  SecurityIe first;
  SecurityIe second;
  return ParseSecurityIe(a, first) == ParseStatus::kOk && ParseSecurityIe(b, second) == ParseStatus::kOk &&
         first == second;
}

}  // namespace wlan::wpa
