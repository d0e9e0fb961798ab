// Conversions between UTF-16 files and the narrow ("ANSI") text the program works in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wlan {

// The narrow text of UTF-16LE code units in Windows-1252, the code page the program's texts assume, as the
// system's own conversion gives it: a character the code page lacks becomes its best-fit substitute (U+0100
// 'A', U+2011 '-', U+3000 a blank) where the system has one, else '?'.
std::string Utf16LeToAnsi(std::span<const uint8_t> utf16le);
// UTF-16LE bytes of narrow Windows-1252 text.
std::string AnsiToUtf16Le(std::string_view ansi);

}  // namespace wlan
