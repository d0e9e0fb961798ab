/*
 * Converts between byte strings and hex text, and supplies the placeholder key that stands for a
 * WEP key never entered. KeyBitsFromText maps a key text's length to 64, 128 or 256 bits, and
 * KeyBytesForBits maps those to byte counts. PlaceholderKeyText uses both to build spaced
 * placeholder text, which IsPlaceholderKeyText recognizes by its first four bytes; every key
 * length holds at least those four.
 */
#include "store/hex_text.h"

#include <algorithm>
#include <array>

namespace wlan {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string BytesToHexText(std::span<const uint8_t> bytes, bool spaced) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (spaced && i > 0) text.push_back(' ');
    // bytes[i] >> 4 is at most 15, so both lookups stay within the 16 digits.
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}

int HexTextToBytes(std::string_view text, std::span<uint8_t> out) {
  std::fill(out.begin(), out.end(), uint8_t{0});
  size_t stored = 0;
  int token = 0;
  int digits = 0;
  auto store = [&] {
    out[stored++] = static_cast<uint8_t>(token);
    token = 0;
    digits = 0;
  };
  for (char c : text) {
    // A blank turns a single pending digit into a byte of its own: "A 12" gives 0x0A, 0x12.
    if (c == ' ' || c == '\t') {
      if (digits > 0) store();
      continue;
    }
    int value = HexDigitValue(c);
    // An invalid character or a full buffer ends parsing early. The bytes stored so far are kept
    // and the rest stay zero.
    if (value < 0 || stored == out.size()) return 1;
    token = token * 16 + value;
    // Two digits complete a byte with no blank needed, so "0A1B" gives 0x0A, 0x1B.
    if (++digits == 2) store();
  }
  // A trailing lone digit becomes a byte: "ABC" into two bytes gives 0xAB, 0x0C.
  if (digits > 0) store();
  return 1;
}

int KeyBitsFromText(std::string_view text) {
  switch (text.size()) {
    // 26 and 38 are 13 bytes unspaced and spaced (13*2 and 13*3-1), and 58 and 86 are the same for
    // 29 bytes. Every other length counts as 64, including 10 and 14.
    case 26:
    case 38:
      return 128;
    case 58:
    case 86:
      return 256;
    default:
      return 64;
  }
}

size_t KeyBytesForBits(int bits) {
  switch (bits) {
    case 64:
      return 5;
    case 128:
      return 13;
    case 256:
      return 29;
    default:
      return 0;
  }
}

void FillPlaceholderKey(std::span<uint8_t> out) {
  // Byte i is 0x10 + i, so a 29-byte key ends with 0x2C.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(0x10 + i);
}

std::string PlaceholderKeyText(int bits) {
  std::array<uint8_t, kMaxKeyBytes> bytes{};
  // An unknown bit count gives 0 bytes, so the span and the returned text are empty.
  std::span<uint8_t> key(bytes.data(), KeyBytesForBits(bits));
  FillPlaceholderKey(key);
  return BytesToHexText(key, true);
}

bool IsPlaceholderKeyText(std::string_view text) {
  return text.find(kPlaceholderMark) != std::string_view::npos;
}

}  // namespace wlan
