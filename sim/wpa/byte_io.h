// Field access for the EAPOL and element parsers: the program's reader (sticky error flag, so a parser reads
// every field and checks once; EAPOL fields are big-endian, element counts little-endian) and a writer that
// only appends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_reader.h"

namespace wlan::wpa {

// What a parser made of its input: unusable bytes (truncated, lengths that disagree) are malformed; well
// formed input of a kind or version we do not handle is unsupported.
enum class ParseStatus { kOk, kMalformed, kUnsupported };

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
