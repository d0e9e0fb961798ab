/*
 * Keeps named adapter profiles as a linked list of registry keys under Profile\<name>. The
 * application key's link value names the first profile, and each profile's link value names the
 * next. The cursor that FirstProfile, NextProfile and FindProfile leave on a profile selects the
 * profile for the single-value and record reads and writes, so those need a walk that stopped on a
 * profile. Live records sit in a separate section per operating mode. Values with secret names
 * pass through the SecretBox, and WEP keys are stored per slot under each key length.
 */
#include "store/profile_store.h"

#include <array>
#include <cctype>
#include <climits>

#include "platform/ascii_text.h"
#include "store/hex_text.h"
#include "store/value_schema.h"

namespace wlan {
namespace {

// The schema supplies one name for the link value, and it serves both as the application key's
// first link and as each profile's next link.
const std::string_view kProfileLink = Describe(stored::kProfileLink).name;
constexpr std::array<int, 3> kKeyLengths = {64, 128, 256};

// The leading decimal number of a text, as the C library's atoi reads it, kept within int.
int LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Only one sign is read, so "--5" reads as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping once the value passes INT_MAX + 1 keeps the long long from overflowing on a long
    // run of digits. Allowing INT_MAX + 1 itself lets "-2147483648" reach INT_MIN exactly, while
    // larger positives clamp to INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

bool IsSecretValueName(std::string_view name) {
  const std::string_view keys = Describe(ValueId::kWEPKey).name;
  // A name made of the key prefix, in any case, followed by a digit is secret. That covers every
  // name WEPKeyValueName builds, because the bit count comes right after the prefix.
  if (name.size() > keys.size() && EqualsNoCase(name.substr(0, keys.size()), keys) &&
      std::isdigit(static_cast<unsigned char>(name[keys.size()])))
    return true;
  const StoredValue* value = FindStoredValue(name);
  return value && value->kind == ValueKind::kSecret;
}

std::string WEPKeyValueName(int bits, int index) {
  // For 128 bits and slot 2, this gives the key name followed by "128_2".
  return std::string(Describe(ValueId::kWEPKey).name) + std::to_string(bits) + "_" + std::to_string(index);
}

std::string ProfileNameKey(std::string_view name) {
  // Walks, finds, duplicate checks and unlinking compare profiles by this key, never by their raw
  // names.
  return Upper(TrimmedBlanks(name));
}

std::string_view LiveSection(int mode) {
  if (mode == kStationMode) return "LastSetting\\Station\\";
  if (mode == kAccessPointMode) return "LastSetting\\AccessPoint\\";
  // Any other mode has no live section. Live reads then give empty text or -1, and live writes
  // fail.
  return {};
}

// The mode is held as a reference to the caller's atomic, so each live access sees the mode
// current at that moment.
ProfileStore::ProfileStore(AppProfile& profile, SecretBox& secrets, const std::atomic<int>& operating_mode)
    : profile_(profile), secrets_(secrets), operating_mode_(operating_mode) {}

std::string ProfileStore::ProfileKeyName(std::string_view name) const {
  return "Profile\\" + std::string(name);
}

std::string ProfileStore::LinkOf(std::string_view profile) const {
  if (profile.empty()) return {};
  return profile_.GetProfileString(ProfileKeyName(profile), kProfileLink);
}

int ProfileStore::FirstProfile(std::string& name) {
  name = profile_.GetProfileString("", kProfileLink);
  // A first name too long to be a profile name ends the walk at once, as if the list were empty.
  if (name.size() > kMaxProfileNameLength) name.clear();
  cursor_ = name;
  // Each walk starts a fresh set of visited names, which Step uses to stop at a cycle.
  walked_.clear();
  if (name.empty()) return -1;
  walked_.insert(ProfileNameKey(name));
  return 0;
}

int ProfileStore::NextProfile(std::string& name) {
  // The next name is the link value of the profile the cursor stands on. After the end the cursor
  // is empty, LinkOf gives empty, and the walk stays ended.
  return Step(LinkOf(cursor_), name);
}

int ProfileStore::Step(std::string next, std::string& name) {
  // A link back to a profile already walked would never end: treat it as the end of the list.
  if (!next.empty() && !walked_.insert(ProfileNameKey(next)).second) next.clear();
  name = next;
  cursor_ = name;
  return name.empty() ? -1 : 0;
}

int ProfileStore::FindProfile(std::string_view name) {
  const std::string key = ProfileNameKey(name);
  std::string current;
  // This moves the cursor: on a match it stands on that profile, and otherwise the walk leaves it
  // empty.
  for (int ok = FirstProfile(current); ok == 0; ok = NextProfile(current)) {
    if (ProfileNameKey(current) == key) return 0;
  }
  return -1;
}

int ProfileStore::AddProfile(std::string_view name) {
  // A name the registry cannot hold as one key, or one that would hide the whole list when first, is
  // refused, as is a profile the application's table has no room for.
  if (name.empty() || name.size() > kMaxProfileNameLength || name.find('\\') != std::string_view::npos)
    return -1;
  // Duplicates are found by ProfileNameKey comparison, not by exact name.
  if (FindProfile(name) == 0) return -1;
  std::string current;
  std::string last;
  size_t count = 0;
  // The walk finds the tail to link after and counts the profiles. A cycle ends it early, and the
  // new name then follows the last profile walked.
  for (int ok = FirstProfile(current); ok == 0; ok = NextProfile(current)) {
    last = current;
    ++count;
  }
  if (count >= kMaxProfiles) return -1;
  bool linked = last.empty() ? profile_.WriteProfileString("", kProfileLink, name)
                             : profile_.WriteProfileString(ProfileKeyName(last), kProfileLink, name);
  // The walks moved the cursor, so it is left empty. A caller must find the new profile before
  // reading or writing its values.
  cursor_.clear();
  if (!linked) return -1;
  const std::string key = profile_.SectionKey(ProfileKeyName(name));
  if (!profile_.Store().CreateKey(key)) return -1;
  // If the key already existed with a link value, removing that value keeps the new profile at the
  // end of the list instead of joining an older chain.
  profile_.Store().DeleteValue(key, kProfileLink);
  return 0;
}

int ProfileStore::UnlinkProfile(std::string_view name) {
  const std::string key = ProfileNameKey(name);
  std::string previous;
  std::string current = profile_.GetProfileString("", kProfileLink);
  std::unordered_set<std::string> seen;
  // This walk keeps its own visited set and leaves the cursor and walked_ untouched. It gives -1
  // at a cycle or at the end of the list.
  while (!current.empty() && seen.insert(ProfileNameKey(current)).second) {
    std::string next = LinkOf(current);
    if (ProfileNameKey(current) == key) {
      // The profile's successor takes its place in the link of the previous profile, or of the
      // application key when it was first. Its own key and values stay for DeleteProfileKey.
      bool written = previous.empty()
                         ? profile_.WriteProfileString("", kProfileLink, next)
                         : profile_.WriteProfileString(ProfileKeyName(previous), kProfileLink, next);
      return written ? 0 : -1;
    }
    previous = std::move(current);
    current = std::move(next);
  }
  return -1;
}

int ProfileStore::DeleteProfileKey(std::string_view name) {
  // An empty name would reach the key of all profiles.
  if (name.empty() || name.find('\\') != std::string_view::npos) return -1;
  // A backslash would let the name reach a key other than the profile's own.
  return DeleteKeyTree(profile_.Store(), profile_.SectionKey(ProfileKeyName(name))) ? 0 : -1;
}

std::string ProfileStore::ReadSecretAware(std::string_view section, std::string_view name) const {
  std::string text = profile_.GetProfileString(section, name);
  return IsSecretValueName(name) ? RevealStored(secrets_, text) : text;
}

bool ProfileStore::WriteSecretAware(std::string_view section, std::string_view name, std::string_view text) {
  // An empty text holds no secret: kept plain, it reads back without unprotecting anything.
  if (!IsSecretValueName(name) || text.empty()) return profile_.WriteProfileString(section, name, text);
  // A secret that cannot be protected is not written at all, never in the clear.
  auto sealed = secrets_.Protect(text);
  return sealed && profile_.WriteProfileString(section, name, *sealed);
}

std::string ProfileStore::ReadProfileNamed(std::string_view name) const {
  // With no profile under the cursor there is nothing to read: text reads give empty and integer
  // reads give -1.
  if (cursor_.empty()) return {};
  return ReadSecretAware(ProfileKeyName(cursor_), name);
}

int ProfileStore::ReadProfileInt(std::string_view name) const {
  if (cursor_.empty()) return -1;
  // A stored -1 and an absent or non-integer value both read as -1.
  return profile_.GetProfileInt(ProfileKeyName(cursor_), name, -1);
}

std::string ProfileStore::ReadNamedProfile(std::string_view profile, TextValue value) const {
  // This reads a named profile without moving the cursor. Any name AddProfile would refuse gives
  // empty text.
  if (profile.empty() || profile.size() > kMaxProfileNameLength ||
      profile.find('\\') != std::string_view::npos)
    return {};
  return ReadSecretAware(ProfileKeyName(profile), Describe(value).name);
}

int ProfileStore::WriteProfileNamed(std::string_view name, std::string_view text) {
  // An empty text is refused with -1. WriteProfile(const ProfileSettings&) skips empty texts
  // before calling here, so they do not count as failures there.
  if (cursor_.empty() || text.empty()) return -1;
  return WriteSecretAware(ProfileKeyName(cursor_), name, text) ? 0 : -1;
}

std::string ProfileStore::ReadProfile(TextValue value) const {
  return ReadProfileNamed(Describe(value).name);
}

int ProfileStore::ReadProfile(IntegerValue value) const {
  return ReadProfileInt(Describe(value).name);
}

int ProfileStore::WriteProfile(TextValue value, std::string_view text) {
  return WriteProfileNamed(Describe(value).name, text);
}

int ProfileStore::WriteProfile(IntegerValue value, int number) {
  if (cursor_.empty()) return -1;
  return profile_.WriteProfileInt(ProfileKeyName(cursor_), Describe(value).name, number) ? 0 : -1;
}

int ProfileStore::ReadProfileToApply(ProfileSettings& record) const {
  if (ReadProfile(record) != 0) return -1;
  // A stored ad hoc channel is one less than the number (see StoredChannel), so it is raised back:
  // a stored 5 applies as 6.
  if (record.NetworkType == 0) record.Channel += 1;
  return 0;
}

int ProfileStore::ReadProfile(ProfileSettings& r) const {
  for (const StoredValue& value : StoredValues()) {
    // Values outside the profile are skipped. An integer missing from the profile reads as -1 and
    // a text as empty.
    if (!value.InProfile()) continue;
    if (value.integer) {
      r.*value.integer = ReadProfileInt(value.name);
    } else if (value.text) {
      r.*value.text = ReadProfileNamed(value.name);
    } else if (value.kind == ValueKind::kKeySet) {
      // Every length of every slot is read. An empty or placeholder text leaves the slot alone, so
      // the slot gets its real key whatever its length; if several lengths hold real keys, the
      // last length read wins.
      for (int bits : kKeyLengths) {
        for (int index = 0; index < 4; ++index) {
          std::string text = ReadProfileNamed(WEPKeyValueName(bits, index));
          if (!text.empty() && !IsPlaceholderKeyText(text)) r.WEPKeys[index] = std::move(text);
        }
      }
    }
  }
  return 0;
}

int ProfileStore::WriteProfile(const ProfileSettings& r) {
  if (cursor_.empty()) return -1;
  bool failed = false;
  // An empty text keeps what the profile held: that is not a failure.
  auto text = [&](std::string_view name, const std::string& value) {
    if (!value.empty() && WriteProfileNamed(name, value) != 0) failed = true;
  };
  for (const StoredValue& value : StoredValues()) {
    // Read-only values are read from profiles but never written back.
    if (!value.InProfile() || value.profile_read_only) continue;
    if (value.integer) {
      if (WriteProfile(IntegerValue{value.id}, r.*value.integer) != 0) failed = true;
    } else if (value.text) {
      text(value.name, r.*value.text);
    } else if (value.kind == ValueKind::kKeySet) {
      // Each slot's key under its own length; the other lengths of the slot hold the placeholder.
      for (int bits : kKeyLengths) {
        // All twelve names, three lengths by four slots, get the placeholder first. The loop below
        // then overwrites each slot's name for its key's length: a 26-character key in slot 0
        // replaces the placeholder under 128 bits.
        const std::string placeholder = PlaceholderKeyText(bits);
        for (int index = 0; index < 4; ++index) text(WEPKeyValueName(bits, index), placeholder);
      }
      for (int index = 0; index < 4; ++index) {
        const std::string& key = r.WEPKeys[index];
        // An empty key writes nothing and leaves the placeholders. A key of any other length is
        // written under 64 bits, as KeyBitsFromText chooses.
        text(WEPKeyValueName(KeyBitsFromText(key), index), key);
      }
    }
  }
  // Every value is attempted even after a failure, and the result says only whether any write
  // failed.
  return failed ? -1 : 0;
}

std::string ProfileStore::ReadLiveNamed(int mode, std::string_view name) const {
  std::string_view section = LiveSection(mode);
  if (section.empty()) return {};
  return ReadSecretAware(section, name);
}

int ProfileStore::ReadLiveInt(std::string_view name) const {
  std::string text = ReadLiveNamed(OperatingMode(), name);
  // Live integers are kept as text. A missing value reads as -1, and otherwise the leading number
  // is read: "12abc" gives 12 and "abc" gives 0.
  return text.empty() ? -1 : LeadingInt(text);
}

int ProfileStore::WriteLiveNamed(int mode, std::string_view name, std::string_view text) {
  std::string_view section = LiveSection(mode);
  if (section.empty()) return -1;
  return WriteSecretAware(section, name, text) ? 0 : -1;
}

std::string ProfileStore::ReadLive(int mode, TextValue value) const {
  return ReadLiveNamed(mode, Describe(value).name);
}

int ProfileStore::ReadLive(IntegerValue value) const {
  return ReadLiveInt(Describe(value).name);
}

int ProfileStore::WriteLive(int mode, TextValue value, std::string_view text) {
  return WriteLiveNamed(mode, Describe(value).name, text);
}

int ProfileStore::WriteLive(int mode, IntegerValue value, int number) {
  // Integers go into the live section as decimal text, which ReadLiveInt parses back.
  return WriteLiveNamed(mode, Describe(value).name, std::to_string(number));
}

int ProfileStore::ReadLiveRecord(ProfileSettings& r) const {
  const int mode = OperatingMode();
  for (const StoredValue& value : StoredValues()) {
    // Only values marked as live, as profile and as part of the live record are read. The record's
    // other fields keep what the caller put in them.
    if (!value.InLive() || !value.InProfile() || !value.in_live_record) continue;
    if (value.integer) {
      int stored = ReadLiveInt(value.name);
      // Where the schema has a repair, the stored number, including -1 for a missing value, passes
      // through it before reaching the record.
      r.*value.integer = value.on_read ? value.on_read->Repaired(stored) : stored;
    } else if (value.text) {
      std::string text = ReadLiveNamed(mode, value.name);
      // A text longer than the schema's limit is cut to that limit, and a limit of 0 means no cut.
      if (value.max_chars != 0 && text.size() > value.max_chars) text.resize(value.max_chars);
      r.*value.text = std::move(text);
    } else if (value.kind == ValueKind::kKeySet) {
      std::array<uint8_t, kMaxKeyBytes> key{};
      for (int bits : kKeyLengths) {
        for (int index = 0; index < 4; ++index) {
          // Unlike profile keys, live keys are read as bytes and then turned back into spaced hex.
          // A missing key comes back as placeholder bytes and is skipped below.
          ReadLiveKey(bits, index, key);
          std::string text =
              BytesToHexText(std::span<const uint8_t>(key.data(), KeyBytesForBits(bits)), true);
          if (!text.empty() && !IsPlaceholderKeyText(text)) r.WEPKeys[index] = std::move(text);
        }
      }
    }
  }
  return 0;
}

int ProfileStore::ReadLiveKey(int bits, int index, std::span<uint8_t> out) const {
  const size_t n = KeyBytesForBits(bits);
  // Unknown lengths, slots outside 0 to 3 and a buffer too small for the key are rejected.
  if (n == 0 || index < 0 || index > 3 || out.size() < n) return -1;
  // The whole buffer is zeroed, so bytes past this key's length never carry an earlier key.
  std::fill(out.begin(), out.end(), uint8_t{0});
  std::string text = ReadLiveNamed(OperatingMode(), WEPKeyValueName(bits, index));
  if (text.empty()) {
    // A missing key reads as the placeholder bytes 0x10, 0x11 and so on, so callers see the
    // never-entered key rather than zeros.
    FillPlaceholderKey(out.first(n));
    return 0;
  }
  // A text of 100 characters or more is cut to 99 before parsing. HexTextToBytes then fills at
  // most n bytes and leaves zeros where the text runs short.
  if (text.size() >= 100) text.resize(99);
  HexTextToBytes(text, out.first(n));
  return 0;
}

}  // namespace wlan
