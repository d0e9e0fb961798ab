/*
 * Builds registry key paths for the application's values, under Software\<company>\<application>,
 * and reads and writes those values through a SettingsStore. SetRegistryKey replaces the company
 * part, and a section adds one more level below the application key. Reads fall back to the
 * caller's default, and writing no string deletes the entry.
 */
#include "store/app_profile.h"

namespace wlan {

AppProfile::AppProfile(SettingsStore& store, std::string_view application)
    : store_(store), application_(application) {
  // A default company gives the values a key before start-up passes the configured one.
  SetRegistryKey("OSTREL");
}

void AppProfile::SetRegistryKey(std::string_view company) {
  app_key_ = "Software\\" + std::string(company) + "\\" + application_;
}

std::string AppProfile::SectionKey(std::string_view section) const {
  if (section.empty()) return app_key_;
  // Section "Profile\X" under key K gives K\Profile\X, so a section holding backslashes names a
  // deeper key.
  return app_key_ + "\\" + std::string(section);
}

std::string AppProfile::GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view default_text) const {
  return ReadText(store_, SectionKey(section), entry).value_or(std::string(default_text));
}

int AppProfile::GetProfileInt(std::string_view section, std::string_view entry, int default_value) const {
  auto value = ReadDword(store_, SectionKey(section), entry);
  return value ? static_cast<int>(*value) : default_value;
}

bool AppProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                    std::optional<std::string_view> value) {
  // An absent value deletes the entry instead of writing an empty string, so a later read returns
  // the caller's default.
  if (!value) return store_.DeleteValue(SectionKey(section), entry);
  return WriteText(store_, SectionKey(section), entry, *value);
}

bool AppProfile::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
  // A negative number is stored as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
  return WriteDword(store_, SectionKey(section), entry, static_cast<uint32_t>(value));
}

}  // namespace wlan
