// A small program of the tests' own for the automation runner: a tray utility with a main sheet of two pages
// (status 133 and survey 132), a details dialog (226), a profile-edit sheet (general 134, encryption 131), a
// tray menu (144), a timer, registry writes, a shell request and a call into the stand-in adapter library.
// It has the shape the driver expects of the real program without being it.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/controls.h"
#include "framework/menu.h"
#include "framework/property_sheet.h"
#include "framework/ui.h"
#include "runner.h"
#include "support/sim_libraries.h"

namespace wlan::automation::test_program {

// kCaption is used four ways: as the app name, as the sheet caption, as the tray tip, and as the
// caption an "-exit" instance looks up with FindWindow. Changing it here keeps all four in step.
inline constexpr char kCaption[] = "Test Utility";
// Each of these is the id of a template that MakeResources adds. A page or dialog built with one
// of them finds no template unless the matching AddDialog call exists.
inline constexpr int kStatus = 133, kSurvey = 132, kGeneral = 134, kEncryption = 131, kDetails = 226;
inline constexpr int kMenu = 144;
// These are the command ids that TrackPopupMenu returns from the tray menu. TrayMenu acts on open
// and exit only, so choosing any other id does nothing.
inline constexpr uint32_t kMenuOpen = 40001, kMenuExit = 40002, kMenuGrayed = 40003;
// OnInitDialog registers the tray icon with this message. The handler reads the mouse message that
// triggered it from lparam, not wparam.
inline constexpr uint32_t kTrayMessage = kWmApp + 1;

// Status page controls.
inline constexpr int kState = 1001, kName = 1002, kAsk = 1003, kOption = 1004, kNetworks = 1005,
                     kChannel = 1006, kDetailsButton = 1007, kEdit = 1008, kMeter = 1009, kQuery = 1010,
                     kQueryResult = 1011, kHelp = 1012, kTicks = 1013, kPicture = 1014, kWorker = 1015;
// Other controls.
inline constexpr int kSurveyLabel = 1040, kProfileName = 1020, kProfileEncrypt = 1030, kDetailsEdit = 1050;

// TestProgram builds this table once, and every instance reads it by reference.
inline ResourceTable MakeResources() {
  ResourceTable table;
  auto item = [](WindowKind kind, int id, std::string text = {}, uint32_t style = 0) {
    DialogItem i;
    i.kind = kind;
    i.id = id;
    i.text = std::move(text);
    // Items are stacked by the last two digits of their id. kState 1001 gets y = 5 + 1*14 = 19,
    // and kWorker 1015 gets y = 5 + 15*14 = 215. Ids with equal remainders land on the same row.
    i.rect = XYWH(5, 5 + (id % 100) * 14, 80, 12);
    i.style = style;
    return i;
  };
  // The lambda captures table by reference and adds each dialog to it, so it is only usable inside
  // MakeResources.
  auto dialog = [&](int id, std::string caption, std::vector<DialogItem> items) {
    DialogTemplate d;
    d.id = id;
    d.caption = std::move(caption);
    d.rect = XYWH(0, 0, 220, 200);
    d.items = std::move(items);
    table.AddDialog(std::move(d));
  };
  // The picture item is built before the dialog call because its picture field is not one of
  // item's parameters.
  DialogItem picture = item(WindowKind::kPicture, kPicture);
  picture.picture = 267;
  dialog(kStatus, "Status",
         {item(WindowKind::kLabel, kState, "Idle"), item(WindowKind::kEdit, kName),
          item(WindowKind::kButton, kAsk, "Ask"),
          item(WindowKind::kCheckBox, kOption, "Option", kBsAutoCheckBox),
          item(WindowKind::kListView, kNetworks, "", kLvsReport | kLvsSingleSel),
          item(WindowKind::kComboBox, kChannel, "", kCbsDropDownList),
          item(WindowKind::kButton, kDetailsButton, "Details"), item(WindowKind::kButton, kEdit, "Edit"),
          item(WindowKind::kMeter, kMeter), item(WindowKind::kButton, kQuery, "Query"),
          item(WindowKind::kLabel, kQueryResult), item(WindowKind::kButton, kHelp, "Help"),
          item(WindowKind::kLabel, kTicks, "0"), picture, item(WindowKind::kButton, kWorker, "Worker")});
  dialog(kSurvey, "Survey", {item(WindowKind::kLabel, kSurveyLabel, "Survey")});
  dialog(kGeneral, "General", {item(WindowKind::kEdit, kProfileName)});
  dialog(kEncryption, "Encryption",
         {item(WindowKind::kCheckBox, kProfileEncrypt, "Encrypt", kBsAutoCheckBox)});
  dialog(kDetails, "Details",
         {item(WindowKind::kEdit, kDetailsEdit), item(WindowKind::kButton, kIdOk, "OK"),
          item(WindowKind::kButton, kIdCancel, "Cancel")});
  // There is one popup, "Menu", with open, a grayed item and exit. TrayMenu opens it as sub-menu
  // 0.
  table.AddMenu({kMenu,
                 {{"Menu",
                   0,
                   0,
                   {{"&Open", kMenuOpen, 0, {}},
                    {"Grayed", kMenuGrayed, kMfGrayed, {}},
                    {"E&xit", kMenuExit, 0, {}}}}}});
  return table;
}

// BindText ties the edit kDetailsEdit to text, and the caller reads text after DoModal returns.
class DetailsDialog : public CDialog {
 public:
  explicit DetailsDialog(CWnd* parent) : CDialog(kDetails, parent) { BindText(kDetailsEdit, text); }
  std::string text;
};

class StatusPage : public CPropertyPage {
 public:
  explicit StatusPage(Environment& env) : CPropertyPage(kStatus), env_(env) {
    HandleCommand(kAsk, [this] { Ask(); });
    HandleCommand(kDetailsButton, [this] {
      // The dialog lives on this handler's stack for the whole modal loop. The handler reads
      // details.text only when the result is kIdOk.
      DetailsDialog details(this);
      int result = details.DoModal();
      SetDlgItemText(kState, result == kIdOk ? "details ok: " + details.text : "details cancelled");
    });
    HandleCommand(kEdit, [this] { EditProfile(); });
    HandleCommand(kQuery, [this] {
      SetDlgItemText(kQueryResult,
                     std::to_string(test::LoadedSimLibraries().adapter->table.KV_GetOSVersion()));
    });
    HandleCommand(kHelp, [this] {
      env_.shell.Execute({"open", "hh.exe", "help.chm::/status.htm", kSwShowNormal});
    });
    // A thread of the program asks; its answer goes to the registry.
    HandleCommand(kWorker, [this] {
      // Nothing joins worker_ until the destructor, so it stays joinable after the thread ends.
      // Only the first press ever starts a worker; later presses are ignored.
      if (worker_.joinable()) return;
      worker_ = env_.clock.Spawn([this] {
        // The worker calls MessageBox from its own thread with no owner window. Its answer is
        // stored as decimal text under Software\Test, value Worker, in the current user's hive.
        int answer = GetUi()->MessageBox(nullptr, "From the worker", "Worker", kMbOkCancel);
        WriteText(env_.registry.CurrentUser(), "Software\\Test", "Worker", std::to_string(answer));
      });
    });
  }
  // The join goes through env_.clock, which spawned the thread. A worker still waiting in its
  // message box therefore holds up the page's destruction.
  ~StatusPage() override {
    if (worker_.joinable()) env_.clock.JoinThread(worker_);
  }

