#include "adapter/apply.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "store/hex_text.h"
#include "store/value_schema.h"

namespace wlan {
namespace {

bool IsWpaMode(int authentication_mode) {
  return authentication_mode == kAuthWpa || authentication_mode == kAuthWpaPsk ||
         authentication_mode == kAuthWpa2 || authentication_mode == kAuthWpa2Psk;
}

bool IsDynamicWep(int authentication_mode, int wep_status, int rc4_wep) {
  return (authentication_mode == kAuthOpen || authentication_mode == kAuthAuto) && rc4_wep == 1 &&
         wep_status == kWepOn;
}

// Length class of a key length in bits; anything but 128 and 256 is the 64-bit class.
int ClassOfBits(int& bits) {
  if (bits == 128) return 1;
  if (bits == 256) return 2;
  bits = 64;
  return 0;
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void StartWorker(AdapterAccess& a, int authentication_mode, int wep_status, int rc4_wep, uint32_t wait_ms) {
  if (!a.supplicant) return;
  if (IsWpaMode(authentication_mode)) {
    a.clock.SleepMs(wait_ms);
    a.supplicant->StartSupplicantWorker();
  }
  if (IsDynamicWep(authentication_mode, wep_status, rc4_wep)) {
    // The adapter authenticates openly; 802.1X brings the WEP keys.
    if (a.lib.SetWL_AuthenticationMode) a.lib.SetWL_AuthenticationMode(&a.handle, 0);
    a.clock.SleepMs(wait_ms);
    a.supplicant->StartSupplicantWorker();
  }
}

void ApplyStationRates(AdapterAccess& a) {
  std::array<uint8_t, kRateSetBytes> rates{};
  const std::string text = TrimmedBlanks(a.store.ReadLive(kStationMode, stored::kDesiredRate));
  if (!text.empty()) {
    HexTextToBytes(text, rates);
    if (std::count(rates.begin(), rates.end(), uint8_t{0}) <= 1) {
      ApplyDesiredRate(a, rates);
      return;
    }
  }
  // Nothing usable stored: the adapter's own rates.
  if (a.lib.QueryWL_SupportedRate && a.lib.QueryWL_SupportedRate(&a.handle, rates.data()) != -1)
    ApplyDesiredRate(a, rates);
}

}  // namespace

bool NeedsSupplicant(int authentication_mode, int wep_status, int rc4_wep) {
  return IsWpaMode(authentication_mode) || IsDynamicWep(authentication_mode, wep_status, rc4_wep);
}

std::array<uint8_t, 32> ThrowAwaySSID(uint32_t seed) {
  std::array<uint8_t, 32> ssid{};
  uint32_t state = seed;
  for (uint8_t& byte : ssid) {
    state = state * 214013u + 2531011u;
    byte = static_cast<uint8_t>((state >> 16) & 0x7FFF);
  }
  return ssid;
}

int ApplyLiveRecord(AdapterAccess& a) {
  const int mode = a.Mode();
  const bool station = mode == kStationMode;
  auto live = [&](IntegerValue value) { return a.store.ReadLive(value); };
  // A stored value as the adapter may take it, repaired where it lies outside its range.
  auto repaired = [&](IntegerValue value) { return Describe(value).RepairedForApply(mode, live(value)); };

  // Refusals of the values a profile application also gives: while any remains, a debt of a failed
  // application is not paid.
  int refused = 0;
  auto counted = [&refused](int result) { refused += result != 0 ? 1 : 0; };

  int network_type = 1;
  if (station) {
    network_type = repaired(stored::kNetworkType);
    counted(ApplyNetworkType(a, network_type));
  }
  counted(ApplyAuthenticationMode(a, repaired(stored::kAuthenticationMode)));
  // An infrastructure station takes the network's channel.
  if (!station || network_type != 1) ApplyChannel(a, repaired(stored::kChannel));

  int key_bits = repaired(stored::kWEPKeyLength);
  const int key_class = ClassOfBits(key_bits);
  const int default_key = repaired(stored::kWEPDefaultKeyId);
  std::array<uint8_t, kMaxKeyBytes> key{};
  for (int length_class = 0; length_class < 3; ++length_class) {
    const int bits = static_cast<int>(8 * KeyBytesOfClass(length_class) + 24);
    for (int index = 0; index < 4; ++index) {
      a.store.ReadLiveKey(bits, index, key);
      const bool transmit_key = length_class == key_class && index == default_key;
      const int result = ApplyWEPKey(a, index, length_class, transmit_key, key);
      if (transmit_key) counted(result);
    }
  }
  a.store.WriteLive(mode, stored::kWEPDefaultKeyId, default_key);
  a.store.WriteLive(mode, stored::kWEPKeyLength, key_bits);
  counted(ApplyWEPStatus(a, repaired(stored::kWEPStatus)));

  if (!station) {
    std::array<uint8_t, kMacFilterEntries * kMacFilterEntryBytes> list{};
    for (size_t i = 0; i < kMacFilterEntries; ++i) {
      std::span<uint8_t> entry(list.data() + i * kMacFilterEntryBytes, kMacFilterEntryBytes);
      HexTextToBytes(a.store.ReadLiveNamed(mode, NumberedValueName(ValueId::kMACFilterAddr, i)),
                     entry.subspan(1));
      entry[0] = std::any_of(entry.begin() + 1, entry.end(), [](uint8_t b) { return b != 0; }) ? 1 : 0;
    }
    ApplyMACFilterList(a, list);
    ApplyMACFilterMode(a, repaired(stored::kMACFilterMode));
    ApplyTxPowerLevel(a, repaired(stored::kTxPowerLevel));
  }
  counted(ApplyPreambleMode(a, repaired(stored::kPreambleMode)));
  counted(ApplyFragmentationThreshold(a, repaired(stored::kFragmentationThreshold)));
  counted(ApplyRTSThreshold(a, repaired(stored::kRTSThreshold)));
  if (station) counted(ApplyPowerSaveMode(a, repaired(stored::kPowerSaveMode)));
  ApplyMultiDomainCapability(a, repaired(stored::kMultiDomainCapability));
  ApplyOperationRegion(a, repaired(stored::kOperationRegion));
  if (a.lib.QueryWL_OperationRegionCode) ApplyRegionChannels(a, a.lib.QueryWL_OperationRegionCode(&a.handle));

  if (station) {
    ApplyStationRates(a);
    StartWorker(a, live(stored::kAuthenticationMode), live(stored::kWEPStatus), live(stored::kDot1xRC4WEP),
                1000);
  }

  std::string ssid = a.store.ReadLive(mode, stored::kSSID);
  if (station && a.lib.SetWL_SSID) {
    // Drops any current association before the real SSID is given. Not recorded: the worker, already
    // running, reads the live SSID to rejoin and must never find (and keep re-applying) the throw-away one.
    auto throw_away = ThrowAwaySSID(static_cast<uint32_t>(a.clock.UtcSecond()));
    a.lib.SetWL_SSID(&a.handle, throw_away.data(), static_cast<int32_t>(throw_away.size()));
  }
  ssid.resize(std::min(ssid.size(), kMaxSSIDLength));
  if (!station && ssid.empty()) ssid = "WLAN_AP";
  counted(ApplySSID(a, Bytes(ssid)));

  if (!station) ApplyHideSSID(a, repaired(stored::kHideSSID));
  ApplyWMMQosMode(a, repaired(stored::kWMMQosMode));
  a.live_record_owed = refused > 0;
  return 0;
}

void SendThrowAwaySSID(AdapterAccess& a) {
  if (!a.lib.SetWL_SSID) return;
  auto throw_away = ThrowAwaySSID(static_cast<uint32_t>(a.clock.UtcSecond()));
  a.lib.SetWL_SSID(&a.handle, throw_away.data(), static_cast<int32_t>(throw_away.size()));
}

void ResetLiveWEPKeys(AdapterAccess& a) {
  const int mode = a.Mode();
  for (int bits : {64, 128, 256}) {
    for (int index = 0; index < 4; ++index)
      a.store.WriteLiveNamed(mode, WEPKeyValueName(bits, index), PlaceholderKeyText(bits));
  }
}

namespace {

enum class RecordApplication {
  kProfile,
  kLeavingNetwork,  // a throw-away SSID first, as a new profile is applied
  kQuickConnect,    // a throw-away SSID first, the SSID untrimmed, the worker by quick connect's rule
};

// Every live value a record application may write, as it stands now.
std::vector<std::pair<std::string, std::string>> LiveValuesOfRecord(AdapterAccess& a, int mode) {
  // A record application writes the values a profile carries.
  std::vector<std::string> names;
  for (const StoredValue& value : StoredValues()) {
    if (!value.InLive() || !value.InProfile()) continue;
    if (value.kind != ValueKind::kKeySet) {
      names.emplace_back(value.name);
      continue;
    }
    for (int bits : {64, 128, 256}) {
      for (int index = 0; index < 4; ++index) names.push_back(WEPKeyValueName(bits, index));
    }
  }
  std::vector<std::pair<std::string, std::string>> values;
  for (std::string& name : names) {
    std::string text = a.store.ReadLiveNamed(mode, name);
    values.emplace_back(std::move(name), std::move(text));
  }
  return values;
}

void RestoreLiveValues(AdapterAccess& a, int mode, std::vector<std::pair<std::string, std::string>>& values) {
  for (auto& [name, text] : values) {
    if (a.store.ReadLiveNamed(mode, name) != text) a.store.WriteLiveNamed(mode, name, text);
    std::fill(text.begin(), text.end(), '\0');  // keys and passphrases among them
  }
}

// The adapter's part of a record, in its fixed order; false at the first setter the adapter refuses.
bool ApplyRecordSetters(AdapterAccess& a, ProfileSettings& r, RecordApplication how) {
  // A value a profile lacks (another tool wrote it) or holds out of range is repaired as the live record's
  // would be, rather than refused by the adapter and the whole profile with it.
  for (IntegerValue value :
       {stored::kPowerSaveMode, stored::kFragmentationThreshold, stored::kRTSThreshold, stored::kPreambleMode,
        stored::kAuthenticationMode, stored::kWEPStatus, stored::kChannel, stored::kNetworkType}) {
    const StoredValue& described = Describe(value);
    r.*described.integer = described.RepairedForApply(a.Mode(), r.*described.integer);
  }
  if (ApplyPowerSaveMode(a, r.PowerSaveMode) != 0 ||
      ApplyFragmentationThreshold(a, r.FragmentationThreshold) != 0 ||
      ApplyRTSThreshold(a, r.RTSThreshold) != 0 || ApplyPreambleMode(a, r.PreambleMode) != 0 ||
      ApplyAuthenticationMode(a, r.AuthenticationMode) != 0)
    return false;
  if (r.WEPKeyLength != 64 && r.WEPKeyLength != 128 && r.WEPKeyLength != 256) r.WEPKeyLength = 64;
  for (int index = 0; index < 4; ++index) {
    const std::string& text = r.WEPKeys[index];
    if (text.empty()) continue;
    int length_class = 0;
    switch (text.size()) {
      case 10:
      case 14:
        break;
      case 26:
      case 38:
        length_class = 1;
        break;
      case 58:
      case 86:
        length_class = 2;
        break;
      default:
        r.WEPKeyLength = 64;
    }
    std::array<uint8_t, kMaxKeyBytes> key{};
    HexTextToBytes(text, std::span<uint8_t>(key).first(KeyBytesForBits(r.WEPKeyLength)));
    const int result = ApplyWEPKey(a, index, length_class, index == r.WEPDefaultKeyId, key);
    key.fill(0);
    if (result != 0) return false;
  }
  if (ApplyWEPStatus(a, r.WEPStatus) != 0) return false;
  // An infrastructure station joins on the channel of its network, so a channel the adapter refuses (the list
  // position 0 every new infrastructure profile stores) is no failure of the profile.
  if (ApplyChannel(a, r.Channel) != 0 && r.NetworkType != kNetworkInfrastructure) return false;
  if (ApplyNetworkType(a, r.NetworkType) != 0) return false;
  // A found network's name (quick connect) is applied as the air gave it.
  if (how != RecordApplication::kQuickConnect) r.SSID = TrimmedBlanks(r.SSID);
  // A throw-away name first drops any association.
  if (how != RecordApplication::kProfile) SendThrowAwaySSID(a);
  return ApplySSID(a, Bytes(r.SSID)) == 0;
}

}  // namespace

static int ApplyRecordWith(AdapterAccess& a, ProfileSettings& r, RecordApplication how) {
  const int mode = a.Mode();
  auto before = LiveValuesOfRecord(a, mode);
  if (!ApplyRecordSetters(a, r, how)) {
    // Half applied is not applied: the live record goes back to the profile it held, whole, and the adapter
    // is given that record again so that the two agree.
    RestoreLiveValues(a, mode, before);
    // The adapter owes the live record until it has taken it whole: the status tick gives it again while the
    // adapter answers. Right away only to an adapter still there: a vanished one gets no settings and no
    // worker.
    a.live_record_owed = true;
    if (a.lib.QueryWL_DriverVersion && a.lib.QueryWL_DriverVersion(&a.handle) != -1) ApplyLiveRecord(a);
    return -1;
  }
  for (auto& value : before) std::fill(value.second.begin(), value.second.end(), '\0');
  RecordKeyFormat(a, r.RadioHexString);
  a.store.WriteLive(mode, stored::kDot1xProtocol, r.Dot1xProtocol);
  a.store.WriteLive(mode, stored::kDot1xPassphrase, r.Dot1xPassphrase);
  a.store.WriteLive(mode, stored::kDot1xPassphraseFormat, r.Dot1xPassphraseFormat);
  a.store.WriteLive(mode, stored::kDot1xUsername, r.Dot1xUsername);
  a.store.WriteLive(mode, stored::kDot1xPassword, r.Dot1xPassword);
  a.store.WriteLive(mode, stored::kDot1xCertSubject, r.Dot1xCertSubject);
  a.store.WriteLive(mode, stored::kDot1xCertIssuer, r.Dot1xCertIssuer);
  a.store.WriteLive(mode, stored::kDot1xRC4WEP, r.Dot1xRC4WEP);
  if (how != RecordApplication::kQuickConnect) {
    StartWorker(a, r.AuthenticationMode, r.WEPStatus, r.Dot1xRC4WEP, 0);
  } else if (a.supplicant && QuickConnectNeedsSupplicant(r.AuthenticationMode, r.Dot1xRC4WEP)) {
    a.supplicant->StartSupplicantWorker();
  }
  return 0;
}

bool QuickConnectNeedsSupplicant(int authentication_mode, int rc4_wep) {
  if (authentication_mode >= kAuthWpa && authentication_mode <= kAuthWpa2Psk) return true;
  return (authentication_mode == kAuthOpen || authentication_mode == kAuthAuto) && rc4_wep == 1;
}

int ApplyRecordLeavingNetwork(AdapterAccess& a, ProfileSettings& record) {
  return ApplyRecordWith(a, record, RecordApplication::kLeavingNetwork);
}

int ApplyRecord(AdapterAccess& a, ProfileSettings& r) {
  return ApplyRecordWith(a, r, RecordApplication::kProfile);
}

int ApplyQuickConnectRecord(AdapterAccess& a, ProfileSettings& r) {
  return ApplyRecordWith(a, r, RecordApplication::kQuickConnect);
}

void ApplyLiveWEPKeys(AdapterAccess& a, bool enable, int key_index) {
  if (key_index == -1) {
    key_index = a.store.ReadLive(stored::kWEPDefaultKeyId);
    if (key_index == -1) key_index = 0;  // nothing stored
  }
  int bits = a.store.ReadLive(stored::kWEPKeyLength);
  const int length_class = ClassOfBits(bits);
  std::array<uint8_t, kMaxKeyBytes> key{};
  for (int index = 0; index < 4; ++index) {
    a.store.ReadLiveKey(bits, index, key);
    ApplyWEPKey(a, index, length_class, index == key_index, key);
  }
  ApplyWEPStatus(a, enable ? 0 : 1);
}

}  // namespace wlan
