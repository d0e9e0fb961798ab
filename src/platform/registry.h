// Registry semantics the program relies on, independent of where the data lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

// Value type codes as the registry numbers them, so raw values round-trip through .reg files and Win32.
enum RegType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

// The registry's limits, in characters: a key name (one path component), a value name, path depth.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;
inline constexpr size_t kMaxKeyDepth = 512;

struct RegValue {
  uint32_t type = kRegSz;
  std::vector<uint8_t> data;  // raw bytes as the registry holds them (texts with their terminator)

  static RegValue Text(std::string_view text);
  static RegValue Dword(uint32_t value);
  // Text of a REG_SZ or REG_EXPAND_SZ value, up to its first terminator; nullopt for other types.
  std::optional<std::string> AsText() const;
  // A REG_DWORD of exactly four bytes; nullopt otherwise.
  std::optional<uint32_t> AsDword() const;
  bool operator==(const RegValue&) const = default;
};

// Key paths are backslash-separated and relative to the port's root; empty components are ignored, so
// "LastSetting\\Station\\" and "LastSetting\\Station" reach the same key. Key and value names compare
// without regard to case.
class RegistryReader {
 public:
  virtual ~RegistryReader() = default;
  virtual std::optional<RegValue> ReadValue(std::string_view key, std::string_view name) const = 0;
  virtual bool KeyExists(std::string_view key) const = 0;
  // Direct subkeys in the order the backing store enumerates them.
  virtual std::vector<std::string> SubkeyNames(std::string_view key) const = 0;
  virtual std::vector<std::string> ValueNames(std::string_view key) const = 0;
};

// The per-user store (HKEY_CURRENT_USER).
class SettingsStore : public RegistryReader {
 public:
  // Creates every missing key on the path.
  virtual bool WriteValue(std::string_view key, std::string_view name, const RegValue& value) = 0;
  virtual bool CreateKey(std::string_view key) = 0;
  // True when the value is gone afterwards (also when it never existed but the key does).
  virtual bool DeleteValue(std::string_view key, std::string_view name) = 0;
  // Like RegDeleteKeyA: a key that still has subkeys is not removed and the call fails.
  virtual bool DeleteKey(std::string_view key) = 0;
};

// The read-only machine store (HKEY_LOCAL_MACHINE): adapter driver keys and the help folder.
class MachineRegistry : public RegistryReader {};

std::optional<std::string> ReadText(const RegistryReader& reg, std::string_view key, std::string_view name);
std::optional<uint32_t> ReadDword(const RegistryReader& reg, std::string_view key, std::string_view name);
bool WriteText(SettingsStore& reg, std::string_view key, std::string_view name, std::string_view text);
bool WriteDword(SettingsStore& reg, std::string_view key, std::string_view name, uint32_t value);
// Removes a key with everything below it, subkeys first.
bool DeleteKeyTree(SettingsStore& reg, std::string_view key);

// Hands each non-empty component of a key path to visit(part), in order, while visit returns true; false when
// visit stopped.
template <class Visit>
bool ForEachKeyComponent(std::string_view key, Visit visit) {
  for (size_t start = 0; start <= key.size();) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start && !visit(key.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}
// Splits a key path into its non-empty components.
std::vector<std::string_view> SplitKeyPath(std::string_view key);
// The components of a key path the registry can hold (each name within kMaxKeyNameLength and without NUL, at
// most kMaxKeyDepth of them, counting `depth_above` levels already above the path); nullopt otherwise.
std::optional<std::vector<std::string_view>> ParseKeyPath(std::string_view key, size_t depth_above = 0);
// The same components handed to visit(part) one by one, without a list, while visit returns true: false when
// visit stopped or a component, or the depth, is one the registry cannot hold (the parts before it visited).
template <class Visit>
bool VisitKeyPath(std::string_view key, size_t depth_above, Visit visit) {
  if (depth_above > kMaxKeyDepth) return false;
  size_t depth = depth_above;
  return ForEachKeyComponent(key, [&](std::string_view part) {
    return ++depth <= kMaxKeyDepth && part.size() <= kMaxKeyNameLength &&
           part.find('\0') == std::string_view::npos && visit(part);
  });
}

// Names compare as the registry compares them: each Windows-1252 character upper-cased in Unicode, so
// "caf\xE9" equals "CAF\xC9" and '_' sorts after the letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
// <0, 0 or >0; the order in which the registry enumerates subkeys.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace wlan
