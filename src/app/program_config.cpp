/*
 * Loads the program's settings from the configuration file beside the program. A table of section,
 * key and member pointer drives the reads: each entry is read as a string or an integer according
 * to the member's type, with the value the struct was built with as the fallback. The adapter
 * section's numbered device ids then fill the id array until the first empty one.
 */
#include "app/program_config.h"

#include <variant>

namespace wlan {
namespace {

constexpr std::string_view kMainSection = "MAIN_INFO";
constexpr std::string_view kAdapterSection = "ADAPTER_INFORMATION";

constexpr std::string_view kSecuritySection = "SECURITY";

// The variant's alternative decides the read: a string member goes through GetString, an int
// member through GetInt.
struct Setting {
  std::string_view section;
  std::string_view key;
  std::variant<std::string ProgramConfig::*, int ProgramConfig::*> field;
};

// In reading order; each default is the one ProgramConfig is built with.
constexpr Setting kSettings[] = {
    {kMainSection, "Company_Abbrev", &ProgramConfig::Company_Abbrev},
    {kMainSection, "Show_BSSID", &ProgramConfig::Show_BSSID},
    {kMainSection, "Show_dBm", &ProgramConfig::Show_dBm},
    {kMainSection, "Main_Page_Update_Time_ms", &ProgramConfig::Main_Page_Update_Time_ms},
    {kMainSection, "PseudoIBSSSupport", &ProgramConfig::PseudoIBSSSupport},
    {kMainSection, "ML_SBCS_File", &ProgramConfig::ML_SBCS_File},
    {kMainSection, "ML_Unicode_File", &ProgramConfig::ML_Unicode_File},
    {kMainSection, "KVXOidMode", &ProgramConfig::KVXOidMode},
    {kMainSection, "WPAMode", &ProgramConfig::WPAMode},
    {kMainSection, "WPA2Mode", &ProgramConfig::WPA2Mode},
    {kMainSection, "RC4WEPSupport", &ProgramConfig::RC4WEPSupport},
    {kMainSection, "Host_Interface_Description", &ProgramConfig::Host_Interface_Description},
    {kSecuritySection, "FallbackPassphrase", &ProgramConfig::FallbackPassphrase},
    {kSecuritySection, "PrivateKeyPassword", &ProgramConfig::PrivateKeyPassword},
    {kSecuritySection, "DefaultKey", &ProgramConfig::DefaultKey},
};

}  // namespace

// base_path already ends in the dot, so "C:\Prog\wlan." gives "C:\Prog\wlan.INI".
std::string ConfigFilePath(const std::string& base_path) {
  return base_path + "INI";
}

ProgramConfig LoadProgramConfig(ProfileFile& files, const std::string& base_path) {
  const std::string path = ConfigFilePath(base_path);
  ProgramConfig config;
  for (const Setting& setting : kSettings) {
    if (auto text = std::get_if<std::string ProgramConfig::*>(&setting.field)) {
      std::string& value = config.*(*text);
      // The member's current value is the default, so a missing key leaves the built-in default in
      // place.
      value = files.GetString(path, setting.section, setting.key, value, kProfileStringBuffer);
    } else {
      int& value = config.*std::get<int ProgramConfig::*>(setting.field);
      value = files.GetInt(path, setting.section, setting.key, value);
    }
  }
  // At most 20 ids are read, so the 21st slot keeps its empty string. The first missing id ends
  // the list: with MatchingDeviceId0 and MatchingDeviceId1 present but MatchingDeviceId2 missing,
  // a MatchingDeviceId3 is never read.
  for (size_t i = 0; i < kMaxMatchingDeviceIds; ++i) {
    std::string id = files.GetString(path, kAdapterSection, "MatchingDeviceId" + std::to_string(i), "",
                                     kProfileStringBuffer);
    if (id.empty()) break;
    config.MatchingDeviceId[i] = std::move(id);
  }
  return config;
}

}  // namespace wlan
