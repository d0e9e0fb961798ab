// Text form of byte strings: keys, rate sets and addresses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wlan {

// Any stored key text containing this stands for a key that was never entered.
inline constexpr std::string_view kPlaceholderMark = "10 11 12 13";
inline constexpr size_t kMaxKeyBytes = 29;

// Two upper-case hex digits per byte, high half first; spaced puts one blank between pairs.
std::string BytesToHexText(std::span<const uint8_t> bytes, bool spaced);
// Fills out (zeroed first) from hex pairs with optional blanks; stops at the first other character or when
// out is full. Always returns 1.
int HexTextToBytes(std::string_view text, std::span<uint8_t> out);
// 64, 128 or 256 by the length of a key written as hex with or without blanks.
int KeyBitsFromText(std::string_view text);
// Key bytes for a key length in bits (5, 13, 29); 0 for any other length.
size_t KeyBytesForBits(int bits);
// The first KeyBytesForBits(bits) placeholder bytes 0x10, 0x11, ... as spaced hex text.
std::string PlaceholderKeyText(int bits);
void FillPlaceholderKey(std::span<uint8_t> out);
bool IsPlaceholderKeyText(std::string_view text);

}  // namespace wlan
