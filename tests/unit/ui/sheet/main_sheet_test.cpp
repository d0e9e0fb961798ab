// The main sheet and its tray icon: layout, hide-to-tray, keys, help, the radio button, tray updates, the
// tray menu and the shutdown steps, with the whole program on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "adapter/discovery.h"
#include "framework/menu.h"
#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "support/program_fixture.h"

namespace wlan {
namespace {

using test::ProgramFixture;

// Past the sheet's first timer tick, which hides it after start.
constexpr uint64_t kPastHide = 20;

// A discovery event sink that records only whether an adapter was found, as 1 or 0 in the context,
// and answers the coexistence query from the library with the context's handle; the other events
// do nothing.
class NoEvents : public DiscoveryEvents {
 public:
  explicit NoEvents(AppContext& ctx) : ctx_(ctx) {}
  void SetAdapterFound(bool found) override { ctx_.adapter_found = found ? 1 : 0; }
  void NoMatchingCard() override {}
  int RefreshCoexistence() override { return ctx_.Lib().QueryWL_CheckWZCStatus(&ctx_.handle); }
  void CheckAccessPointSettings() override {}

 private:
  AppContext& ctx_;
};

// Runs the whole program on the headless backend; each test passes Run a list of steps, and input
// queued in one step has been handled by the time the next step runs.
class MainSheetTest : public ProgramFixture {
 protected:
  // Opens the scenario's adapter unless the program has done so already.
  void OpenAdapter() {
    // Run may already have opened the adapter at start, and Discover must report kOpened, so it is
    // called only when nothing is open.
    if (Ctx().AdapterOpen()) return;
    NoEvents events(Ctx());
    AdapterDiscovery discovery(Ctx().Access(), Ctx().discovery, reg_.LocalMachine(),
                               Ctx().config.MatchingDeviceId, events);
    ASSERT_EQ(discovery.Discover(), AdapterDiscovery::Result::kOpened);
  }
  // Runs the tray menu by a right click on the icon.
  void RightClickTray() { Queue(Input::TrayRight()); }
  // The menu the backend recorded last, which is the tray menu the latest right click opened.
  const MenuRecord& LastMenu() {
    EXPECT_FALSE(backend_.Menus().empty());
    return backend_.Menus().back();
  }
  // Counts exact matches of one call name in a logged call list.
  size_t Count(const std::vector<std::string>& calls, std::string_view name) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
  }
};

// Eight pages show as nine tree nodes, because the two-part captions with :: hang under one
// Configuration node; Apply and Help are absent, and OK and Cancel exist but are not visible.
TEST_F(MainSheetTest, PagesTreeAndButtons) {
  Run({[&] {
    CWlanUISheet& sheet = Sheet();
    // The sheet holds kSheetPageCount pages, and captions lists them in the same order.
    ASSERT_EQ(sheet.GetPageCount(), kSheetPageCount);
    const char* captions[] = {"Status",
                              "Site Survey",
                              "Configuration::General",
                              "Configuration::Encryption",
                              "Configuration::Advanced",
                              "Host Information",
                              "Country Selection",
                              "Version Information"};
    for (int i = 0; i < kSheetPageCount; ++i) {
      EXPECT_EQ(sheet.GetPage(i)->Caption(), captions[i]);
      EXPECT_EQ(sheet.GetPage(i)->PageFlags() & kPspHasHelp, 0u) << i;
    }
    EXPECT_EQ(sheet.GetDlgItem(kIdApplyNow), nullptr);
    for (int id : {kIdOk, kIdCancel}) {
      ASSERT_NE(sheet.GetDlgItem(id), nullptr);
      EXPECT_FALSE(sheet.GetDlgItem(id)->HasVisibleStyle()) << id;
    }
    EXPECT_EQ(sheet.GetDlgItem(kIdHelp), nullptr);
    CTreeCtrl* tree = sheet.GetPageTreeControl();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetWindowText(), "PageTree");
    std::vector<std::string> nodes;
    for (int item : tree->ItemsInOrder()) nodes.push_back(tree->GetItemText(item));
    EXPECT_EQ(nodes, (std::vector<std::string>{"Status", "Site Survey", "Configuration", "General",
                                               "Encryption", "Advanced", "Host Information",
                                               "Country Selection", "Version Information"}));

    CWnd* radio = sheet.GetDlgItem(kIdRadioButton);
    CWnd* peer = sheet.GetDlgItem(kIdPcToPcButton);
    CWnd* access_point = sheet.GetDlgItem(kIdPcToApButton);
    CWnd* help = sheet.GetDlgItem(kIdHelpButton);
    ASSERT_TRUE(radio && peer && access_point && help);
    EXPECT_EQ(radio->GetWindowText(), "Radio ON");
    // The radio button's hint breaks into two lines at the newline.
    EXPECT_EQ(static_cast<CFlatButton*>(radio)->Hint(),
              "You can press this button to\n \"Enable\" or \"Disable\" Radio.");
    // Stacked below the tree, 6 pixels apart, 30 high, as wide as the tree column.
    Rect tree_rect = tree->GetWindowRect();
    // Radio, peer and access point buttons stack 6 pixels apart below the tree; the help button
    // sits 2 below them, and its left edge 115 from the sheet's right leaves a 15 pixel margin for
    // its 100 width.
    EXPECT_EQ(radio->GetWindowRect().top, tree_rect.bottom + 6);
    EXPECT_EQ(radio->GetWindowRect().Width(), tree_rect.Width());
    EXPECT_EQ(peer->GetWindowRect().top, radio->GetWindowRect().bottom + 6);
    EXPECT_EQ(access_point->GetWindowRect().top, peer->GetWindowRect().bottom + 6);
    EXPECT_EQ(access_point->GetWindowRect().Height(), 30);
    EXPECT_EQ(help->GetWindowRect().top, access_point->GetWindowRect().bottom + 2);
    EXPECT_EQ(help->GetWindowRect().Width(), 100);
    EXPECT_EQ(help->GetWindowRect().left, sheet.GetWindowRect().Width() - 115);
    // The sheet can be minimized, which hides it to the tray, but not maximized.
    EXPECT_EQ(sheet.GetStyle() & kWsMaximizeBox, 0u);
    EXPECT_NE(sheet.GetStyle() & kWsMinimizeBox, 0u);
    // The large icon is the program's icon, the same one the tray shows when no card is present.
    EXPECT_EQ(sheet.GetIcon(true), res::kIconProgram);
  }});
}

