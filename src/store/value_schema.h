// Every value the program stores, described once: its name and kind, where it lives (the live records, the
// profiles), which operating modes have it, its field in ProfileSettings, the default a new record gets, and
// the ranges it must lie in when the live record is read and when it is applied, with the value that
// replaces one outside. The store's reads, writes and repairs and the record application come from this
// table; the program's code names a value by its handle (stored::k...), which carries its kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/profile_settings.h"

namespace wlan {

enum class ValueKind : uint8_t {
  kInteger,  // a decimal text in a live record, a number in a profile
  kText,
  kSecret,  // a text kept protected at rest
  kKeySet,  // the WEP keys: "WEPKey<bits>_<index>", secret hex texts, one per length and index
};

// Where a value is kept.
enum ValueHome : uint8_t { kLiveValue = 1, kProfileValue = 2, kLiveAndProfile = 3 };
// Which operating modes' live records have the value.
enum ValueModes : uint8_t { kStationOnly = 1, kAccessPointOnly = 2, kBothModes = 3 };

// The values the program stores, in the order of the table.
enum class ValueId : uint8_t {
  kSSID,
  kChannel,
  kNetworkType,
  kDesiredRate,
  kAuthenticationMode,
  kWEPStatus,
  kWEPKey,
  kWEPDefaultKeyId,
  kWEPKeyLength,
  kPowerSaveMode,
  kFragmentationThreshold,
  kRTSThreshold,
  kPreambleMode,
  kDot1xProtocol,
  kDot1xPassphrase,
  kDot1xPassphraseFormat,
  kDot1xUsername,
  kDot1xPassword,
  kDot1xCertSubject,
  kDot1xCertIssuer,
  kDot1xRC4WEP,
  kDot1xValidateServerCertificate,
  kRadioHexString,
  kTxPowerLevel,
  kWMMQosMode,
  kHideSSID,
  kMACFilterMode,
  kMACFilterAddr,
  kMultiDomainCapability,
  kOperationRegion,
  kCountrySelection,
  kProfileLink,
  kCount,
};

// Handles by kind: the store's typed reads and writes take these, so a value the table lacks does not
// compile and a text is not read as a number.
struct IntegerValue {
  ValueId id;
};
struct TextValue {  // a text or a secret
  ValueId id;
};

namespace stored {
inline constexpr TextValue kSSID{ValueId::kSSID};
inline constexpr IntegerValue kChannel{ValueId::kChannel};
inline constexpr IntegerValue kNetworkType{ValueId::kNetworkType};
inline constexpr TextValue kDesiredRate{ValueId::kDesiredRate};
inline constexpr IntegerValue kAuthenticationMode{ValueId::kAuthenticationMode};
inline constexpr IntegerValue kWEPStatus{ValueId::kWEPStatus};
inline constexpr IntegerValue kWEPDefaultKeyId{ValueId::kWEPDefaultKeyId};
inline constexpr IntegerValue kWEPKeyLength{ValueId::kWEPKeyLength};
inline constexpr IntegerValue kPowerSaveMode{ValueId::kPowerSaveMode};
inline constexpr IntegerValue kFragmentationThreshold{ValueId::kFragmentationThreshold};
inline constexpr IntegerValue kRTSThreshold{ValueId::kRTSThreshold};
inline constexpr IntegerValue kPreambleMode{ValueId::kPreambleMode};
inline constexpr IntegerValue kDot1xProtocol{ValueId::kDot1xProtocol};
inline constexpr TextValue kDot1xPassphrase{ValueId::kDot1xPassphrase};
inline constexpr IntegerValue kDot1xPassphraseFormat{ValueId::kDot1xPassphraseFormat};
inline constexpr TextValue kDot1xUsername{ValueId::kDot1xUsername};
inline constexpr TextValue kDot1xPassword{ValueId::kDot1xPassword};
inline constexpr TextValue kDot1xCertSubject{ValueId::kDot1xCertSubject};
inline constexpr TextValue kDot1xCertIssuer{ValueId::kDot1xCertIssuer};
inline constexpr IntegerValue kDot1xRC4WEP{ValueId::kDot1xRC4WEP};
inline constexpr IntegerValue kDot1xValidateServerCertificate{ValueId::kDot1xValidateServerCertificate};
inline constexpr IntegerValue kRadioHexString{ValueId::kRadioHexString};
inline constexpr IntegerValue kTxPowerLevel{ValueId::kTxPowerLevel};
inline constexpr IntegerValue kWMMQosMode{ValueId::kWMMQosMode};
inline constexpr IntegerValue kHideSSID{ValueId::kHideSSID};
inline constexpr IntegerValue kMACFilterMode{ValueId::kMACFilterMode};
inline constexpr IntegerValue kMultiDomainCapability{ValueId::kMultiDomainCapability};
inline constexpr IntegerValue kOperationRegion{ValueId::kOperationRegion};
inline constexpr IntegerValue kCountrySelection{ValueId::kCountrySelection};
inline constexpr TextValue kProfileLink{ValueId::kProfileLink};
}  // namespace stored

// A value outside low..high is taken as repair.
struct ValueRange {
  int low;
  int high;
  int repair;
  constexpr int Repaired(int value) const { return value >= low && value <= high ? value : repair; }
  // The highest value that stays as it is: the repair value when it lies just above the range (the
  // thresholds' "off").
  constexpr int Top() const { return repair == high + 1 ? repair : high; }
};

// The ranges the Advanced page shows besides the table: the adapter takes a threshold within the range, and
// the value above it switches the threshold off.
inline constexpr ValueRange kFragmentationRange{256, 2345, 2346};
inline constexpr ValueRange kRTSRange{0, 2346, 2347};
inline constexpr ValueRange kPowerSaveRange{0, 2, 0};
inline constexpr ValueRange kTxPowerLevelRange{0, 3, 0};

struct StoredValue {
  ValueId id;
  std::string_view name;
  ValueKind kind;
  ValueHome home;
  ValueModes modes;
  // Its field in a record; none for live-only values and the key set (ProfileSettings::WEPKeys).
  int32_t ProfileSettings::*integer = nullptr;
  std::string ProfileSettings::*text = nullptr;
  // What ResetToDefaults gives; none keeps what the record held.
  std::optional<int> default_integer;
  std::optional<std::string_view> default_text;
  // Repairs when ReadLiveRecord reads it; none takes it as stored.
  std::optional<ValueRange> on_read;
  // Repairs when the live record of a station or an access point is applied to the adapter.
  std::optional<ValueRange> on_apply_station;
  std::optional<ValueRange> on_apply_access_point;
  // A profile's value that the program reads but never writes.
  bool profile_read_only = false;
  // Whether ReadLiveRecord fills the record's field from the live record.
  bool in_live_record = true;
  // Texts longer than this are cut when read into a record; 0: no bound.
  size_t max_chars = 0;

  bool InLive() const { return (home & kLiveValue) != 0; }
  bool InProfile() const { return (home & kProfileValue) != 0; }
  bool InMode(int mode) const;
  // The value as applying the live record of mode takes it.
  int RepairedForApply(int mode, int value) const;
};

// The whole table, in the order a record's fields come.
std::span<const StoredValue> StoredValues();
// The description of a value by its name (case-insensitive, as the registry names values); null for a name
// the program does not store.
const StoredValue* FindStoredValue(std::string_view name);
const StoredValue& Describe(ValueId id);
inline const StoredValue& Describe(IntegerValue value) {
  return Describe(value.id);
}
inline const StoredValue& Describe(TextValue value) {
  return Describe(value.id);
}
// The name of the index'th value of a numbered set (the MAC filter's addresses, "MACFilterAddr<index>").
std::string NumberedValueName(ValueId set, size_t index);

}  // namespace wlan
