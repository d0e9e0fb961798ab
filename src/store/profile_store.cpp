#include "store/profile_store.h"

#include <array>
#include <cctype>
#include <climits>

#include "platform/ascii_text.h"
#include "store/hex_text.h"

namespace wlan {
namespace {

constexpr std::string_view kProfileLink = "ProfileLink";
constexpr std::array<int, 3> kKeyLengths = {64, 128, 256};

// The leading decimal number of a text, as the C library's atoi reads it, kept within int.
int LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int InRangeOr(int value, int low, int high, int otherwise) {
  return value >= low && value <= high ? value : otherwise;
}

}  // namespace

bool IsSecretValueName(std::string_view name) {
  if (name.size() > 6 && EqualsNoCase(name.substr(0, 6), "WEPKey") &&
      std::isdigit(static_cast<unsigned char>(name[6])))
    return true;
  return EqualsNoCase(name, "Dot1xPassphrase") || EqualsNoCase(name, "Dot1xPassword");
}

std::string WEPKeyValueName(int bits, int index) {
  return "WEPKey" + std::to_string(bits) + "_" + std::to_string(index);
}

std::string ProfileNameKey(std::string_view name) {
  size_t begin = name.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = name.find_last_not_of(' ');
  return Upper(name.substr(begin, end - begin + 1));
}

std::string_view LiveSection(int mode) {
  if (mode == kStationMode) return "LastSetting\\Station\\";
  if (mode == kAccessPointMode) return "LastSetting\\AccessPoint\\";
  return {};
}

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
  if (name.size() > kMaxProfileNameLength) name.clear();
  cursor_ = name;
  walked_.clear();
  if (name.empty()) return -1;
  walked_.insert(ProfileNameKey(name));
  return 0;
}

int ProfileStore::NextProfile(std::string& name) {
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
  if (FindProfile(name) == 0) return -1;
  std::string current;
  std::string last;
  size_t count = 0;
  for (int ok = FirstProfile(current); ok == 0; ok = NextProfile(current)) {
    last = current;
    ++count;
  }
  if (count >= kMaxProfiles) return -1;
  bool linked = last.empty() ? profile_.WriteProfileString("", kProfileLink, name)
                             : profile_.WriteProfileString(ProfileKeyName(last), kProfileLink, name);
  cursor_.clear();
  if (!linked) return -1;
  const std::string key = profile_.SectionKey(ProfileKeyName(name));
  if (!profile_.Store().CreateKey(key)) return -1;
  profile_.Store().DeleteValue(key, kProfileLink);
  return 0;
}

