#include "platform/registry.h"

#include <cctype>

namespace wlan {

RegValue RegValue::Text(std::string_view text) {
  RegValue v;
  v.type = kRegSz;
  v.data.assign(text.begin(), text.end());
  v.data.push_back(0);
  return v;
}

RegValue RegValue::Dword(uint32_t value) {
  RegValue v;
  v.type = kRegDword;
  v.data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
  return v;
}

std::optional<std::string> RegValue::AsText() const {
  if (type != kRegSz && type != kRegExpandSz) return std::nullopt;
  std::string text;
  for (uint8_t c : data) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::optional<uint32_t> RegValue::AsDword() const {
  if (type != kRegDword || data.size() != 4) return std::nullopt;
  return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
         static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
}

std::optional<std::string> ReadText(const RegistryReader& reg, std::string_view key, std::string_view name) {
  auto v = reg.ReadValue(key, name);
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
  for (const std::string& sub : reg.SubkeyNames(key)) {
    if (!DeleteKeyTree(reg, base + "\\" + sub)) return false;
  }
  return reg.DeleteKey(key);
}

std::vector<std::string_view> SplitKeyPath(std::string_view key) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) parts.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace wlan
