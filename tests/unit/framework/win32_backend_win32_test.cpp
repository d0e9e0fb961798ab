// The Win32 backend against real windows: native controls built from a template, the framework's changes
// mirrored into them, native user actions reaching the framework, timers, posted messages, the modal loop,
// message boxes, menus and the notification area. Needs a display (Xvfb under Wine). Every loop is driven
// by the test's own 10 ms timers and ends by EndDialog; a fail-safe timer ends a run that hangs.
#include <gtest/gtest.h>

#include "framework/win32/win32_api.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/property_sheet.h"
#include "framework/ui.h"
#include "framework/win32/win32_backend.h"

namespace wlan {
namespace {

// Control ids in template order from 100, so kSpin is 114, and kSpin - 100 (14), the spin's buddy
// edit, clashes with none of them.
enum Id {
  kLabel = 100,
  kEdit,
  kPush,
  kCheck,
  kRadioOne,
  kRadioTwo,
  kGroup,
  kCombo,
  kList,
  kListView,
  kProgress,
  kTree,
  kTab,
  kPicture,
  kSpin,
  kIp,
  kMeter,
  kGraph,
  kFlat,
  kLink,
};
// The mirror template's id. The sheet test's two pages use 901 and 902.
constexpr int kTemplateId = 900;
constexpr char kCaption[] = "Native Mirror";
// Every ScriptedDialog runs on these two timers: one step every 10 ms, and a 5-second fail-safe
// that ends a run that hangs.
constexpr uint32_t kStepTimer = 1;
constexpr uint32_t kFailSafeTimer = 2;
constexpr uint32_t kStepMs = 10;
constexpr uint32_t kFailSafeMs = 5000;
// A result that no test expects from its dialog, so a run ended by the fail-safe fails the DoModal
// comparison.
constexpr int kTimedOut = -2;

// The framework's window id is the native HWND itself; this only reinterprets it.
HWND Native(const CWnd& wnd) {
  return reinterpret_cast<HWND>(wnd.GetSafeHwnd());
}

// Returns nullptr when the dialog has no control with this id, which lets the tests catch a
// missing control with ASSERT_NE.
HWND Native(const CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control ? Native(*control) : nullptr;
}

// Texts longer than the 511 characters that fit in the buffer are cut off.
std::string NativeText(HWND hwnd) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof(text));
  return text;
}

// Lower-cased so the expected names don't depend on how the native classes capitalise their names,
// for example "SysListView32".
std::string ClassOf(HWND hwnd) {
  char name[128] = {};
  GetClassNameA(hwnd, name, sizeof(name));
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A dialog with one control of each kind the backend maps to a native class, including the three
// drawn by the program itself.
DialogTemplate MirrorTemplate() {
  DialogTemplate dialog;
  dialog.id = kTemplateId;
  dialog.caption = kCaption;
  dialog.rect = XYWH(0, 0, 320, 220);
  // The id-14 edit comes just before the spin, so kUdsAutoBuddy takes it as the buddy. The up-down
  // case reads the new position back from its text.
  dialog.items = {
      {.kind = WindowKind::kLabel, .id = kLabel, .text = "Label text", .rect = XYWH(5, 5, 80, 10)},
      {.kind = WindowKind::kEdit,
       .id = kEdit,
       .text = "typed",
       .rect = XYWH(5, 18, 80, 12),
       .style = kWsTabStop},
      {.kind = WindowKind::kButton,
       .id = kPush,
       .text = "Press",
       .rect = XYWH(90, 5, 50, 14),
       .style = kWsTabStop},
      {.kind = WindowKind::kCheckBox,
       .id = kCheck,
       .text = "Check",
       .rect = XYWH(90, 22, 60, 10),
       .style = kBsAutoCheckBox | kWsTabStop},
      {.kind = WindowKind::kRadio,
       .id = kRadioOne,
       .text = "One",
       .rect = XYWH(155, 5, 40, 10),
       .style = kBsAutoRadioButton | kWsGroup},
      {.kind = WindowKind::kRadio,
       .id = kRadioTwo,
       .text = "Two",
       .rect = XYWH(155, 17, 40, 10),
       .style = kBsAutoRadioButton},
      {.kind = WindowKind::kGroupBox,
       .id = kGroup,
       .text = "Group",
       .rect = XYWH(150, 0, 50, 32),
       .style = kWsGroup},
      {.kind = WindowKind::kComboBox, .id = kCombo, .rect = XYWH(5, 35, 80, 60), .style = kCbsDropDownList},
      {.kind = WindowKind::kListBox, .id = kList, .rect = XYWH(90, 35, 60, 40)},
      {.kind = WindowKind::kListView,
       .id = kListView,
       .rect = XYWH(155, 35, 160, 60),
       .style = kLvsReport | kLvsSingleSel},
      {.kind = WindowKind::kProgress, .id = kProgress, .rect = XYWH(5, 100, 80, 8)},
      {.kind = WindowKind::kTree, .id = kTree, .rect = XYWH(90, 100, 60, 50)},
      {.kind = WindowKind::kTab, .id = kTab, .rect = XYWH(155, 100, 100, 30)},
      {.kind = WindowKind::kPicture,
       .id = kPicture,
       .rect = XYWH(260, 100, 20, 20),
       .style = kSsIcon,
       .picture = 128},
      {.kind = WindowKind::kEdit, .id = kSpin - 100, .rect = XYWH(5, 112, 40, 12)},
      {.kind = WindowKind::kSpin,
       .id = kSpin,
       .rect = XYWH(45, 112, 10, 12),
       .style = kUdsAutoBuddy | kUdsSetBuddyInt | kUdsNoThousands},
      {.kind = WindowKind::kIpAddress, .id = kIp, .rect = XYWH(5, 128, 80, 12)},
      {.kind = WindowKind::kMeter, .id = kMeter, .rect = XYWH(5, 145, 80, 10)},
      {.kind = WindowKind::kHistoryGraph, .id = kGraph, .rect = XYWH(5, 158, 80, 30)},
      {.kind = WindowKind::kFlatButton, .id = kFlat, .text = "Flat", .rect = XYWH(155, 135, 60, 14)},
      {.kind = WindowKind::kHyperlink, .id = kLink, .text = "Link", .rect = XYWH(220, 135, 60, 10)},
  };
  return dialog;
}

// A dialog that runs its steps one per tick of a 10 ms timer and then ends with IDOK; the fail-safe timer
// ends a run that never gets there. A step that waits in a loop of its own (a message box, a menu) holds the
// next steps back until it returns; a step that calls Repeat() runs again on the next tick.
class ScriptedDialog : public CDialog {
 public:
  using Step = std::function<void(ScriptedDialog&)>;
  // The steps are copied into the dialog and run in order. Each step gets the dialog, so it can
  // reach its controls and its journal.
  ScriptedDialog(Ui& ui, const DialogTemplate& dialog, std::vector<Step> steps)
      : CDialog(ui, dialog), steps_(std::move(steps)) {}

  // The step and fail-safe timers are started only after the base initialisation, so the first
  // step runs once the controls exist.
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(kStepTimer, kStepMs);
    SetTimer(kFailSafeTimer, kFailSafeMs);
    return true;
  }
  // Affects only the step that is running now: it runs again on the next tick.
  void Repeat() { repeat_ = true; }
  // Set only by the fail-safe timer, so a test can tell a hang from an ordinary end.
  bool timed_out = false;
  // What the steps or handlers write here must match each test's expectation; several tests expect
  // it to stay empty.
  std::vector<std::string> journal;

 protected:
  // A step that waits in its own message loop lets the 10 ms ticks arrive inside itself. running_
  // drops those ticks, so a step never starts again while it is still running, and the steps after
  // it wait.
  void OnTimer(uint32_t id) override {
    if (id == kFailSafeTimer) {
      timed_out = true;
      EndDialog(kTimedOut);
      return;
    }
    if (id != kStepTimer || running_) return;
    // Once every step has run, the next tick ends the dialog with kIdOk.
    if (next_ >= steps_.size()) {
      EndDialog(kIdOk);
      return;
    }
    Step step = steps_[next_];
    running_ = true;
    // Cleared before each run, so only a Repeat() from this run keeps next_ where it is.
    repeat_ = false;
    step(*this);
    running_ = false;
    // next_ moves on only after the step has returned, so a waiting step holds back the ones after
    // it.
    if (!repeat_) ++next_;
  }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool running_ = false;
  bool repeat_ = false;
};