int ProfileStore::UnlinkProfile(std::string_view name) {
  const std::string key = ProfileNameKey(name);
  std::string previous;
  std::string current = profile_.GetProfileString("", kProfileLink);
  std::unordered_set<std::string> seen;
  while (!current.empty() && seen.insert(ProfileNameKey(current)).second) {
    std::string next = LinkOf(current);
    if (ProfileNameKey(current) == key) {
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
  return DeleteKeyTree(profile_.Store(), profile_.SectionKey(ProfileKeyName(name))) ? 0 : -1;
}

std::string ProfileStore::ReadSecretAware(std::string_view section, std::string_view name) const {
  std::string text = profile_.GetProfileString(section, name);
  return IsSecretValueName(name) ? RevealStored(secrets_, text) : text;
}

bool ProfileStore::WriteSecretAware(std::string_view section, std::string_view name, std::string_view text) {
  if (!IsSecretValueName(name)) return profile_.WriteProfileString(section, name, text);
  // A secret that cannot be protected is not written at all, never in the clear.
  auto sealed = secrets_.Protect(text);
  return sealed && profile_.WriteProfileString(section, name, *sealed);
}

std::string ProfileStore::ReadProfileText(std::string_view name) const {
  if (cursor_.empty()) return {};
  return ReadSecretAware(ProfileKeyName(cursor_), name);
}

int ProfileStore::ReadProfileInt(std::string_view name) const {
  if (cursor_.empty()) return -1;
  return profile_.GetProfileInt(ProfileKeyName(cursor_), name, -1);
}

int ProfileStore::WriteProfileText(std::string_view name, std::string_view text) {
  if (cursor_.empty() || text.empty()) return -1;
  return WriteSecretAware(ProfileKeyName(cursor_), name, text) ? 0 : -1;
}

int ProfileStore::WriteProfileInt(std::string_view name, int value) {
  if (cursor_.empty()) return -1;
  return profile_.WriteProfileInt(ProfileKeyName(cursor_), name, value) ? 0 : -1;
}

int ProfileStore::ReadProfileToApply(ProfileSettings& record) const {
  if (ReadProfile(record) != 0) return -1;
  if (record.NetworkType == 0) record.Channel += 1;
  return 0;
}

int ProfileStore::ReadProfile(ProfileSettings& r) const {
  r.RadioHexString = ReadProfileInt("RadioHexString");
  r.Channel = ReadProfileInt("Channel");
  r.SSID = ReadProfileText("SSID");
  r.NetworkType = ReadProfileInt("NetworkType");
  r.DesiredRate = ReadProfileText("DesiredRate");
  r.AuthenticationMode = ReadProfileInt("AuthenticationMode");
  r.WEPStatus = ReadProfileInt("WEPStatus");
  r.WEPDefaultKeyId = ReadProfileInt("WEPDefaultKeyId");
  r.WEPKeyLength = ReadProfileInt("WEPKeyLength");
  for (int bits : kKeyLengths) {
    for (int index = 0; index < 4; ++index) {
      std::string text = ReadProfileText(WEPKeyValueName(bits, index));
      if (!text.empty() && !IsPlaceholderKeyText(text)) r.WEPKeys[index] = std::move(text);
    }
  }
  r.PowerSaveMode = ReadProfileInt("PowerSaveMode");
  r.FragmentationThreshold = ReadProfileInt("FragmentationThreshold");
  r.RTSThreshold = ReadProfileInt("RTSThreshold");
  r.PreambleMode = ReadProfileInt("PreambleMode");
  r.Dot1xProtocol = ReadProfileInt("Dot1xProtocol");
  r.Dot1xPassphrase = ReadProfileText("Dot1xPassphrase");
  r.Dot1xPassphraseFormat = ReadProfileInt("Dot1xPassphraseFormat");
  r.Dot1xUsername = ReadProfileText("Dot1xUsername");
  r.Dot1xPassword = ReadProfileText("Dot1xPassword");
  r.Dot1xValidateServerCertificate = ReadProfileInt("Dot1xValidateServerCertificate");
  r.Dot1xCertSubject = ReadProfileText("Dot1xCertSubject");
  r.Dot1xCertIssuer = ReadProfileText("Dot1xCertIssuer");
  r.Dot1xRC4WEP = ReadProfileInt("Dot1xRC4WEP");
  return 0;
}

int ProfileStore::WriteProfile(const ProfileSettings& r) {
  if (cursor_.empty()) return -1;
  bool failed = false;
  auto text = [&](std::string_view name, const std::string& value) {
    // An empty text keeps what the profile held: that is not a failure.
    if (!value.empty() && WriteProfileText(name, value) != 0) failed = true;
  };
  auto integer = [&](std::string_view name, int value) {
    if (WriteProfileInt(name, value) != 0) failed = true;
  };
  integer("Channel", r.Channel);
  text("SSID", r.SSID);
  integer("NetworkType", r.NetworkType);
  text("DesiredRate", r.DesiredRate);
  integer("AuthenticationMode", r.AuthenticationMode);
  integer("WEPStatus", r.WEPStatus);
  integer("WEPDefaultKeyId", r.WEPDefaultKeyId);
  integer("WEPKeyLength", r.WEPKeyLength);
  for (int bits : kKeyLengths) {
    const std::string placeholder = PlaceholderKeyText(bits);
    for (int index = 0; index < 4; ++index) text(WEPKeyValueName(bits, index), placeholder);
  }
  for (int index = 0; index < 4; ++index) {
    const std::string& key = r.WEPKeys[index];
    text(WEPKeyValueName(KeyBitsFromText(key), index), key);
  }
  integer("PowerSaveMode", r.PowerSaveMode);
  integer("FragmentationThreshold", r.FragmentationThreshold);
  integer("RTSThreshold", r.RTSThreshold);
  integer("PreambleMode", r.PreambleMode);
  integer("Dot1xProtocol", r.Dot1xProtocol);
  text("Dot1xPassphrase", r.Dot1xPassphrase);
  integer("Dot1xPassphraseFormat", r.Dot1xPassphraseFormat);
  text("Dot1xUsername", r.Dot1xUsername);
  text("Dot1xPassword", r.Dot1xPassword);
  text("Dot1xCertSubject", r.Dot1xCertSubject);
  text("Dot1xCertIssuer", r.Dot1xCertIssuer);
  integer("Dot1xRC4WEP", r.Dot1xRC4WEP);
  integer("RadioHexString", r.RadioHexString);
  return failed ? -1 : 0;
}

std::string ProfileStore::ReadLiveText(int mode, std::string_view name) const {
  std::string_view section = LiveSection(mode);
  if (section.empty()) return {};
  return ReadSecretAware(section, name);
}

int ProfileStore::ReadLiveInt(std::string_view name) const {
  std::string text = ReadLiveText(OperatingMode(), name);
  return text.empty() ? -1 : LeadingInt(text);
}

int ProfileStore::WriteLiveText(int mode, std::string_view name, std::string_view text) {
  std::string_view section = LiveSection(mode);
  if (section.empty()) return -1;
  return WriteSecretAware(section, name, text) ? 0 : -1;
}

int ProfileStore::WriteLiveInt(int mode, std::string_view name, int value) {
  return WriteLiveText(mode, name, std::to_string(value));
}

int ProfileStore::ReadLiveRecord(ProfileSettings& r) const {
  r.PreambleMode = InRangeOr(ReadLiveInt("PreambleMode"), 0, 2, 0);
  r.RadioHexString = InRangeOr(ReadLiveInt("RadioHexString"), 0, 1, 0);
  r.NetworkType = InRangeOr(ReadLiveInt("NetworkType"), 0, 4, 1);
  r.Channel = InRangeOr(ReadLiveInt("Channel"), 0, 99, 6);
  r.SSID = ReadLiveText(OperatingMode(), "SSID").substr(0, kMaxSSIDLength);
  r.WEPKeyLength = InRangeOr(ReadLiveInt("WEPKeyLength"), 64, 256, 64);
  r.WEPDefaultKeyId = InRangeOr(ReadLiveInt("WEPDefaultKeyId"), 0, 3, 0);
  r.AuthenticationMode = InRangeOr(ReadLiveInt("AuthenticationMode"), 0, 7, 2);
  r.FragmentationThreshold = InRangeOr(ReadLiveInt("FragmentationThreshold"), 256, 2345, 2346);
  r.RTSThreshold = InRangeOr(ReadLiveInt("RTSThreshold"), 0, 2346, 2347);
  r.WEPStatus = InRangeOr(ReadLiveInt("WEPStatus"), 0, 7, 1);
  r.PowerSaveMode = InRangeOr(ReadLiveInt("PowerSaveMode"), 0, 2, 0);
  r.Dot1xProtocol = ReadLiveInt("Dot1xProtocol");
  r.Dot1xPassphraseFormat = ReadLiveInt("Dot1xPassphraseFormat");
  r.Dot1xRC4WEP = ReadLiveInt("Dot1xRC4WEP");
  const int mode = OperatingMode();
  r.Dot1xPassphrase = ReadLiveText(mode, "Dot1xPassphrase");
  r.Dot1xUsername = ReadLiveText(mode, "Dot1xUsername");
  r.Dot1xPassword = ReadLiveText(mode, "Dot1xPassword");
  r.Dot1xCertSubject = ReadLiveText(mode, "Dot1xCertSubject");
  r.Dot1xCertIssuer = ReadLiveText(mode, "Dot1xCertIssuer");
  std::array<uint8_t, kMaxKeyBytes> key{};
  for (int bits : kKeyLengths) {
    for (int index = 0; index < 4; ++index) {
      ReadLiveKey(bits, index, key);
      std::string text = BytesToHexText(std::span<const uint8_t>(key.data(), KeyBytesForBits(bits)), true);
      if (!text.empty() && !IsPlaceholderKeyText(text)) r.WEPKeys[index] = std::move(text);
    }
  }
  return 0;
}

int ProfileStore::ReadLiveKey(int bits, int index, std::span<uint8_t> out) const {
  const size_t n = KeyBytesForBits(bits);
  if (n == 0 || index < 0 || index > 3 || out.size() < n) return -1;
  std::fill(out.begin(), out.end(), uint8_t{0});
  std::string text = ReadLiveText(OperatingMode(), WEPKeyValueName(bits, index));
  if (text.empty()) {
    FillPlaceholderKey(out.first(n));
    return 0;
  }
  if (text.size() >= 100) text.resize(99);
  HexTextToBytes(text, out.first(n));
  return 0;
}

}  // namespace wlan
