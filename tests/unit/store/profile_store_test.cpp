/*
 * Tests ProfileStore over an in-memory registry and a secret box kept in a temporary directory.
 * Profiles form a singly linked list in registry values: the app key's ProfileLink names the first
 * profile, and each Profile key's ProfileLink names the next. FindProfile sets the cursor that the
 * profile read and write calls need, and FirstProfile and NextProfile walk the list. Live records
 * under LastSetting hold one record per operating mode, and the shared mode value picks which one
 * is read. Secret values are stored protected and read back in clear.
 */
#include "store/profile_store.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "store/hex_text.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

constexpr std::string_view kApp = "Software\\OSTREL\\WlanUtility";

class ProfileStoreTest : public testing::Test {
 protected:
  // Reads the stored form directly, bypassing the store; "<absent>" tells a missing value apart
  // from an empty text.
  std::string Raw(std::string_view key, std::string_view name) {
    std::string path(kApp);
    if (!key.empty()) path += "\\" + std::string(key);
    return ReadText(reg_.CurrentUser(), path, name).value_or("<absent>");
  }
  // Plants values the store would not write itself, such as stale links or damaged secrets, and
  // fails the test if the write fails.
  void SetRaw(std::string_view key, std::string_view name, std::string_view text) {
    std::string path(kApp);
    if (!key.empty()) path += "\\" + std::string(key);
    ASSERT_TRUE(WriteText(reg_.CurrentUser(), path, name, text));
  }
  void SetLinks(const std::vector<std::pair<std::string, std::string>>& links) {
    for (auto& [from, to] : links) SetRaw(from.empty() ? "" : "Profile\\" + from, "ProfileLink", to);
  }
  // Collects names until a walk call returns non-zero, the same stop rule callers of the store
  // use.
  std::vector<std::string> Walk() {
    std::vector<std::string> names;
    std::string name;
    for (int ok = store_.FirstProfile(name); ok == 0; ok = store_.NextProfile(name)) names.push_back(name);
    return names;
  }

  // Members are built in declaration order, so reg_ exists before profile_ uses it, and dir_
  // exists before secrets_ places its key file inside it.
  test::TempDir dir_;
  MemoryRegistry reg_;
  AppProfile profile_{reg_.CurrentUser(), "WlanUtility"};
  GcryptSecretBox secrets_{dir_.path() / "secret.key"};
  // Shared with the store, which reads it to choose the live record; tests assign it to switch
  // modes.
  std::atomic<int> mode_{kStationMode};
  ProfileStore store_{profile_, secrets_, mode_};
};

// An empty list returns -1 and clears the stale name. The first add writes the head link and
// creates the key with no link of its own, and it does not set the cursor.
TEST_F(ProfileStoreTest, EmptyListThenFirstProfile) {
  std::string name = "stale";
  EXPECT_EQ(store_.FirstProfile(name), -1);
  EXPECT_EQ(name, "");
  EXPECT_EQ(store_.FindProfile("Home"), -1);
  EXPECT_EQ(store_.Cursor(), "");

  EXPECT_EQ(store_.AddProfile("Home"), 0);
  EXPECT_EQ(Raw("", "ProfileLink"), "Home");
  EXPECT_TRUE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\Profile\\Home"));
  EXPECT_EQ(Raw("Profile\\Home", "ProfileLink"), "<absent>");
  EXPECT_EQ(store_.Cursor(), "");
}

// Names match after trimming and case folding, so " home " is a duplicate, and the cursor keeps
// the stored spelling.
TEST_F(ProfileStoreTest, NamesCompareTrimmedAndFolded) {
  ASSERT_EQ(store_.AddProfile("Home"), 0);
  EXPECT_EQ(store_.AddProfile(" home "), -1);
  EXPECT_EQ(store_.FindProfile("HOME"), 0);
  EXPECT_EQ(store_.Cursor(), "Home");
  EXPECT_EQ(store_.AddProfile(""), -1);
}

TEST_F(ProfileStoreTest, AddAppendsAndClearsAStaleLink) {
  SetRaw("Profile\\C", "ProfileLink", "A");  // left over from an earlier unlink
  // Each add appends at the end. Adding C removes its leftover link, so the walk ends at C instead
  // of looping back to A.
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(store_.AddProfile(name), 0) << name;
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Raw("Profile\\C", "ProfileLink"), "<absent>");
}

