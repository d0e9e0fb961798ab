// One complete set of adapter settings, carried between a profile, a live record and the adapter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace wlan {

// Stored settings use the numbering of the platform's network driver settings.
enum NetworkTypeValue : int32_t {
  kNetworkAdHoc = 0,
  kNetworkInfrastructure = 1,
  kNetworkWds = 2,
  kNetworkPseudoIbss = 3,
};
enum AuthenticationModeValue : int32_t {
  kAuthOpen = 0,
  kAuthShared = 1,
  kAuthAuto = 2,
  kAuthWpa = 3,
  kAuthWpaPsk = 4,
  kAuthWpaNone = 5,
  kAuthWpa2 = 6,
  kAuthWpa2Psk = 7,
};
enum WepStatusValue : int32_t {
  kWepOn = 0,
  kWepOff = 1,
  kWepTkip = 4,
  kWepAes = 6,
};

struct ProfileSettings {
  std::string ProfileName;  // carried between the profile-edit sheet and its opener; never stored
  std::string SSID;
  int32_t Channel = 0;
  int32_t NetworkType = 0;
  std::string DesiredRate;
  int32_t AuthenticationMode = 0;
  int32_t WEPStatus = 0;
  std::array<std::string, 4> WEPKeys;
  int32_t WEPDefaultKeyId = 0;
  int32_t WEPKeyLength = 0;
  int32_t PowerSaveMode = 0;
  int32_t FragmentationThreshold = 0;
  int32_t RTSThreshold = 0;
  int32_t PreambleMode = 0;
  int32_t Dot1xProtocol = 0;
  std::string Dot1xPassphrase;
  int32_t Dot1xPassphraseFormat = 0;
  std::string Dot1xUsername;
  std::string Dot1xPassword;
  std::string Dot1xCertSubject;
  std::string Dot1xCertIssuer;
  int32_t Dot1xRC4WEP = 0;
  int32_t Dot1xValidateServerCertificate = 0;
  int32_t RadioHexString = 0;

  bool operator==(const ProfileSettings&) const = default;
};

// A record's channel as a profile stores it: in memory an ad hoc record carries the channel number, stored
// one less; an infrastructure record is stored as it stands.
inline int32_t StoredChannel(const ProfileSettings& record) {
  return record.NetworkType == kNetworkAdHoc ? record.Channel - 1 : record.Channel;
}

// The default record; texts other than SSID, DesiredRate and the keys, and Dot1xValidateServerCertificate,
// keep what the record held.
int ResetToDefaults(ProfileSettings& record);

}  // namespace wlan
