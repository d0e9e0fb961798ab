// The program's feature switches, display options and driven adapters, from the file beside the program.
#pragma once

#include <array>
#include <string>

#include "platform/profile_file.h"

namespace wlan {

inline constexpr size_t kMatchingDeviceIdSlots = 21;  // the last slot always stays empty and ends the list
inline constexpr size_t kMaxMatchingDeviceIds = 20;
inline constexpr size_t kProfileStringBuffer = 256;

struct ProgramConfig {
  std::string Company_Abbrev = "OSTREL";
  int Show_BSSID = 0;
  int Show_dBm = 0;
  int Main_Page_Update_Time_ms = 1000;
  int PseudoIBSSSupport = 1;
  std::string ML_SBCS_File = "KVMLa.INI";
  std::string ML_Unicode_File = "KVMLu.INI";
  int KVXOidMode = 0;
  int WPAMode = 0;
  int WPA2Mode = 0;
  int RC4WEPSupport = 0;
  // The host information page shows the interface whose description holds this text: the one the adapter's
  // driver gives its interface. Empty takes the first interface the system lists (the demonstration uses it
  // to show a real interface of the machine).
  std::string Host_Interface_Description = "Ostrel Brightlane Wireless 54Mbps 11g Compact USB Adapter";
  // Section "SECURITY": secrets the program used to carry built in, now settings with the same defaults.
  std::string FallbackPassphrase = "90817263";  // WPA passphrase used when the stored one is unusable
  std::string PrivateKeyPassword = "Torqa";     // password of the exported private-key file for EAP-TLS
  // Stands in for an empty transmit WEP key and an unusable pre-shared key the Encryption page commits.
  std::string DefaultKey = "Tidewaterfens";
  std::array<std::string, kMatchingDeviceIdSlots> MatchingDeviceId;
};

// base_path is the program's full path up to and including its last dot.
std::string ConfigFilePath(const std::string& base_path);
// Every missing file, section or key gives its default; nothing is reported.
ProgramConfig LoadProgramConfig(ProfileFile& files, const std::string& base_path);

}  // namespace wlan