// A two-pixel icon of the tests' own: the backend draws what the resources give it.
constexpr PaletteEntry kTestPalette[] = {{'r', 0xC00000}};
// Two rows of two characters; 'r' is the palette's red and a space is left blank.
constexpr std::string_view kTestIconRows[] = {"r ", " r"};
// Id 128 is both kPicture's picture and the icon that SetIcon(128) sets.
constexpr PictureDefinition kTestPictures[] = {
    {.id = 128, .icon = true, .width = 2, .height = 2, .palette = kTestPalette, .rows = kTestIconRows}};

class Win32BackendTest : public ::testing::Test {
 protected:
  // The pictures are added before any dialog is made, because both the picture control and the
  // window's icon are taken from them.
  Win32BackendTest() { resources_.AddPictures(kTestPictures); }

  // A throwaway popup probes whether native windows can be made at all, before any test builds a
  // dialog.
  void SetUp() override {
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe) {
      // CI has a display: a window that cannot be made there is a fault, not a missing display.
      const char* ci = std::getenv("CI");
      if (ci && std::string_view(ci) == "true") FAIL() << "no window can be made under CI";
      // Outside CI, a missing display skips the test instead of failing it.
      GTEST_SKIP() << "no window can be made here: run the Windows tests on a display (Xvfb)";
    }
    ::DestroyWindow(probe);
  }

  // The template dialog, made modelessly.
  void Open(CDialog& dialog) {
    ASSERT_TRUE(dialog.Create());
    ASSERT_NE(Native(dialog), nullptr);
  }

  // Declared before ui_, which is built on both the backend and the resources. Each test gets its
  // own copy of the template, so it can change it.
  Win32Backend backend_;
  ResourceTable resources_;
  Ui ui_{backend_, &resources_};
  DialogTemplate template_ = MirrorTemplate();
};

// Checks each template control's native class, parent, id and text, and that the backend maps
// every HWND back to its framework window.
TEST_F(Win32BackendTest, TemplateControlsBecomeNativeControlsWithTheirTexts) {
  CDialog dialog(ui_, template_);
  Open(dialog);
  HWND hwnd = Native(dialog);
  EXPECT_EQ(NativeText(hwnd), kCaption);
  // FromNative turns a native handle back into the framework window that owns it.
  EXPECT_EQ(backend_.FromNative(dialog.GetSafeHwnd()), &dialog);
  struct Case {
    int id;
    const char* native_class;
    const char* text;  // nullptr: not compared
  };
  const Case cases[] = {
      {kLabel, "static", "Label text"},
      {kEdit, "edit", "typed"},
      {kPush, "button", "Press"},
      {kCheck, "button", "Check"},
      {kRadioOne, "button", "One"},
      {kGroup, "button", "Group"},
      {kCombo, "combobox", nullptr},
      {kList, "listbox", nullptr},
      {kListView, "syslistview32", nullptr},
      {kProgress, "msctls_progress32", nullptr},
      {kTree, "systreeview32", nullptr},
      {kTab, "systabcontrol32", nullptr},
      {kPicture, "static", nullptr},
      {kSpin, "msctls_updown32", nullptr},
      {kIp, "sysipaddress32", nullptr},
      {kMeter, "wlanutilitydrawn", nullptr},
      {kGraph, "wlanutilitydrawn", nullptr},
      {kFlat, "button", "Flat"},
      {kLink, "wlanutilitydrawn", "Link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    HWND control = Native(dialog, c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), hwnd);
    EXPECT_EQ(GetDlgCtrlID(control), c.id);
    EXPECT_EQ(ClassOf(control), c.native_class);
    if (c.text) {
      EXPECT_EQ(NativeText(control), c.text);
    }
    // The reverse mapping also holds for every child control, not just for the dialog.
    EXPECT_EQ(backend_.FromNative(reinterpret_cast<WindowId>(control)), dialog.GetDlgItem(c.id));
  }
  // The framework's pixels are the native ones.
  RECT edit;
  GetWindowRect(Native(dialog, kEdit), &edit);
  // The native rectangle is in screen coordinates; mapping its two corners into the dialog gives
  // the same frame as the framework's own rectangle.
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&edit), 2);
  EXPECT_EQ(edit.left, dialog.GetDlgItem(kEdit)->GetWindowRect().left);
  EXPECT_EQ(edit.right - edit.left, dialog.GetDlgItem(kEdit)->GetWindowRect().Width());
  // Pictures and the window's icon come from the resources' picture definitions.
  EXPECT_NE(SendMessageA(Native(dialog, kPicture), STM_GETIMAGE, IMAGE_ICON, 0), 0);
  // Sets the big icon from picture 128; WM_GETICON then gives back a non-zero handle.
  dialog.SetIcon(128, true);
  EXPECT_NE(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0);
  dialog.DestroyWindow();
  // Destroying through the framework also destroys the native window.
  EXPECT_FALSE(IsWindow(hwnd));
}

