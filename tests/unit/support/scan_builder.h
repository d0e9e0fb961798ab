// Lays out site survey results byte by byte, including ones that lie about their own lengths. Header-only so
// the benchmarks and the simulated adapter can use it without linking the test support.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "survey/scan_buffer.h"

namespace wlan::test {

using Bytes = std::vector<uint8_t>;

inline void PutLe16(Bytes& bytes, size_t offset, uint16_t value) {
  wlan::PutLe16(&bytes.at(offset + 1) - 1, value);
}

inline void PutLe32(Bytes& bytes, size_t offset, uint32_t value) {
  wlan::PutLe32(&bytes.at(offset + 3) - 3, value);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Identifier, body length (the real one unless given), body.
inline Bytes MakeElement(uint8_t id, const Bytes& body, std::optional<uint8_t> length = std::nullopt) {
  Bytes out(2 + body.size());
  out[0] = id;
  out[1] = length.value_or(static_cast<uint8_t>(body.size()));
  std::copy(body.begin(), body.end(), out.begin() + 2);
  return out;
}

// Suite lists of a WPA or RSN element, given by their suite type bytes; the counts may be made to lie.
struct SuiteLists {
  Bytes pairwise;
  Bytes akm;
  std::optional<uint16_t> pairwise_count;
  std::optional<uint16_t> akm_count;
  uint8_t group = 2;
};

namespace detail {

inline void AppendSuites(Bytes& body, const uint8_t (&oui)[3], const Bytes& types,
                         std::optional<uint16_t> count) {
  const uint16_t written = count.value_or(static_cast<uint16_t>(types.size()));
  body.push_back(static_cast<uint8_t>(written));
  body.push_back(static_cast<uint8_t>(written >> 8));
  for (uint8_t type : types) body.insert(body.end(), {oui[0], oui[1], oui[2], type});
}

}  // namespace detail

inline constexpr uint8_t kWpaOui[3] = {0x00, 0x50, 0xF2};
inline constexpr uint8_t kRsnOui[3] = {0x00, 0x0F, 0xAC};

inline Bytes WpaElement(const SuiteLists& fields) {
  Bytes body{kWpaOui[0], kWpaOui[1], kWpaOui[2], 0x01, 0x01, 0x00};
  body.insert(body.end(), {kWpaOui[0], kWpaOui[1], kWpaOui[2], fields.group});
  detail::AppendSuites(body, kWpaOui, fields.pairwise, fields.pairwise_count);
  detail::AppendSuites(body, kWpaOui, fields.akm, fields.akm_count);
  return MakeElement(221, body);
}

inline Bytes RsnElement(const SuiteLists& fields) {
  Bytes body{0x01, 0x00, kRsnOui[0], kRsnOui[1], kRsnOui[2], fields.group};
  detail::AppendSuites(body, kRsnOui, fields.pairwise, fields.pairwise_count);
  detail::AppendSuites(body, kRsnOui, fields.akm, fields.akm_count);
  body.insert(body.end(), {0x00, 0x00});  // capabilities
  return MakeElement(48, body);
}

inline Bytes WpaElement(uint8_t cipher, uint8_t akm) {
  return WpaElement(SuiteLists{{cipher}, {akm}});
}
inline Bytes RsnElement(uint8_t cipher, uint8_t akm) {
  return RsnElement(SuiteLists{{cipher}, {akm}});
}

inline Bytes SsidElement(const std::string& ssid) {
  return MakeElement(0, Bytes(ssid.begin(), ssid.end()));
}

// One entry. Fields left alone describe a plain infrastructure network on channel 6.
struct EntryFields {
  std::array<uint8_t, 6> bssid{0x02, 0x0D, 0x0B, 0x1A, 0x2B, 0x3C};
  std::string ssid = "Network";
  uint32_t privacy = 0;
  int32_t rssi = -60;
  uint32_t frequency = 2437000;
  int32_t mode = 1;
  Bytes rates{0x82, 0x84, 0x8B, 0x96};
  Bytes elements;
  // Written instead of the true values.
  std::optional<uint32_t> ssid_length;
  std::optional<uint32_t> ie_length;
  std::optional<uint32_t> length;
};

inline Bytes EntryBytes(const EntryFields& fields) {
  Bytes out(kScanElementOffset + fields.elements.size(), 0);
  PutLe32(out, kEntryLengthOffset, fields.length.value_or(static_cast<uint32_t>(out.size())));
  std::copy(fields.bssid.begin(), fields.bssid.end(), out.begin() + kEntryBssidOffset);
  PutLe32(out, kEntrySsidLengthOffset,
          fields.ssid_length.value_or(static_cast<uint32_t>(fields.ssid.size())));
  std::copy_n(fields.ssid.begin(), std::min(fields.ssid.size(), kMaxSsidBytes),
              out.begin() + kEntrySsidOffset);
  PutLe32(out, kEntryPrivacyOffset, fields.privacy);
  PutLe32(out, kEntryRssiOffset, static_cast<uint32_t>(fields.rssi));
  PutLe32(out, 56, 1);    // network type in use, not read
  PutLe32(out, 60, 32);   // configuration length, not read
  PutLe32(out, 64, 100);  // beacon period, not read
  PutLe32(out, kEntryFrequencyOffset, fields.frequency);
  PutLe32(out, kEntryModeOffset, static_cast<uint32_t>(fields.mode));
  std::copy_n(fields.rates.begin(), std::min(fields.rates.size(), kScanRateBytes),
              out.begin() + kEntryRatesOffset);
  PutLe32(out, kEntryIeLengthOffset,
          fields.ie_length.value_or(static_cast<uint32_t>(kScanElementHeaderSize + fields.elements.size())));
  // Timestamp, beacon interval 100, capability ESS: never read, but not zero so a misplaced read shows.
  for (size_t i = 0; i < 8; ++i) out[kScanEntryFixedSize + i] = static_cast<uint8_t>(0xA0 + i);
  PutLe16(out, kScanEntryFixedSize + 8, 100);
  PutLe16(out, kScanEntryFixedSize + 10, fields.privacy ? 0x0011 : 0x0001);
  std::copy(fields.elements.begin(), fields.elements.end(), out.begin() + kScanElementOffset);
  return out;
}

// A whole result buffer: the count (the number of entries unless given), then the entries back to back, cut
// off at the end of the buffer; the rest stays zero as the program leaves it.
inline Bytes ScanBuffer(const std::vector<Bytes>& entries, std::optional<int32_t> count = std::nullopt) {
  Bytes out(kScanBufferSize, 0);
  PutLe32(out, 0, static_cast<uint32_t>(count.value_or(static_cast<int32_t>(entries.size()))));
  size_t offset = kScanCountSize;
  for (const Bytes& entry : entries) {
    const size_t n = std::min(entry.size(), out.size() - offset);
    std::copy_n(entry.begin(), n, out.begin() + offset);
    offset += n;
  }
  return out;
}

}  // namespace wlan::test
