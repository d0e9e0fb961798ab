// The Encryption page's commit without a window, over the scripted adapter and an in-memory store: what is
// written where, what is refused, and which message says so.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "store/hex_text.h"
#include "support/adapter_fixture.h"
#include "survey/scan_buffer.h"
#include "ui/pages/encryption_commit.h"

namespace wlan {
namespace {

// The page as the commit sees it: the form is what the controls show.
class RecordingView : public EncryptionCommitView {
 public:
  // Holds a reference to the test's own form, so the form the commit reads and changes is the same
  // object the test inspects afterwards.
  explicit RecordingView(EncryptionForm& form) : form_(form) {}

  void ReadForm() override { form_.Bound(); }
  // ShowForm does nothing, so whatever the test reads from the form afterwards was changed by the
  // commit itself.
  void ShowForm() override {}
  // Each message is logged as "caption: text", the shape in which the tests build their expected
  // messages, for example "Warning!: " followed by the key-length message; the style flags are
  // ignored.
  void ShowMessage(std::string_view text, std::string_view caption, uint32_t) override {
    messages.push_back(std::string(caption) + ": " + std::string(text));
  }
  int SelectedAuthentication() const override { return form_.SelectedAuthentication(); }
  int SelectedDataEncryption() const override { return form_.data_encryption; }
  int SelectedEap() const override { return form_.eap; }
  std::string ActiveProfileName() const override { return active_profile; }
  // Counted so the tests can tell whether a commit went on to the status page; every refusal case
  // expects zero.
  void ShowStatusPage() override { ++status_pages; }

  std::vector<std::string> messages;
  std::string active_profile;
  int status_pages = 0;

 private:
  EncryptionForm& form_;
};

class EncryptionCommitTest : public test::AdapterFixture {
 protected:
  // Both WPA modes are enabled in the program options, and the live adapter starts on SSID Home
  // with network type 1, the value the refusal cases set against 0 for the not-infrastructure
  // message.
  EncryptionCommitTest() {
    config_.WPAMode = 1;
    config_.WPA2Mode = 1;
    SetLive("SSID", "Home");
    SetLive("NetworkType", "1");
  }

  // A form as the page leaves it after the user chose a method (and typed a pre-shared key).
  static EncryptionForm Chosen(int authentication, std::string psk = {}, bool in_sheet = false) {
    EncryptionForm form;
    form.authentication = authentication;
    form.psk = std::move(psk);
    EncryptionSituation situation;
    situation.in_profile_sheet = in_sheet;
    situation.live_wep_status = kWepOn;
    EncryptionView view;
    // Applies the chosen method to the form as the page would, with WEP live on; in_sheet tells it
    // whether the profile-edit sheet is the one asking.
    AuthenticationChange(form, situation, view);
    return form;
  }

  // A WEP form of 64-bit keys: the transmit key index and the slots' hex texts.
  static EncryptionForm Wep(int key_index, std::array<std::string, 4> keys) {
    // Starts from open authentication, then switches data encryption to WEP with entry format 0
    // and the given transmit key index; only each slot's hex text is set.
    EncryptionForm form = Chosen(kIndexOpen);
    form.data_encryption = kIndexWep;
    form.entry_format = 0;
    form.key_index = key_index;
    for (size_t i = 0; i < 4; ++i) form.slots[i].hex = keys[i];
    return form;
  }

  // Runs Apply through a fresh view that carries the fixture's active profile name, then copies
  // the messages and status-page count out, because the view is destroyed when the call returns.
  void Apply(EncryptionForm& form) {
    RecordingView view(form);
    view.active_profile = active_profile_;
    EncryptionCommit(access_, config_, nullptr, view, form).Apply();
    messages_ = view.messages;
    status_pages_ = view.status_pages;
  }

  bool ProfileOk(EncryptionForm& form, const ProfileCommitTarget& target) {
    RecordingView view(form);
    // ProfileOk goes through its own fresh view as well; its result says whether the OK was
    // accepted, and refused cases also leave their message in messages_.
    const bool ok = EncryptionCommit(access_, config_, nullptr, view, form).ProfileOk(target);
    messages_ = view.messages;
    return ok;
  }

  std::string Live(std::string_view name) { return AdapterFixture::Live(kStationMode, name); }