TEST_F(ProfileStoreTest, UnlinkEachPosition) {
  struct Case {
    const char* name;
    const char* unlink;
    std::vector<std::string> remaining;
  };
  const Case cases[] = {
      {"first, by another case", "a", {"B", "C"}},
      {"middle", "B", {"A", "C"}},
      {"last", "C", {"A", "B"}},
  };
  // Each case gets a fresh registry and store so the unlinks do not affect each other; only
  // secrets_ is shared.
  for (const Case& c : cases) {
    MemoryRegistry reg;
    AppProfile profile(reg.CurrentUser(), "WlanUtility");
    ProfileStore store(profile, secrets_, mode_);
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(store.AddProfile(name), 0);
    EXPECT_EQ(store.UnlinkProfile(c.unlink), 0) << c.name;
    std::vector<std::string> names;
    std::string name;
    for (int ok = store.FirstProfile(name); ok == 0; ok = store.NextProfile(name)) names.push_back(name);
    EXPECT_EQ(names, c.remaining) << c.name;
    // Unlinking only rewrites links, and the profile's key remains.
    EXPECT_TRUE(reg.CurrentUser().KeyExists(std::string(kApp) + "\\Profile\\" + c.unlink)) << c.name;
  }
  // Unlinking the last writes the empty text as the new last profile's link.
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(store_.AddProfile(name), 0);
  ASSERT_EQ(store_.UnlinkProfile("C"), 0);
  EXPECT_EQ(Raw("Profile\\B", "ProfileLink"), "");
  // A repeated unlink and an unknown name both give -1.
  EXPECT_EQ(store_.UnlinkProfile("C"), -1);
  EXPECT_EQ(store_.UnlinkProfile("Nobody"), -1);
}

// A head name over 32 characters makes the walk yield nothing; exactly 32 is read.
TEST_F(ProfileStoreTest, OverlongFirstNameHidesTheList) {
  SetLinks({{"", std::string(33, 'x')}});
  EXPECT_TRUE(Walk().empty());
  SetLinks({{"", std::string(32, 'x')}});
  EXPECT_EQ(Walk().size(), 1u);
}

// The walk stops at a name already seen under case folding, so B to a ends after B. A link to a
// profile without a key is still yielded and ends the walk, and a profile off the list does not
// take part.
TEST_F(ProfileStoreTest, LoopingAndDanglingListsEnd) {
  // A -> B -> a (a loop through another spelling), and a profile linking to itself.
  SetLinks({{"", "A"}, {"A", "B"}, {"B", "a"}});
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(store_.FindProfile("C"), -1);
  EXPECT_EQ(store_.Cursor(), "");
  EXPECT_EQ(store_.UnlinkProfile("C"), -1);
  // Adding repairs the loop: the new profile becomes the end.
  EXPECT_EQ(store_.AddProfile("C"), 0);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "B", "C"}));

  // A link back to itself in another case ends the list after one name.
  SetLinks({{"", "Self"}, {"Self", "SELF"}});
  EXPECT_EQ(Walk(), (std::vector<std::string>{"Self"}));

  SetLinks({{"", "A"}, {"A", "Ghost"}, {"B", ""}});
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "Ghost"}));
}

// Names over 32 characters are refused, and so is a backslash, which would split the Profile key
// path. The total is capped at kMaxProfiles, and finding P99 shows that cap is at least 100.
TEST_F(ProfileStoreTest, AddRefusesWhatTheListCannotHold) {
  EXPECT_EQ(store_.AddProfile(std::string(33, 'n')), -1);
  EXPECT_EQ(store_.AddProfile("a\\b"), -1);
  EXPECT_EQ(store_.AddProfile(std::string(32, 'n')), 0);
  for (size_t i = 1; i < kMaxProfiles; ++i) ASSERT_EQ(store_.AddProfile("P" + std::to_string(i)), 0) << i;
  EXPECT_EQ(Walk().size(), kMaxProfiles);
  EXPECT_EQ(store_.AddProfile("One too many"), -1);
  EXPECT_EQ(store_.FindProfile("P99"), 0);
}

