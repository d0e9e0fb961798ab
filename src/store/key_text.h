// The forms a WEP key takes on the Encryption page: typed ASCII, hex digits (with or without blanks between
// pairs), the masks that stand for a stored key, and the bytes that reach the key setter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

// What a masked edit shows in place of a stored key.
inline constexpr char kKeyMaskChar = '*';

// Key size in bytes of a key length index (0 64 bits, 1 128, 2 256): 5, 13, 29; other indexes count as 0.
size_t KeyBytesOfLengthIndex(int length_index);
// A hex key text of n bytes has 2n digits, or 3n - 1 characters with one blank between pairs.
bool IsValidKeyTextLength(size_t length, int length_index);
// The length index of a key text by the key it holds: 5, 13 or 29 hex pairs, unspaced or with one blank
// between pairs (10/14, 26/38, 58/86 characters); -1 for anything else.
int LengthIndexOfKeyText(std::string_view hex_text);
// The mask lengths for a slot whose hex text has h characters.
size_t HexMaskLength(size_t h);
size_t AsciiMaskLength(size_t h);
// A text that still holds the mask character stands for the stored key, never for a key of asterisks.
bool IsMaskText(std::string_view text);

// Each character as two lower-case hex digits of its 8-bit code (0x80 and above are one byte each).
std::string AsciiToHex(std::string_view ascii);
// The first n bytes of text as spaced upper-case hex; bytes past its end count as zero.
std::string SpacedHexOfText(std::string_view text, size_t n);
// What the hex edit keeps of a typed or pasted text: hex digits and the mask character, others dropped.
std::string FilterHexKeyText(std::string_view text);
// The key bytes a hex text stands for: one byte per pair of digits (blanks between pairs allowed), never more
// than the largest key; a text that is not whole pairs of digits gives what its complete pairs say.
std::vector<uint8_t> KeyBytesOfHexText(std::string_view hex_text);

}  // namespace wlan