// Each case makes a change through the framework and then reads the native control directly. The
// cases share one dialog and run in order, so "shown again" undoes "hidden".
TEST_F(Win32BackendTest, FrameworkChangesAreMirroredIntoTheNativeControls) {
  CDialog dialog(ui_, template_);
  Open(dialog);
  auto item = [&](int id) { return dialog.GetDlgItem(id); };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"label text", [&] { dialog.SetDlgItemText(kLabel, "New label"); },
       [&] { EXPECT_EQ(NativeText(Native(dialog, kLabel)), "New label"); }},
      {"edit text", [&] { dialog.SetDlgItemText(kEdit, "abc"); },
       [&] { EXPECT_EQ(NativeText(Native(dialog, kEdit)), "abc"); }},
      {"dialog caption", [&] { dialog.SetWindowText("Renamed"); },
       [&] { EXPECT_EQ(NativeText(Native(dialog)), "Renamed"); }},
      {"check", [&] { dialog.CheckDlgButton(kCheck, 1); },
       [&] { EXPECT_EQ(SendMessageA(Native(dialog, kCheck), BM_GETCHECK, 0, 0), BST_CHECKED); }},
      {"radio", [&] { dialog.CheckRadioButton(kRadioOne, kRadioTwo, kRadioTwo); },
       [&] {
         EXPECT_EQ(SendMessageA(Native(dialog, kRadioOne), BM_GETCHECK, 0, 0), BST_UNCHECKED);
         EXPECT_EQ(SendMessageA(Native(dialog, kRadioTwo), BM_GETCHECK, 0, 0), BST_CHECKED);
       }},
      {"hidden", [&] { item(kPush)->ShowWindow(kSwHide); },
       [&] { EXPECT_FALSE(GetWindowLongPtrA(Native(dialog, kPush), GWL_STYLE) & WS_VISIBLE); }},
      {"shown again", [&] { item(kPush)->ShowWindow(kSwShow); },
       [&] { EXPECT_TRUE(GetWindowLongPtrA(Native(dialog, kPush), GWL_STYLE) & WS_VISIBLE); }},
      {"disabled", [&] { item(kEdit)->EnableWindow(false); },
       [&] { EXPECT_FALSE(IsWindowEnabled(Native(dialog, kEdit))); }},
      {"moved", [&] { item(kLabel)->MoveWindow(XYWH(3, 4, 50, 16)); },
       [&] {
         RECT rect;
         GetWindowRect(Native(dialog, kLabel), &rect);
         MapWindowPoints(nullptr, Native(dialog), reinterpret_cast<POINT*>(&rect), 2);
         EXPECT_EQ(rect.left, 3);
         EXPECT_EQ(rect.top, 4);
         EXPECT_EQ(rect.right - rect.left, 50);
       }},
      {"combo items and selection",
       [&] {
         // Two strings and a selection of index 1; the check reads both the count and the first
         // string natively.
         auto* combo = dialog.GetDlgItemAs<CComboBox>(kCombo);
         combo->AddString("first");
         combo->AddString("second");
         combo->SetCurSel(1);
       },
       [&] {
         HWND combo = Native(dialog, kCombo);
         EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
         EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
         char text[32] = {};
         SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
         EXPECT_STREQ(text, "first");
       }},
      {"list view rows, cells and selection",
       [&] {
         // After row 0 ("alpha") is deleted, "beta" moves up to row 0 and keeps its "70%" cell and
         // its selection, so the check reads only row 0.
         auto* list = dialog.GetDlgItemAs<CListCtrl>(kListView);
         list->InsertColumn(0, "SSID", 0, 80);
         list->InsertColumn(1, "Signal", 0, 50);
         list->InsertItem(0, "alpha");
         list->InsertItem(1, "beta");
         list->SetItemText(1, 1, "70%");
         list->SetItemState(1, kLvisSelected, kLvisSelected);
         list->DeleteItem(0);
       },
       [&] {
         HWND list = Native(dialog, kListView);
         ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
         char text[32] = {};
         LVITEMA cell{};
         cell.iSubItem = 1;
         cell.pszText = text;
         cell.cchTextMax = sizeof(text);
         // LVM_GETITEMTEXTA takes the row from wParam (0) and the column from iSubItem.
         SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&cell));
         EXPECT_STREQ(text, "70%");
         cell.iSubItem = 0;
         SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&cell));
         EXPECT_STREQ(text, "beta");
         EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), LVIS_SELECTED);
       }},
      {"progress position",
       [&] {
         auto* progress = dialog.GetDlgItemAs<CProgressCtrl>(kProgress);
         progress->SetRange(0, 200);
         progress->SetPos(150);
       },
       [&] { EXPECT_EQ(SendMessageA(Native(dialog, kProgress), PBM_GETPOS, 0, 0), 150); }},
      {"tree items and selection",
       [&] {
         auto* tree = dialog.GetDlgItemAs<CTreeCtrl>(kTree);
         // The leaf is inserted under the root, and then selected.
         int root = tree->InsertItem("Root");
         int leaf = tree->InsertItem("Leaf", -1, -1, root);
         tree->SelectItem(leaf);
       },
       [&] {
         HWND tree = Native(dialog, kTree);
         EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 2);
         // TVGN_CARET asks for the selected item.
         auto selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
         ASSERT_NE(selected, nullptr);
         char text[32] = {};
         TVITEMA node{};
         node.mask = TVIF_TEXT;
         node.hItem = selected;
         node.pszText = text;
         node.cchTextMax = sizeof(text);
         SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&node));
         EXPECT_STREQ(text, "Leaf");
       }},
      {"tab strip",
       [&] {
         auto* tab = dialog.GetDlgItemAs<CTabCtrl>(kTab);
         tab->InsertItem(0, "One");
         tab->InsertItem(1, "Two");
         tab->SetCurSel(1);
       },
       [&] {
         EXPECT_EQ(SendMessageA(Native(dialog, kTab), TCM_GETITEMCOUNT, 0, 0), 2);
         EXPECT_EQ(SendMessageA(Native(dialog, kTab), TCM_GETCURSEL, 0, 0), 1);
       }},
      {"address with a blank field", [&] { dialog.GetDlgItemAs<CIPAddressCtrl>(kIp)->UserType("10.1..4"); },
       [&] {
         DWORD address = 0;
         // IPM_GETADDRESS returns the number of non-blank fields (3); the blank field reads as 0,
         // giving 10<<24 | 1<<16 | 4.
         EXPECT_EQ(SendMessageA(Native(dialog, kIp), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)),
                   3);
         EXPECT_EQ(address, (10u << 24) | (1u << 16) | 4u);
       }},
      {"read-only edit", [&] { dialog.GetDlgItemAs<CEdit>(kEdit)->SetReadOnly(true); },
       [&] { EXPECT_TRUE(GetWindowLongPtrA(Native(dialog, kEdit), GWL_STYLE) & ES_READONLY); }},
  };
  // All cases share one dialog, in the order listed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    c.check();
  }
  dialog.DestroyWindow();
}

