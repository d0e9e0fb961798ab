/*
 * Splits a site-survey buffer into entries and decodes each entry's fixed fields and its
 * tagged-element block. ScanEntryWalker starts at offset 4 and steps over each entry's declared
 * length, checking it against the fixed size and the remaining buffer. DecodeScanEntry reads
 * fields at fixed offsets through ByteReader. DecodeScanEntries and ScanEntryAt each start a fresh
 * walker at the buffer's beginning. ElementWalker steps through an entry's element block, one
 * identifier-and-length header at a time.
 */
#include "survey/scan_buffer.h"

#include <algorithm>

namespace wlan {

ScanEntryWalker::ScanEntryWalker(std::span<const uint8_t> buffer)
    : buffer_(buffer.first(std::min(buffer.size(), kScanBufferSize))) {
  ByteReader reader(buffer_);
  const int32_t count = reader.I32();
  // A zero or negative count leaves declared_count_ at 0, so Next returns nothing.
  declared_count_ = count > 0 ? static_cast<size_t>(count) : 0;
}

std::optional<std::span<const uint8_t>> ScanEntryWalker::Next() {
  // However large the count, no more entries than can fit are read.
  if (malformed_ || index_ >= declared_count_ || index_ >= kMaxScanEntries) return std::nullopt;
  ByteReader reader(buffer_);
  reader.Seek(offset_);
  const uint32_t length = reader.U32();
  // Comparing with the remaining size rather than offset_ + length cannot overflow. Example: at
  // offset 4 in a 12004-byte buffer, a length of 12001 exceeds 12000 and ends the walk.
  if (!reader.ok() || length < kScanEntryFixedSize || length > buffer_.size() - offset_) {
    malformed_ = true;
    return std::nullopt;
  }
  std::span<const uint8_t> entry = buffer_.subspan(offset_, length);
  offset_ += length;
  ++index_;
  return entry;
}

ScanEntry DecodeScanEntry(std::span<const uint8_t> entry) {
  ScanEntry out;
  ByteReader reader(entry);
  reader.Seek(kEntryBssidOffset);
  std::span<const uint8_t> bssid = reader.Bytes(out.bssid.size());
  std::copy(bssid.begin(), bssid.end(), out.bssid.begin());

  reader.Seek(kEntrySsidLengthOffset);
  // Example: a stated length of 40 reads only 32 bytes.
  const uint32_t ssid_length = std::min<uint32_t>(reader.U32(), kMaxSsidBytes);
  std::span<const uint8_t> ssid = reader.Bytes(ssid_length);
  out.ssid.assign(ssid.begin(), ssid.end());

  reader.Seek(kEntryPrivacyOffset);
  out.privacy = reader.U32() != 0;
  out.rssi = reader.I32();
  reader.Seek(kEntryFrequencyOffset);
  out.frequency = reader.U32();
  reader.Seek(kEntryModeOffset);
  out.infrastructure_mode = reader.I32();
  std::span<const uint8_t> rates = reader.Bytes(out.rates.size());
  std::copy(rates.begin(), rates.end(), out.rates.begin());
  const uint32_t ie_length = reader.U32();

  // The element block is bounded by the IE length and by the entry, whichever ends first.
  if (reader.ok() && ie_length > kScanElementHeaderSize && entry.size() > kScanElementOffset) {
    // Example: ie_length 112 wants 100 bytes; a 200-byte entry has 72 past offset 128, so 72 are
    // kept. An ie_length of 12 or less keeps no elements.
    const size_t wanted = ie_length - kScanElementHeaderSize;
    const size_t available = entry.size() - kScanElementOffset;
    std::span<const uint8_t> block = entry.subspan(kScanElementOffset, std::min(wanted, available));
    out.elements.assign(block.begin(), block.end());
  }
  return out;
}

std::vector<ScanEntry> DecodeScanEntries(std::span<const uint8_t> buffer) {
  std::vector<ScanEntry> entries;
  ScanEntryWalker walker(buffer);
  while (std::optional<std::span<const uint8_t>> entry = walker.Next())
    entries.push_back(DecodeScanEntry(*entry));
  return entries;
}

std::optional<ScanEntry> ScanEntryAt(std::span<const uint8_t> buffer, size_t index) {
  ScanEntryWalker walker(buffer);
  // i counts rows from 0. Each call walks from the start, so reaching row n takes n + 1 steps.
  for (size_t i = 0;; ++i) {
    std::optional<std::span<const uint8_t>> entry = walker.Next();
    if (!entry) return std::nullopt;
    if (i == index) return DecodeScanEntry(*entry);
  }
}

std::optional<Element> ElementWalker::Next() {
  if (malformed_ || offset_ >= block_.size()) return std::nullopt;
  ByteReader reader(block_);
  reader.Seek(offset_);
  Element element;
  element.id = reader.U8();
  const uint8_t length = reader.U8();
  element.body = reader.Bytes(length);
  if (!reader.ok()) {
    malformed_ = true;
    return std::nullopt;
  }
  // offset_ advances only after a whole element has been read, and once the walk is malformed
  // every later Next returns nothing.
  offset_ = reader.offset();
  return element;
}

}  // namespace wlan