// Deletion takes the key with all its subkeys and leaves siblings. An empty name fails without
// touching the Profile key itself, and a missing name fails.
TEST_F(ProfileStoreTest, DeleteProfileKeyRemovesSubkeys) {
  ASSERT_EQ(store_.AddProfile("Home"), 0);
  SetRaw("Profile\\Home\\Nested\\Deeper", "x", "1");
  SetRaw("Profile\\Other", "x", "1");
  EXPECT_EQ(store_.DeleteProfileKey("Home"), 0);
  EXPECT_FALSE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\Profile\\Home"));
  EXPECT_TRUE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\Profile\\Other"));
  EXPECT_EQ(store_.DeleteProfileKey(""), -1);
  EXPECT_TRUE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\Profile"));
  EXPECT_EQ(store_.DeleteProfileKey("Missing"), -1);
}

// With no cursor, every write fails and nothing is created, not even the Profile key.
TEST_F(ProfileStoreTest, ProfileValuesNeedACursor) {
  EXPECT_EQ(store_.WriteProfile(stored::kChannel, 3), -1);
  EXPECT_EQ(store_.WriteProfile(stored::kSSID, "x"), -1);
  ProfileSettings record;
  ResetToDefaults(record);
  EXPECT_EQ(store_.WriteProfile(record), -1);
  EXPECT_FALSE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\Profile"));
}

// An unset integer reads -1 and an unset text reads "". A profile write refuses an empty text, and
// negative integers round-trip.
TEST_F(ProfileStoreTest, ProfileValueKinds) {
  ASSERT_EQ(store_.AddProfile("Home"), 0);
  ASSERT_EQ(store_.FindProfile("Home"), 0);
  EXPECT_EQ(store_.ReadProfile(stored::kChannel), -1);
  EXPECT_EQ(store_.ReadProfile(stored::kSSID), "");
  EXPECT_EQ(store_.WriteProfile(stored::kSSID, ""), -1);
  EXPECT_EQ(store_.WriteProfile(stored::kChannel, -7), 0);
  EXPECT_EQ(store_.ReadProfile(stored::kChannel), -7);
  SetRaw("Profile\\Home", "NetworkType", "1");  // an integer stored as text is not an integer
  EXPECT_EQ(store_.ReadProfile(stored::kNetworkType), -1);
}

// A record with fields moved off the defaults, with secrets set and keys in three sizes and both
// forms: index 0 is 5 spaced pairs, 1 is 26 packed digits, 2 is empty, and 3 is 29 spaced pairs.
ProfileSettings FullRecord() {
  ProfileSettings r;
  ResetToDefaults(r);
  r.SSID = "Office";
  r.Channel = 11;
  r.NetworkType = 1;
  r.DesiredRate = "02 04 0B 16 0C 12 18 24 30 48 60 6C 00 00 00 00";
  r.AuthenticationMode = 7;
  r.WEPStatus = 6;
  r.WEPKeys = {"01 02 03 04 05", "0102030405060708090A0B0C0D", "",
               "AA BB CC DD EE FF 00 11 22 33 44 55 66 77 88 "
               "99 AA BB CC DD EE FF 00 11 22 33 44 55 66"};
  r.WEPDefaultKeyId = 1;
  r.WEPKeyLength = 128;
  r.PowerSaveMode = 2;
  r.FragmentationThreshold = 1500;
  r.RTSThreshold = 500;
  r.PreambleMode = 1;
  r.Dot1xProtocol = 1;
  r.Dot1xPassphrase = "correct horse battery staple";
  r.Dot1xPassphraseFormat = 0;
  r.Dot1xUsername = "alice";
  r.Dot1xPassword = "s3cret";
  r.Dot1xCertSubject = "CN=alice";
  r.Dot1xCertIssuer = "CN=Example CA";
  r.Dot1xRC4WEP = 1;
  r.RadioHexString = 1;
  return r;
}

TEST_F(ProfileStoreTest, WriteThenReadProfileRoundTrips) {
  ASSERT_EQ(store_.AddProfile("Office"), 0);
  ASSERT_EQ(store_.FindProfile("Office"), 0);
  ProfileSettings written = FullRecord();
  ASSERT_EQ(store_.WriteProfile(written), 0);

  ProfileSettings read;
  // A text planted under an integer name reads as -1, the same as an unset integer.
  SetRaw("Profile\\Office", "Dot1xValidateServerCertificate", "unused");
  ASSERT_EQ(store_.ReadProfile(read), 0);
  written.WEPKeys[2] = "";                      // an empty key keeps the placeholder, which reads as no key
  written.Dot1xValidateServerCertificate = -1;  // never written by the program
  // Whole-record equality, so each key text comes back in the form it was written, packed or
  // spaced.
  EXPECT_EQ(read, written);
}