// Native messages, as a user's actions would produce them, must reach the handlers registered
// here. The handlers are in place before Open, and each case checks exactly what was heard.
TEST_F(Win32BackendTest, NativeUserActionsReachTheFramework) {
  CDialog dialog(ui_, template_);
  std::vector<std::string> heard;
  dialog.HandleCommand(kPush, [&] { heard.push_back("push"); });
  dialog.HandleCommand(kCheck, [&] { heard.push_back("check"); });
  dialog.HandleCommand(kEdit, kEnChange, [&] { heard.push_back("edit " + dialog.GetDlgItemText(kEdit)); });
  dialog.HandleCommand(kCombo, kCbnSelChange, [&] { heard.push_back("combo"); });
  dialog.HandleNotify(kListView, kNmClick,
                      [&](const NotifyInfo& info) { heard.push_back("row " + std::to_string(info.item)); });
  // Answers 1 to a tab change, which refuses it; the tab case below expects the native strip to go
  // back to 0.
  dialog.HandleNotifyResult(kTab, kTcnSelChanging, [&](const NotifyInfo&) -> LResult {
    heard.push_back("tab refused");
    return 1;
  });
  dialog.HandleNotify(kListView, kNmDblClk, [&](const NotifyInfo& info) {
    heard.push_back("double " + std::to_string(info.item));
  });
  dialog.HandleCommand(kFlat, [&] { heard.push_back("flat"); });
  dialog.HandleCommand(kLink, [&] { heard.push_back("link"); });
  dialog.HandleNotify(kSpin, kUdnDeltaPos,
                      [&](const NotifyInfo& info) { heard.push_back("spin " + std::to_string(info.delta)); });
  // The items are added after Open, so they go into live native controls.
  Open(dialog);
  HWND hwnd = Native(dialog);
  auto* combo = dialog.GetDlgItemAs<CComboBox>(kCombo);
  combo->AddString("a");
  combo->AddString("b");
  auto* list = dialog.GetDlgItemAs<CListCtrl>(kListView);
  list->InsertColumn(0, "Name", 0, 60);
  list->InsertItem(0, "zero");
  list->InsertItem(1, "one");
  auto* tab = dialog.GetDlgItemAs<CTabCtrl>(kTab);
  tab->InsertItem(0, "A");
  tab->InsertItem(1, "B");
  tab->SetCurSel(0);
  auto* spin = dialog.GetDlgItemAs<CSpinButtonCtrl>(kSpin);
  spin->SetRange(0, 10);
  spin->SetPos(4);
  // Sends to the dialog the WM_NOTIFY a list view would send for a click on a row.
  auto list_notify = [&](UINT code, int row) {
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = Native(dialog, kListView);
    click.hdr.idFrom = kListView;
    click.hdr.code = code;
    click.iItem = row;
    SendMessageA(hwnd, WM_NOTIFY, kListView, reinterpret_cast<LPARAM>(&click));
  };

  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> heard;
    std::function<void()> check;
  };
  // The cases share one dialog and run in order. The "refused" list case depends on row 0 being
  // selected by the double-click case just before it.
  const Case cases[] = {
      {"BM_CLICK on a push button",
       [&] { SendMessageA(Native(dialog, kPush), BM_CLICK, 0, 0); },
       {"push"},
       [] {}},
      {"a WM_COMMAND of a push button",
       [&] {
         SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kPush, BN_CLICKED),
                      reinterpret_cast<LPARAM>(Native(dialog, kPush)));
       },
       {"push"},
       [] {}},
      {"BM_CLICK on a check box toggles it in the framework and on screen",
       [&] { SendMessageA(Native(dialog, kCheck), BM_CLICK, 0, 0); },
       {"check"},
       [&] {
         EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), 1);
         EXPECT_EQ(SendMessageA(Native(dialog, kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
       }},
      {"a click on the second radio clears the first",
       [&] {
         // Radio one is set through the framework first; that is not heard, which is why this case
         // expects nothing.
         dialog.CheckRadioButton(kRadioOne, kRadioTwo, kRadioOne);
         SendMessageA(Native(dialog, kRadioTwo), BM_CLICK, 0, 0);
       },
       {},
       [&] {
         EXPECT_EQ(dialog.GetCheckedRadioButton(kRadioOne, kRadioTwo), kRadioTwo);
         EXPECT_EQ(SendMessageA(Native(dialog, kRadioOne), BM_GETCHECK, 0, 0), BST_UNCHECKED);
       }},
      {"typing into the edit",
       [&] { SetWindowTextA(Native(dialog, kEdit), "user text"); },
       {"edit user text"},
       [&] { EXPECT_EQ(dialog.GetDlgItemText(kEdit), "user text"); }},
      {"choosing a combo item",
       [&] {
         // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
         // send is sent here by hand.
         SendMessageA(Native(dialog, kCombo), CB_SETCURSEL, 1, 0);
         SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(Native(dialog, kCombo)));
       },
       {"combo"},
       [&] { EXPECT_EQ(combo->GetCurSel(), 1); }},
      {"a click on a list row",
       [&] { list_notify(NM_CLICK, 1); },
       {"row 1"},
       [&] {
         EXPECT_EQ(list->GetNextItem(-1, kLvniSelected), 1);
         EXPECT_EQ(SendMessageA(Native(dialog, kListView), LVM_GETITEMSTATE, 1, LVIS_SELECTED),
                   LVIS_SELECTED);
       }},
      {"a double click on a row: the click before it selected the row",
       [&] {
         list_notify(NM_CLICK, 0);
         list_notify(NM_DBLCLK, 0);
       },
       {"row 0", "double 0"},
       [&] { EXPECT_EQ(list->GetNextItem(-1, kLvniSelected), 0); }},
      {"a native selection change of the list alone is refused",
       [&] {
         // A selection set on the native list alone, with no click behind it. The framework keeps
         // its own selection (row 0) and puts it back on screen.
         LVITEMA item{};
         item.stateMask = LVIS_SELECTED;
         item.state = LVIS_SELECTED;
         SendMessageA(Native(dialog, kListView), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
       },
       {},
       [&] {
         EXPECT_EQ(list->GetNextItem(-1, kLvniSelected), 0);
         EXPECT_EQ(SendMessageA(Native(dialog, kListView), LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
       }},
      {"BM_CLICK on a flat button",
       [&] { SendMessageA(Native(dialog, kFlat), BM_CLICK, 0, 0); },
       {"flat"},
       [] {}},
      {"a click on the hyperlink",
       [&] {
         // A press and a release inside the link count as one click.
         SendMessageA(Native(dialog, kLink), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
         SendMessageA(Native(dialog, kLink), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
       },
       {"link"},
       [&] { EXPECT_EQ(dialog.GetDlgItemAs<CHyperLink>(kLink)->Clicks(), 1); }},
      {"the up arrow of the up-down control",
       [&] {
         // iPos (50) is ignored: the position becomes the framework's 4 plus iDelta, giving 5. The
         // non-zero answer keeps the native control from making the change itself, and the buddy
         // edit shows "5".
         NMUPDOWN arrow{};
         arrow.hdr.hwndFrom = Native(dialog, kSpin);
         arrow.hdr.idFrom = kSpin;
         arrow.hdr.code = UDN_DELTAPOS;
         arrow.iPos = 50;
         arrow.iDelta = 1;
         EXPECT_NE(SendMessageA(hwnd, WM_NOTIFY, kSpin, reinterpret_cast<LPARAM>(&arrow)), 0);
       },
       {"spin 1"},
       [&] {
         EXPECT_EQ(spin->GetPos(), 5);
         EXPECT_EQ(NativeText(Native(dialog, kSpin - 100)), "5");
       }},
      {"a tab change the framework refuses goes back on screen",
       [&] {
         // TCM_SETCURSEL sends no notification, so TCN_SELCHANGE is sent by hand. The framework's
         // refusing handler runs, and the strip goes back to 0, both in the framework and
         // natively.
         SendMessageA(Native(dialog, kTab), TCM_SETCURSEL, 1, 0);
         NMHDR change{Native(dialog, kTab), kTab, static_cast<UINT>(TCN_SELCHANGE)};
         SendMessageA(hwnd, WM_NOTIFY, kTab, reinterpret_cast<LPARAM>(&change));
       },
       {"tab refused"},
       [&] {
         EXPECT_EQ(tab->GetCurSel(), 0);
         EXPECT_EQ(SendMessageA(Native(dialog, kTab), TCM_GETCURSEL, 0, 0), 0);
       }},
      {"the focus moving to the edit",
       [&] { SetFocus(Native(dialog, kEdit)); },
       {},
       [&] { EXPECT_EQ(ui_.Focus(), dialog.GetDlgItem(kEdit)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so the heard lists are per case.
    heard.clear();
    c.act();
    EXPECT_EQ(heard, c.heard);
    c.check();
  }
  // The backend's own changes are not mistaken for the user's.
  heard.clear();
  // Changes made through the framework must call none of the handlers above, though the native
  // controls change state.
  dialog.CheckDlgButton(kCheck, 0);
  combo->SetCurSel(0);
  list->SetItemState(0, kLvisSelected, kLvisSelected);
  EXPECT_EQ(heard, std::vector<std::string>{});
  dialog.DestroyWindow();
}

// The meter is drawn by the program; the test samples a pixel near the bar's right end with the
// bar full and with it empty.
TEST_F(Win32BackendTest, TheMeterDrawsItsValueAsABar) {
  CDialog dialog(ui_, template_);
  Open(dialog);
  HWND meter = Native(dialog, kMeter);
  // Topmost, so GetPixel reads the meter's own pixels and not another window's that lies over it.
  SetWindowPos(Native(dialog), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RECT client;
  GetClientRect(meter, &client);
  auto pixel_near_the_end = [&] {
    // The redraw is forced to finish first, so the pixel read afterwards shows the new value.
    RedrawWindow(meter, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(meter);
    COLORREF colour = GetPixel(dc, client.right - 3, 2);
    ReleaseDC(meter, dc);
    return colour;
  };
  auto* value = dialog.GetDlgItemAs<CMeter>(kMeter);
  value->SetValue(100);
  COLORREF full = pixel_near_the_end();
  value->SetValue(0);
  COLORREF empty = pixel_near_the_end();
  EXPECT_GT(GetGValue(full), GetRValue(full)) << "the high end of a full bar is green";
  EXPECT_EQ(empty, GetSysColor(COLOR_WINDOW)) << "an empty bar shows the background";
  dialog.DestroyWindow();
}

// A message posted during initialisation is handled before the first timer tick. A timer handler
// then ends the modal loop with its own result.
TEST_F(Win32BackendTest, PostedMessagesComeBeforeTimersAndAModalDialogEndsFromATimer) {
  ScriptedDialog dialog(ui_, template_, {});
  constexpr uint32_t kPosted = kWmApp + 5;
  constexpr uint32_t kCountTimer = 7;
  int ticks = 0;
  // This handler does not route on. With no steps, ScriptedDialog's step timer would end with
  // kIdOk on its first tick, so this handler starts only the count timer and the fail-safe itself.
  dialog.HandleMessage(kWmInitDialog, [&](WParam, LParam) -> LResult {
    dialog.PostMessage(kPosted, 11, 22);
    dialog.SetTimer(kCountTimer, 10);
    dialog.SetTimer(kFailSafeTimer, kFailSafeMs);
    return 1;
  });
  dialog.HandleMessage(kPosted, [&](WParam wparam, LParam lparam) -> LResult {
    dialog.journal.push_back("posted " + std::to_string(wparam) + " " + std::to_string(lparam) + " after " +
                             std::to_string(ticks) + " ticks");
    return 0;
  });
  dialog.HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
    if (id == kFailSafeTimer) {
      dialog.timed_out = true;
      dialog.EndDialog(kTimedOut);
    } else if (id == kCountTimer && ++ticks == 3) {
      dialog.KillTimer(kCountTimer);
      dialog.EndDialog(42);
    }
    return 0;
  });
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_FALSE(dialog.timed_out);
  EXPECT_EQ(ticks, 3);
  // "after 0 ticks" shows that the posted message was handled before any timer tick.
  EXPECT_EQ(dialog.journal, std::vector<std::string>{"posted 11 22 after 0 ticks"});
  EXPECT_FALSE(dialog.IsWindow());
}

// Escape and Enter, posted to the edit, end the modal dialog with Cancel and OK respectively.
TEST_F(Win32BackendTest, DialogKeysAreTheFrameworksInTheModalLoop) {
  struct Case {
    const char* name;
    UINT vk;
    int result;
  };
  const Case cases[] = {{"Escape cancels", VK_ESCAPE, kIdCancel}, {"Enter presses OK", VK_RETURN, kIdOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialog dialog(ui_, template_,
                          {[&c](ScriptedDialog& d) { PostMessageA(Native(d, kEdit), WM_KEYDOWN, c.vk, 0); },
                           [](ScriptedDialog& d) { d.journal.push_back("still open"); }});
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_FALSE(dialog.timed_out);
    EXPECT_EQ(dialog.journal, std::vector<std::string>{});
  }
}

// Focus set natively is seen by the framework, and GotoDlgCtrl moves the native focus.
TEST_F(Win32BackendTest, TheFocusGoesWhereTheFrameworkPutsIt) {
  bool on_edit = false;
  ScriptedDialog dialog(ui_, template_,
                        {
                            [](ScriptedDialog& d) { SetFocus(Native(d, kPush)); },
                            [](ScriptedDialog& d) {
                              EXPECT_EQ(d.GetUi()->Focus(), d.GetDlgItem(kPush));
                              // What a failed data exchange does to the control it could not read.
                              d.GotoDlgCtrl(d.GetDlgItem(kEdit));
                            },
                            [&](ScriptedDialog& d) { on_edit = GetFocus() == Native(d, kEdit); },
                        });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_FALSE(dialog.timed_out);
  EXPECT_TRUE(on_edit);
}

// A timer fires until it is killed. Killing it twice succeeds only the first time, and no tick
// arrives after the kill.
TEST_F(Win32BackendTest, TimersRunUntilKilled) {
  int fired = 0;
  int after_kill = 0;
  ScriptedDialog dialog(ui_, template_, {});
  dialog.HandleMessage(kWmInitDialog, [&](WParam, LParam) -> LResult {
    dialog.SetTimer(5, 10);
    dialog.SetTimer(kFailSafeTimer, kFailSafeMs);
    return 1;
  });
  dialog.HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
    if (id == 5) {
      if (++fired == 2) {
        // The second kill finds no timer and returns false.
        EXPECT_TRUE(dialog.KillTimer(5));
        EXPECT_FALSE(dialog.KillTimer(5));
        dialog.SetTimer(6, 50);  // the end comes later than a third tick of the killed timer would
      } else if (fired > 2) {
        ++after_kill;
      }
    } else if (id == 6) {
      dialog.EndDialog(kIdOk);
    } else if (id == kFailSafeTimer) {
      dialog.EndDialog(kTimedOut);
    }
    return 0;
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(after_kill, 0);
}

// A procedure another party puts in front of a framework window after the framework's: messages still reach
// the window's own procedure through the framework's, and the window's destruction passes through without
// the framework keeping it.
WNDPROC g_behind_test_proc = nullptr;
// Every message the front procedure sees, in order; it is cleared before the procedure is put in
// place.
std::vector<UINT> g_test_proc_saw;

// Records the message, then forwards it unchanged to the procedure that was in front before it,
// the framework's.
LRESULT CALLBACK TestProcInFront(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_test_proc_saw.push_back(message);
  return CallWindowProcW(g_behind_test_proc, hwnd, message, wparam, lparam);
}

TEST_F(Win32BackendTest, AProcedurePutInFrontOfTheFrameworksPassesThroughToTheWindow) {
  CDialog dialog(ui_, template_);
  std::vector<std::string> heard;
  dialog.HandleCommand(kEdit, kEnChange, [&] { heard.push_back(dialog.GetDlgItemText(kEdit)); });
  Open(dialog);
  HWND edit = Native(dialog, kEdit);
  g_test_proc_saw.clear();
  // SetWindowLongPtrW returns the procedure it replaces, and TestProcInFront forwards to it.
  g_behind_test_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestProcInFront)));
  ASSERT_NE(g_behind_test_proc, nullptr);

  // The edit's own procedure keeps the text and tells its parent, where the framework hears it.
  SetWindowTextA(edit, "through");
  EXPECT_EQ(NativeText(edit), "through");
  EXPECT_EQ(heard, std::vector<std::string>{"through"});
  EXPECT_EQ(dialog.GetDlgItemText(kEdit), "through");
  // WM_SETTEXT passed through the front procedure on its way.
  EXPECT_NE(std::find(g_test_proc_saw.begin(), g_test_proc_saw.end(), static_cast<UINT>(WM_SETTEXT)),
            g_test_proc_saw.end());

  // The framework lets the window go with the other procedure still in front: the destruction's messages
  // pass through, and the framework knows the window no more.
  dialog.DestroyWindow();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_NE(std::find(g_test_proc_saw.begin(), g_test_proc_saw.end(), static_cast<UINT>(WM_NCDESTROY)),
            g_test_proc_saw.end());
  // Once the window is destroyed, the backend no longer maps its handle to any window.
  EXPECT_EQ(backend_.FromNative(reinterpret_cast<WindowId>(edit)), nullptr);
}

// Names are matched without regard to case, and every number falls in the registered range. An
// empty name gets 0.
TEST_F(Win32BackendTest, RegisteredMessagesAreNumberedByName) {
  uint32_t first = backend_.RegisterWindowMessage("WlanUtility.Test.One");
  EXPECT_GE(first, kFirstRegisteredMessage);
  EXPECT_LE(first, kLastRegisteredMessage);
  // Differs from the first name only in case, and gets the same number.
  EXPECT_EQ(backend_.RegisterWindowMessage("wlanutility.test.ONE"), first);
  // Registering through ui_ gives the same number as through the backend.
  EXPECT_EQ(ui_.RegisterWindowMessage("WlanUtility.Test.One"), first);
  EXPECT_NE(backend_.RegisterWindowMessage("WlanUtility.Test.Two"), first);
  EXPECT_EQ(backend_.RegisterWindowMessage(""), 0u);
}

TEST_F(Win32BackendTest, TheNotificationAreaKeepsOneIconPerWindowAndId) {
  CDialog dialog(ui_, template_);
  Open(dialog);
  NotifyIconData data;
  data.owner = &dialog;
  data.id = 77;
  data.flags = kNifMessage | kNifIcon | kNifTip;
  data.callback_message = backend_.RegisterWindowMessage("WlanUtility.Test.Tray");
  data.icon = 128;
  data.tip = std::string(300, 't');  // cut to 127
  // Differs only in id, so for the notification area it is a different icon.
  NotifyIconData other = data;
  other.id = 78;
  struct Case {
    const char* name;
    NotifyIconOp op;
    const NotifyIconData* data;
    bool ok;
  };
  // An icon is keyed by window and id: adding one that is there, or changing or removing one that
  // isn't, fails. A removed icon can be added again.
  const Case cases[] = {
      {"add", NotifyIconOp::kAdd, &data, true},
      {"add the same again", NotifyIconOp::kAdd, &data, false},
      {"change it", NotifyIconOp::kModify, &data, true},
      {"change one that is not there", NotifyIconOp::kModify, &other, false},
      {"remove one that is not there", NotifyIconOp::kDelete, &other, false},
      {"remove it", NotifyIconOp::kDelete, &data, true},
      {"remove it again", NotifyIconOp::kDelete, &data, false},
      {"add it once more", NotifyIconOp::kAdd, &data, true},
      {"and remove it", NotifyIconOp::kDelete, &data, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui_.ShellNotifyIcon(c.op, *c.data), c.ok);
  }
  dialog.DestroyWindow();
}

// The shell calls back by sending the registered message to the owning window, with the icon's id
// and the mouse message; here the handler is given exactly those two values.
TEST_F(Win32BackendTest, TheIconsCallbackReachesItsWindow) {
  CDialog dialog(ui_, template_);
  uint32_t callback = backend_.RegisterWindowMessage("WlanUtility.Test.Tray");
  std::vector<std::string> heard;
  dialog.HandleMessage(callback, [&](WParam id, LParam mouse) -> LResult {
    heard.push_back(std::to_string(id) + " " + std::to_string(mouse));
    return 0;
  });
  Open(dialog);
  // What the shell sends for a click on the icon.
  SendMessageA(Native(dialog), callback, 77, WM_LBUTTONDOWN);
  EXPECT_EQ(heard, std::vector<std::string>{"77 " + std::to_string(WM_LBUTTONDOWN)});
  dialog.DestroyWindow();
}

// The step shows a box on the UI thread, which the dialog's own timer answers. A worker thread
// then shows a box, which later steps find and answer. Both answers must be No.
TEST_F(Win32BackendTest, MessageBoxesAnswerFromTheUiThreadAndFromOthers) {
  constexpr char kBoxCaption[] = "Win32 backend question";
  // Answers the box with No; false while there is none yet.
  auto answer_no = [&] {
    HWND box = FindWindowA(nullptr, kBoxCaption);
    if (!box) return false;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
    return true;
  };
  int on_ui_thread = 0;
  int off_ui_thread = 0;
  std::thread worker;
  // Steps in order: a box on the UI thread, the worker start, polling each tick until the worker's
  // box appears, and then the join.
  ScriptedDialog dialog(ui_, template_,
                        {
                            [&](ScriptedDialog& d) {
                              // A timer of the dialog answers the box while it waits: boxes run our timers.
                              d.SetTimer(9, 20);
                              // While the box waits, its loop dispatches the dialog's timers:
                              // timer 9 answers the box, and the step ticks that arrive meanwhile
                              // are dropped.
                              on_ui_thread = d.MessageBox("Question?", kBoxCaption, kMbYesNo);
                              d.KillTimer(9);
                            },
                            [&](ScriptedDialog&) {
                              worker = std::thread([&] {
                                EXPECT_FALSE(backend_.IsUiThread());
                                // The worker's box is not tied to the dialog; the third step finds
                                // it by its caption.
                                off_ui_thread =
                                    ui_.MessageBox(nullptr, "From the worker", kBoxCaption, kMbYesNo);
                              });
                            },
                            [&](ScriptedDialog& d) {
                              // Repeat() keeps this step for the next tick until the worker's box
                              // exists.
                              if (!answer_no()) d.Repeat();
                            },
                            [&](ScriptedDialog&) { worker.join(); },
                        });
  dialog.HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
    // Timer 9 must always find a box; anything noted here fails the journal check.
    if (id == 9 && !answer_no()) dialog.journal.push_back("no box to answer");
    // Routed on, so ScriptedDialog's OnTimer still gets the step and fail-safe ticks.
    return dialog.DefaultRoute();
  });
  EXPECT_TRUE(backend_.IsUiThread());
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  // Joins only if the last step never did, for example after a fail-safe end.
  if (worker.joinable()) worker.join();
  EXPECT_FALSE(dialog.timed_out);
  EXPECT_EQ(on_ui_thread, kIdNo);
  EXPECT_EQ(off_ui_thread, kIdNo);
  EXPECT_EQ(dialog.journal, std::vector<std::string>{});
}

// A popup menu returns the command the user chooses, or 0 when it is dismissed.
TEST_F(Win32BackendTest, APopupMenuReturnsTheCommandChosenOrNothing) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // 501 is grayed, 502 has the mnemonic 'S', and 503 is checked after a separator.
  menu.AppendMenu(kMfString | kMfGrayed, 501, "&Grayed");
  menu.AppendMenu(kMfString, 502, "&Second");
  menu.AppendMenu(kMfSeparator);
  menu.AppendMenu(kMfString | kMfChecked, 503, "&Third");
  menu.SetMenuItemBitmaps(1, kMfByPosition, 279, 279);
  uint32_t by_key = 99;
  uint32_t dismissed = 99;
  ScriptedDialog dialog(ui_, template_,
                        {
                            [&](ScriptedDialog& d) {
                              // The mnemonic of the second item, typed while the menu waits.
                              d.SetTimer(9, 30);
                              // Timer 9 posts 's' while the menu waits; this picks the second
                              // item, 502.
                              by_key = menu.TrackPopupMenu(kTpmReturnCmd, 20, 20, &d);
                              d.KillTimer(9);
                            },
                            [&](ScriptedDialog& d) {
                              d.SetTimer(10, 30);
                              // Timer 10 ends the menu with no choice made, so 0 comes back.
                              dismissed = menu.TrackPopupMenu(kTpmReturnCmd, 20, 20, &d);
                              d.KillTimer(10);
                            },
                        });
  dialog.HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
    if (id == 9) PostMessageA(Native(dialog), WM_CHAR, 's', 0);
    if (id == 10) EndMenu();
    // Routed on, so the step and fail-safe ticks still reach ScriptedDialog.
    return dialog.DefaultRoute();
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_FALSE(dialog.timed_out);
  EXPECT_EQ(by_key, 502u);
  EXPECT_EQ(dismissed, 0u);
}

// A hidden top-level window is found by its caption regardless of case. Showing it directly
// through the backend is seen by the framework, and minimising and restoring reach the native
// window.
TEST_F(Win32BackendTest, TopLevelWindowsAreFoundByCaptionAndShownThroughTheFramework) {
  DialogTemplate hidden = template_;
  hidden.caption = "Hidden Utility Window";
  hidden.hidden = true;
  CDialog dialog(ui_, hidden);
  Open(dialog);
  EXPECT_FALSE(IsWindowVisible(Native(dialog)));
  WindowId found = ui_.FindWindow("hidden utility WINDOW");
  EXPECT_EQ(found, dialog.GetSafeHwnd());
  // A caption with no window gives 0.
  EXPECT_EQ(ui_.FindWindow("No such window anywhere"), 0u);
  EXPECT_FALSE(backend_.ShowWindow(found, kSwShow));  // it was hidden before
  // The framework sees the show made directly through the backend.
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(Native(dialog)));
  dialog.ShowWindow(kSwMinimize);
  EXPECT_TRUE(IsIconic(Native(dialog)));
  dialog.ShowWindow(kSwRestore);
  EXPECT_FALSE(IsIconic(Native(dialog)));
  dialog.DestroyWindow();
}

