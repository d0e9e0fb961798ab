// The application's profile values in the registry: what the application framework offers through
// SetRegistryKey, GetProfileString/Int and WriteProfileString/Int.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace wlan {

// Values of the application key that start-up and the pages share: a second start's requests to the running
// instance, the localized title it waits for, and whether the USB warning may show.
inline constexpr char kExitValue[] = "DUDIvoExit";
inline constexpr char kWakeUpValue[] = "DUDIvoWakeUp";
inline constexpr char kTitleValue[] = "KVConfigProgramTitle";
inline constexpr char kUSBWarningValue[] = "USBWarningDisplay";
// The chosen language: its number in the language file's list.
inline constexpr char kLanguageValue[] = "LanguageId";

class AppProfile {
 public:
  // Until SetRegistryKey runs, values live under Software\<default company>\<application>.
  AppProfile(SettingsStore& store, std::string_view application);

  // Values then live under Software\<company>\<application>.
  void SetRegistryKey(std::string_view company);
  const std::string& AppKey() const { return app_key_; }
  // The key of a section; the empty section is the application key itself.
  std::string SectionKey(std::string_view section) const;

  // The default unless the value is a text value.
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view default_text = {}) const;
  // The default unless the value is a 32-bit integer value.
  int GetProfileInt(std::string_view section, std::string_view entry, int default_value) const;
  // No value removes the entry.
  bool WriteProfileString(std::string_view section, std::string_view entry,
                          std::optional<std::string_view> value);
  bool WriteProfileInt(std::string_view section, std::string_view entry, int value);

  SettingsStore& Store() { return store_; }
  const SettingsStore& Store() const { return store_; }

 private:
  SettingsStore& store_;
  std::string application_;
  std::string app_key_;
};

}  // namespace wlan