TEST_F(MainSheetTest, ConfigurationNodeOpensTheGeneralPage) {
  Run({
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        // Tree item 2 is the Configuration node, the third entry of the order above; selecting it
        // must land on the General page, not on an empty page.
        Queue(Input::Select(On(*Sheet().GetPageTreeControl()), 2));
      },
      [&] {
        EXPECT_EQ(Sheet().GetActiveIndex(), kGeneralPageIndex);
        EXPECT_EQ(Sheet().EmptyPageShown(), "");
        EXPECT_EQ(Sheet().CaptionLabel().GetWindowText(), "General");
        // The context's active page index follows the sheet's.
        EXPECT_EQ(Ctx().active_page, kGeneralPageIndex);
      },
  });
}

TEST_F(MainSheetTest, EnterAndEscapeNeverCloseTheSheet) {
  // Set only in the second step, so the check after Run proves that the program was still running
  // once all the Enter and Escape presses had been handled.
  bool checked = false;
  Run({
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        // Each key goes to the tree, the sheet and the radio button, six inputs in all.
        for (uint32_t vk : {kVkReturn, kVkEscape}) {
          Queue(Input::Key(On(*Sheet().GetPageTreeControl()), vk));
          Queue(Input::Key(On(Sheet()), vk));
          Queue(Input::Key(On(*Sheet().GetDlgItem(kIdRadioButton)), vk));
        }
      },
      [&] {
        checked = true;
        EXPECT_FALSE(Sheet().HasEnded());
        EXPECT_TRUE(Sheet().IsWindowVisible());
        // A pressed radio button would read Radio OFF.
        EXPECT_EQ(Sheet().GetDlgItem(kIdRadioButton)->GetWindowText(), "Radio ON")
            << "Enter on the radio button must not press it";
      },
  });
  EXPECT_TRUE(checked);
}

