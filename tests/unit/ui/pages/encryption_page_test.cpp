// The Encryption and Advanced pages in the profile-edit sheet (each in a plain property sheet with the edit
// kind it serves), what the main window's Apply leaves when a library call fails, and the pages' own rules
// that no script reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapter/apply.h"
#include "resources/advanced_template.h"
#include "resources/encryption_template.h"
#include "resources/status_template.h"
#include "security/supplicant_worker.h"
#include "store/hex_text.h"
#include "support/program_fixture.h"
#include "support/scan_builder.h"
#include "ui/pages/advanced_page.h"
#include "ui/pages/dot1x_setting_dlg.h"
#include "ui/pages/encryption_page.h"

namespace wlan {
namespace {

using test::ProgramFixture;
using namespace encryption_ids;

// Stored modes and list rows are equal from 0 to 4; above that the list skips stored 5, so stored
// 6 is row 5 and stored 7 is row 6, and turning a row back gives the stored value.
TEST(EncryptionEncodingTest, AuthenticationIndexesAndStoredValues) {
  struct Case {
    int stored, index;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 5}, {7, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(AuthenticationIndexOf(c.stored), c.index) << c.stored;
    EXPECT_EQ(StoredAuthenticationOf(c.index), c.stored) << c.index;
  }
  // Stored 5 has no row of its own, so the mapping does not round-trip there: it shows on row 5,
  // but row 5 turns back into stored 6.
  EXPECT_EQ(AuthenticationIndexOf(5), 5) << "a stored WPA-None shows as WPA2";
}

// Both mappings are permutations of 0..2 that cross each other: position 1, for example, is
// power-save value 2 but preamble value 0.
TEST(AdvancedMappingTest, PositionsAndValues) {
  struct Case {
    int position, power, preamble;
  };
  const Case cases[] = {{0, 0, 2}, {1, 2, 0}, {2, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PowerSaveValueOfPosition(c.position), c.power);
    EXPECT_EQ(PowerSavePositionOfValue(c.power), c.position);
    EXPECT_EQ(PreambleValueOfPosition(c.position), c.preamble);
    EXPECT_EQ(PreamblePositionOfValue(c.preamble), c.position);
  }
  // Values outside the lists fall back to position 0, or to position 0's value: position -1 gives
  // preamble 2, and power value 9 or preamble value 7 gives position 0.
  EXPECT_EQ(PreambleValueOfPosition(-1), 2);
  EXPECT_EQ(PreamblePositionOfValue(7), 0);
  EXPECT_EQ(PowerSavePositionOfValue(9), 0);
}

TEST(AdvancedMappingTest, TypedNumbersSaturateInsteadOfWrapping) {
  struct Case {
    const char* text;
    int number;
  };
  // 4294967552 is 2^32 + 256, so a 32-bit wrap would read it as 256; the function gives INT32_MAX
  // instead, as it does for the 20-digit case.
  const Case cases[] = {{"2346", 2346},
                        {"4294967552", INT32_MAX},
                        {"99999999999999999999", INT32_MAX},
                        {"100abc", 100},
                        {"", -1},
                        {"x12", -1},
                        {"0", 0},
                        {"2147483647", INT32_MAX}};
  // Digits are read only up to the first non-digit, so "100abc" is 100. Text with no leading
  // digit, the empty text included, gives -1, which stays apart from a typed 0.
  for (const Case& c : cases) EXPECT_EQ(LeadingNumberSaturated(c.text), c.number) << c.text;
}

// Pieces separated by single NULs are joined end to end. An empty piece ends the text, whether it
// comes from two NULs in a row or a NUL at the start, as in "\0rest\0" giving "". The end of the
// span also ends the text, so an unterminated last piece is kept.
TEST(CertificateTextTest, PiecesAreJoinedWithinTheirBytes) {
  struct Case {
    std::string bytes;
    const char* joined;
  };
  const Case cases[] = {
      {std::string("alice\0alice@example.com\0\0", 26), "alicealice@example.com"},
      {std::string("\0rest\0", 6), ""},
      {"unterminated", "unterminated"},
      {std::string("ab\0cd", 5), "abcd"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The cases build their strings with an explicit length so the embedded NULs survive; the span
    // then covers every byte, not just the bytes up to the first NUL.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(JoinPieces(bytes), c.joined);
  }
}

// One adapter on XP and one infrastructure network "Home" on channel 6, using WPA2-PSK with CCMP.
// Its passphrase is the one the connect tests type.
constexpr char kWorld[] =
    "[system]\nos = xp\n"
    "[adapter]\ninstance = 0007\nname = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}\n"
    "matching-device-id = USB\\VID_F1E2&PID_F1A1\nmac = 02:0A:0B:0C:0D:0E\n"
    "[network]\nssid = Home\nbssid = 02:1A:2B:3C:4D:01\nchannel = 6\nsecurity = wpa2-psk\ncipher = ccmp\n"
    "passphrase = demo passphrase\n";

class ProfileSheetTest : public ProgramFixture {
 protected:
  // Each test starts from kWorld. The INI's matching device id is the same one the scenario's
  // [adapter] section gives.
  ProfileSheetTest() {
    LoadScenario(kWorld);
    WriteProgramFile("WlanUtility.INI",
                     "[MAIN_INFO]\r\nWPAMode=1\r\nWPA2Mode=1\r\n"
                     "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E2&PID_F1A1\r\n");
  }

  // A step that opens a plain sheet with the Encryption and Advanced pages for kind, runs the steps given
  // inside it, and keeps the sheet's result.
  Step OpenSheet(EditKind kind, ScanEntry* network = nullptr) {
    return [this, kind, network] {
      // Pages outlive their sheet, as the sheet's destructor still reaches them.
      CEncryptionPage encryption(Ctx(), SettingsTarget::ProfileSheet(kind, network));
      CAdvancedPage advanced(Ctx(), SettingsTarget::ProfileSheet(kind, network));
      CPropertySheet sheet(Ctx().ui, "Profile");
      sheet.AddPage(&encryption);
      sheet.AddPage(&advanced);
      // These pointers are valid only while DoModal runs. The steps queued after OpenSheet run
      // while the sheet is open, and they use these pointers to reach the pages.
      encryption_ = &encryption;
      advanced_ = &advanced;
      result_ = sheet.DoModal();
      // The flag is read before the pages go out of scope, so a test can still see after the sheet
      // closes what Cancel or OK left on the page.
      refused_at_close_ = encryption.PresharedKeyRefused();
      // The pointers are cleared before the pages die, so a later step's ASSERT_NE stops on a
      // closed sheet rather than reaching a destroyed page.
      encryption_ = nullptr;
      advanced_ = nullptr;
    };
  }

 public:
  InputTarget OnEncryption(int id) {
    return {[this]() -> CWnd* { return encryption_; }, id, "encryption:" + std::to_string(id)};
  }

 protected:
  // The control is resolved on the innermost modal window, which is the sheet or a dialog opened
  // above it. With Input::Page the tests pass id 0 to aim at the sheet itself.
  InputTarget OnModalControl(int id) { return OnModal(backend_, id); }
  // Reads one named value of the live station-mode record as text, so the expected values are
  // strings such as "7".
  std::string Live(std::string_view name) { return Ctx().store.ReadLiveNamed(kStationMode, name); }
  // Gives the last message box shown, or nullopt when none was shown. The tests assert has_value
  // before they read text.
  std::optional<MessageBoxRecord> LastBox() const {
    const std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
    if (boxes.empty()) return std::nullopt;
    return boxes.back();
  }

  // Every input a test gives must be taken: a refused one would leave its checks looking at nothing.
  void TearDown() override {
    for (const InputRecord& input : backend_.Inputs())
      EXPECT_TRUE(input.accepted) << input.input << ": " << input.note;
  }

  CEncryptionPage* encryption_ = nullptr;
  CAdvancedPage* advanced_ = nullptr;
  // Empty until DoModal returns. It then holds the button that closed the sheet.
  std::optional<int> result_;
  // Whether the page still held a refused pre-shared key when the sheet closed.
  bool refused_at_close_ = false;
};

TEST_F(ProfileSheetTest, EditingAWpa2PskProfileLoadsItAndOkFillsTheRecord) {
  std::vector<Step> steps;
  steps.push_back([&] {
    // The sheet takes its starting values from Ctx().edit_record, so this step fills the record
    // before the sheet opens.
    ProfileSettings& record = Ctx().edit_record;
    ResetToDefaults(record);
    record.NetworkType = 1;
    record.AuthenticationMode = 7;
    record.WEPStatus = 6;
    record.Dot1xPassphrase = "old passphrase";
  });
  steps.push_back(OpenSheet(EditKind::kEditProfile));
  steps.push_back([&] {
    ASSERT_NE(encryption_, nullptr);
    // Stored mode 7 shows as row 6, and WEPStatus 6 shows as data-encryption row 1, as the
    // encoding tests above map them.
    EXPECT_EQ(encryption_->AuthenticationIndex(), 6);
    EXPECT_EQ(encryption_->DataEncryptionIndex(), 1);
    EXPECT_EQ(encryption_->GetDlgItemText(kPresharedKey), "old passphrase");
    // In the profile sheet the page's own Apply is hidden; only the sheet's OK commits.
    EXPECT_FALSE(encryption_->GetDlgItem(kApply)->IsWindowVisible());
    Queue(Input::Type(OnEncryption(kPresharedKey), "new passphrase"));
  });
  steps.push_back([&] { Queue(Input::Click(OnModalControl(kIdOk))); });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    const ProfileSettings& record = Ctx().edit_record;
    EXPECT_EQ(record.AuthenticationMode, 7);
    EXPECT_EQ(record.WEPStatus, 6);
    // Even for WPA2-PSK, OK fills the WEP fields: a 64-bit length, key id 0, and each slot set to
    // the 64-bit placeholder text.
    EXPECT_EQ(record.WEPKeyLength, 64);
    EXPECT_EQ(record.WEPDefaultKeyId, 0);
    EXPECT_EQ(record.Dot1xPassphrase, "new passphrase");
    for (const std::string& key : record.WEPKeys) EXPECT_EQ(key, PlaceholderKeyText(64));
    // OK writes the live station-mode record as well as edit_record.
    EXPECT_EQ(Live("Dot1xPassphrase"), "new passphrase");
    EXPECT_EQ(Live("Dot1xCertSubject"), "Not Found");
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, AnUnspacedStoredKeyKeepsItsClassAndAnEmptyTransmitKeyGetsTheDefault) {
  std::vector<Step> steps;
  steps.push_back([&] {
    ProfileSettings& record = Ctx().edit_record;
    ResetToDefaults(record);
    record.NetworkType = 1;
    record.AuthenticationMode = 0;
    record.WEPStatus = 0;
    record.WEPKeyLength = 128;
    record.WEPDefaultKeyId = 1;
    // Slot 0 holds 26 hex digits with no spaces. Slot 1 is the transmit key (WEPDefaultKeyId 1)
    // and is empty. The last two slots hold 128-bit placeholders.
    record.WEPKeys = {"0102030405060708090A0B0C0D", "", PlaceholderKeyText(128), PlaceholderKeyText(128)};
  });
  steps.push_back(OpenSheet(EditKind::kEditProfile));
  steps.push_back([&] {
    ASSERT_NE(encryption_, nullptr);
    EXPECT_EQ(encryption_->Slot(0).length_index, 1) << "26 digits are a 128-bit key";
    EXPECT_EQ(encryption_->KeyIndex(), 1);
    // The empty transmit key keeps OK disabled here; another page of the sheet enables it again.
    CWnd* ok = backend_.InnermostModal()->GetDlgItem(kIdOk);
    EXPECT_FALSE(ok->IsWindowEnabled());
    // The test enables OK itself so the commit reaches the empty-transmit-key path, which the
    // disabled button would otherwise keep out of reach.
    ok->EnableWindow(true);
    ClearCallLog();
    Queue(Input::Click(OnModalControl(kIdOk)));
  });
  steps.push_back([&] {
    // The empty transmit key: the message names no key; the default key stands in as a 128-bit key.
    ASSERT_TRUE(LastBox().has_value());
    EXPECT_EQ(LastBox()->text, "The WEP key can not be NULL. \nThe WEP Key will be set to the default key.");
    EXPECT_EQ(LastBox()->text.find("Tidewaterfens"), std::string::npos);
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    const ProfileSettings& record = Ctx().edit_record;
    // The default key is 13 bytes, written spaced. Thirteen bytes is the 128-bit class, so
    // WEPKeyLength stays 128.
    EXPECT_EQ(record.WEPKeys[1], "54 69 64 65 77 61 74 65 72 66 65 6E 73");
    EXPECT_EQ(KeyBitsFromText(record.WEPKeys[1]), 128);
    EXPECT_EQ(record.WEPKeyLength, 128);
    EXPECT_EQ(record.WEPKeys[0], "0102030405060708090A0B0C0D");
    // Live key values are named by class and slot, as in WEPKey128_<slot>. WEPDefaultKeyId keeps
    // the chosen index 1.
    EXPECT_EQ(Live("WEPKeyLength"), "128");
    EXPECT_EQ(Live("WEPDefaultKeyId"), "1");
    EXPECT_EQ(Live("WEPKey128_1"), "54 69 64 65 77 61 74 65 72 66 65 6E 73");
    // Slot 0 is written as the 13 bytes it is, not padded into another class.
    EXPECT_EQ(Live("WEPKey128_0"), "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, ANewProfileStartsAutoWithoutEncryptionAndOkAppliesWhatAdvancedShows) {
  std::vector<Step> steps;
  steps.push_back([&] {
    ResetToDefaults(Ctx().edit_record);
    Ctx().edit_record.PowerSaveMode = 2;
    Ctx().edit_record.FragmentationThreshold = 300;
  });
  steps.push_back(OpenSheet(EditKind::kNewProfile));
  steps.push_back([&] {
    ASSERT_NE(encryption_, nullptr);
    // A new profile opens on authentication row 2 with data-encryption row 1, whatever the record
    // held.
    EXPECT_EQ(encryption_->AuthenticationIndex(), 2);
    EXPECT_EQ(encryption_->DataEncryptionIndex(), 1);
    Queue(Input::Page(OnModalControl(0), 1));
  });
  steps.push_back([&] {
    // A new profile starts from the page's defaults, not from whatever the record held.
    EXPECT_EQ(advanced_->Fragmentation(), 2346);
    Queue(Input::Select(
        InputTarget{[this]() -> CWnd* { return advanced_; }, advanced_ids::kPowerSaving, "power"}, 1));
  });
  steps.push_back([&] { Queue(Input::Click(OnModalControl(kIdOk))); });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    EXPECT_EQ(Ctx().edit_record.AuthenticationMode, 2);
    EXPECT_EQ(Ctx().edit_record.WEPStatus, 1);
    // Power-save position 1 is stored as value 2, by PowerSaveValueOfPosition.
    EXPECT_EQ(Live("PowerSaveMode"), "2");
    EXPECT_EQ(Live("FragmentationThreshold"), "2346");
    EXPECT_EQ(Ctx().edit_record.PowerSaveMode, 2);
    EXPECT_EQ(Ctx().edit_record.FragmentationThreshold, 2346);
    // RTS is not touched in this test, so 2347 comes from the Advanced page's defaults, just as
    // fragmentation's 2346 does.
    EXPECT_EQ(Ctx().edit_record.RTSThreshold, 2347);
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, PeapPrefillsFromTheEditedProfileNotTheLiveRecord) {
  std::vector<Step> steps;
  steps.push_back([&] {
    // The live username differs from the profile's, so the prefill in the configuration dialog
    // shows which source it took.
    Ctx().store.WriteLive(kStationMode, stored::kDot1xUsername, "live user");
    ProfileSettings& record = Ctx().edit_record;
    ResetToDefaults(record);
    record.NetworkType = 1;
    record.AuthenticationMode = 6;
    record.WEPStatus = 6;
    record.Dot1xProtocol = 1;
    record.Dot1xUsername = "profile user";
    record.Dot1xPassword = "profile password";
  });
  steps.push_back(OpenSheet(EditKind::kEditProfile));
  steps.push_back([&] {
    ASSERT_NE(encryption_, nullptr);
    // Dot1xProtocol 1 shows as EAP row 1.
    EXPECT_EQ(encryption_->EapIndex(), 1);
    Queue(Input::Click(OnEncryption(kConfiguration)));
  });
  steps.push_back([&] {
    CWnd* dialog = backend_.InnermostModal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDlgItemText(1276), "profile user");
    EXPECT_EQ(dialog->GetDlgItemText(1278), "profile password");
    Queue(Input::Click(OnModalControl(kIdOk)));
  });
  steps.push_back([&] {
    // Closing the configuration dialog with OK marks the page as configured. The next click then
    // closes the sheet itself.
    EXPECT_TRUE(encryption_->Configured());
    Queue(Input::Click(OnModalControl(kIdOk)));
  });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    EXPECT_EQ(Ctx().edit_record.Dot1xUsername, "profile user");
    EXPECT_EQ(Ctx().edit_record.Dot1xPassword, "profile password");
    EXPECT_EQ(Ctx().edit_record.AuthenticationMode, 6);
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, AdvancedLoadsTheEditedRecordRepairedAndWritesItBack) {
  std::vector<Step> steps;
  steps.push_back([&] {
    ProfileSettings& record = Ctx().edit_record;
    ResetToDefaults(record);
    // Both thresholds are out of range, one too high and one negative. The page shows and writes
    // back its defaults for them.
    record.FragmentationThreshold = 70000;
    record.RTSThreshold = -5;
    record.PowerSaveMode = 1;
    record.PreambleMode = 0;
  });
  steps.push_back(OpenSheet(EditKind::kEditProfile));
  steps.push_back([&] { Queue(Input::Page(OnModalControl(0), 1)); });
  steps.push_back([&] {
    ASSERT_NE(advanced_, nullptr);
    EXPECT_EQ(advanced_->Fragmentation(), 2346);
    EXPECT_EQ(advanced_->Rts(), 2347);
    // Power value 1 is position 2, and preamble value 0 is position 1, per the Advanced mappings
    // tested above.
    EXPECT_EQ(advanced_->PowerSavePosition(), 2);
    EXPECT_EQ(advanced_->PreamblePosition(), 1);
    EXPECT_FALSE(advanced_->GetDlgItem(advanced_ids::kApply)->IsWindowVisible());
    Queue(Input::Click(OnModalControl(kIdOk)));
  });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    EXPECT_EQ(Ctx().edit_record.FragmentationThreshold, 2346);
    EXPECT_EQ(Ctx().edit_record.RTSThreshold, 2347);
    // Power save and preamble were in range, so OK writes back the same values the record came in
    // with.
    EXPECT_EQ(Ctx().edit_record.PowerSaveMode, 1);
    EXPECT_EQ(Ctx().edit_record.PreambleMode, 0);
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, AScannedNetworkOpensWithItsSecurity) {
  struct Case {
    const char* name;
    test::Bytes elements;
    bool privacy;
    int authentication, data_encryption;
  };
  // A privacy flag with no WPA or RSN element opens as authentication row 2 with WEP, row 0. No
  // privacy gives row 2 with no encryption, row 1. The element parameters pick WPA or WPA2, and
  // PSK or EAP.
  const Case cases[] = {
      {"WPA2PSK-AES", test::RsnElement(4, 2), true, 6, 1},
      {"WPAPSK-TKIP", test::WpaElement(2, 2), true, 4, 0},
      {"WPA2-AES", test::RsnElement(4, 1), true, 5, 1},
      {"WEP", {}, true, 2, 0},
      {"None", {}, false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses a fresh local entry and its own Run, so the pointer the step captured stays
    // valid for the whole sheet.
    ScanEntry network;
    network.ssid = "Home";
    network.infrastructure_mode = 1;
    network.privacy = c.privacy;
    network.elements = c.elements;
    std::vector<Step> steps;
    steps.push_back(OpenSheet(EditKind::kConnectScanned, &network));
    steps.push_back([&] {
      ASSERT_NE(encryption_, nullptr);
      EXPECT_EQ(encryption_->AuthenticationIndex(), c.authentication);
      EXPECT_EQ(encryption_->DataEncryptionIndex(), c.data_encryption);
      // Cancel closes the sheet without committing, ending this case's Run.
      Queue(Input::Click(OnModalControl(kIdCancel)));
    });
    Run(steps);
  }
}

TEST_F(ProfileSheetTest, ARefusedPresharedKeyKeepsTheSheetOpenAndCancelForgetsIt) {
  ScanEntry network;
  network.ssid = "Home";
  network.infrastructure_mode = 1;
  network.privacy = true;
  network.elements = test::RsnElement(4, 2);
  std::vector<Step> steps;
  steps.push_back(OpenSheet(EditKind::kConnectScanned, &network));
  steps.push_back([&] {
    // OK is disabled until the key is long enough.
    EXPECT_FALSE(backend_.InnermostModal()->GetDlgItem(kIdOk)->IsWindowEnabled());
    // 64 characters, one more than the page accepts for a passphrase. The rule still enables OK
    // but marks the key refused (see the PresharedKeyLengths case for 64), so the refusal shows
    // only when OK is clicked.
    Queue(Input::Type(OnEncryption(kPresharedKey),
                      "1234567890123456789012345678901234567890123456789012345678901234"));
  });
  steps.push_back([&] {
    EXPECT_TRUE(encryption_->PresharedKeyRefused());
    EXPECT_TRUE(backend_.InnermostModal()->GetDlgItem(kIdOk)->IsWindowEnabled());
    ClearCallLog();
    Queue(Input::Click(OnModalControl(kIdOk)));
  });
  steps.push_back([&] {
    ASSERT_TRUE(LastBox().has_value());
    EXPECT_EQ(LastBox()->text, kPresharedKeyLengthMessage);
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    EXPECT_FALSE(result_.has_value()) << "the sheet stays open";
    EXPECT_TRUE(CallLog().empty()) << "nothing reached the adapter";
    // The refused key is not written to the live record.
    EXPECT_EQ(Live("Dot1xPassphrase"), "");
    Queue(Input::Click(OnModalControl(kIdCancel)));
  });
  steps.push_back([&] {
    EXPECT_EQ(result_, kIdCancel);
    EXPECT_FALSE(refused_at_close_) << "Cancel forgets a refused key";
  });
  Run(steps);
}

TEST_F(ProfileSheetTest, AConnectWithAGoodKeyCommitsItLiveAndClearsThePrivacyFlag) {
  ScanEntry network;
  network.ssid = "Home";
  network.infrastructure_mode = 1;
  network.privacy = true;
  network.elements = test::RsnElement(4, 2);
  std::vector<Step> steps;
  steps.push_back(OpenSheet(EditKind::kConnectScanned, &network));
  steps.push_back([&] { Queue(Input::Type(OnEncryption(kPresharedKey), "demo passphrase")); });
  steps.push_back([&] { Queue(Input::Click(OnModalControl(kIdOk))); });
  steps.push_back([&] {
    ASSERT_EQ(result_, kIdOk);
    // The sheet writes through the ScanEntry pointer, clearing the privacy flag once the network's
    // security is committed.
    EXPECT_FALSE(network.privacy);
    EXPECT_EQ(Live("AuthenticationMode"), "7");
    EXPECT_EQ(Live("WEPStatus"), "6");
    EXPECT_EQ(Live("Dot1xPassphrase"), "demo passphrase");
  });
  Run(steps);
}

// A profile made in the profile-edit sheet, stored and activated, comes up against the access point: the
// pre-shared key's 4-way handshake, or the WEP key the access point has.
TEST_F(ProfileSheetTest, AProfileMadeInTheSheetAndActivatedConnects) {
  struct Case {
    const char* name;
    std::string world;
    // A plain function taking the fixture, because each input needs the test object to build its
    // target with OnEncryption.
    std::vector<Input> (*inputs)(ProfileSheetTest&);
    const char* ssid;
  };
  // Keeps kWorld's [system] and [adapter] sections and replaces [network] with a WEP network,
  // "Cafe", whose key is the one the WEP-128 case types.
  const std::string wep_world =
      std::string(kWorld).substr(0, std::string(kWorld).find("[network]")) +
      "[network]\nssid = Cafe\nbssid = 02:1A:2B:3C:4D:20\nchannel = 11\nsecurity = wep\n"
      "wep-key = 0 0102030405060708090A0B0C0D\n";
  const Case cases[] = {
      {"WPA2-PSK", kWorld,
       [](ProfileSheetTest& t) {
         // Row 6 is WPA2-PSK. The passphrase matches the one kWorld's access point holds.
         return std::vector<Input>{Input::Select(t.OnEncryption(kAuthentication), 6),
                                   Input::Type(t.OnEncryption(kPresharedKey), "demo passphrase")};
       },
       "Home"},
      {"WEP-128", wep_world,
       [](ProfileSheetTest& t) {
         // Data row 0 is WEP and length row 1 is 128-bit. After the hex radio is chosen, the typed
         // digits are wep_world's key in lower case.
         return std::vector<Input>{Input::Select(t.OnEncryption(kDataEncryption), 0),
                                   Input::Select(t.OnEncryption(kKeyLength), 1),
                                   Input::Click(t.OnEncryption(kHexRadio)),
                                   Input::Type(t.OnEncryption(kHexEdit), "0102030405060708090a0b0c0d")};
       },
       "Cafe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads its own world, since the fixture's constructor loaded only kWorld.
    LoadScenario(c.world);
    std::vector<Step> steps;
    steps.push_back([&] { ResetToDefaults(Ctx().edit_record); });
    steps.push_back(OpenSheet(EditKind::kNewProfile));
    // Each input gets its own step, so it is handled before the next is queued. The vector is
    // rebuilt on each call, so k is captured by value and indexes a fresh copy.
    for (size_t k = 0; k < c.inputs(*this).size(); ++k)
      steps.push_back([&, k] { Queue(c.inputs(*this)[k]); });
    steps.push_back([&] { Queue(Input::Click(OnModalControl(kIdOk))); });
    steps.push_back([&] {
      ASSERT_EQ(result_, kIdOk);
      // The sheet does not set SSID or network type, so the test adds them to a copy before
      // storing it as a profile.
      ProfileSettings record = Ctx().edit_record;
      record.SSID = c.ssid;
      record.NetworkType = 1;
      // Each store call returns 0 on success. The profile is added, selected, written, and read
      // back the way applying it would read it.
      ASSERT_EQ(Ctx().store.AddProfile(c.ssid), 0);
      ASSERT_EQ(Ctx().store.FindProfile(c.ssid), 0);
      ASSERT_EQ(Ctx().store.WriteProfile(record), 0);
      ProfileSettings stored;
      ASSERT_EQ(Ctx().store.ReadProfileToApply(stored), 0);
      // As Active does: the worker of the previous case must not run on into this one's association.
      Ctx().Supplicant().StopSupplicantWorker();
      ApplyRecord(Ctx().Access(), stored);
      // Gives the simulated link time to associate, and for WPA2-PSK to finish the handshake,
      // before the checks.
      Advance(5000);
    });
    steps.push_back([&] {
      // The link reports the case's SSID in quotes. A nonzero transmit count on the Status page
      // shows that frames went out over the link.
      EXPECT_EQ(SimCommand("query link"), "\"" + std::string(c.ssid) + "\"");
      EXPECT_NE(Sheet().StatusPage().GetDlgItemText(status_ids::kTxFrames), "0");
    });
    Run(steps);
  }
}

// ---------------------------------------------------------------- main window

class EncryptionMainTest : public ProfileSheetTest {
 protected:
  // The main window's sheet holds the Encryption page at index 3.
  CEncryptionPage& Page() { return *dynamic_cast<CEncryptionPage*>(Sheet().GetPage(3)); }
  InputTarget OnPage(int id) {
    return {[this]() -> CWnd* { return &Page(); }, id, "encryption:" + std::to_string(id)};
  }
  // The main window shown on the Encryption page, as the user reaches it.
  void ShowEncryptionPage() {
    // The main window is shown first, and only then switched to the Encryption page.
    Ctx().main_window->ShowStatusPage();
    Sheet().SetActivePage(3);
  }
  void SetLive(std::string_view name, std::string_view text) {
    // Writes the live record directly, without going through the page, so the page finds these
    // values when it is next shown.
    Ctx().store.WriteLiveNamed(kStationMode, name, text);
  }
};

TEST_F(EncryptionMainTest, ViewingAWpa2AesSetupKeepsItsStoredWepKeys) {
  std::vector<Step> steps;
  steps.push_back([&] {
    SetLive("AuthenticationMode", "7");
    SetLive("WEPStatus", "6");
    SetLive("WEPKeyLength", "64");
    // The 64-bit key in slot 2 has nothing to do with WPA2-AES. The test checks that showing the
    // page leaves it untouched.
    SetLive("WEPKey64_2", "A1 A2 A3 A4 A5");
    Sheet().SetActivePage(3);
  });
  steps.push_back([&] {
    EXPECT_EQ(Page().AuthenticationIndex(), 6);
    EXPECT_EQ(Page().DataEncryptionIndex(), 1);
    EXPECT_EQ(Live("WEPKey64_2"), "A1 A2 A3 A4 A5");
    // Leaving the page and coming back makes the page read the live values again, now Open with no
    // encryption.
    Sheet().SetActivePage(0);
    SetLive("AuthenticationMode", "0");
    SetLive("WEPStatus", "1");
    Sheet().SetActivePage(3);
  });
  steps.push_back([&] {
    EXPECT_EQ(Page().DataEncryptionIndex(), 1);
    EXPECT_EQ(Live("WEPKey64_2"), "A1 A2 A3 A4 A5") << "no encryption shown is no reason to rewrite keys";
  });
  Run(steps);
}

TEST_F(EncryptionMainTest, OutOfRangeStoredValuesAreRepairedOnceThroughTheSetters) {
  struct Case {
    const char* authentication;
    const char* wep;
    int index, data_encryption;
    const char* stored_authentication;
    const char* stored_wep;
  };
  // Out-of-range modes (8 and 9) fall back to row 2 and are stored back as 2. WEPStatus 12 falls
  // back to row 1 and is stored back as 1. The in-range pair 7/6 is left as it was.
  const Case cases[] = {
      {"9", "1", 2, 1, "2", "1"},
      {"8", "0", 2, 0, "2", "0"},
      {"0", "12", 0, 1, "0", "1"},
      {"7", "6", 6, 1, "7", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.authentication) + "/" + c.wep);
    std::vector<Step> steps;
    steps.push_back([&] {
      SetLive("AuthenticationMode", c.authentication);
      SetLive("WEPStatus", c.wep);
      Sheet().SetActivePage(3);
    });
    steps.push_back([&] {
      EXPECT_EQ(Page().AuthenticationIndex(), c.index);
      EXPECT_EQ(Page().DataEncryptionIndex(), c.data_encryption);
      EXPECT_EQ(Live("AuthenticationMode"), c.stored_authentication);
      EXPECT_EQ(Live("WEPStatus"), c.stored_wep);
    });
    Run(steps);
  }
}

TEST_F(EncryptionMainTest, LeavingWpaForWepStopsTheWorkerFirst) {
  std::vector<Step> steps;
  steps.push_back([&] {
    SetLive("SSID", "Home");
    SetLive("AuthenticationMode", "7");
    SetLive("WEPStatus", "6");
    SetLive("Dot1xPassphrase", "demo passphrase");
    // Starts WPA2-PSK on the live record, so that after Advance the supplicant worker is running.
    ApplyLiveRecord(Ctx().Access());
    Advance(3000);
  });
  steps.push_back([&] {
    ASSERT_TRUE(Ctx().Worker().Running());
    ShowEncryptionPage();
  });
  // Row 0 is Open, and data row 1 is no encryption.
  steps.push_back([&] { Queue(Input::Select(OnPage(kAuthentication), 0)); });
  steps.push_back([&] { Queue(Input::Select(OnPage(kDataEncryption), 1)); });
  steps.push_back([&] { Queue(Input::Click(OnPage(kApply))); });
  steps.push_back([&] {
    // Apply stops the worker and writes the new Open, no-encryption values.
    EXPECT_FALSE(Ctx().Worker().Running());
    EXPECT_EQ(Live("AuthenticationMode"), "0");
    EXPECT_EQ(Live("WEPStatus"), "1");
  });
  Run(steps);
}

TEST_F(EncryptionMainTest, WpaWithoutAnInfrastructureNetworkTypeStopsAfterTheWorker) {
  std::vector<Step> steps;
  steps.push_back([&] {
    SetLive("NetworkType", "1");
    ShowEncryptionPage();
  });
  steps.push_back([&] { Queue(Input::Select(OnPage(kAuthentication), 4)); });
  steps.push_back([&] { Queue(Input::Type(OnPage(kPresharedKey), "demo passphrase")); });
  steps.push_back([&] {
    // The network type changes only after the inputs, so the page's own checks passed and only
    // Apply sees the non-infrastructure type.
    SetLive("NetworkType", "0");
    ClearCallLog();
    Queue(Input::Click(OnPage(kApply)));
  });
  steps.push_back([&] {
    ASSERT_TRUE(LastBox().has_value());
    EXPECT_EQ(LastBox()->text, kNetworkTypeMessage);
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    // After the message the mode is stored as 2, not the chosen WPA-PSK, and the passphrase is not
    // kept.
    EXPECT_EQ(Live("AuthenticationMode"), "2");
    EXPECT_EQ(Live("Dot1xPassphrase"), "");
  });
  Run(steps);
}

// Apply of WPA2-PSK with each library call it makes failing once: no crash, the passphrase and the choice are
// kept (a failed setter leaves its live value as it was; the others go through).
TEST_F(EncryptionMainTest, EveryLibraryCallOfApplyFailingOnceLosesNothing) {
  // The first pass records which library calls a successful Apply makes. The second pass fails
  // each of them once.
  std::vector<std::string> calls;
  {
    std::vector<Step> steps;
    steps.push_back([&] {
      SetLive("SSID", "Home");
      ShowEncryptionPage();
    });
    steps.push_back([&] { Queue(Input::Select(OnPage(kAuthentication), 6)); });
    steps.push_back([&] { Queue(Input::Type(OnPage(kPresharedKey), "demo passphrase")); });
    steps.push_back([&] {
      ClearCallLog();
      Queue(Input::Click(OnPage(kApply)));
    });
    steps.push_back([&] { calls = CallLog(); });
    Run(steps);
  }
  ASSERT_FALSE(calls.empty());
  // Sorting and removing duplicates fails each call name once, however often Apply makes that
  // call.
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    // Reloading the scenario resets the simulated library and its failure settings between calls.
    LoadScenario(kWorld);
    std::vector<Step> steps;
    steps.push_back([&] {
      // Resets the live values the first pass changed, so each run starts from the same state.
      SetLive("AuthenticationMode", "2");
      SetLive("Dot1xPassphrase", "");
      SetLive("SSID", "Home");
      ShowEncryptionPage();
    });
    steps.push_back([&] { Queue(Input::Select(OnPage(kAuthentication), 6)); });
    steps.push_back([&] { Queue(Input::Type(OnPage(kPresharedKey), "demo passphrase")); });
    steps.push_back([&] {
      // The trailing 1 asks the simulation to fail the named call once.
      SimCommand("fail " + call + " 1");
      Queue(Input::Click(OnPage(kApply)));
    });
    steps.push_back([&] {
      EXPECT_EQ(Live("Dot1xPassphrase"), "demo passphrase");
      const std::string mode = Live("AuthenticationMode");
      // Only a failing SetWL_AuthenticationMode may leave the stored mode other than 7. Every
      // other failure still lets the mode through.
      EXPECT_TRUE(mode == "7" || (call == "SetWL_AuthenticationMode" && mode != "7")) << mode;
      // Running on after the failure checks that nothing left behind breaks later work.
      Advance(5000);
    });
    Run(steps);
  }
}

}  // namespace
}  // namespace wlan
