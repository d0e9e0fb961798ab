// The registry store of the live records and of the named profiles, with its cursor.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/secret_box.h"
#include "store/app_profile.h"
#include "store/profile_settings.h"
#include "store/value_schema.h"

namespace wlan {

inline constexpr int kStationMode = 0;
inline constexpr int kAccessPointMode = 1;
inline constexpr size_t kMaxProfileNameLength = 32;
// The application's profile table holds this many profiles; the store keeps the list within it.
inline constexpr size_t kMaxProfiles = 100;
inline constexpr size_t kMaxSSIDLength = 32;

// Keys, passphrases and passwords are kept protected at rest.
bool IsSecretValueName(std::string_view name);
// "WEPKey<bits>_<index>".
std::string WEPKeyValueName(int bits, int index);
// Trimmed of blanks and folded to upper case: the identity of a profile name.
std::string ProfileNameKey(std::string_view name);

class ProfileStore {
 public:
  // operating_mode selects the live record read when no mode is given; it is owned by the program context.
  ProfileStore(AppProfile& profile, SecretBox& secrets, const std::atomic<int>& operating_mode);

  // Profile list. Walks stop at a name seen before in the same walk, so a list that loops still ends.
  int FirstProfile(std::string& name);
  int NextProfile(std::string& name);
  int FindProfile(std::string_view name);
  int AddProfile(std::string_view name);
  int UnlinkProfile(std::string_view name);
  int DeleteProfileKey(std::string_view name);
  const std::string& Cursor() const { return cursor_; }

  // Values of the profile under the cursor. A number absent (or no cursor) reads -1.
  std::string ReadProfile(TextValue value) const;
  int ReadProfile(IntegerValue value) const;
  int WriteProfile(TextValue value, std::string_view text);
  int WriteProfile(IntegerValue value, int number);
  // By a name the value table gives (its loops, the numbered keys): the stored text as it stands.
  std::string ReadProfileNamed(std::string_view name) const;
  int WriteProfileNamed(std::string_view name, std::string_view text);
  int ReadProfile(ProfileSettings& record) const;
  // One text value of a named profile, without walking the list or moving the cursor: what a reader that
  // needs only a profile's SSID takes instead of its whole (decrypted) record.
  std::string ReadNamedProfile(std::string_view profile, TextValue value) const;
  // ReadProfile with the channel of an ad hoc record (NetworkType 0) turned from its stored form, counted
  // from 0, into the channel number the adapter takes: what activating a profile applies.
  int ReadProfileToApply(ProfileSettings& record) const;
  int WriteProfile(const ProfileSettings& record);

  // Live records. A number is read from the operating mode's record, -1 when absent.
  std::string ReadLive(int mode, TextValue value) const;
  int ReadLive(IntegerValue value) const;
  int WriteLive(int mode, TextValue value, std::string_view text);
  int WriteLive(int mode, IntegerValue value, int number);
  // By a name the value table gives (its loops, the numbered keys and filter addresses): the stored text.
  std::string ReadLiveNamed(int mode, std::string_view name) const;
  int WriteLiveNamed(int mode, std::string_view name, std::string_view text);
  int ReadLiveRecord(ProfileSettings& record) const;
  int ReadLiveKey(int bits, int index, std::span<uint8_t> out) const;
  int OperatingMode() const { return operating_mode_.load(); }

 private:
  std::string ProfileKeyName(std::string_view name) const;
  // The stored ProfileLink of a profile, empty when absent.
  std::string LinkOf(std::string_view profile) const;
  int ReadProfileInt(std::string_view name) const;
  int ReadLiveInt(std::string_view name) const;
  std::string ReadSecretAware(std::string_view section, std::string_view name) const;
  bool WriteSecretAware(std::string_view section, std::string_view name, std::string_view text);
  int Step(std::string next, std::string& name);

  AppProfile& profile_;
  SecretBox& secrets_;
  const std::atomic<int>& operating_mode_;
  std::string cursor_;
  std::unordered_set<std::string> walked_;  // name keys of the current walk
};

// Section of a live record: "LastSetting\Station\" or "LastSetting\AccessPoint\"; empty for other modes.
std::string_view LiveSection(int mode);

}  // namespace wlan