TEST_F(MainSheetTest, MinimizeHidesToTheTray) {
  Run({
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        Queue(Input::Minimize(On(Sheet())));
      },
      [&] {
        EXPECT_FALSE(Sheet().IsWindowVisible());
        // The system menu's Minimize without a position brings the window forward instead.
        Sheet().ShowWindow(kSwShowNormal);
        // With an lParam of 0 the minimize command brings the sheet to the foreground; with a
        // position packed as 10, 10 it hides the sheet.
        Sheet().SendMessage(kWmSysCommand, kScMinimize, 0);
        EXPECT_TRUE(Sheet().IsWindowVisible());
        EXPECT_EQ(backend_.Foreground(), Sheet().GetSafeHwnd());
        Sheet().SendMessage(kWmSysCommand, kScMinimize, MakeLParam(10, 10));
        EXPECT_FALSE(Sheet().IsWindowVisible());
        ASSERT_NE(Sheet().GetSystemMenu(), nullptr);
        CMenu* system_menu = Sheet().GetSystemMenu();
        // Minimize is the system menu's last entry, with the minimize command as its ID.
        int last = system_menu->GetMenuItemCount() - 1;
        EXPECT_EQ(system_menu->GetMenuString(static_cast<uint32_t>(last), kMfByPosition), "Minimize");
        EXPECT_EQ(system_menu->GetMenuItemID(last), kScMinimize);
      },
  });
}

TEST_F(MainSheetTest, HelpOpensTheAnchorOfThePage) {
  // The help folder is read from this current-user value, and each request's parameters start with
  // it.
  WriteText(reg_.CurrentUser(), "Software\\OSTREL", "Target", "C:\\Help");
  const char* anchors[] = {"#Status_Page", "#Site_Survey_Page", "#General", "#Encryption",
                           "#Advanced",    "#Host_Information", "",         "#Version_Information"};
  // Each page is chosen in one step and its help button pressed in the next, so the requests
  // follow in page order.
  std::vector<Step> steps = {[&] { Sheet().ShowWindow(kSwShowNormal); }};
  // page is captured by value because the loop variable is gone by the time Run calls the step.
  for (int page = 0; page < kSheetPageCount; ++page) {
    steps.push_back([&, page] { Queue(Input::Page(On(Sheet()), page)); });
    steps.push_back([&] { Queue(Input::Click(On(*Sheet().GetDlgItem(kIdHelpButton)))); });
  }
  Run(steps);
  // One request per page, so every help press, Country Selection's included, reaches the shell.
  ASSERT_EQ(shell_.requests.size(), static_cast<size_t>(kSheetPageCount));
  for (int page = 0; page < kSheetPageCount; ++page) {
    const ShellRequest& request = shell_.requests[static_cast<size_t>(page)];
    EXPECT_EQ(request.verb, "open");
    EXPECT_EQ(request.file, "hh.exe");
    EXPECT_EQ(request.show, kSwShowNormal);
    // The parameters are the folder, the compiled help file and its topic, then the page's anchor;
    // Country Selection's anchor is empty, so its request ends at .htm.
    EXPECT_EQ(
        request.parameters,
        std::string("C:\\Help\\OSTRELR58TMonitor.chm::/Ostrel USB Wireless Card Manager.htm") + anchors[page])
        << page;
  }
  // With the folder found, no message box appears.
  EXPECT_TRUE(backend_.MessageBoxes().empty());
}