// For network type 0 the applied channel is the stored one plus one (4 gives 5, 0 gives 1); the
// other types pass through unchanged.
TEST_F(ProfileStoreTest, ReadToApplyTurnsAnAdHocChannelIntoItsNumber) {
  struct Case {
    int network_type;
    int stored_channel;
    int applied_channel;
  };
  const Case cases[] = {{0, 4, 5}, {0, 0, 1}, {1, 6, 6}, {3, 10, 10}};
  ASSERT_EQ(store_.AddProfile("P"), 0);
  for (const Case& c : cases) {
    ASSERT_EQ(store_.FindProfile("P"), 0);
    ProfileSettings record;
    ResetToDefaults(record);
    record.NetworkType = c.network_type;
    record.Channel = c.stored_channel;
    ASSERT_EQ(store_.WriteProfile(record), 0);
    ProfileSettings read;
    ASSERT_EQ(store_.ReadProfileToApply(read), 0);
    EXPECT_EQ(read.Channel, c.applied_channel) << c.network_type << " " << c.stored_channel;
    EXPECT_EQ(store_.ReadProfile(stored::kChannel), c.stored_channel) << "the store keeps its form";
  }
}

// A key is written under the name for the size its text shows (13 spaced pairs give WEPKey128_1),
// and the other sizes at that index get the placeholder. Reading picks the real key, and an index
// holding only placeholders reads as "".
TEST_F(ProfileStoreTest, KeysAreStoredAtTheLengthTheirTextShows) {
  ASSERT_EQ(store_.AddProfile("P"), 0);
  ASSERT_EQ(store_.FindProfile("P"), 0);
  ProfileSettings record;
  ResetToDefaults(record);
  record.WEPKeys[1] = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D";
  ASSERT_EQ(store_.WriteProfile(record), 0);
  EXPECT_EQ(store_.ReadProfileNamed("WEPKey128_1"), record.WEPKeys[1]);
  EXPECT_EQ(store_.ReadProfileNamed("WEPKey64_1"), PlaceholderKeyText(64));
  EXPECT_EQ(store_.ReadProfileNamed("WEPKey256_1"), PlaceholderKeyText(256));

  ProfileSettings fresh;
  ASSERT_EQ(store_.ReadProfile(fresh), 0);
  EXPECT_EQ(fresh.WEPKeys[1], record.WEPKeys[1]);
  EXPECT_EQ(fresh.WEPKeys[0], "");
}

// An empty text in a record write leaves the stored value, so the second write keeps both the
// password and the SSID.
TEST_F(ProfileStoreTest, EmptyTextsKeepStoredValues) {
  ASSERT_EQ(store_.AddProfile("P"), 0);
  ASSERT_EQ(store_.FindProfile("P"), 0);
  ProfileSettings record = FullRecord();
  ASSERT_EQ(store_.WriteProfile(record), 0);
  record.Dot1xPassword.clear();
  record.SSID.clear();
  ASSERT_EQ(store_.WriteProfile(record), 0);
  EXPECT_EQ(store_.ReadProfile(stored::kDot1xPassword), "s3cret");
  EXPECT_EQ(store_.ReadProfile(stored::kSSID), "Office");
}