  // The base runs first so the controls exist before they are filled.
  bool OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    auto* view = GetDlgItemAs<CListCtrl>(kNetworks);
    view->InsertColumn(0, "SSID", 0, 80);
    view->InsertColumn(1, "Channel", 0, 40);
    const char* rows[][2] = {{"Home", "6"}, {"Office", "11"}, {"Cafe", "1"}};
    // Row r is inserted with image index r and its channel placed in column 1, giving Home 6,
    // Office 11 and Cafe 1.
    for (int row = 0; row < 3; ++row) {
      view->InsertItem(row, rows[row][0], row);
      view->SetItemText(row, 1, rows[row][1]);
    }
    auto* channel = GetDlgItemAs<CComboBox>(kChannel);
    for (const char* text : {"Auto", "1", "2"}) channel->AddString(text);
    // Selecting index 0 shows "Auto" without the user choosing anything.
    channel->SetCurSel(0);
    GetDlgItemAs<CMeter>(kMeter)->SetValue(40);
    return true;
  }

 private:
  void Ask() {
    // Only a Yes answer saves the name from kName to the registry. Any other answer leaves kState
    // at "kept".
    int answer = MessageBox("Save the name?", std::string_view("Question"), kMbYesNo | kMbIconQuestion);
    if (answer == kIdYes) {
      WriteText(env_.registry.CurrentUser(), "Software\\Test", "Name", GetDlgItemText(kName));
      SetDlgItemText(kState, "saved");
    } else {
      SetDlgItemText(kState, "kept");
    }
  }
  void EditProfile() {
    // Pages first: the sheet lets go of them when it goes.
    CPropertyPage general(kGeneral);
    CPropertyPage encryption(kEncryption);
    // With this page as parent, the sheet runs modally. It must be declared after both pages so it
    // is destroyed before them.
    CPropertySheet sheet("Profile", this);
    sheet.AddPage(&general);
    sheet.AddPage(&encryption);
    int result = sheet.DoModal();
    // Any result other than kIdOk, however the sheet ended, counts as cancelled.
    SetDlgItemText(kState, result == kIdOk ? "profile saved" : "profile cancelled");
  }

