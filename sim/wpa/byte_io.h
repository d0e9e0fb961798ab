// Big-endian field access for the EAPOL and element parsers: a reader with a sticky error flag, so a parser
// reads every field and checks once, and a writer that only appends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace wlan::wpa {

// What a parser made of its input: unusable bytes (truncated, lengths that disagree) are malformed; well
// formed input of a kind or version we do not handle is unsupported.
enum class ParseStatus { kOk, kMalformed, kUnsupported };

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

  uint8_t U8() {
    std::span<const uint8_t> b = Take(1);
    return b.empty() ? 0 : b[0];
  }
  uint16_t U16() {
    std::span<const uint8_t> b = Take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] << 8 | b[1]);
  }
  // Information elements keep their counts and versions little-endian.
  uint16_t U16Le() {
    std::span<const uint8_t> b = Take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[1] << 8 | b[0]);
  }
  uint64_t U64() {
    std::span<const uint8_t> b = Take(8);
    uint64_t v = 0;
    for (uint8_t byte : b) v = v << 8 | byte;
    return v;
  }
  // Empty (and the reader failed) when fewer than n bytes are left.
  std::span<const uint8_t> Take(size_t n) {
    if (!ok_ || n > bytes_.size() - pos_) {
      ok_ = false;
      return {};
    }
    std::span<const uint8_t> out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  template <size_t N>
  void Copy(std::span<uint8_t, N> out) {
    std::span<const uint8_t> b = Take(out.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = b[i];
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v >> 8));
    out_.push_back(static_cast<uint8_t>(v));
  }
  void U16Le(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U64(uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void Bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace wlan::wpa