// The program starts minimised without activation: that must not take the foreground (under Wine an
// activation also loads the input method's COM); a restore from the tray afterwards does, as the headless
// backend has it.
TEST_F(Win32BackendTest, AWindowShownMinimisedWithoutActivationTakesTheForegroundOnlyWhenRestored) {
  DialogTemplate hidden = template_;
  hidden.hidden = true;
  CDialog dialog(ui_, hidden);
  Open(dialog);
  HWND native = Native(dialog);
  // Visible and minimised, but not active.
  dialog.ShowWindow(kSwShowMinNoActive);
  EXPECT_TRUE(IsWindowVisible(native));
  EXPECT_TRUE(IsIconic(native));
  EXPECT_NE(GetActiveWindow(), native);
  dialog.ShowWindow(kSwHide);
  EXPECT_FALSE(IsWindowVisible(native));
  // Hiding keeps the minimised state.
  EXPECT_TRUE(IsIconic(native));
  // Showing without activation from the minimised state restores it, and per the expectation the
  // window becomes active.
  dialog.ShowWindow(kSwShowNoActivate);
  EXPECT_TRUE(IsWindowVisible(native));
  EXPECT_FALSE(IsIconic(native));
  EXPECT_EQ(GetActiveWindow(), native);
  dialog.DestroyWindow();
}

