#include "platform/codepage.h"

#include <algorithm>
#include <array>

#include "platform/little_endian.h"

namespace wlan {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which map to the
// control characters of the same number both ways.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct BestFit {
  char16_t unit;
  uint8_t byte;
};
// The code page's own characters above U+00FF and the system's best-fit substitutes, as measured.
constexpr BestFit kBestFit[] = {
#include "platform/codepage_bestfit.inc"
};
static_assert(std::is_sorted(std::begin(kBestFit), std::end(kBestFit),
                             [](const BestFit& a, const BestFit& b) { return a.unit < b.unit; }));

char ToAnsi(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  if (unit < 0xA0) return kHigh[unit - 0x80] == 0 ? static_cast<char>(unit) : '?';
  const BestFit* fit =
      std::lower_bound(std::begin(kBestFit), std::end(kBestFit), unit,
                       [](const BestFit& entry, char16_t wanted) { return entry.unit < wanted; });
  if (fit != std::end(kBestFit) && fit->unit == unit) return static_cast<char>(fit->byte);
  return '?';
}

char16_t FromAnsi(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] != 0 ? kHigh[c - 0x80] : c;
  return c;
}

}  // namespace

std::string Utf16LeToAnsi(std::span<const uint8_t> utf16le) {
  std::string out;
  out.reserve(utf16le.size() / 2);
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    char16_t unit = static_cast<char16_t>(GetLe16(&utf16le[i]));
    // Each half of a surrogate pair becomes its own '?', as the system's conversion gives.
    out.push_back(ToAnsi(unit));
  }
  return out;
}

std::string AnsiToUtf16Le(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() * 2);
  for (char c : ansi) {
    char16_t unit = FromAnsi(static_cast<unsigned char>(c));
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

}  // namespace wlan
