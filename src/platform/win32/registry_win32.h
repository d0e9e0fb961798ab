// The real registry behind the registry ports, through the ANSI API the program has always used.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace wlan {

enum class Win32Root { kCurrentUser, kLocalMachine };

// The keys last read or written stay open: each open is a round trip to the system, and the main loop reads
// the same few keys every tick. A kept key that was deleted meanwhile is opened anew.
class OpenKeys;

// HKEY_CURRENT_USER, or everything below `base` in it (tests work under a private key).
class Win32SettingsStore final : public SettingsStore {
 public:
  explicit Win32SettingsStore(std::string_view base = {});
  // Writable access under another root, for tests that prepare machine keys.
  Win32SettingsStore(Win32Root root, std::string_view base);
  ~Win32SettingsStore() override;

  std::optional<RegValue> ReadValue(std::string_view key, std::string_view name) const override;
  bool KeyExists(std::string_view key) const override;
  std::vector<std::string> SubkeyNames(std::string_view key) const override;
  std::vector<std::string> ValueNames(std::string_view key) const override;
  bool WriteValue(std::string_view key, std::string_view name, const RegValue& value) override;
  bool CreateKey(std::string_view key) override;
  bool DeleteValue(std::string_view key, std::string_view name) override;
  bool DeleteKey(std::string_view key) override;

 private:
  Win32Root root_;
  std::optional<std::vector<std::string>> base_;  // nullopt when the base is no usable key path
  std::unique_ptr<OpenKeys> open_;
};

// HKEY_LOCAL_MACHINE, opened for reading only.
class Win32MachineRegistry final : public MachineRegistry {
 public:
  explicit Win32MachineRegistry(std::string_view base = {});
  ~Win32MachineRegistry() override;

  std::optional<RegValue> ReadValue(std::string_view key, std::string_view name) const override;
  bool KeyExists(std::string_view key) const override;
  std::vector<std::string> SubkeyNames(std::string_view key) const override;
  std::vector<std::string> ValueNames(std::string_view key) const override;

 private:
  std::optional<std::vector<std::string>> base_;
  std::unique_ptr<OpenKeys> open_;
};

}  // namespace wlan
