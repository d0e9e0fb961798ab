#include "store/key_text.h"

#include <algorithm>

#include "store/hex_text.h"

namespace wlan {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

size_t KeyBytesOfLengthIndex(int length_index) {
  switch (length_index) {
    case 0:
      return 5;
    case 1:
      return 13;
    case 2:
      return 29;
    default:
      return 0;
  }
}

bool IsValidKeyTextLength(size_t length, int length_index) {
  const size_t n = KeyBytesOfLengthIndex(length_index);
  return n != 0 && (length == 2 * n || length == 3 * n - 1);
}

int LengthIndexOfKeyText(std::string_view hex_text) {
  for (int index = 0; index < 3; ++index) {
    if (IsValidKeyTextLength(hex_text.size(), index)) return index;
  }
  return -1;
}

size_t HexMaskLength(size_t h) {
  const int index = LengthIndexOfKeyText(std::string(h, '0'));
  return index < 0 ? h : 2 * KeyBytesOfLengthIndex(index);
}

size_t AsciiMaskLength(size_t h) {
  const int index = LengthIndexOfKeyText(std::string(h, '0'));
  return index < 0 ? h : KeyBytesOfLengthIndex(index);
}

bool IsMaskText(std::string_view text) {
  return text.find(kKeyMaskChar) != std::string_view::npos;
}

std::string AsciiToHex(std::string_view ascii) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(ascii.size() * 2);
  for (char c : ascii) {
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

std::string SpacedHexOfText(std::string_view text, size_t n) {
  std::vector<uint8_t> bytes(n, 0);
  std::copy_n(text.begin(), std::min(n, text.size()), bytes.begin());
  return BytesToHexText(bytes, true);
}

std::string FilterHexKeyText(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (IsHexDigit(c) || c == kKeyMaskChar) kept.push_back(c);
  }
  return kept;
}

std::vector<uint8_t> KeyBytesOfHexText(std::string_view hex_text) {
  // The digits up to the first character that is neither a digit nor a blank between pairs.
  size_t digits = 0;
  for (char c : hex_text) {
    if (IsHexDigit(c)) {
      ++digits;
    } else if (c != ' ') {
      break;
    }
  }
  std::vector<uint8_t> bytes(std::min(digits / 2, kMaxKeyBytes));
  HexTextToBytes(hex_text, bytes);
  return bytes;
}

}  // namespace wlan
