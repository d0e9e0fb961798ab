// The site survey page with its profile list and the profile-edit sheet, run through the whole program on the
// headless backend against the stand-in libraries: what the scenario scripts cannot reach (the marks the
// Encryption page leaves, the context's references, the worker) and the sheet's start page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/encryption_template.h"
#include "resources/general_template.h"
#include "resources/site_survey_template.h"
#include "security/supplicant_worker.h"
#include "support/program_fixture.h"
#include "ui/pages/sheet_pages.h"
#include "ui/sheet/profile_edit_sheet.h"

namespace wlan {
namespace {

using test::ProgramFixture;

// Three scanned networks on channels 6, 11 and 1: an open one, a WPA2-PSK one with its passphrase,
// and a hidden one whose SSID the list does not show.
constexpr char kStreet[] =
    "[system]\nos = xp\n"
    "[adapter]\ninstance = 0007\nname = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}\n"
    "matching-device-id = USB\\VID_F1E2&PID_F1A1\nregion = 0x40\n"
    "[network]\nssid = Open\nbssid = 02:1A:2B:3C:4D:10\nchannel = 6\nrssi = -50\n"
    "[network]\nssid = Secure\nbssid = 02:1A:2B:3C:4D:12\nchannel = 11\nrssi = -62\nsecurity = wpa2-psk\n"
    "cipher = ccmp\npassphrase = correct horse\n"
    "[network]\nssid = Attic\nbssid = 02:1A:2B:3C:4D:14\nchannel = 1\nrssi = -70\nhidden = yes\n";
// Rows in the network list as the scan lists them: Open first and the hidden Attic third.
constexpr int kOpenRow = 0;
constexpr int kHiddenRow = 2;

TEST(ProfileSheetStartPageTest, EncryptionFirstWhereKeysAreAsked) {
  ScanEntry open;
  ScanEntry secured;
  secured.privacy = true;
  ProfileSettings plain;
  plain.WEPStatus = 1;
  ProfileSettings encrypted;
  encrypted.WEPStatus = 0;
  struct Case {
    const char* name;
    const ScanEntry* network;
    EditKind kind;
    const ProfileSettings& record;
    int page;
  };
  // The Encryption page, 1, comes first when connecting to a network with privacy, whatever the
  // record, or when editing a profile whose WEPStatus is 0. An open network and a new profile
  // start on page 0.
  const Case cases[] = {
      {"connect to a network with privacy", &secured, EditKind::kConnectScanned, plain, 1},
      {"connect to an open network", &open, EditKind::kConnectScanned, encrypted, 0},
      {"edit a profile with encryption", nullptr, EditKind::kEditProfile, encrypted, 1},
      {"edit a profile without", nullptr, EditKind::kEditProfile, plain, 0},
      {"new profile", nullptr, EditKind::kNewProfile, encrypted, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileSheetStartPage(c.network, c.kind, c.record), c.page) << c.name;
}

class SiteSurveyPageTest : public ProgramFixture {
 protected:
  SiteSurveyPageTest() { LoadScenario(kStreet); }

  CSiteSurveyPage& Survey() { return Sheet().SiteSurveyPage(); }
  // The profile-edit sheet while it runs; null while the main sheet is the innermost modal window.
  CPropertySheet* ModalSheet() {
    // OnModal resolves the innermost modal window. When that window is the main sheet itself, no
    // profile-edit sheet is running.
    auto* sheet = dynamic_cast<CPropertySheet*>(OnModal(backend_).Resolve());
    return sheet == static_cast<CPropertySheet*>(&Sheet()) ? nullptr : sheet;
  }
  void Press(int id) { Queue(Input::Click(On(Survey(), id))); }
  void PressInSheet(int id) { Queue(Input::Click(OnModal(backend_, id))); }
  std::string LastBox() const {
    auto boxes = backend_.MessageBoxes();
    return boxes.empty() ? std::string() : boxes.back().text;
  }
  // The registry branch under the program's key, exported as text and compared whole to see
  // whether anything was stored.
  std::string Registry() const { return reg_.ExportReg("HKEY_CURRENT_USER\\" + AppKey()); }
  // The window shown on the site survey page, the first scan listed.
  void OpenSurvey(std::vector<Step>& steps) {
    // The first tick hides the window the program starts with.
    steps.push_back([this] { Advance(1000); });
    steps.push_back([this] { Sheet().ShowStatusPage(); });
    steps.push_back([this] {
      Sheet().SetActivePage(kSiteSurveyPageIndex);
      Advance(3000);
    });
  }
  // Writes one value straight into the live station-mode record, without going through any page.
  void Live(IntegerValue stored_as, int value) { Ctx().store.WriteLive(kStationMode, stored_as, value); }
};

TEST_F(SiteSurveyPageTest, OkWithAnInvalidPreSharedKeyReturnsToTheEncryptionPage) {
  std::vector<Step> steps;
  OpenSurvey(steps);
  // Each step acts on what the input queued by the previous step left behind.
  steps.push_back([&] { Press(survey_ids::kNew); });
  // Switches the new sheet to its page 1, the Encryption page.
  steps.push_back([&] { Queue(Input::Page(OnModal(backend_, 0), 1)); });
  steps.push_back([&] {
    // A key of 64 characters: the Encryption page marks it refused and leaves OK enabled.
    Queue(Input::Select(OnTemplate(backend_, res::kDlgEncryption, encryption_ids::kAuthentication), 6));
    Queue(Input::Type(OnTemplate(backend_, res::kDlgEncryption, encryption_ids::kPresharedKey),
                      std::string(64, '7')));
    PressInSheet(kIdOk);
  });
  steps.push_back([&] {
    EXPECT_EQ(LastBox(), "The WPA Pre-shared Key length must be in 8..63.");
    EXPECT_EQ(backend_.MessageBoxes().back().caption, "Warning");
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    // After the warning is answered, the sheet is still open on the Encryption page.
    ASSERT_NE(ModalSheet(), nullptr) << "the sheet stays open";
    EXPECT_EQ(ModalSheet()->GetActiveIndex(), 1);
    auto* encryption = dynamic_cast<CEncryptionPage*>(ModalSheet()->GetPage(1));
    ASSERT_NE(encryption, nullptr);
    EXPECT_FALSE(encryption->PresharedKeyRefused()) << "said once, the refusal is cleared";
    PressInSheet(kIdCancel);
  });
  steps.push_back([&] { EXPECT_EQ(Ctx().store.FindProfile("OSTREL"), -1); });
  EXPECT_EQ(Run(steps), StartOutcome::kRan);
}

TEST_F(SiteSurveyPageTest, TheSheetLeavesNoReferenceToItsPages) {
  std::vector<Step> steps;
  steps.push_back([&] { Advance(1000); });
  steps.push_back([&] { Sheet().ShowStatusPage(); });
  steps.push_back([&] { Sheet().SetActivePage(kGeneralPageIndex); });
  steps.push_back([&] {
    Sheet().SetActivePage(kSiteSurveyPageIndex);
    Advance(3000);
  });
  GeneralRateView* main_general = nullptr;
  steps.push_back([&] {
    // The context's rate view is the main sheet's General page.
    main_general = Ctx().general_rates;
    ASSERT_NE(main_general, nullptr);
    EXPECT_EQ(main_general, dynamic_cast<GeneralRateView*>(Sheet().GetPage(kGeneralPageIndex)));
    Press(survey_ids::kNew);
  });
  steps.push_back([&] {
    // While the profile-edit sheet runs, the active page reads General but the rate view still
    // points at the main sheet's page. So nothing is left pointing into the sheet once it closes.
    EXPECT_EQ(Ctx().active_page, kGeneralPageIndex);
    EXPECT_EQ(Ctx().general_rates, main_general) << "the sheet's General page is not the program's";
    PressInSheet(kIdCancel);
  });
  steps.push_back([&] {
    // Cancel puts the active page back to the site survey, on the context and the sheet alike.
    EXPECT_EQ(Ctx().active_page, kSiteSurveyPageIndex);
    EXPECT_EQ(Ctx().general_rates, main_general);
    EXPECT_EQ(Sheet().GetActiveIndex(), kSiteSurveyPageIndex);
  });
  EXPECT_EQ(Run(steps), StartOutcome::kRan);
}

TEST_F(SiteSurveyPageTest, OpeningAndCancellingTheSheetStoresNothing) {
  struct Case {
    const char* name;
    int button;
    bool select_profile;
  };
  const Case cases[] = {{"new", survey_ids::kNew, false},
                        {"edit", survey_ids::kEdit, true},
                        {"connect", survey_ids::kConnect, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string before;
    std::vector<Step> steps;
    OpenSurvey(steps);
    // A profile is written and the list refilled before the snapshot, so the comparison sees only
    // what the sheet does. Edit needs a profile row selected, while New and Connect use the first
    // network row.
    steps.push_back([&] {
      Ctx().store.AddProfile("Kept");
      Ctx().store.FindProfile("Kept");
      ProfileSettings record;
      ResetToDefaults(record);
      record.SSID = "KeptNet";
      Ctx().store.WriteProfile(record);
      Survey().Profiles().Fill();
      Queue(Input::ClickRow(
          On(Survey(), c.select_profile ? survey_ids::kProfileList : survey_ids::kNetworkList), 0));
    });
    steps.push_back([&] {
      before = Registry();
      Press(c.button);
    });
    steps.push_back([&] {
      ASSERT_NE(ModalSheet(), nullptr);
      PressInSheet(kIdCancel);
    });
    // Cancel in each of the three sheets leaves the registry text exactly as it was.
    steps.push_back([&] { EXPECT_EQ(Registry(), before); });
    EXPECT_EQ(Run(steps), StartOutcome::kRan);
  }
}

TEST_F(SiteSurveyPageTest, NoHundredAndFirstProfile) {
  std::vector<Step> steps;
  OpenSurvey(steps);
  steps.push_back([&] {
    // Fills the store to kMaxProfiles, with each add returning 0.
    for (int i = 0; i < static_cast<int>(kMaxProfiles); ++i)
      ASSERT_EQ(Ctx().store.AddProfile("P" + std::to_string(i)), 0);
    Survey().Profiles().Fill();
    EXPECT_EQ(Survey().Profiles().List()->GetItemCount(), 100);
    Press(survey_ids::kNew);
  });
  steps.push_back([&] {
    // New is refused with the limit message before any sheet opens.
    EXPECT_EQ(ModalSheet(), nullptr) << "no sheet for a profile that cannot be kept";
    EXPECT_EQ(LastBox(), "No more than 100 profiles can be kept. Please delete a profile first.");
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    // Connect still opens the sheet for the open network. The limit is met only when OK tries to
    // keep the profile.
    Queue(Input::ClickRow(On(Survey(), survey_ids::kNetworkList), kOpenRow));
    Press(survey_ids::kConnect);
  });
  steps.push_back([&] { PressInSheet(kIdOk); });
  steps.push_back([&] {
    EXPECT_EQ(LastBox(), "No more than 100 profiles can be kept. Please delete a profile first.");
    Queue(Input::Answer(kIdOk));
  });
  steps.push_back([&] {
    // No Open profile is added, yet Connect goes on to the status page, and the reloaded table
    // still ends at P99.
    EXPECT_EQ(Ctx().store.FindProfile("Open"), -1);
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex) << "the rest of Connect ran";
    Ctx().ReloadProfileTable();
    EXPECT_EQ(Ctx().profile_table.back().name, "P99");
  });
  EXPECT_EQ(Run(steps), StartOutcome::kRan);
}

TEST_F(SiteSurveyPageTest, ConnectStoppingEarlyStartsTheWorkerWhereTheLiveRecordNeedsIt) {
  struct Case {
    const char* name;
    int authentication;
    int wep_status;
    bool cancel;  // else no row is selected
    bool running;
  };
  // The case names give 7 and 6 as the live WPA2-PSK record and 0 and 1 as the open one. The
  // worker runs only for WPA2-PSK, whether Connect stops at Cancel or at the no-selection message.
  const Case cases[] = {
      {"WPA2-PSK, no selection", 7, 6, false, true},
      {"WPA2-PSK, Cancel", 7, 6, true, true},
      {"open, no selection", 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> steps;
    OpenSurvey(steps);
    steps.push_back([&] {
      Live(stored::kAuthenticationMode, c.authentication);
      Live(stored::kWEPStatus, c.wep_status);
      if (c.cancel) Queue(Input::ClickRow(On(Survey(), survey_ids::kNetworkList), kOpenRow));
      Press(survey_ids::kConnect);
    });
    steps.push_back([&] {
      // Without a selection, Connect shows a message, which is answered here. With a selection,
      // the sheet opens and is cancelled.
      if (c.cancel)
        PressInSheet(kIdCancel);
      else
        Queue(Input::Answer(kIdOk));
    });
    steps.push_back([&] {
      // Either way, the status page shows Disconnecting... and no Open profile is stored.
      EXPECT_EQ(Ctx().Worker().Running(), c.running);
      EXPECT_EQ(Sheet().StatusPage().GetDlgItemText(1009), "Disconnecting...");
      EXPECT_EQ(Ctx().store.FindProfile("Open"), -1);
    });
    EXPECT_EQ(Run(steps), StartOutcome::kRan);
  }
}

TEST_F(SiteSurveyPageTest, HiddenWpaNetworkGetsItsWorkerButNoProfile) {
  std::vector<Step> steps;
  OpenSurvey(steps);
  steps.push_back([&] {
    // The hidden network's SSID cell is blank, so the SSID is typed on the sheet's General page.
    EXPECT_EQ(Survey().CellText(kHiddenRow, 2), "");
    Queue(Input::ClickRow(On(Survey(), survey_ids::kNetworkList), kHiddenRow));
    Press(survey_ids::kConnect);
  });
  steps.push_back([&] {
    Queue(Input::Type(OnTemplate(backend_, res::kDlgGeneral, general_ids::kSSID), "Attic"));
    Queue(Input::Page(OnModal(backend_, 0), 1));
  });
  steps.push_back([&] {
    // WPA2-PSK committed by the Encryption page for the hidden network.
    Queue(Input::Select(OnTemplate(backend_, res::kDlgEncryption, encryption_ids::kAuthentication), 6));
    Queue(Input::Type(OnTemplate(backend_, res::kDlgEncryption, encryption_ids::kPresharedKey),
                      "demo passphrase"));
    PressInSheet(kIdOk);
  });
  steps.push_back([&] {
    // The typed SSID reaches the live record and the worker starts, but the store stays without
    // any profile.
    EXPECT_TRUE(Ctx().Worker().Running());
    EXPECT_EQ(Ctx().store.ReadLive(kStationMode, stored::kSSID), "Attic");
    std::string name;
    EXPECT_EQ(Ctx().store.FirstProfile(name), -1) << "a hidden network is not kept";
    EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
  });
  EXPECT_EQ(Run(steps), StartOutcome::kRan);
}

}  // namespace
}  // namespace wlan
