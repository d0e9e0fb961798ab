// The site survey result as the adapter library writes it: a 4-byte entry count, then variable-length
// entries in the BSSID list layout of the network driver interface. Nothing in the buffer is trusted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/byte_reader.h"

namespace wlan {

inline constexpr size_t kScanBufferSize = 12004;
inline constexpr size_t kScanCountSize = 4;
inline constexpr size_t kScanEntryFixedSize = 116;
// Tagged elements start here; the 12 bytes before them (timestamp, beacon interval, capability) are skipped.
inline constexpr size_t kScanElementOffset = 128;
inline constexpr size_t kScanElementHeaderSize = kScanElementOffset - kScanEntryFixedSize;
inline constexpr size_t kMaxSsidBytes = 32;
inline constexpr size_t kScanRateBytes = 16;
inline constexpr size_t kMaxScanRows = 99;
// Every entry takes at least its fixed part, so no buffer holds more than this many.
inline constexpr size_t kMaxScanEntries = (kScanBufferSize - kScanCountSize) / kScanEntryFixedSize;

// Entry field offsets.
inline constexpr size_t kEntryLengthOffset = 0;
inline constexpr size_t kEntryBssidOffset = 4;
inline constexpr size_t kEntrySsidLengthOffset = 12;
inline constexpr size_t kEntrySsidOffset = 16;
inline constexpr size_t kEntryPrivacyOffset = 48;
inline constexpr size_t kEntryRssiOffset = 52;
inline constexpr size_t kEntryFrequencyOffset = 72;
inline constexpr size_t kEntryModeOffset = 92;
inline constexpr size_t kEntryRatesOffset = 96;
inline constexpr size_t kEntryIeLengthOffset = 112;

inline constexpr int32_t kInfrastructureMode = 1;

// One found network as the program keeps it.
struct ScanEntry {
  std::array<uint8_t, 6> bssid{};
  std::string ssid;  // exactly the SSID-length bytes, at most 32; may hold any byte, NUL included
  bool privacy = false;
  int32_t rssi = 0;                 // dBm
  uint32_t frequency = 0;           // kHz
  int32_t infrastructure_mode = 0;  // 0 ad hoc, 1 infrastructure, else unknown
  std::array<uint8_t, kScanRateBytes> rates{};
  std::vector<uint8_t> elements;  // tagged elements only, from entry offset 128

  bool operator==(const ScanEntry&) const = default;
};

// Walks the entries of a result buffer. Stops after the declared count, or at the first entry that is
// shorter than its fixed part or reaches past the buffer; entries before that one stay valid.
class ScanEntryWalker {
 public:
  // Only the first kScanBufferSize bytes of buffer are looked at.
  explicit ScanEntryWalker(std::span<const uint8_t> buffer);

  // The bytes of the next entry, exactly its declared length.
  std::optional<std::span<const uint8_t>> Next();
  // True once the walk ended at an entry that did not fit, before the declared count was reached.
  bool malformed() const { return malformed_; }
  // The count as the buffer states it; negative counts read as 0.
  size_t declared_count() const { return declared_count_; }

 private:
  std::span<const uint8_t> buffer_;
  size_t declared_count_ = 0;
  size_t index_ = 0;
  size_t offset_ = kScanCountSize;
  bool malformed_ = false;
};

// The fields of one entry. entry is what ScanEntryWalker gives; in a shorter span the field that does not
// fit and every field after it read as 0.
// An SSID length above 32 keeps 32 bytes; the element block ends at the entry's end whatever its IE length.
ScanEntry DecodeScanEntry(std::span<const uint8_t> entry);
// Every entry the walker accepts, in buffer order.
std::vector<ScanEntry> DecodeScanEntries(std::span<const uint8_t> buffer);
// Entry index (list row index) n, reached by stepping over n entry lengths from offset 4.
std::optional<ScanEntry> ScanEntryAt(std::span<const uint8_t> buffer, size_t index);

struct Element {
  uint8_t id = 0;
  std::span<const uint8_t> body;
};

// Tagged elements (identifier, body length, body). An element whose body would run past the block, or a lone
// trailing byte, ends the walk and marks it malformed.
class ElementWalker {
 public:
  explicit ElementWalker(std::span<const uint8_t> block) : block_(block) {}

  std::optional<Element> Next();
  bool malformed() const { return malformed_; }

 private:
  std::span<const uint8_t> block_;
  size_t offset_ = 0;
  bool malformed_ = false;
};

}  // namespace wlan