  ProgramConfig config_;
  std::string active_profile_;
  std::vector<std::string> messages_;
  int status_pages_ = 0;
};

TEST_F(EncryptionCommitTest, ApplyOfWepWritesTheKeysSavesTheActiveProfileAndMasksTheEdits) {
  // AddProfile answers 0 here, and naming Cafe as the active profile is what makes Apply save into
  // that record.
  ASSERT_EQ(store_.AddProfile("Cafe"), 0);
  active_profile_ = "Cafe";
  SetLive("Dot1xPassphrase", "earlier passphrase");
  // Slot 0 holds ten asterisks, the mask the page shows for a stored key, and slot 1 holds the
  // transmit key; hex_text starts as the typed key and must come back masked.
  EncryptionForm form = Wep(1, {"**********", "0102030405", "", ""});
  form.hex_text = "0102030405";
  Apply(form);

  EXPECT_TRUE(messages_.empty());
  EXPECT_GE(supplicant_.stops, 1) << "the worker stops before the WEP settings change";
  EXPECT_EQ(Live("AuthenticationMode"), "0");
  EXPECT_EQ(Live("WEPStatus"), "0");
  EXPECT_EQ(Live("WEPDefaultKeyId"), "1");
  EXPECT_EQ(Live("WEPKey64_1"), "01 02 03 04 05");
  // Every other key is the placeholder, the masked slot included: the mask is never taken for a key.
  EXPECT_EQ(Live("WEPKey64_0"), PlaceholderKeyText(64));
  EXPECT_EQ(Live("WEPKey128_1"), PlaceholderKeyText(128));
  EXPECT_EQ(form.hex_text, std::string(10, '*'));
  EXPECT_EQ(status_pages_, 1);

  // The record read back must match the live values: open authentication, WEP on, key index 1 and
  // slot 1 in spaced hex.
  ASSERT_EQ(store_.FindProfile("Cafe"), 0);
  ProfileSettings saved;
  ASSERT_EQ(store_.ReadProfile(saved), 0);
  EXPECT_EQ(saved.AuthenticationMode, kAuthOpen);
  EXPECT_EQ(saved.WEPStatus, kWepOn);
  EXPECT_EQ(saved.WEPDefaultKeyId, 1);
  EXPECT_EQ(saved.WEPKeys[1], "01 02 03 04 05");
  EXPECT_EQ(saved.WEPKeys[0], "") << "the masked slot is stored as no key";
}

TEST_F(EncryptionCommitTest, ApplyOfAWpa2PresharedKeyStoresItAndStartsTheWorker) {
  EncryptionForm form = Chosen(kIndexWpa2Psk, "demo passphrase");
  form.configured = true;
  Apply(form);
  EXPECT_TRUE(messages_.empty());
  // Live 7 and 6 are the values the repair cases below pair with kAuthWpa2Psk and kWepAes.
  EXPECT_EQ(Live("AuthenticationMode"), "7");
  EXPECT_EQ(Live("WEPStatus"), "6");
  EXPECT_EQ(Live("Dot1xPassphrase"), "demo passphrase");
  EXPECT_EQ(Live("Dot1xCertSubject"), kNotFound);
  EXPECT_EQ(Live("SSID"), "Home") << "the throw-away SSID is never recorded";
  EXPECT_FALSE(supplicant_.starts.empty());
  EXPECT_FALSE(form.configured) << "a committed 802.1X setup asks for the dialog again";
  EXPECT_EQ(status_pages_, 1);
}

TEST_F(EncryptionCommitTest, ApplyRefusals) {
  struct Case {
    const char* name;
    int authentication;
    std::string psk;
    const char* network_type;
    std::string message;
    bool refused;
  };
  // The first two keys, of 7 and 64 characters, are refused as keys and set psk_refused; the other
  // two fail on the 802.1X setup or on the network type and leave the key unflagged.
  const Case cases[] = {
      {"key of 7", kIndexWpaPsk, "1234567", "1", std::string("Warning!: ") + kPresharedKeyLengthMessage,
       true},
      {"key of 64", kIndexWpa2Psk, std::string(64, 'k'), "1",
       std::string("Warning!: ") + kPresharedKeyLengthMessage, true},
      {"802.1X not configured", kIndexWpa2, "", "1", std::string("Error: ") + kConfigureFirstMessage, false},
      {"not infrastructure", kIndexWpaPsk, "demo passphrase", "0",
       std::string("Error: ") + kNetworkTypeMessage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets these live values first, so any case that wrote anything would show up in
    // the checks for AuthenticationMode 2 and an empty passphrase.
    SetLive("NetworkType", c.network_type);
    SetLive("AuthenticationMode", "2");
    SetLive("Dot1xPassphrase", "");
    EncryptionForm form = Chosen(c.authentication, c.psk);
    Apply(form);
    EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    EXPECT_EQ(form.psk_refused, c.refused);
    EXPECT_EQ(Live("AuthenticationMode"), "2");
    EXPECT_EQ(Live("Dot1xPassphrase"), "");
    EXPECT_EQ(status_pages_, 0);
  }
}

// The profile-edit sheet's OK into the edited record: WEP keys as typed, the default key for an empty
// transmit key, keys from 802.1X.
TEST_F(EncryptionCommitTest, ProfileOkIntoTheEditedRecord) {
  const std::string default_key = "54 69 64 65 77 61 74 65 72 66 65 6E 73";
  struct Case {
    const char* name;
    EncryptionForm form;
    std::vector<std::string> messages;
    int wep_status, key_length;
    std::array<std::string, 4> keys;
    const char* live_rc4;
  };
  // An ASCII transmit key must end up in the record in the spaced hex form its case expects, not
  // as the typed text.
  EncryptionForm ascii = Wep(0, {"", "", "", ""});
  ascii.slots[0].ascii = "abcde";
  // Keys via 802.1X with the setup marked configured: every slot becomes the 64-bit placeholder
  // and live Dot1xRC4WEP becomes 1, while the other cases expect 0.
  EncryptionForm dynamic = Wep(0, {"", "", "", ""});
  dynamic.key_via_8021x = 1;
  dynamic.configured = true;
  const std::string p64 = PlaceholderKeyText(64);
  // An empty transmit key is not a refusal: ProfileOk still succeeds, but it reports
  // kDefaultKeyMessage, puts default_key into slot 2 and records a key length of 128.
  const Case cases[] = {
      {"hex keys",
       Wep(1, {"0102030405", "A1A2A3A4A5", "", ""}),
       {},
       kWepOn,
       64,
       {"0102030405", "A1A2A3A4A5", "", ""},
       "0"},
      {"ASCII transmit key", ascii, {}, kWepOn, 64, {"61 62 63 64 65", "", "", ""}, "0"},
      {"empty transmit key",
       Wep(2, {"0102030405", "", "", ""}),
       {std::string("Error: ") + kDefaultKeyMessage},
       kWepOn,
       128,
       {"0102030405", "", default_key, ""},
       "0"},
      {"keys from 802.1X", dynamic, {}, kWepOn, 64, {p64, p64, p64, p64}, "1"},
  };
  // Set once for every case; the keys-from-802.1X case is the one that expects live Dot1xRC4WEP to
  // become 1.
  config_.RC4WEPSupport = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSettings record;
    ResetToDefaults(record);
    EncryptionForm form = c.form;
    // The target {false, nullptr, &record} aims the commit at the edited profile record rather
    // than at a scanned network.
    ASSERT_TRUE(ProfileOk(form, ProfileCommitTarget{false, nullptr, &record}));
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(record.WEPStatus, c.wep_status);
    EXPECT_EQ(record.WEPKeyLength, c.key_length);
    EXPECT_EQ(record.WEPKeys, c.keys);
    EXPECT_EQ(Live("Dot1xRC4WEP"), c.live_rc4);
  }
  EXPECT_EQ(Live("WEPKey128_2"), default_key) << "the default key reaches the adapter";
}

TEST_F(EncryptionCommitTest, ProfileOkForAScannedNetworkCommitsItLive) {
  // A scanned network marked private, reached through the target {true, &network, nullptr}; the
  // commit must clear its privacy flag and write the method live.
  ScanEntry network;
  network.privacy = true;
  // A WEP key left live beforehand must be replaced by the 64-bit placeholder once WPA2-PSK is
  // committed.
  SetLive("WEPKey64_0", "01 02 03 04 05");
  EncryptionForm form = Chosen(kIndexWpa2Psk, "demo passphrase", true);
  ASSERT_TRUE(ProfileOk(form, ProfileCommitTarget{true, &network, nullptr}));
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(network.privacy);
  EXPECT_EQ(Live("AuthenticationMode"), "7");
  EXPECT_EQ(Live("WEPStatus"), "6");
  EXPECT_EQ(Live("Dot1xProtocol"), "1") << "the cipher index, as the profile sheet stores it";
  EXPECT_EQ(Live("Dot1xPassphrase"), "demo passphrase");
  EXPECT_EQ(Live("WEPKey64_0"), PlaceholderKeyText(64));
}

TEST_F(EncryptionCommitTest, ProfileOkRefusals) {
  struct Case {
    const char* name;
    EncryptionForm form;
    std::string message;
  };
  EncryptionForm dynamic = Wep(0, {"", "", "", ""});
  dynamic.key_via_8021x = 1;
  // The page refused this key as it was typed; the refusal stands at OK.
  EncryptionForm flagged = Chosen(kIndexWpaPsk, "demo passphrase", true);
  flagged.psk_refused = true;
  const Case cases[] = {
      {"short key", Chosen(kIndexWpa2Psk, "short", true),
       std::string("Warning!: ") + kPresharedKeyLengthMessage},
      {"refused key", flagged, std::string("Warning!: ") + kPresharedKeyLengthMessage},
      {"802.1X not configured", Chosen(kIndexWpa, "", true), std::string("Error: ") + kConfigureFirstMessage},
      {"keys from 802.1X not configured", dynamic, std::string("Error: ") + kConfigureFirstMessage},
  };
  config_.RC4WEPSupport = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The calls are cleared for each case so the empty check covers only this ProfileOk, and the
    // record is compared with a copy taken before it.
    fake_.calls.clear();
    ProfileSettings record;
    ResetToDefaults(record);
    const ProfileSettings before = record;
    EncryptionForm form = c.form;
    EXPECT_FALSE(ProfileOk(form, ProfileCommitTarget{false, nullptr, &record}));
    EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    EXPECT_TRUE(fake_.calls.empty()) << "nothing reached the adapter";
    EXPECT_EQ(record.AuthenticationMode, before.AuthenticationMode);
    EXPECT_EQ(record.Dot1xPassphrase, before.Dot1xPassphrase);
  }
}

TEST_F(EncryptionCommitTest, LiveMethodsTheListsCannotShowAreRepairedThroughTheSetters) {
  struct Case {
    const char* authentication;
    const char* wep;
    int repaired_authentication, repaired_wep;
    std::vector<std::string> calls;
  };
  // Pairs the lists cannot show are repaired: the authentication falls back to kAuthAuto and an
  // unsupported WEP status to kWepOff. Each setter is called only when its value changes, the WEP
  // status first, so 9/1 calls only the authentication setter and 7/6 calls neither.
  const Case cases[] = {
      {"9", "1", kAuthAuto, kWepOff, {"SetWL_AuthenticationMode(2)"}},
      {"8", "12", kAuthAuto, kWepOff, {"SetWL_WEPStatus(1)", "SetWL_AuthenticationMode(2)"}},
      {"7", "6", kAuthWpa2Psk, kWepAes, {}},
      {"5", "-1", kAuthWpaNone, kWepOff, {"SetWL_WEPStatus(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.authentication) + "/" + c.wep);
    SetLive("AuthenticationMode", c.authentication);
    SetLive("WEPStatus", c.wep);
    fake_.calls.clear();
    const LiveMethod method = RepairedLiveMethod(access_);
    EXPECT_EQ(method.authentication, c.repaired_authentication);
    EXPECT_EQ(method.wep_status, c.repaired_wep);
    EXPECT_EQ(fake_.CallsOf({"SetWL_AuthenticationMode", "SetWL_WEPStatus"}), c.calls);
    // The repaired authentication must also be the value the adapter now holds, which shows that
    // the repair went through the setter.
    EXPECT_EQ(Live("AuthenticationMode"), std::to_string(c.repaired_authentication));
  }
}

}  // namespace
}  // namespace wlan
