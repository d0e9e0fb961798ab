// wlanutil-settings: shows what WlanUtility starts with from a program folder and a registry export: the
// configuration file, the language table and the stored live record and profiles. Secrets are shown masked.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/language_table.h"
#include "app/program_config.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "platform/portable/portable_profile_file.h"
#include "store/hex_text.h"
#include "store/profile_store.h"

namespace {

// Any real secret prints as eight asterisks whatever its length, so neither its text nor its size
// shows; an empty or placeholder key prints "(none)".
std::string Masked(const std::string& secret) {
  return secret.empty() || wlan::IsPlaceholderKeyText(secret) ? "(none)" : std::string(8, '*');
}

void PrintRecord(const wlan::ProfileSettings& r) {
  std::cout << "    SSID \"" << r.SSID << "\", network type " << r.NetworkType << ", channel " << r.Channel
            << "\n    authentication " << r.AuthenticationMode << ", WEP status " << r.WEPStatus
            << ", key length " << r.WEPKeyLength << ", default key " << r.WEPDefaultKeyId << "\n    keys";
  // Each WEP key slot is masked on its own, so empty slots read "(none)" beside the set ones.
  for (const std::string& key : r.WEPKeys) std::cout << ' ' << Masked(key);
  std::cout << "\n    passphrase " << Masked(r.Dot1xPassphrase) << ", user \"" << r.Dot1xUsername
            << "\", password " << Masked(r.Dot1xPassword) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: wlanutil-settings PROGRAM_DIR [SETTINGS.reg]\n";
    return 2;
  }
  std::string dir = argv[1];
  // The trailing slash lets dir + "WlanUtility." form a file prefix: "/opt/wlan" becomes
  // "/opt/wlan/WlanUtility.".
  if (!dir.empty() && dir.back() != '/') dir += '/';

  wlan::PortableProfileFile files;
  const wlan::ProgramConfig config = wlan::LoadProgramConfig(files, dir + "WlanUtility.");
  std::cout << "Configuration " << wlan::ConfigFilePath(dir + "WlanUtility.") << "\n  company key "
            << config.Company_Abbrev << ", status every " << config.Main_Page_Update_Time_ms << " ms, WPA "
            << config.WPAMode << ", WPA2 " << config.WPA2Mode << "\n  adapters:";
  // The adapter list ends at its first empty entry; later entries are not printed.
  for (const std::string& id : config.MatchingDeviceId) {
    if (id.empty()) break;
    std::cout << ' ' << id;
  }
  std::cout << "\n";

  // Without a registry export the registry stays empty, so the profile, language choice and store
  // read only what nothing imported.
  wlan::MemoryRegistry registry;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << argv[2] << "\n";
      return 1;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    wlan::RegImportResult imported = registry.ImportReg(bytes.str());
    if (!imported.ok) {
      // A failed import reports the export's path, the line it stopped at and the reason, then
      // exits with 1.
      std::cerr << argv[2] << ":" << imported.line << ": " << imported.message << "\n";
      return 1;
    }
  }
  wlan::AppProfile profile(registry.CurrentUser(), "WlanUtility");
  // The registry key comes from the configuration, so the configuration must be loaded before the
  // profile is read.
  profile.SetRegistryKey(config.Company_Abbrev);

  wlan::LanguageTable language(files);
  language.Load(dir + config.ML_Unicode_File, wlan::kLanguageListSection);
  // When no language value is stored, the profile read falls back to 1.
  language.Select(profile.GetProfileInt("", wlan::kLanguageValue, 1));
  std::cout << "Language file " << language.File() << ": " << language.Count() << " language(s), current \""
            << language.CurrentSection() << "\"\n  " << language.Lookup(wlan::kTitleKey, wlan::kDefaultTitle)
            << "\n  " << language.Lookup("MP_STA_Link_Status", "Link Status:") << "\n";

  wlan::GcryptSecretBox secrets(wlan::DefaultSecretKeyPath());
  std::atomic<int> mode{wlan::kStationMode};
  wlan::ProfileStore store(profile, secrets, mode);
  wlan::ProfileSettings live;
  // The record starts from defaults before the live record is read into it.
  wlan::ResetToDefaults(live);
  store.ReadLiveRecord(live);
  std::cout << "Live station record (" << profile.AppKey() << "):\n";
  PrintRecord(live);

  std::string name;
  // FirstProfile and NextProfile return 0 while a profile is found and set name; ReadProfile takes
  // no name and reads the profile the enumeration is at.
  for (int ok = store.FirstProfile(name); ok == 0; ok = store.NextProfile(name)) {
    wlan::ProfileSettings record;
    store.ReadProfile(record);
    std::cout << "Profile \"" << name << "\":\n";
    PrintRecord(record);
  }
  return 0;
}
