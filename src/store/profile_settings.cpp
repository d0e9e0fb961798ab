#include "store/profile_settings.h"

#include "store/hex_text.h"

namespace wlan {

int ResetToDefaults(ProfileSettings& record) {
  record.SSID.clear();
  record.Channel = 6;
  record.NetworkType = 1;
  record.DesiredRate = "02 04 0B 16 00 00 00 00";
  record.AuthenticationMode = 2;
  record.WEPStatus = 1;
  record.WEPKeys.fill(PlaceholderKeyText(64));
  record.WEPDefaultKeyId = 0;
  record.WEPKeyLength = 64;
  record.PowerSaveMode = 0;
  record.FragmentationThreshold = 2346;
  record.RTSThreshold = 2347;
  record.PreambleMode = 2;
  record.Dot1xProtocol = 0;
  record.Dot1xPassphraseFormat = 0;
  record.Dot1xRC4WEP = 0;
  record.RadioHexString = 0;
  return 0;
}

}  // namespace wlan