// Secret names are stored in a protected form, in profiles and in the live record alike, and the
// plaintext does not appear in the raw value. Other texts, such as the username, stay plain.
TEST_F(ProfileStoreTest, SecretsAreProtectedAtRest) {
  ASSERT_EQ(store_.AddProfile("P"), 0);
  ASSERT_EQ(store_.FindProfile("P"), 0);
  ASSERT_EQ(store_.WriteProfile(FullRecord()), 0);
  ASSERT_EQ(store_.WriteLive(kStationMode, stored::kDot1xPassword, "live-secret"), 0);
  ASSERT_EQ(store_.WriteLiveNamed(kStationMode, "WEPKey64_0", "0102030405"), 0);

  for (const char* name : {"Dot1xPassphrase", "Dot1xPassword", "WEPKey64_0", "WEPKey128_1", "WEPKey256_3"}) {
    std::string raw = Raw("Profile\\P", name);
    EXPECT_TRUE(IsProtected(raw)) << name << ": " << raw;
  }
  EXPECT_EQ(Raw("Profile\\P", "Dot1xPassphrase").find("horse"), std::string::npos);
  EXPECT_TRUE(IsProtected(Raw("LastSetting\\Station", "Dot1xPassword")));
  EXPECT_EQ(Raw("Profile\\P", "Dot1xUsername"), "alice");
  EXPECT_EQ(store_.ReadLive(kStationMode, stored::kDot1xPassword), "live-secret");

  // Clearing a secret stores nothing to protect.
  ASSERT_EQ(store_.WriteLive(kStationMode, stored::kDot1xPassword, ""), 0);
  // An emptied secret is stored as the empty text, not protected.
  EXPECT_EQ(Raw("LastSetting\\Station", "Dot1xPassword"), "");

  // A plain value from an older store is used as it stands.
  SetRaw("LastSetting\\Station", "Dot1xPassphrase", "plain passphrase");
  EXPECT_EQ(store_.ReadLive(kStationMode, stored::kDot1xPassphrase), "plain passphrase");

  // A damaged protected value is no key at all, never its protected text.
  std::string raw = Raw("LastSetting\\Station", "WEPKey64_0");
  // Changing one character near the end means the value no longer reads back. The text read gives
  // "", and the key read gives the placeholder bytes, the same as for an unset key.
  raw[raw.size() - 3] = raw[raw.size() - 3] == 'A' ? 'B' : 'A';
  SetRaw("LastSetting\\Station", "WEPKey64_0", raw);
  EXPECT_EQ(store_.ReadLiveNamed(kStationMode, "WEPKey64_0"), "");
  std::array<uint8_t, 5> key{};
  ASSERT_EQ(store_.ReadLiveKey(64, 0, key), 0);
  EXPECT_EQ(key, (std::array<uint8_t, 5>{0x10, 0x11, 0x12, 0x13, 0x14}));
}

// Live integers parse their leading number. Leading blanks, a sign and leading zeros are accepted,
// a non-digit ends the number, no digits give 0, out-of-range values clamp to INT_MAX or INT_MIN,
// and an empty text counts as missing (-1).
TEST_F(ProfileStoreTest, LiveIntegersReadAsLeadingNumbers) {
  const std::pair<const char*, int> cases[] = {{"12x", 12}, {"abc", 0},   {"-5", -5},
                                               {" 7", 7},   {"+3", 3},    {"99999999999", INT_MAX},
                                               {"", -1},    {"0012", 12}, {"-99999999999", INT_MIN}};
  for (auto [text, expected] : cases) {
    SetRaw("LastSetting\\Station", "Channel", text);
    EXPECT_EQ(store_.ReadLive(stored::kChannel), expected) << '"' << text << '"';
  }
  mode_ = kAccessPointMode;  // a record without the value
  EXPECT_EQ(store_.ReadLive(stored::kChannel), -1);
}

// Modes other than station and access point fail with -1, create no LastSetting key, and read as
// "". ReadLive without a mode uses mode_, and unlike profile writes a live write accepts the empty
// text.
TEST_F(ProfileStoreTest, LiveRecordsFollowTheOperatingMode) {
  EXPECT_EQ(store_.WriteLive(2, stored::kSSID, "x"), -1);
  EXPECT_EQ(store_.WriteLive(-1, stored::kSSID, "x"), -1);
  EXPECT_FALSE(reg_.CurrentUser().KeyExists(std::string(kApp) + "\\LastSetting"));
  EXPECT_EQ(store_.WriteLive(kStationMode, stored::kChannel, 3), 0);
  EXPECT_EQ(store_.WriteLive(kAccessPointMode, stored::kChannel, 9), 0);
  EXPECT_EQ(Raw("LastSetting\\AccessPoint", "Channel"), "9");
  EXPECT_EQ(store_.ReadLiveNamed(2, "Channel"), "");
  EXPECT_EQ(store_.ReadLive(stored::kChannel), 3);
  mode_ = kAccessPointMode;
  EXPECT_EQ(store_.ReadLive(stored::kChannel), 9);
  EXPECT_EQ(store_.WriteLive(kStationMode, stored::kSSID, ""), 0) << "a live text may be emptied";
}

