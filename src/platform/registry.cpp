/*
 * Builds and reads raw registry values, layers text and DWORD reads and writes over any
 * RegistryReader or SettingsStore, removes whole key trees, splits key paths and compares names as
 * the registry does. Values keep their bytes in registry form, so what Text and Dword build is
 * exactly what AsText and AsDword accept back. Name comparison goes through a table of upper-cased
 * code units, built once from the Windows-1252 conversion.
 */
#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/codepage.h"
#include "platform/little_endian.h"

namespace wlan {

RegValue RegValue::Text(std::string_view text) {
  RegValue v;
  v.type = kRegSz;
  v.data.assign(text.begin(), text.end());
  // The terminator is stored with the text, so "ab" becomes three bytes; AsText stops at it again.
  v.data.push_back(0);
  return v;
}

RegValue RegValue::Dword(uint32_t value) {
  RegValue v;
  v.type = kRegDword;
  v.data.resize(4);
  // Four little-endian bytes, the only size AsDword accepts.
  PutLe32(v.data.data(), value);
  return v;
}

std::optional<std::string> RegValue::AsText() const {
  if (type != kRegSz && type != kRegExpandSz) return std::nullopt;
  std::string text;
  for (uint8_t c : data) {
    // Text ends at the first zero byte; data without one is taken whole.
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::optional<uint32_t> RegValue::AsDword() const {
  if (type != kRegDword || data.size() != 4) return std::nullopt;
  return GetLe32(data.data());
}

std::optional<std::string> ReadText(const RegistryReader& reg, std::string_view key, std::string_view name) {
  auto v = reg.ReadValue(key, name);
  // A missing value and a value of another type both give nullopt.
  if (!v) return std::nullopt;
  return v->AsText();
}

std::optional<uint32_t> ReadDword(const RegistryReader& reg, std::string_view key, std::string_view name) {
  auto v = reg.ReadValue(key, name);
  if (!v) return std::nullopt;
  return v->AsDword();
}

bool WriteText(SettingsStore& reg, std::string_view key, std::string_view name, std::string_view text) {
  return reg.WriteValue(key, name, RegValue::Text(text));
}

bool WriteDword(SettingsStore& reg, std::string_view key, std::string_view name, uint32_t value) {
  return reg.WriteValue(key, name, RegValue::Dword(value));
}

bool DeleteKeyTree(SettingsStore& reg, std::string_view key) {
  if (!reg.KeyExists(key)) return false;
  std::string base(key);
  // Subkeys go first because DeleteKey refuses a key that still has any; the first failure stops
  // the walk, and whatever was already removed stays removed.
  for (const std::string& sub : reg.SubkeyNames(key)) {
    if (!DeleteKeyTree(reg, base + "\\" + sub)) return false;
  }
  return reg.DeleteKey(key);
}

std::vector<std::string_view> SplitKeyPath(std::string_view key) {
  std::vector<std::string_view> parts;
  ForEachKeyComponent(key, [&](std::string_view part) {
    parts.push_back(part);
    return true;
  });
  return parts;
}

std::optional<std::vector<std::string_view>> ParseKeyPath(std::string_view key, size_t depth_above) {
  std::vector<std::string_view> parts;
  if (!VisitKeyPath(key, depth_above, [&](std::string_view part) {
        parts.push_back(part);
        return true;
      }))
    return std::nullopt;
  return parts;
}

namespace {

// Upper-case Unicode code unit of every Windows-1252 byte.
const std::array<char16_t, 256>& UpcaseTable() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string unit = AnsiToUtf16Le(std::string(1, static_cast<char>(b)));
      char16_t u = static_cast<char16_t>(static_cast<uint8_t>(unit[0]) | static_cast<uint8_t>(unit[1]) << 8);
      // ASCII and Latin-1 lower-case letters move down by 0x20, except 0xF7, which has no case; a
      // few further code units get their upper forms in the branches below.
      if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
        u = static_cast<char16_t>(u - 0x20);
      } else if (u == 0xFF) {
        u = 0x178;
      } else if (u == 0x161 || u == 0x153 || u == 0x17E) {
        u = static_cast<char16_t>(u - 1);
      }
      t[b] = u;
    }
    return t;
  }();
  return table;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const auto& up = UpcaseTable();
  size_t n = std::min(a.size(), b.size());
  // Names looked up mostly share long runs with the ones they meet: equal bytes are passed eight at a time.
  size_t i = 0;
  for (uint64_t x = 0, y = 0; i + 8 <= n; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    // The break comes before i advances, so the byte loop below starts at the first byte of the
    // differing block.
    if (x != y) break;
  }
  for (; i < n; ++i) {
    if (a[i] == b[i]) continue;
    char16_t x = up[static_cast<uint8_t>(a[i])];
    char16_t y = up[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one name is a prefix of the other, the shorter sorts first.
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace wlan