// A modal sheet with two pages switches page when the native tab changes and ends when its OK
// button is clicked. Each tick of the step timer does the next thing.
TEST_F(Win32BackendTest, ASheetSwitchesPagesFromItsTabsAndEndsWithOk) {
  DialogTemplate first = template_;
  first.id = 901;
  first.caption = "First";
  first.items = {
      {.kind = WindowKind::kLabel, .id = kLabel, .text = "on the first page", .rect = XYWH(5, 5, 100, 10)}};
  // A copy of the first page with its own id, caption and label text.
  DialogTemplate second = first;
  second.id = 902;
  second.caption = "Second";
  second.items[0].text = "on the second page";
  CPropertyPage one(first);
  CPropertyPage two(second);
  CPropertySheet sheet(ui_, "Sheet Under Test");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  bool timed_out = false;
  std::vector<std::string> seen;
  int step = 0;
  // Like ScriptedDialog, but on a sheet: the fail-safe ends a hang, and each step tick does the
  // next action.
  sheet.HandleMessage(kWmTimer, [&](WParam id, LParam) -> LResult {
    if (id == kFailSafeTimer) {
      timed_out = true;
      sheet.EndDialog(kTimedOut);
      return 0;
    }
    HWND tab = Native(*sheet.GetTabControl());
    switch (step++) {
      // Reads page one's label, then changes the native tab to 1 and sends the TCN_SELCHANGE that
      // TCM_SETCURSEL does not send itself.
      case 0: {
        seen.push_back(NativeText(Native(one, kLabel)));
        SendMessageA(tab, TCM_SETCURSEL, 1, 0);
        NMHDR change{tab, static_cast<UINT_PTR>(kIdTabControl), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageA(Native(sheet), WM_NOTIFY, kIdTabControl, reinterpret_cast<LPARAM>(&change));
        break;
      }
      // Expects index 1, page two's label, and page one hidden, for example "1 on the second page
      // first hidden".
      case 1:
        seen.push_back(std::to_string(sheet.GetActiveIndex()) + " " + NativeText(Native(two, kLabel)) + " " +
                       (IsWindowVisible(Native(one)) ? "first shown" : "first hidden"));
        break;
      default:
        // Every later tick clicks the sheet's OK button; the first one ends the dialog with kIdOk.
        SendMessageA(Native(sheet, kIdOk), BM_CLICK, 0, 0);
        break;
    }
    return 0;
  });
  sheet.HandleMessage(kWmInitDialog, [&](WParam, LParam) -> LResult {
    // The default route runs first, so the sheet and its tab control exist before any timer tick
    // needs them.
    LResult result = sheet.DefaultRoute();
    sheet.SetTimer(kStepTimer, kStepMs);
    sheet.SetTimer(kFailSafeTimer, kFailSafeMs);
    return result;
  });
  EXPECT_EQ(sheet.DoModal(), kIdOk);
  EXPECT_FALSE(timed_out);
  EXPECT_EQ(seen, (std::vector<std::string>{"on the first page", "1 on the second page first hidden"}));
}

}  // namespace
}  // namespace wlan