// An unset 64-bit key gives the five placeholder bytes and zeroes the byte after them.
TEST_F(ProfileStoreTest, ReadLiveKeyCases) {
  std::array<uint8_t, 29> out{};
  out.fill(0xEE);
  ASSERT_EQ(store_.ReadLiveKey(64, 0, out), 0);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 6),
            (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0}));

  store_.WriteLiveNamed(kStationMode, "WEPKey64_0", "0102030405");
  ASSERT_EQ(store_.ReadLiveKey(64, 0, out), 0);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

  // An overlong text is read as its first 99 characters: 33 spaced pairs, of which a 256-bit key takes 29.
  std::string longtext;
  // 60 copies of "AB " make 180 characters, and only the first 99 are read.
  for (int i = 0; i < 60; ++i) longtext += "AB ";
  store_.WriteLiveNamed(kStationMode, "WEPKey256_2", longtext);
  ASSERT_EQ(store_.ReadLiveKey(256, 2, out), 0);
  EXPECT_EQ(out, (std::array<uint8_t, 29>{0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,
                                          0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,
                                          0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}));

  std::array<uint8_t, 29> untouched;
  untouched.fill(0xEE);
  // A bad bit size, an index outside 0 to 3, or a buffer shorter than the key's 13 bytes gives -1
  // and leaves the buffer untouched.
  EXPECT_EQ(store_.ReadLiveKey(100, 0, untouched), -1);
  EXPECT_EQ(store_.ReadLiveKey(64, 4, untouched), -1);
  EXPECT_EQ(store_.ReadLiveKey(64, -1, untouched), -1);
  EXPECT_EQ(store_.ReadLiveKey(128, 0, std::span<uint8_t>(untouched).first(12)), -1);
  EXPECT_EQ(untouched[0], 0xEE);
}

// Reading the live record replaces out-of-range integers with per-value defaults: Channel 100
// becomes 6 while 0 stays, FragmentationThreshold 255 becomes 2346 while 256 stays, and an unset
// AuthenticationMode becomes 2. Values without a range, like Dot1xRC4WEP, keep whatever was
// stored.
TEST_F(ProfileStoreTest, ReadLiveRecordRepairsOutOfRangeValues) {
  struct Case {
    const char* value;
    const char* text;
    // A member pointer lets one table check different fields of the record.
    int ProfileSettings::*field;
    int expected;
  };
  const Case cases[] = {
      {"PreambleMode", "3", &ProfileSettings::PreambleMode, 0},
      {"PreambleMode", "2", &ProfileSettings::PreambleMode, 2},
      {"RadioHexString", "2", &ProfileSettings::RadioHexString, 0},
      {"NetworkType", "5", &ProfileSettings::NetworkType, 1},
      {"NetworkType", "4", &ProfileSettings::NetworkType, 4},
      {"Channel", "100", &ProfileSettings::Channel, 6},
      {"Channel", "0", &ProfileSettings::Channel, 0},
      {"WEPKeyLength", "63", &ProfileSettings::WEPKeyLength, 64},
      {"WEPKeyLength", "257", &ProfileSettings::WEPKeyLength, 64},
      {"WEPKeyLength", "128", &ProfileSettings::WEPKeyLength, 128},
      {"WEPDefaultKeyId", "4", &ProfileSettings::WEPDefaultKeyId, 0},
      {"AuthenticationMode", "8", &ProfileSettings::AuthenticationMode, 2},
      {"AuthenticationMode", "", &ProfileSettings::AuthenticationMode, 2},
      {"FragmentationThreshold", "2346", &ProfileSettings::FragmentationThreshold, 2346},
      {"FragmentationThreshold", "255", &ProfileSettings::FragmentationThreshold, 2346},
      {"FragmentationThreshold", "256", &ProfileSettings::FragmentationThreshold, 256},
      {"RTSThreshold", "2347", &ProfileSettings::RTSThreshold, 2347},
      {"RTSThreshold", "-1", &ProfileSettings::RTSThreshold, 2347},
      {"WEPStatus", "8", &ProfileSettings::WEPStatus, 1},
      {"PowerSaveMode", "x", &ProfileSettings::PowerSaveMode, 0},
      {"Dot1xProtocol", "", &ProfileSettings::Dot1xProtocol, -1},
      {"Dot1xRC4WEP", "77", &ProfileSettings::Dot1xRC4WEP, 77},
  };
  for (const Case& c : cases) {
    // Cases write into the same station record, so values from earlier rows stay stored for later
    // ones.
    SetRaw("LastSetting\\Station", c.value, c.text);
    ProfileSettings record;
    ASSERT_EQ(store_.ReadLiveRecord(record), 0);
    EXPECT_EQ(record.*c.field, c.expected) << c.value << "=" << c.text;
  }
}

