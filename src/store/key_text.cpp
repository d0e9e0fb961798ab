/*
 * Validates and converts the text forms of a WEP key. Length indexes 0 to 2 stand for 5, 13 or 29
 * bytes, and a hex text is accepted as digit pairs, either unspaced or with single blanks between
 * pairs. The mask-length helpers size the masks shown for a stored key from the length of its hex
 * text. The conversion helpers turn typed ASCII into hex, and turn hex text into key bytes through
 * HexTextToBytes.
 */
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
  // For 13 bytes a text is valid at 26 characters unspaced or 38 spaced. Index 3 gives n = 0, so
  // no length is valid for it.
  return n != 0 && (length == 2 * n || length == 3 * n - 1);
}

namespace {

// The length index a text of this length would have, by length alone (the masks' rule).
int LengthIndexOfLength(size_t length) {
  // Indexes are tried in order, and no length fits two of them, because the six valid lengths 10,
  // 14, 26, 38, 58 and 86 all differ.
  for (int index = 0; index < 3; ++index) {
    if (IsValidKeyTextLength(length, index)) return index;
  }
  return -1;
}

// Hex pairs, with or without one blank between every two pairs.
bool IsPairedHex(std::string_view text) {
  // The third character decides the form. A spaced text then needs a blank at positions 2, 5, 8
  // and so on, and a digit everywhere else.
  const bool spaced = text.size() > 2 && text[2] == ' ';
  for (size_t i = 0; i < text.size(); ++i) {
    const bool blank_here = spaced && i % 3 == 2;
    if (blank_here ? text[i] != ' ' : !IsHexDigit(text[i])) return false;
  }
  // A spaced text of n pairs has 3n - 1 characters, so its length leaves 2 over 3: "AB CD" is 5
  // long. An unspaced text needs an even length.
  return spaced ? text.size() % 3 == 2 : text.size() % 2 == 0;
}

}  // namespace

int LengthIndexOfKeyText(std::string_view hex_text) {
  // An empty text passes the pair check but matches no key size below, so it gives -1.
  if (!IsPairedHex(hex_text)) return -1;
  const bool spaced = hex_text.size() > 2 && hex_text[2] == ' ';
  // A spaced text of 38 characters gives (38 + 1) / 3 = 13 bytes, index 1. An unspaced text of 10
  // gives 5 bytes, index 0.
  const size_t bytes = spaced ? (hex_text.size() + 1) / 3 : hex_text.size() / 2;
  for (int index = 0; index < 3; ++index) {
    if (KeyBytesOfLengthIndex(index) == bytes) return index;
  }
  return -1;
}

size_t HexMaskLength(size_t h) {
  const int index = LengthIndexOfLength(h);
  // A length that fits no key keeps its own length. A spaced 38 masks as 26 hex characters here
  // and as 13 ASCII characters in AsciiMaskLength.
  return index < 0 ? h : 2 * KeyBytesOfLengthIndex(index);
}

size_t AsciiMaskLength(size_t h) {
  const int index = LengthIndexOfLength(h);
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
    // The cast to unsigned char makes a character of 0x80 or above split into the two digits of
    // its 8-bit code, with no sign extension.
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

std::string SpacedHexOfText(std::string_view text, size_t n) {
  std::vector<uint8_t> bytes(n, 0);
  // At most n characters are copied, and a shorter text leaves the rest zero: "AB" with n = 5
  // gives "41 42 00 00 00".
  std::copy_n(text.begin(), std::min(n, text.size()), bytes.begin());
  return BytesToHexText(bytes, true);
}

std::string FilterHexKeyText(std::string_view text) {
  std::string kept;
  for (char c : text) {
    // Blanks are dropped too, so a pasted spaced key comes out unspaced.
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
  // Counting stops where HexTextToBytes would stop, and the division drops half of a trailing
  // pair. "AB C" counts 3 digits and keeps 1 byte, 0xAB. The cap limits the size to kMaxKeyBytes.
  std::vector<uint8_t> bytes(std::min(digits / 2, kMaxKeyBytes));
  HexTextToBytes(hex_text, bytes);
  return bytes;
}

}  // namespace wlan
