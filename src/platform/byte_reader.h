// Fields of untrusted byte buffers at any offset: the libraries' little-endian records and the big-endian
// frames of the 802.1X exchanges. A read that does not fit fails, returns 0 (an empty span for bytes) and
// leaves the reader failed: every later read returns 0 too, so a caller may read a whole record and check
// once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/little_endian.h"

namespace wlan {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t U8() {
    std::span<const uint8_t> b = Bytes(1);
    return b.empty() ? 0 : b[0];
  }
  // Little-endian.
  uint16_t U16() {
    std::span<const uint8_t> b = Bytes(2);
    return b.empty() ? 0 : GetLe16(b.data());
  }
  uint32_t U32() {
    std::span<const uint8_t> b = Bytes(4);
    return b.empty() ? 0 : GetLe32(b.data());
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // Big-endian (network order).
  uint16_t U16Be() {
    std::span<const uint8_t> b = Bytes(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] << 8 | b[1]);
  }
  uint64_t U64Be() {
    uint64_t value = 0;
    for (uint8_t byte : Bytes(8)) value = value << 8 | byte;
    return value;
  }
  // The next count bytes, or an empty span when they do not fit.
  std::span<const uint8_t> Bytes(size_t count) {
    if (failed_ || count > data_.size() - offset_) {
      failed_ = true;
      return {};
    }
    offset_ += count;
    return data_.subspan(offset_ - count, count);
  }
  // Fills out whole, or leaves it as it was when the bytes do not fit.
  template <size_t N>
  void Copy(std::span<uint8_t, N> out) {
    std::span<const uint8_t> b = Bytes(out.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = b[i];
  }
  void Skip(size_t count) { Bytes(count); }
  void Seek(size_t offset) {
    if (failed_ || offset > data_.size()) {
      failed_ = true;
      return;
    }
    offset_ = offset;
  }

  bool ok() const { return !failed_; }
  size_t offset() const { return offset_; }
  size_t remaining() const { return failed_ ? 0 : data_.size() - offset_; }

 private:
  std::span<const uint8_t> data_;
  size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace wlan
