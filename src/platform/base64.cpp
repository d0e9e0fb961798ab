/*
 * Encodes bytes three at a time into four characters of kAlphabet and decodes through a 256-entry
 * table built at compile time from the same alphabet, so the two directions always agree. Decoding
 * rejects any text that is not canonical: a length that is not a multiple of four, a character
 * outside the alphabet, '=' anywhere but the end, or nonzero bits below the last whole byte.
 */
#include "platform/base64.h"

#include <array>

namespace wlan {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// Every byte outside the alphabet, '=' included, maps to kInvalid; each alphabet character maps to
// its position.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  table.fill(kInvalid);
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Every started group of three bytes makes four characters, so 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  // One or two bytes are left over. For the single byte 0x4D the group is 0x4D0000, giving the
  // digits 19 and 16, then "==", so the result is "TQ==".
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // A text that is not empty has at least four characters here, so text[size - 2] exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    size_t digits = last ? 4 - padding : 4;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      int8_t value = 0;
      if (k < digits) {
        value = kDecode[static_cast<uint8_t>(text[i + k])];
        if (value == kInvalid) return std::nullopt;  // also catches '=' before the end
      }
      // Padded positions shift in zeros, so the bytes land where a full group would put them.
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (digits >= 3) out.push_back(static_cast<uint8_t>(group >> 8));
    if (digits == 4) out.push_back(static_cast<uint8_t>(group));
    // Bits below the last whole byte must be zero, or two texts would decode to the same bytes.
    uint32_t unused = digits == 2 ? (group & 0xFFFF) : digits == 3 ? (group & 0xFF) : 0;
    // "TR==" fails here, because its second digit leaves a low bit set, while "TQ==" decodes to
    // the single byte 0x4D.
    if (unused != 0) return std::nullopt;
  }
  return out;
}

}  // namespace wlan