TEST_F(MainSheetTest, HelpWithoutTargetSaysSoAndStillRuns) {
  // F1 on the tree acts like the help button on the Status page; without the registry value the
  // program warns once and still opens help with an empty folder, so the parameters start with a
  // backslash.
  Run({
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        Queue(Input::Key(On(*Sheet().GetPageTreeControl()), kVkF1));
        Queue(Input::Answer(kIdOk));
      },
  });
  // Only the missing-file warning appears, answered by the queued OK.
  ASSERT_EQ(backend_.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend_.MessageBoxes()[0].text, "Cannot find Help file");
  ASSERT_EQ(shell_.requests.size(), 1u);
  EXPECT_EQ(shell_.requests[0].parameters,
            "\\OSTRELR58TMonitor.chm::/Ostrel USB Wireless Card Manager.htm#Status_Page");
}

TEST_F(MainSheetTest, RadioToggleSwitchesAndReapplies) {
  std::vector<std::string> off_calls, on_calls;
  // The first step advances past the sheet's hide tick, so that tick cannot hide the sheet during
  // the clicks.
  Run({
      [&] { Advance(kPastHide); },
      [&] {
        OpenAdapter();
        Sheet().ShowWindow(kSwShowNormal);
        // Clearing the call log before each click leaves only that click's adapter calls for the
        // checks after Run.
        ClearCallLog();
        Queue(Input::Click(On(*Sheet().GetDlgItem(kIdRadioButton))));
      },
      [&] {
        off_calls = CallLog();
        auto* radio = static_cast<CFlatButton*>(Sheet().GetDlgItem(kIdRadioButton));
        EXPECT_EQ(radio->GetWindowText(), "Radio OFF");
        EXPECT_EQ(radio->GetBitmap(), res::kBmpRadioOff);
        EXPECT_FALSE(Sheet().RadioOn());
        ClearCallLog();
        Queue(Input::Click(On(*radio)));
      },
      [&] {
        on_calls = CallLog();
        auto* radio = static_cast<CFlatButton*>(Sheet().GetDlgItem(kIdRadioButton));
        EXPECT_EQ(radio->GetWindowText(), "Radio ON");
        EXPECT_EQ(radio->GetBitmap(), res::kBmpRadioOn);
        EXPECT_TRUE(Sheet().RadioOn());
      },
  });
  // Off: the vendor command twice, then the radio.
  EXPECT_EQ(Count(off_calls, "WriteOid"), 2u);
  ASSERT_FALSE(off_calls.empty());
  EXPECT_EQ(off_calls.back(), "SetWL_KVRadioState");
  // On: the radio, then the live settings again.
  ASSERT_FALSE(on_calls.empty());
  EXPECT_EQ(on_calls.front(), "SetWL_KVRadioState");
  // Turning it on switches the radio first and then applies the live record, so more than one call
  // is logged.
  EXPECT_GT(on_calls.size(), 1u) << "the live record is applied again";
  EXPECT_TRUE(backend_.MessageBoxes().empty());
}

TEST_F(MainSheetTest, RadioRefusedKeepsTheButton) {
  struct Case {
    bool switch_off_first;
    const char* message;
  };
  // The first case refuses disabling from the starting on state; the second switches off first, so
  // its refused click is an enable.
  for (Case c : {Case{false, "Radio can't be disabled!"}, Case{true, "Radio can't be enabled!"}}) {
    SCOPED_TRACE(c.message);
    std::string text_before;
    Run({
        [&] { Advance(kPastHide); },
        [&] {
          OpenAdapter();
          Sheet().ShowWindow(kSwShowNormal);
          if (c.switch_off_first) Queue(Input::Click(On(*Sheet().GetDlgItem(kIdRadioButton))));
        },
        [&] {
          // The radio call fails until the last step sets ok again, so the next case starts with a
          // working adapter.
          SimCommand("fail SetWL_KVRadioState");
          text_before = Sheet().GetDlgItem(kIdRadioButton)->GetWindowText();
          Queue(Input::Click(On(*Sheet().GetDlgItem(kIdRadioButton))));
          // The error box is answered with OK so the program goes on to the check step.
          Queue(Input::Answer(kIdOk));
        },
        [&] {
          EXPECT_EQ(Sheet().GetDlgItem(kIdRadioButton)->GetWindowText(), text_before);
          // The refused click leaves the radio state as it was: on, unless the case switched it
          // off first.
          EXPECT_EQ(Sheet().RadioOn(), !c.switch_off_first);
          SimCommand("ok");
        },
    });
    // The refusal is reported in a message box whose text names the refused direction.
    ASSERT_FALSE(backend_.MessageBoxes().empty());
    EXPECT_EQ(backend_.MessageBoxes().back().text, c.message);
  }
}

