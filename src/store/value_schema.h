// Every value the program stores, described once: its name and kind, where it lives (the live records, the
// profiles), which operating modes have it, its field in ProfileSettings, the default a new record gets, and
// the ranges it must lie in when the live record is read and when it is applied, with the value that
// replaces one outside. The store's reads, writes and repairs and the record application come from this
// table; a page's control binds to a value by its name.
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

// A value outside low..high is taken as repair.
struct ValueRange {
  int low;
  int high;
  int repair;
  int Repaired(int value) const { return value >= low && value <= high ? value : repair; }
};

struct StoredValue {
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
// The description of a value the program names in its code; a name missing from the table answers with an
// integer without ranges (value_schema_test lists the names the code looks up).
const StoredValue& StoredValueNamed(std::string_view name);

}  // namespace wlan
