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

StoredValue Integer(std::string_view name, ValueHome home, ValueModes modes, int32_t PS::*field,
                    std::optional<int> default_value = std::nullopt, std::optional<R> on_read = std::nullopt,
                    std::optional<R> on_apply = std::nullopt) {
  StoredValue value{name, kInt, home, modes};
  value.integer = field;
  value.default_integer = default_value;
  value.on_read = on_read;
  value.on_apply_station = on_apply;
  value.on_apply_access_point = on_apply;
  return value;
}

StoredValue Text(std::string_view name, ValueKind kind, ValueHome home, ValueModes modes,
                 std::string PS::*field, std::optional<std::string_view> default_text = std::nullopt) {
  StoredValue value{name, kind, home, modes};
  value.text = field;
  value.default_text = default_text;
  return value;
}

// A live value that only the record application reads.
StoredValue LiveOnly(std::string_view name, ValueModes modes, R on_apply) {
  StoredValue value{name, kInt, kLiveValue, modes};
  value.on_apply_station = on_apply;
  value.on_apply_access_point = on_apply;
  return value;
}

std::vector<StoredValue> Build() {
  StoredValue authentication = Integer("AuthenticationMode", kLiveAndProfile, kBothModes,
                                       &PS::AuthenticationMode, 2, R{0, 7, 2}, R{0, 7, 2});
  // An access point knows open and shared authentication only.
  authentication.on_apply_access_point = R{0, 1, 0};
  StoredValue validate = Integer("Dot1xValidateServerCertificate", kLiveAndProfile, kBothModes,
                                 &PS::Dot1xValidateServerCertificate);
  validate.profile_read_only = true;
  validate.in_live_record = false;
  StoredValue ssid = Text("SSID", kTxt, kLiveAndProfile, kBothModes, &PS::SSID, "");
  ssid.max_chars = 32;
  // The live rate set is the adapter's own; a record read from the live record keeps the one it has.
  StoredValue rates =
      Text("DesiredRate", kTxt, kLiveAndProfile, kStationOnly, &PS::DesiredRate, "02 04 0B 16 00 00 00 00");
  rates.in_live_record = false;
  StoredValue keys{"WEPKey", ValueKind::kKeySet, kLiveAndProfile, kBothModes};
  StoredValue filter_list{"MACFilterAddr", kTxt, kLiveValue, kAccessPointOnly};
  StoredValue country{"CountrySelection", kInt, kLiveValue, kBothModes};
  return {
      ssid,
      Integer("Channel", kLiveAndProfile, kBothModes, &PS::Channel, 6, R{0, 99, 6}, R{0, 99, 6}),
      Integer("NetworkType", kLiveAndProfile, kStationOnly, &PS::NetworkType, 1, R{0, 4, 1}, R{0, 4, 1}),
      rates,
      authentication,
      Integer("WEPStatus", kLiveAndProfile, kBothModes, &PS::WEPStatus, 1, R{0, 7, 1}, R{0, 7, 1}),
      keys,
      Integer("WEPDefaultKeyId", kLiveAndProfile, kBothModes, &PS::WEPDefaultKeyId, 0, R{0, 3, 0},
              R{0, 3, 0}),
      Integer("WEPKeyLength", kLiveAndProfile, kBothModes, &PS::WEPKeyLength, 64, R{64, 256, 64},
              R{64, 256, 64}),
      Integer("PowerSaveMode", kLiveAndProfile, kStationOnly, &PS::PowerSaveMode, 0, R{0, 2, 0}, R{0, 2, 0}),
      Integer("FragmentationThreshold", kLiveAndProfile, kBothModes, &PS::FragmentationThreshold, 2346,
              R{256, 2345, 2346}, R{256, 2345, 2346}),
      Integer("RTSThreshold", kLiveAndProfile, kBothModes, &PS::RTSThreshold, 2347, R{0, 2346, 2347},
              R{0, 2346, 2347}),
      // Reading repairs to long, applying to automatic.
      Integer("PreambleMode", kLiveAndProfile, kBothModes, &PS::PreambleMode, 2, R{0, 2, 0}, R{0, 2, 2}),
      Integer("Dot1xProtocol", kLiveAndProfile, kBothModes, &PS::Dot1xProtocol, 0),
      Text("Dot1xPassphrase", kSec, kLiveAndProfile, kBothModes, &PS::Dot1xPassphrase),
      Integer("Dot1xPassphraseFormat", kLiveAndProfile, kBothModes, &PS::Dot1xPassphraseFormat, 0),
      Text("Dot1xUsername", kTxt, kLiveAndProfile, kBothModes, &PS::Dot1xUsername),
      Text("Dot1xPassword", kSec, kLiveAndProfile, kBothModes, &PS::Dot1xPassword),
      Text("Dot1xCertSubject", kTxt, kLiveAndProfile, kBothModes, &PS::Dot1xCertSubject),
      Text("Dot1xCertIssuer", kTxt, kLiveAndProfile, kBothModes, &PS::Dot1xCertIssuer),
      Integer("Dot1xRC4WEP", kLiveAndProfile, kBothModes, &PS::Dot1xRC4WEP, 0),
      validate,
      Integer("RadioHexString", kLiveAndProfile, kBothModes, &PS::RadioHexString, 0, R{0, 1, 0}),
      LiveOnly("TxPowerLevel", kBothModes, R{0, 3, 0}),
      LiveOnly("WMMQosMode", kBothModes, R{0, 1, 0}),
      LiveOnly("HideSSID", kAccessPointOnly, R{0, 1, 0}),
      LiveOnly("MACFilterMode", kAccessPointOnly, R{0, 2, 0}),
      filter_list,
      LiveOnly("MultiDomainCapability", kBothModes, R{0, 1, 0}),
      LiveOnly("OperationRegion", kBothModes, R{0, 254, 0}),
      country,
      // The profile list: the name of the next profile (of the first one, in the application key).
      StoredValue{"ProfileLink", kTxt, kProfileValue, kBothModes},
  };
}

const std::vector<StoredValue>& Table() {
  static const std::vector<StoredValue> table = Build();
  return table;
}

}  // namespace

bool StoredValue::InMode(int mode) const {
  return (modes & (mode == 1 ? kAccessPointOnly : kStationOnly)) != 0;
}

int StoredValue::RepairedForApply(int mode, int value) const {
  const std::optional<ValueRange>& range = mode == 1 ? on_apply_access_point : on_apply_station;
  return range ? range->Repaired(value) : value;
}

std::span<const StoredValue> StoredValues() {
  return Table();
}

const StoredValue* FindStoredValue(std::string_view name) {
  for (const StoredValue& value : Table()) {
    if (EqualsNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

const StoredValue& StoredValueNamed(std::string_view name) {
  static const StoredValue unknown{"", ValueKind::kInteger, kLiveValue, kBothModes};
  const StoredValue* value = FindStoredValue(name);
  return value ? *value : unknown;
}

}  // namespace wlan