TEST_F(MainSheetTest, TrayUpdatesByKind) {
  struct Case {
    int kind;
    int picture;  // 0: ignored
  };
  // Four known kinds each set their own icon; 6 and -1 are not kinds, so the icon must stay
  // whatever the previous message left.
  const Case cases[] = {{kTrayNoCard, res::kIconProgram},
                        {kTrayConnectedEven, res::kIconConnectedGreen},
                        {kTrayConnectedOdd, res::kIconConnectedGrey},
                        {kTrayNotConnected, res::kIconNotConnected},
                        {6, 0},
                        {-1, 0}};
  // 300 extra characters push every tip past 127, the most the tray keeps, so the cut is
  // exercised.
  std::string long_tip(300, 'x');
  Run({[&] {
    for (const Case& c : cases) {
      int before = backend_.TrayIcons()[0].icon;
      std::string tip = "tip " + std::to_string(c.kind) + long_tip;
      // The tip's address goes in wParam and the kind in lParam.
      Sheet().SendMessage(kWmTrayUpdate, reinterpret_cast<WParam>(tip.c_str()), c.kind);
      // Updates change the single tray icon rather than adding another.
      ASSERT_EQ(backend_.TrayIcons().size(), 1u);
      const TrayIconState& icon = backend_.TrayIcons()[0];
      if (c.picture == 0) {
        EXPECT_EQ(icon.icon, before) << c.kind;
      } else {
        EXPECT_EQ(icon.icon, c.picture) << c.kind;
        EXPECT_EQ(icon.tip, tip.substr(0, 127)) << c.kind;
      }
    }
  }});
}

TEST_F(MainSheetTest, TrayMenuWithoutAdapterOffersOnlyExit) {
  // A scenario whose adapter matches nothing leaves the program without an adapter.
  LoadScenarioFile("no-match.scenario");
  bool menu_seen = false;
  StartOutcome outcome = Run({
      [&] { RightClickTray(); },
      [&] {
        menu_seen = true;
        EXPECT_TRUE(backend_.MenuOpen());
        EXPECT_NE(LastMenu().items.find("&Exit"), std::string::npos);
        EXPECT_EQ(LastMenu().items.find("Open"), std::string::npos);
        // Choosing the no-adapter exit ends the program, so the third step must never run.
        Queue(Input::Choose(kCmdExitNoAdapter));
      },
      [&] { ADD_FAILURE() << "the program should have ended"; },
  });
  EXPECT_TRUE(menu_seen);
  EXPECT_EQ(outcome, StartOutcome::kRan);
  // The exit removed the tray icon.
  EXPECT_TRUE(backend_.TrayIcons().empty());
}

TEST_F(MainSheetTest, MissingAdapterLibraryIsReportedAndTheProgramRunsWithoutAdapter) {
  // The adapter library path points into a folder that does not exist, so loading it fails.
  adapter_library_ = (dir_.path() / "nowhere" / "DUDIVO.dll").string();
  ClearCallLog();
  // The first step answers the error box shown at start; the program then runs without an adapter
  // and exits from the tray menu.
  Run({
      [&] { Queue(Input::Answer(kIdOk)); },
      [&] {
        EXPECT_FALSE(Ctx().AdapterOpen());
        RightClickTray();
        Queue(Input::Choose(kCmdExitNoAdapter));
      },
  });
  ASSERT_EQ(backend_.MessageBoxes().size(), 1u);
  EXPECT_NE(backend_.MessageBoxes()[0].text.find("nowhere"), std::string::npos)
      << backend_.MessageBoxes()[0].text;
  // Only the icon bits of the box type are compared, and they must be the error icon.
  EXPECT_EQ(backend_.MessageBoxes()[0].type & kMbIconMask, kMbIconError);
  EXPECT_TRUE(CallLog().empty()) << "the stand-in was never called";
  // No calls went into the adapter library, and nothing stalled.
  EXPECT_TRUE(backend_.Stalls().empty());
}