  Environment& env_;
  std::thread worker_;
};

// The pages live in a base made before the sheet and gone after it: the sheet lets go of its pages when it
// goes, so pages that are members of the derived sheet would be gone too early.
struct MainPages {
  // status_ needs the environment for its registry, clock and shell. survey_ is a plain page built
  // from the kSurvey template.
  explicit MainPages(Environment& env) : status_(env), survey_(kSurvey) {}
  StatusPage status_;
  CPropertyPage survey_;
};

// MainPages comes first in the base list, so it is constructed before CPropertySheet and destroyed
// after it. This is the order the comment above relies on.
class MainSheet : private MainPages, public CPropertySheet {
 public:
  MainSheet(Ui& ui, Environment& env) : MainPages(env), CPropertySheet(ui, kCaption) {
    AddPage(&status_);
    AddPage(&survey_);
    // The tray sends its mouse event in lparam. Right button up opens the tray menu, left button
    // up shows the sheet, and anything else is ignored.
    HandleMessage(kTrayMessage, [this](WParam, LParam lparam) -> LResult {
      if (lparam == kWmRButtonUp) TrayMenu();
      if (lparam == kWmLButtonUp) ShowWindow(kSwShow);
      return 0;
    });
    // The id comes from registering "TestExit". An "-exit" instance registers the same name and
    // posts it here, which ends the sheet with kIdOk.
    HandleMessage(GetUi()->RegisterWindowMessage("TestExit"), [this](WParam, LParam) -> LResult {
      EndDialog(kIdOk);
      return 0;
    });
  }

  bool OnInitDialog() override {
    bool ok = CPropertySheet::OnInitDialog();
    // The icon is identified by this window and id 1. OnDestroy deletes it with the same pair.
    NotifyIconData icon{this, 1, kNifMessage | kNifIcon | kNifTip, kTrayMessage, 128, kCaption};
    GetUi()->ShellNotifyIcon(NotifyIconOp::kAdd, icon);
    // Timer 1 fires every 1000 ms. OnTimer ignores the id, so a second timer would also advance
    // ticks_.
    SetTimer(1, 1000);
    return ok;
  }

