// Whole-record application: the live record or a profile's record, every setting in a fixed order.
#pragma once

#include "adapter/adapter_access.h"
#include "store/profile_settings.h"

namespace wlan {

// Repairs out-of-range live values as it goes; starts the supplicant worker when the settings need it. Until
// the adapter has taken every value a profile application also gives, it owes the live record.
int ApplyLiveRecord(AdapterAccess& a);
// Applies a record as it stands (its Channel holds the channel number); trims the record's SSID and repairs
// its key length. All or nothing: when the adapter refuses a setter the live record is put back as it was,
// the adapter owes the live record (given again at once when the adapter answers, else by the status tick),
// and -1 returned. A channel refused for an infrastructure record is no refusal: the network decides it.
int ApplyRecord(AdapterAccess& a, ProfileSettings& record);
// ApplyRecord that first makes the adapter leave its network with a throw-away SSID, as a new profile is
// applied.
int ApplyRecordLeavingNetwork(AdapterAccess& a, ProfileSettings& record);
// The throw-away SSID, given to the adapter and not recorded: the live record keeps naming a real network
// even when the SSID that follows is refused.
void SendThrowAwaySSID(AdapterAccess& a);
// The placeholder key of every length and index in the live record of the current mode.
void ResetLiveWEPKeys(AdapterAccess& a);
// ApplyRecord's steps for a quick-connect template: a throw-away SSID drops any association before the
// record's SSID (applied whole), and the worker starts by the quick-connect rule.
int ApplyQuickConnectRecord(AdapterAccess& a, ProfileSettings& record);
// Quick connect's rule: WPA kinds and WPA-None, or open/automatic authentication with 802.1X WEP keys.
bool QuickConnectNeedsSupplicant(int authentication_mode, int rc4_wep);
// Re-sends the live WEP keys; key_index -1 takes the stored default key.
void ApplyLiveWEPKeys(AdapterAccess& a, bool enable, int key_index);

// The 32 bytes of a throw-away SSID that drops any association; a C library rand() sequence seeded with seed.
std::array<uint8_t, 32> ThrowAwaySSID(uint32_t seed);
// True when the worker must run for these settings: WPA kinds, or 802.1X with dynamic WEP keys.
bool NeedsSupplicant(int authentication_mode, int wep_status, int rc4_wep);

}  // namespace wlan