TEST_F(MainSheetTest, TrayMenuAdjustments) {
  struct Case {
    const char* name;
    const char* wzc;  // the service's state in the world
    bool window_visible;
    bool os_xp;
    const char* zero_config_text;
    bool connect_grayed;
    bool open_grayed;
    bool minimize_grayed;
    bool zero_config_grayed;
  };
  // Connect and Quick Connect gray out when the service has control; Open grays while the window
  // is shown and Minimize while it is hidden; the zero configuration item grays on 2000, and its
  // text names what choosing it would do.
  const Case cases[] = {
      {"program controls, hidden, XP", "program", false, true, "Enable Zero Configuration", false, false,
       true, false},
      {"program controls, shown, XP", "program", true, true, "Enable Zero Configuration", false, true, false,
       false},
      {"service controls, hidden, XP", "service", false, true, "Disable Zero Configuration", true, false,
       true, false},
      {"program controls, hidden, not XP", "program", false, false, "Enable Zero Configuration", false, false,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads a scenario text that gives the system, the service state and the adapter.
    LoadScenario(std::string("[system]\nos = ") + (c.os_xp ? "xp" : "2000") + "\nwzc = " + c.wzc +
                 "\n[adapter]\ninstance = 0007\nname = {6A1D4C38-5B3E-4C8A-9E51-2F0A7D3B9C11}\n"
                 "matching-device-id = USB\\VID_F1E2&PID_F1A1\nmac = 02:0A:0B:0C:0D:0E\n");
    Run({
        [&] { Advance(kPastHide); },
        [&] {
          OpenAdapter();
          for (const char* name : {"Home", "Office"}) {
            // FindProfile returns nonzero when the name is missing, and only then is the profile
            // added, so an existing one is not added again.
            if (Ctx().store.FindProfile(name) != 0) {
              ASSERT_EQ(Ctx().store.AddProfile(name), 0);
            }
          }
          if (c.window_visible) Sheet().ShowWindow(kSwShowNormal);
          RightClickTray();
        },
        [&] {
          ASSERT_TRUE(backend_.MenuOpen());
          const std::string& items = LastMenu().items;
          // Returns the line of the menu dump that contains text, up to its newline or the end, or
          // an empty string when text is absent.
          auto line_of = [&](std::string_view text) {
            size_t at = items.find(text);
            if (at == std::string::npos) return std::string();
            size_t end = items.find('\n', at);
            return items.substr(at, end == std::string::npos ? std::string::npos : end - at);
          };
          auto grayed = [&](std::string_view text) {
            // An item counts as grayed when its line mentions grayed.
            return line_of(text).find("grayed") != std::string::npos;
          };
          EXPECT_NE(line_of(c.zero_config_text), "") << items;
          EXPECT_EQ(grayed("\"Connect\""), c.connect_grayed) << items;
          EXPECT_EQ(grayed("\"Quick Connect\""), c.connect_grayed) << items;
          EXPECT_EQ(grayed("\"Open\""), c.open_grayed) << items;
          EXPECT_EQ(grayed("\"Minimize\""), c.minimize_grayed) << items;
          EXPECT_EQ(grayed(c.zero_config_text), c.zero_config_grayed) << items;
          // The profiles appear with IDs 10010 and 10011 in the order added, and in every case the
          // Profiles List heading is grayed.
          EXPECT_NE(line_of("\"Home\" 10010"), "") << items;
          EXPECT_NE(line_of("\"Office\" 10011"), "") << items;
          EXPECT_TRUE(grayed("\"Profiles List\"")) << items;
          // Closing the menu without a choice lets the case end before the next one loads.
          Queue(Input::DismissMenu());
        },
    });
  }
}

TEST_F(MainSheetTest, TrayMenuOpenMinimizeAndProfile) {
  Run({
      [&] {
        OpenAdapter();
        ProfileSettings record;
        ResetToDefaults(record);
        // NetworkType 0 makes this an ad hoc record, so the channel below is counted from 0.
        record.NetworkType = 0;
        record.Channel = 5;  // ad hoc records keep the channel counted from 0
        ASSERT_EQ(Ctx().store.AddProfile("Peer"), 0);
        // FindProfile succeeds before WriteProfile, which takes no name, stores the record.
        ASSERT_EQ(Ctx().store.FindProfile("Peer"), 0);
        ASSERT_EQ(Ctx().store.WriteProfile(record), 0);
        RightClickTray();
        Queue(Input::Choose(kCmdOpen));
      },
      [&] {
        // Open shows the sheet on the Status page.
        EXPECT_TRUE(Sheet().IsWindowVisible());
        EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex);
        // Leaving the Advanced page active shows that choosing a profile from the menu switches
        // back to Status.
        Queue(Input::Page(On(Sheet()), kAdvancedPageIndex));
        RightClickTray();
        Queue(Input::Choose(kCmdFirstProfile));
      },
      [&] {
        EXPECT_EQ(Sheet().GetActiveIndex(), kStatusPageIndex)
            << "a profile from the menu shows the status page";
        // The stored channel 5, counted from 0, becomes live channel 6 when the profile is
        // applied.
        EXPECT_EQ(Ctx().store.ReadLive(stored::kChannel), 6);
        EXPECT_EQ(Ctx().store.ReadLive(stored::kNetworkType), 0);
        RightClickTray();
        // Minimize from the tray menu hides the sheet again.
        Queue(Input::Choose(kCmdMinimize));
      },
      [&] { EXPECT_FALSE(Sheet().IsWindowVisible()); },
  });
}