// The access-point record is read after mode_ switches. The SSID is cut to 32 characters. With
// real 64 and 128-bit keys at index 2 the longer wins, while a placeholder key or an absent value
// leaves the caller's field as it was.
TEST_F(ProfileStoreTest, ReadLiveRecordTextsAndKeys) {
  SetRaw("LastSetting\\AccessPoint", "SSID", std::string(40, 's'));
  SetRaw("LastSetting\\AccessPoint", "Dot1xUsername", "ap-user");
  store_.WriteLiveNamed(kAccessPointMode, "WEPKey64_2", "0A0B0C0D0E");
  store_.WriteLiveNamed(kAccessPointMode, "WEPKey128_2", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
  store_.WriteLiveNamed(kAccessPointMode, "WEPKey64_3", PlaceholderKeyText(64));
  mode_ = kAccessPointMode;

  ProfileSettings record;
  record.DesiredRate = "kept";
  record.WEPKeys[3] = "kept";
  ASSERT_EQ(store_.ReadLiveRecord(record), 0);
  EXPECT_EQ(record.SSID, std::string(32, 's'));
  EXPECT_EQ(record.Dot1xUsername, "ap-user");
  EXPECT_EQ(record.WEPKeys[2], "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D") << "the longer key wins";
  EXPECT_EQ(record.WEPKeys[3], "kept");
  EXPECT_EQ(record.DesiredRate, "kept");
}

// Secret names match whole names regardless of case, so Dot1xPassphraseFormat is not one.
// ProfileNameKey trims and uppercases, and a name of only blanks becomes "".
TEST(ProfileStoreNamesTest, SecretNamesAndKeys) {
  EXPECT_TRUE(IsSecretValueName("WEPKey64_0"));
  EXPECT_TRUE(IsSecretValueName("wepkey256_3"));
  EXPECT_TRUE(IsSecretValueName("DOT1XPASSWORD"));
  EXPECT_TRUE(IsSecretValueName("Dot1xPassphrase"));
  EXPECT_FALSE(IsSecretValueName("Dot1xPassphraseFormat"));
  EXPECT_FALSE(IsSecretValueName("WEPKeyLength"));
  EXPECT_FALSE(IsSecretValueName("Dot1xUsername"));
  EXPECT_EQ(WEPKeyValueName(128, 3), "WEPKey128_3");
  EXPECT_EQ(ProfileNameKey("  Home  "), "HOME");
  EXPECT_EQ(ProfileNameKey("   "), "");
}

}  // namespace
}  // namespace wlan

namespace wlan {
namespace {

// Reads one value from any listed profile by name, folding case, without moving the cursor. A name
// that is not listed, is empty, or contains a path part reads as "".
TEST_F(ProfileStoreTest, NamedProfileValuesWithoutTheCursor) {
  SetLinks({{"", "Home"}, {"Home", "Work"}});
  SetRaw("Profile\\Work", "SSID", "WorkNet");
  ASSERT_EQ(store_.FindProfile("Home"), 0);
  // Goes to Home, the profile under the cursor.
  store_.WriteProfile(stored::kDot1xPassword, "secret");
  struct Case {
    const char* profile;
    TextValue value;
    const char* text;
  };
  const Case cases[] = {
      {"Work", stored::kSSID, "WorkNet"},
      {"work", stored::kSSID, "WorkNet"},
      {"Home", stored::kDot1xPassword, "secret"},  // a secret reads back in clear, as ReadProfile gives it
      {"Home", stored::kSSID, ""},
      {"Nobody", stored::kSSID, ""},
      {"", stored::kSSID, ""},
      {"..\\Work", stored::kSSID, ""},
      {"Home\\..\\Work", stored::kSSID, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(store_.ReadNamedProfile(c.profile, c.value), c.text) << c.profile;
  EXPECT_EQ(store_.Cursor(), "Home") << "the cursor stays where it was";
}

}  // namespace
}  // namespace wlan