 protected:
  void OnTimer(uint32_t) override {
    // ticks_ counts even while the status page has no window. The label catches up with the full
    // count on the first tick after the page has one.
    CWnd* page = status_.IsWindow() ? &status_ : nullptr;
    ++ticks_;
    if (page) page->SetDlgItemText(kTicks, std::to_string(ticks_));
  }
  // The tray icon is removed before the base sheet's OnDestroy runs.
  void OnDestroy() override {
    NotifyIconData icon{this, 1};
    GetUi()->ShellNotifyIcon(NotifyIconOp::kDelete, icon);
    CPropertySheet::OnDestroy();
  }

 private:
  void TrayMenu() {
    CMenu menu;
    menu.LoadMenu(*GetUi(), kMenu);
    // kTpmReturnCmd makes TrackPopupMenu return the chosen command id to this code. The two checks
    // below handle exit and open; any other value falls through.
    uint32_t chosen = menu.GetSubMenu(0)->TrackPopupMenu(kTpmReturnCmd, 10, 10, this);
    if (chosen == kMenuExit) EndDialog(kIdOk);
    if (chosen == kMenuOpen) ShowWindow(kSwShow);
  }

  int ticks_ = 0;
};

// Everything that happened to the instances, for the tests to read.
struct Journal {
  std::vector<std::string> events;
};

// An instance is one run of the program. Each step it takes is noted in the program's shared
// journal, prefixed by the instance's number.
class TestInstance final : public Instance {
 public:
  TestInstance(Environment& env, std::vector<std::string> args, const ResourceTable& resources,
               Journal& journal, int number)
      : env_(env), args_(std::move(args)), resources_(resources), journal_(journal), number_(number) {}

  // If the first argument is "-exit", the instance asks a running instance to end and returns.
  // Otherwise it runs the main sheet modally until it ends.
  void Run() override {
    Note("start");
    Ui ui(env_.backend, &resources_);
    ui.SetAppName(kCaption);
    if (!args_.empty() && args_[0] == "-exit") {
      // FindWindow yields a native id, and the backend maps it back to the window object. Null
      // means no sheet with this caption exists.
      CWnd* running = env_.backend.FindByNativeId(ui.FindWindow(kCaption));
      if (running) running->PostMessage(ui.RegisterWindowMessage("TestExit"));
      outcome_ = running ? "asked the running instance to exit" : "found nothing to end";
      Note(outcome_);
      return;
    }
    MainSheet sheet(ui, env_);
    ui.SetMainWnd(&sheet);
    // sheet_ points at the stack sheet only while DoModal runs. Before and after, MainWindow
    // returns null and End just notes "end".
    sheet_ = &sheet;
    int result = sheet.DoModal();
    sheet_ = nullptr;
    outcome_ = "ran, ended with " + std::to_string(result);
    Note(outcome_);
  }
  CWnd* MainWindow() const override { return sheet_; }
  void End() override {
    Note("end");
    if (sheet_) sheet_->EndDialog(kIdOk);
  }
  std::string Outcome() const override { return outcome_; }

 private:
  // For example, the second instance made notes "2 start" first.
  void Note(const std::string& what) { journal_.events.push_back(std::to_string(number_) + " " + what); }

  Environment& env_;
  std::vector<std::string> args_;
  const ResourceTable& resources_;
  Journal& journal_;
  int number_;
  MainSheet* sheet_ = nullptr;
  std::string outcome_ = "not started";
};

class TestProgram final : public Program {
 public:
  std::unique_ptr<Instance> NewInstance(Environment& env, std::vector<std::string> args) override {
    // ++made_ numbers instances 1, 2, 3 in the order they are made. Each one gets the program's
    // journal and resources by reference, so the program must outlive them.
    return std::make_unique<TestInstance>(env, std::move(args), resources_, journal, ++made_);
  }
  Journal journal;

 private:
  // This table is built once and shared by reference with every instance.
  ResourceTable resources_ = MakeResources();
  int made_ = 0;
};

}  // namespace wlan::automation::test_program
