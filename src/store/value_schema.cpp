/*
 * Builds the single table of stored values once, on first use, and answers lookups into it by id,
 * by case-insensitive name and by numbered-set index. Three helpers fill a StoredValue for an
 * integer, a text and a live-only value. Build then adjusts a few entries after construction: the
 * access point's authentication range, the flags of the certificate-validation value and of the
 * rate set, and the SSID length bound. Describe indexes the table directly by ValueId, so the list
 * Build returns must stay in ValueId order. InMode and RepairedForApply take the access point side
 * when the mode is 1 and the station side for any other mode.
 */
#include "store/value_schema.h"

#include <vector>

#include "platform/registry.h"

namespace wlan {
namespace {

using R = ValueRange;
using PS = ProfileSettings;
constexpr auto kInt = ValueKind::kInteger;
constexpr auto kTxt = ValueKind::kText;
constexpr auto kSec = ValueKind::kSecret;

// The one on_apply range is given to both operating modes; a value whose access point range
// differs overrides on_apply_access_point afterwards, as authentication does. Omitted ranges mean
// no repair: Dot1xProtocol gets the default 0 but is taken as stored when read and when applied.
StoredValue Integer(ValueId id, std::string_view name, ValueHome home, ValueModes modes, int32_t PS::*field,
                    std::optional<int> default_value = std::nullopt, std::optional<R> on_read = std::nullopt,
                    std::optional<R> on_apply = std::nullopt) {
  StoredValue value{id, name, kInt, home, modes};
  value.integer = field;
  value.default_integer = default_value;
  value.on_read = on_read;
  value.on_apply_station = on_apply;
  value.on_apply_access_point = on_apply;
  return value;
}

// kind lets this helper build both plain texts (kTxt) and secrets (kSec); texts carry no ranges,
// only an optional default and, set afterwards, a length bound.
StoredValue Text(ValueId id, std::string_view name, ValueKind kind, ValueHome home, ValueModes modes,
                 std::string PS::*field, std::optional<std::string_view> default_text = std::nullopt) {
  StoredValue value{id, name, kind, home, modes};
  value.text = field;
  value.default_text = default_text;
  return value;
}

// A live value that only the record application reads.
StoredValue LiveOnly(ValueId id, std::string_view name, ValueModes modes, R on_apply) {
  // No record field, no default and no read range, so ResetToDefaults and ReadLiveRecord leave
  // these values alone; only applying the live record repairs them.
  StoredValue value{id, name, kInt, kLiveValue, modes};
  value.on_apply_station = on_apply;
  value.on_apply_access_point = on_apply;
  return value;
}

std::vector<StoredValue> Build() {
  StoredValue authentication = Integer(ValueId::kAuthenticationMode, "AuthenticationMode", kLiveAndProfile,
                                       kBothModes, &PS::AuthenticationMode, 2, R{0, 7, 2}, R{0, 7, 2});
  // An access point knows open and shared authentication only.
  authentication.on_apply_access_point = R{0, 1, 0};
  // No ranges and no default: the value is taken exactly as stored.
  StoredValue validate = Integer(ValueId::kDot1xValidateServerCertificate, "Dot1xValidateServerCertificate",
                                 kLiveAndProfile, kBothModes, &PS::Dot1xValidateServerCertificate);
  // Profiles are read but never written for this value, and ReadLiveRecord skips it.
  validate.profile_read_only = true;
  validate.in_live_record = false;
  StoredValue ssid = Text(ValueId::kSSID, "SSID", kTxt, kLiveAndProfile, kBothModes, &PS::SSID, "");
  // A longer SSID is cut to 32 characters when read into a record, the same bound as
  // kMaxSSIDLength.
  ssid.max_chars = 32;
  // The live rate set is the adapter's own; a record read from the live record keeps the one it has.
  StoredValue rates = Text(ValueId::kDesiredRate, "DesiredRate", kTxt, kLiveAndProfile, kStationOnly,
                           &PS::DesiredRate, "02 04 0B 16 00 00 00 00");
  rates.in_live_record = false;
  // No field pointer: the keys are stored under per-length, per-index names, not under this name
  // alone.
  StoredValue keys{ValueId::kWEPKey, "WEPKey", ValueKind::kKeySet, kLiveAndProfile, kBothModes};
  // A numbered set: the stored names are "MACFilterAddr" plus an index, built by
  // NumberedValueName.
  StoredValue filter_list{ValueId::kMACFilterAddr, "MACFilterAddr", kTxt, kLiveValue, kAccessPointOnly};
  StoredValue country{ValueId::kCountrySelection, "CountrySelection", kInt, kLiveValue, kBothModes};
  // This order must match ValueId exactly. Describe reads entry static_cast<size_t>(id), so a
  // value inserted in one list and not at the same place in the other makes every later id
  // describe its neighbour.
  return {
      ssid,
      Integer(ValueId::kChannel, "Channel", kLiveAndProfile, kBothModes, &PS::Channel, 6, R{0, 99, 6},
              R{0, 99, 6}),
      Integer(ValueId::kNetworkType, "NetworkType", kLiveAndProfile, kStationOnly, &PS::NetworkType, 1,
              R{0, 4, 1}, R{0, 4, 1}),
      rates,
      authentication,
      Integer(ValueId::kWEPStatus, "WEPStatus", kLiveAndProfile, kBothModes, &PS::WEPStatus, 1, R{0, 7, 1},
              R{0, 7, 1}),
      keys,
      Integer(ValueId::kWEPDefaultKeyId, "WEPDefaultKeyId", kLiveAndProfile, kBothModes, &PS::WEPDefaultKeyId,
              0, R{0, 3, 0}, R{0, 3, 0}),
      Integer(ValueId::kWEPKeyLength, "WEPKeyLength", kLiveAndProfile, kBothModes, &PS::WEPKeyLength, 64,
              R{64, 256, 64}, R{64, 256, 64}),
      Integer(ValueId::kPowerSaveMode, "PowerSaveMode", kLiveAndProfile, kStationOnly, &PS::PowerSaveMode, 0,
              R{0, 2, 0}, R{0, 2, 0}),
      Integer(ValueId::kFragmentationThreshold, "FragmentationThreshold", kLiveAndProfile, kBothModes,
              &PS::FragmentationThreshold, kFragmentationRange.repair, kFragmentationRange,
              kFragmentationRange),
      Integer(ValueId::kRTSThreshold, "RTSThreshold", kLiveAndProfile, kBothModes, &PS::RTSThreshold,
              kRTSRange.repair, kRTSRange, kRTSRange),
      // Reading repairs to long, applying to automatic.
      Integer(ValueId::kPreambleMode, "PreambleMode", kLiveAndProfile, kBothModes, &PS::PreambleMode, 2,
              R{0, 2, 0}, R{0, 2, 2}),
      Integer(ValueId::kDot1xProtocol, "Dot1xProtocol", kLiveAndProfile, kBothModes, &PS::Dot1xProtocol, 0),
      Text(ValueId::kDot1xPassphrase, "Dot1xPassphrase", kSec, kLiveAndProfile, kBothModes,
           &PS::Dot1xPassphrase),
      Integer(ValueId::kDot1xPassphraseFormat, "Dot1xPassphraseFormat", kLiveAndProfile, kBothModes,
              &PS::Dot1xPassphraseFormat, 0),
      Text(ValueId::kDot1xUsername, "Dot1xUsername", kTxt, kLiveAndProfile, kBothModes, &PS::Dot1xUsername),
      Text(ValueId::kDot1xPassword, "Dot1xPassword", kSec, kLiveAndProfile, kBothModes, &PS::Dot1xPassword),
      Text(ValueId::kDot1xCertSubject, "Dot1xCertSubject", kTxt, kLiveAndProfile, kBothModes,
           &PS::Dot1xCertSubject),
      Text(ValueId::kDot1xCertIssuer, "Dot1xCertIssuer", kTxt, kLiveAndProfile, kBothModes,
           &PS::Dot1xCertIssuer),
      Integer(ValueId::kDot1xRC4WEP, "Dot1xRC4WEP", kLiveAndProfile, kBothModes, &PS::Dot1xRC4WEP, 0),
      validate,
      Integer(ValueId::kRadioHexString, "RadioHexString", kLiveAndProfile, kBothModes, &PS::RadioHexString, 0,
              R{0, 1, 0}),
      LiveOnly(ValueId::kTxPowerLevel, "TxPowerLevel", kBothModes, kTxPowerLevelRange),
      LiveOnly(ValueId::kWMMQosMode, "WMMQosMode", kBothModes, R{0, 1, 0}),
      LiveOnly(ValueId::kHideSSID, "HideSSID", kAccessPointOnly, R{0, 1, 0}),
      LiveOnly(ValueId::kMACFilterMode, "MACFilterMode", kAccessPointOnly, R{0, 2, 0}),
      filter_list,
      LiveOnly(ValueId::kMultiDomainCapability, "MultiDomainCapability", kBothModes, R{0, 1, 0}),
      LiveOnly(ValueId::kOperationRegion, "OperationRegion", kBothModes, R{0, 254, 0}),
      country,
      // The profile list: the name of the next profile (of the first one, in the application key).
      StoredValue{ValueId::kProfileLink, "ProfileLink", kTxt, kProfileValue, kBothModes},
  };
}

const std::vector<StoredValue>& Table() {
  // Built once, on the first call; C++ runs the initialisation of a function-local static only
  // once, even with concurrent first callers.
  static const std::vector<StoredValue> table = Build();
  return table;
}

}  // namespace

bool StoredValue::InMode(int mode) const {
  // Example: DesiredRate is kStationOnly (1); in mode 1 the test is 1 & 2, which is 0, so the
  // access point's live record lacks it. Any mode other than 1, including unknown ones, tests the
  // station bit.
  return (modes & (mode == 1 ? kAccessPointOnly : kStationOnly)) != 0;
}

int StoredValue::RepairedForApply(int mode, int value) const {
  const std::optional<ValueRange>& range = mode == 1 ? on_apply_access_point : on_apply_station;
  // Example: AuthenticationMode 3 in mode 1 meets {0, 1, 0} and becomes 0; in mode 0 it meets {0,
  // 7, 2} and stays 3. With no range the value passes unchanged.
  return range ? range->Repaired(value) : value;
}

std::span<const StoredValue> StoredValues() {
  return Table();
}

const StoredValue* FindStoredValue(std::string_view name) {
  for (const StoredValue& value : Table()) {
    // A linear scan; the first entry whose name matches wins.
    if (EqualsNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

const StoredValue& Describe(ValueId id) {
  // The table is in the order of ValueId (value_schema_test holds it to that).
  return Table()[static_cast<size_t>(id)];
}

std::string NumberedValueName(ValueId set, size_t index) {
  // No separator and no padding: set kMACFilterAddr with index 3 gives "MACFilterAddr3", index 10
  // gives "MACFilterAddr10".
  return std::string(Describe(set).name) + std::to_string(index);
}

}  // namespace wlan