TEST_F(MainSheetTest, ShutdownStepsSendTheVendorCommandAndRemoveTheIcon) {
  std::vector<std::string> calls;
  Run({[&] {
    OpenAdapter();
    // Clearing the log in the only step leaves just the calls made after it, while the program
    // shuts down.
    ClearCallLog();
  }});
  calls = CallLog();
  // Shutdown sends the vendor command, removes the tray icon and destroys every top-level window.
  EXPECT_GE(Count(calls, "WriteOid"), 1u) << "vendor command 0x80";
  EXPECT_TRUE(backend_.TrayIcons().empty());
  EXPECT_TRUE(backend_.TopLevelWindows().empty());
}

TEST_F(MainSheetTest, CloseBoxEndsTheProgramThroughTheShutdownSteps) {
  StartOutcome outcome = Run({
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        // The close box runs the same shutdown steps, so the second step never runs and the tray
        // icon is gone afterwards.
        Queue(Input::Close(On(Sheet())));
      },
      [&] { ADD_FAILURE() << "the close box should have ended the program"; },
  });
  EXPECT_EQ(outcome, StartOutcome::kRan);
  EXPECT_TRUE(backend_.TrayIcons().empty());
}

}  // namespace
}  // namespace wlan

namespace wlan {
namespace {

// The peer hint's text, compared whole to find its window.
constexpr char kPeerHintText[] =
    "Press this button to connect to another OSTREL WLAN USB stick equipped PC or NB directly.";

// The hint window of the program that shows text, or null.
CWnd* HintShowing(const HeadlessBackend& backend, std::string_view text) {
  // Hidden hint windows remain top-level windows, so later checks can dereference the result to
  // read visibility.
  for (CWnd* wnd : backend.TopLevelWindows()) {
    if (wnd->GetWindowText() == text) return wnd;
  }
  return nullptr;
}

TEST_F(MainSheetTest, QuickConnectHintsFollowTheMouse) {
  Run({
      [&] { Advance(kPastHide); },
      [&] {
        Sheet().ShowWindow(kSwShowNormal);
        // Focus goes to the help button first, away from the buttons being hovered.
        Sheet().GetDlgItem(kIdHelpButton)->SetFocus();
        Queue(Input::Hover(On(*Sheet().GetDlgItem(kIdPcToApButton))));
      },
      [&] {
        CWnd* hint = HintShowing(backend_, "Press this button to connect Access Point directly.");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->IsWindowVisible());
        // At the cursor, in the middle of the button, whole on the screen.
        Rect button = Sheet().GetDlgItem(kIdPcToApButton)->GetWindowRect();
        // The hint's left edge is the cursor's x, which the hover puts in the button's middle, and
        // the hint is 200 wide.
        EXPECT_EQ(hint->GetWindowRect().left, (button.left + button.right) / 2);
        EXPECT_EQ(hint->GetWindowRect().Width(), 200);
        // 6990 ms and then 10 more reach the 7000 ms timeout exactly, so the hint still shows
        // after 6990 and is hidden after 7000.
        Advance(6990);
      },
      [&] {
        EXPECT_TRUE(
            HintShowing(backend_, "Press this button to connect Access Point directly.")->IsWindowVisible());
        Advance(10);
      },
      [&] {
        EXPECT_FALSE(
            HintShowing(backend_, "Press this button to connect Access Point directly.")->IsWindowVisible())
            << "seven seconds";
        // The status poll's first tick put the window into the tray meanwhile.
        Sheet().ShowWindow(kSwShowNormal);
        Sheet().GetDlgItem(kIdHelpButton)->SetFocus();
        Queue(Input::Hover(On(*Sheet().GetDlgItem(kIdPcToPcButton))));
      },
      [&] {
        CWnd* peer = HintShowing(backend_, kPeerHintText);
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(peer->IsWindowVisible());
        // Moving onto the other button hides the peer hint and shows that button's hint.
        Queue(Input::Hover(On(*Sheet().GetDlgItem(kIdPcToApButton))));
      },
      [&] {
        EXPECT_FALSE(HintShowing(backend_, kPeerHintText)->IsWindowVisible()) << "off its button";
        EXPECT_TRUE(
            HintShowing(backend_, "Press this button to connect Access Point directly.")->IsWindowVisible());
        // A key press hides the showing hint.
        Queue(Input::Key(On(*Sheet().GetDlgItem(kIdHelpButton)), kVkEscape));
      },
      [&] {
        EXPECT_FALSE(
            HintShowing(backend_, "Press this button to connect Access Point directly.")->IsWindowVisible())
            << "a key hides it";
        // Hovering the radio button shows neither quick-connect hint; both windows exist by now,
        // so the unchecked dereference below finds them.
        Queue(Input::Hover(On(*Sheet().GetDlgItem(kIdRadioButton))));
      },
      [&] {
        for (const char* text : {kPeerHintText, "Press this button to connect Access Point directly."})
          EXPECT_FALSE(HintShowing(backend_, text)->IsWindowVisible());
        EXPECT_TRUE(backend_.MessageBoxes().empty());
      },
  });
}

// The tray's click activates the window as Windows does, so a hint shows before anything else is clicked.
TEST_F(MainSheetTest, AHintShowsRightAfterTheTrayBringsTheWindow) {
  Run({
      [&] { Advance(kPastHide); },
      [&] {
        // Past the hide tick the sheet is in the tray and nothing has focus.
        ASSERT_EQ(Ctx().ui.Focus(), nullptr);
        // A left click on the tray icon brings the sheet back, gives focus to it or one of its
        // children and makes it the foreground window, so hovering a button shows its hint at
        // once.
        Queue(Input::TrayLeft());
      },
      [&] {
        ASSERT_TRUE(Sheet().IsWindowVisible());
        ASSERT_NE(Ctx().ui.Focus(), nullptr);
        EXPECT_TRUE(Ctx().ui.Focus() == &Sheet() || Ctx().ui.Focus()->IsChildOf(Sheet()));
        EXPECT_EQ(backend_.Foreground(), Sheet().NativeId());
        Queue(Input::Hover(On(*Sheet().GetDlgItem(kIdPcToApButton))));
      },
      [&] {
        CWnd* hint = HintShowing(backend_, "Press this button to connect Access Point directly.");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->IsWindowVisible());
      },
  });
}

}  // namespace
}  // namespace wlan
