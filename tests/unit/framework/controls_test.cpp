// Which control operations notify the parent, and what the user's actions do to the controls.
#include <gtest/gtest.h>

#include <functional>

#include "framework/ui_fixture.h"
#include "framework/window_dump.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

// Ids follow the template's order. Every line the Recorder writes starts with one of these
// numbers.
enum Id {
  kEdit = 1,
  kMultiline = 2,
  kNumberEdit = 3,
  kReadOnly = 4,
  kCombo = 5,
  kList = 6,
  kListView = 7,
  kBox = 8,
  kThreeState = 9,
  kManualBox = 10,
  kRadio0 = 11,
  kRadio1 = 12,
  kRadio2 = 13,
  kPush = 14,
  kGroup = 15,
  kBuddy = 16,
  kSpin = 17,
  kPlainBuddy = 18,
  kPlainSpin = 19,
  kIp = 20,
  kProgress = 21,
  kTree = 22,
  kMeter = 23,
  kGraph = 24,
  kFlat = 25,
  kLink = 26,
  kLabel = 27,
  kPassword = 28,
};

constexpr int kTemplate = 300;

// Turns a notification into short text. Some codes append the item, e.g. "click 2". A changed item
// adds old>new state and " text" when the text changed, e.g. "changed 1 0>0 text".
std::string NotifyName(const NotifyInfo& info) {
  std::string item = " " + std::to_string(info.item);
  switch (info.code) {
    case kNmClick:
      return "click" + item;
    case kNmDblClk:
      return "dblclick" + item;
    case kNmRClick:
      return "rclick" + item;
    case kNmSetFocus:
      return "setfocus";
    case kNmKillFocus:
      return "killfocus";
    case kLvnItemChanging:
      return "changing" + item;
    case kLvnItemChanged:
      return "changed" + item + " " + std::to_string(info.old_state) + ">" + std::to_string(info.new_state) +
             (info.changed == kLvifText ? " text" : "");
    case kLvnInsertItem:
      return "insert" + item;
    case kLvnDeleteItem:
      return "delete" + item;
    case kLvnDeleteAllItems:
      return "delete-all";
    case kTvnSelChanging:
      return "selchanging " + std::to_string(info.old_item) + ">" + std::to_string(info.item);
    case kTvnSelChanged:
      return "selchanged " + std::to_string(info.old_item) + ">" + std::to_string(info.item);
    case kUdnDeltaPos:
      return "deltapos " + std::to_string(info.pos) + "+" + std::to_string(info.delta);
    case kIpnFieldChanged:
      return "field " + std::to_string(info.field) + "=" + std::to_string(info.value);
    default:
      // Codes not listed are printed as a signed number.
      return "notify " + std::to_string(static_cast<int32_t>(info.code));
  }
}

// Writes every notification it gets as "<id> <what>".
class Recorder : public CDialog {
 public:
  Recorder(Ui& ui, Journal& journal) : CDialog(ui, kTemplate), journal_(journal) {}
  // Answer to the next vetoable notifications.
  LResult veto = 0;

 protected:
  // The low word of wparam is the control id, and CommandName turns the high word into the code's
  // name, giving lines such as "1 en-change".
  bool OnCommand(WParam wparam, LParam lparam) override {
    journal_.Note(std::to_string(LowWord(wparam)) + " " + CommandName(HighWord(wparam)));
    return CDialog::OnCommand(wparam, lparam);
  }
  bool OnNotify(WParam wparam, LParam lparam, LResult* result) override {
    const NotifyInfo& info = NotifyFromLParam(lparam);
    journal_.Note(std::to_string(info.id) + " " + NotifyName(info));
    // The base handler's answer wins. veto applies only to notifications the base leaves
    // unhandled.
    if (CDialog::OnNotify(wparam, lparam, result)) return true;
    // Only these three codes ask the parent for permission. Every other notification is answered
    // 0.
    bool vetoable =
        info.code == kLvnItemChanging || info.code == kTvnSelChanging || info.code == kUdnDeltaPos;
    *result = vetoable ? veto : 0;
    return true;
  }
  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override {
    // The scroll code and position are noted before normal handling, giving lines such as "vscroll
    // 4 3".
    if (message == kWmVScroll)
      journal_.Note("vscroll " + std::to_string(LowWord(wparam)) + " " + std::to_string(HighWord(wparam)));
    return CDialog::OnWndMsg(message, wparam, lparam);
  }

 private:
  Journal& journal_;
};

class ControlsTest : public UiTest {
 protected:
  ControlsTest() {
    // Item n sits 12 units below item n-1. For example, kEdit (n = 0) is at y = 5 and kPassword (n
    // = 27) is at y = 5 + 12*27 = 329.
    auto at = [](int n) { return XYWH(5, 5 + 12 * n, 60, 10); };
    AddDialog(
        kTemplate, "Controls",
        {
            {.kind = WindowKind::kEdit, .id = kEdit, .rect = at(0)},
            {.kind = WindowKind::kEdit, .id = kMultiline, .rect = at(1), .style = kEsMultiline},
            {.kind = WindowKind::kEdit, .id = kNumberEdit, .rect = at(2), .style = kEsNumber},
            {.kind = WindowKind::kEdit, .id = kReadOnly, .rect = at(3), .style = kEsReadOnly},
            {.kind = WindowKind::kComboBox, .id = kCombo, .rect = at(4)},
            {.kind = WindowKind::kListBox, .id = kList, .rect = at(5), .style = kLbsSort},
            {.kind = WindowKind::kListView,
             .id = kListView,
             .rect = at(6),
             .style = kLvsReport | kLvsSingleSel},
            {.kind = WindowKind::kCheckBox, .id = kBox, .rect = at(7)},
            {.kind = WindowKind::kCheckBox, .id = kThreeState, .rect = at(8), .style = kBsAuto3State},
            {.kind = WindowKind::kCheckBox, .id = kManualBox, .rect = at(9), .style = kBsCheckBox},
            {.kind = WindowKind::kRadio, .id = kRadio0, .rect = at(10), .style = kWsGroup},
            {.kind = WindowKind::kRadio, .id = kRadio1, .rect = at(11)},
            {.kind = WindowKind::kRadio, .id = kRadio2, .rect = at(12)},
            {.kind = WindowKind::kLabel, .id = kLabel, .text = "label", .rect = at(13), .style = kWsGroup},
            {.kind = WindowKind::kButton, .id = kPush, .text = "Push", .rect = at(14)},
            {.kind = WindowKind::kGroupBox, .id = kGroup, .text = "Group", .rect = at(15)},
            {.kind = WindowKind::kEdit, .id = kBuddy, .rect = at(16)},
            {.kind = WindowKind::kSpin,
             .id = kSpin,
             .rect = at(17),
             .style = kUdsAutoBuddy | kUdsSetBuddyInt},
            {.kind = WindowKind::kEdit, .id = kPlainBuddy, .rect = at(18)},
            {.kind = WindowKind::kSpin,
             .id = kPlainSpin,
             .rect = at(19),
             .style = kUdsAutoBuddy | kUdsSetBuddyInt | kUdsNoThousands | kUdsWrap},
            {.kind = WindowKind::kIpAddress, .id = kIp, .rect = at(20)},
            {.kind = WindowKind::kProgress, .id = kProgress, .rect = at(21)},
            {.kind = WindowKind::kTree, .id = kTree, .rect = at(22)},
            {.kind = WindowKind::kMeter, .id = kMeter, .rect = at(23)},
            {.kind = WindowKind::kHistoryGraph, .id = kGraph, .rect = at(24)},
            {.kind = WindowKind::kFlatButton, .id = kFlat, .text = "Flat", .rect = at(25)},
            {.kind = WindowKind::kHyperlink, .id = kLink, .text = "link", .rect = at(26)},
            {.kind = WindowKind::kEdit, .id = kPassword, .rect = at(27), .style = kEsPassword},
        });
    EXPECT_TRUE(dialog_.Create());
    // Notifications produced while creating the dialog are thrown away, so each test starts with
    // an empty journal.
    journal_.Take();
  }

  template <class T>
  T& Get(int id) {
    T* control = dialog_.GetDlgItemAs<T>(id);
    // A missing control fails the test and reports the id it asked for.
    EXPECT_NE(control, nullptr) << id;
    return *control;
  }
  // Runs one input and returns what the dialog heard.
  Lines Do(Input input) {
    // The journal is emptied first, so the returned lines come from this one input only.
    journal_.Take();
    backend_.Queue(std::move(input));
    backend_.RunUntilIdle();
    return journal_.Take();
  }

  Recorder dialog_{ui_, journal_};
};

TEST_F(ControlsTest, EditsNotifyTheirChanges) {
  struct Case {
    const char* name;
    int id;
    const char* text;
    Lines heard;
  };
  // A program's SetWindowText notifies even when the text is unchanged. Multi-line edits send
  // nothing.
  const Case cases[] = {
      {"the program's text", kEdit, "abc", {"1 en-update", "1 en-change"}},
      {"the same text again", kEdit, "abc", {"1 en-update", "1 en-change"}},
      {"multi-line edits stay quiet", kMultiline, "x\ny", {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    journal_.Take();
    Get<CEdit>(each.id).SetWindowText(each.text);
    EXPECT_EQ(journal_.Take(), each.heard);
    EXPECT_EQ(dialog_.GetDlgItemText(each.id), each.text);
  }
  // Typing into a control gives it the focus first, so en-setfocus precedes the change
  // notifications.
  EXPECT_EQ(Do(Input::Type(On(dialog_, kEdit), "typed")),
            (Lines{"1 en-setfocus", "1 en-update", "1 en-change"}));
  // The focus moves from kEdit to kNumberEdit, so kEdit's kill-focus is heard first.
  EXPECT_EQ(Do(Input::Type(On(dialog_, kNumberEdit), "12ab3")),
            (Lines{"1 en-killfocus", "3 en-setfocus", "3 en-update", "3 en-change"}));
  EXPECT_EQ(dialog_.GetDlgItemText(kNumberEdit), "123");  // number edits take digits only
}

TEST_F(ControlsTest, TypingStopsAtTheLimitButTheProgramDoesNot) {
  CEdit& edit = Get<CEdit>(kEdit);
  edit.LimitText(4);
  EXPECT_EQ(Do(Input::Type(On(dialog_, kEdit), "abcdef")),
            (Lines{"1 en-setfocus", "1 en-update", "1 en-change", "1 en-maxtext"}));
  EXPECT_EQ(edit.GetWindowText(), "abcd");
  // The limit applies only to typing. The program's own text is kept in full.
  edit.SetWindowText("longer than four");
  EXPECT_EQ(edit.GetWindowText(), "longer than four");
}

TEST_F(ControlsTest, ReadOnlyEditsRefuseTyping) {
  EXPECT_TRUE(Do(Input::Type(On(dialog_, kReadOnly), "x")).empty());
  // A refused input is not run. Its description and reason are recorded instead.
  EXPECT_EQ(RefusedInputs(), (Lines{"type dialog 300:4 \"x\": edit 4 is read-only"}));
  EXPECT_EQ(Do(Input::Blur(On(dialog_, kEdit))), Lines{});
  // Blurring an edit that never had the focus is refused too, adding a second entry.
  EXPECT_EQ(RefusedInputs().size(), 2u);  // the edit never had the focus
  Do(Input::Click(On(dialog_, kEdit)));
  EXPECT_EQ(Do(Input::Blur(On(dialog_, kEdit))), (Lines{"1 en-killfocus"}));
}

TEST_F(ControlsTest, ComboSelectionNotifiesOnlyWhenTheUserChooses) {
  CComboBox& combo = Get<CComboBox>(kCombo);
  for (const char* text : {"b", "a", "c"}) combo.AddString(text);
  EXPECT_EQ(combo.GetLBText(0), "b");  // not sorted
  EXPECT_EQ(combo.SetCurSel(1), 1);
  EXPECT_EQ(combo.GetWindowText(), "a");
  EXPECT_TRUE(journal_.Take().empty());
  // A user's choice is reported as two commands from the combo, numbered 5.
  EXPECT_EQ(Do(Input::Select(On(dialog_, kCombo), 2)), (Lines{"5 command-3", "5 command-1"}));
  EXPECT_EQ(combo.GetCurSel(), 2);
  // An index past the three items returns kErr and leaves nothing selected.
  EXPECT_EQ(combo.SetCurSel(7), kErr);
  EXPECT_EQ(combo.GetCurSel(), -1);
  combo.SetWindowText("ignored");
  EXPECT_EQ(combo.GetWindowText(), "");
  EXPECT_TRUE(Do(Input::Select(On(dialog_, kCombo), 3)).empty());
  EXPECT_EQ(RefusedInputs(), (Lines{"select dialog 300:5 3: no item 3"}));
}

TEST_F(ControlsTest, ItemListsKeepTheirSelectionAcrossInsertAndDelete) {
  CListBox& list = Get<CListBox>(kList);  // sorted
  // The list is sorted regardless of case: Alpha, bravo, charlie, delta.
  for (const char* text : {"delta", "Alpha", "charlie", "bravo"}) list.AddString(text);
  EXPECT_EQ(list.GetText(0), "Alpha");
  EXPECT_EQ(list.GetText(3), "delta");
  list.SetCurSel(2);  // charlie
  // Inserting before the selection moves it down with its item: 2 becomes 3.
  list.InsertString(0, "first");
  EXPECT_EQ(list.GetCurSel(), 3);
  list.DeleteString(0);
  EXPECT_EQ(list.GetCurSel(), 2);
  // Deleting the selected item leaves nothing selected.
  list.DeleteString(2);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.FindStringExact(-1, "DELTA"), 2);
  // The search starts at index 3, "delta", which does not start with "a". It wraps to index 0,
  // "Alpha", matching regardless of case.
  EXPECT_EQ(list.FindString(2, "a"), 0);  // starts after 2 and wraps
  EXPECT_EQ(list.FindStringExact(-1, "delt"), kErr);
  // "br" matches bravo by prefix and selects it.
  EXPECT_EQ(list.SelectString(-1, "br"), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.InsertString(9, "x"), kErr);
  EXPECT_EQ(list.DeleteString(9), kErr);
}

TEST_F(ControlsTest, ListViewSelectionChangesAreNotifiedForTheProgramsChangesToo) {
  CListCtrl& view = Get<CListCtrl>(kListView);
  view.InsertColumn(0, "Name", 0, 80);
  view.InsertColumn(1, "Value", 0, 40);
  EXPECT_EQ(view.InsertItem(0, "first"), 0);
  // The view holds one row, so index 5 appends the new row at index 1, with image 2.
  EXPECT_EQ(view.InsertItem(5, "second", 2), 1);  // past the end: appended
  EXPECT_EQ(journal_.Take(), (Lines{"7 insert 0", "7 insert 1"}));
  EXPECT_TRUE(view.SetItemText(1, 1, "v"));
  EXPECT_FALSE(view.SetItemText(1, 2, "no column"));
  EXPECT_TRUE(journal_.Take().empty());  // sub-items change quietly
  EXPECT_TRUE(view.SetItemText(1, 0, "renamed"));
  // A change to column 0 is notified, flagged with kLvifText. Other columns change quietly.
  EXPECT_EQ(journal_.Take(), (Lines{"7 changing 1", "7 changed 1 0>0 text"}));

  view.SetItemState(0, kLvisSelected, kLvisSelected);
  EXPECT_EQ(journal_.Take(), (Lines{"7 changing 0", "7 changed 0 0>2"}));
  view.SetItemState(1, kLvisSelected, kLvisSelected);  // single selection: row 0 lets go first
  // With single selection, row 0 is released with its own changing/changed pair before row 1 is
  // selected.
  EXPECT_EQ(journal_.Take(), (Lines{"7 changing 0", "7 changed 0 2>0", "7 changing 1", "7 changed 1 0>2"}));
  EXPECT_EQ(view.GetNextItem(-1, kLvniSelected), 1);
  EXPECT_EQ(view.GetSelectedCount(), 1);

  dialog_.veto = 1;
  // The veto refuses the first change, row 1 letting go, so no row's state changes.
  EXPECT_FALSE(view.SetItemState(0, kLvisSelected, kLvisSelected));
  dialog_.veto = 0;
  EXPECT_EQ(view.GetNextItem(-1, kLvniSelected), 1);  // the parent refused both changes
  EXPECT_EQ(view.GetItemState(0, kLvisSelected), 0u);
}

TEST_F(ControlsTest, ListViewClicksSelectThenNotify) {
  CListCtrl& view = Get<CListCtrl>(kListView);
  for (const char* text : {"a", "b", "c"}) view.InsertItem(view.GetItemCount(), text);
  struct Case {
    const char* name;
    Input input;
    Lines heard;
    int selected;
  };
  // The cases run in order on the same view. Each one starts from the selection left by the one
  // before.
  const Case cases[] = {
      {"click a row",
       Input::ClickRow(On(dialog_, kListView), 1),
       {"7 setfocus", "7 changing 1", "7 changed 1 0>3", "7 click 1"},
       1},
      {"right click another row selects it",
       Input::RightClick(On(dialog_, kListView), 2),
       {"7 changing 1", "7 changed 1 3>1", "7 changing 1", "7 changed 1 1>0", "7 changing 2",
        "7 changed 2 0>3", "7 rclick 2"},
       2},
      {"right click below the rows keeps the selection",
       Input::RightClick(On(dialog_, kListView), -1),
       {"7 rclick -1"},
       2},
      {"double click",
       Input::DoubleClick(On(dialog_, kListView), 0),
       {"7 changing 2", "7 changed 2 3>1", "7 changing 2", "7 changed 2 1>0", "7 changing 0",
        "7 changed 0 0>3", "7 click 0", "7 dblclick 0"},
       0},
      {"click below the rows clears the selection",
       Input::ClickRow(On(dialog_, kListView), -1),
       {"7 changing 0", "7 changed 0 3>1", "7 click -1"},
       -1},
      {"keyboard selection does not click",
       Input::Select(On(dialog_, kListView), 2),
       {"7 changing 0", "7 changed 0 1>0", "7 changing 2", "7 changed 2 0>3"},
       2},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(Do(each.input), each.heard);
    EXPECT_EQ(view.GetNextItem(-1, kLvniSelected), each.selected);
  }
  // The view has rows 0 to 2, so row 3 is refused.
  EXPECT_TRUE(Do(Input::ClickRow(On(dialog_, kListView), 3)).empty());
  EXPECT_EQ(RefusedInputs(), (Lines{"click-row dialog 300:7 3: no row 3"}));
}

TEST_F(ControlsTest, ListViewRowsComeAndGo) {
  CListCtrl& view = Get<CListCtrl>(kListView);
  for (const char* text : {"a", "b", "c"}) view.InsertItem(view.GetItemCount(), text);
  // Item data follows its row. After row 1 goes, row "c" is at index 1 and still holds 77.
  view.SetItemData(2, 77);
  journal_.Take();
  EXPECT_TRUE(view.DeleteItem(1));
  EXPECT_FALSE(view.DeleteItem(5));
  EXPECT_EQ(view.GetItemText(1, 0), "c");
  EXPECT_EQ(view.GetItemData(1), 77u);
  EXPECT_TRUE(view.DeleteAllItems());
  // DeleteAllItems notifies delete-all first, then one delete per remaining row.
  EXPECT_EQ(journal_.Take(), (Lines{"7 delete 1", "7 delete-all", "7 delete 0", "7 delete 1"}));
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(view.GetItemText(0, 0), "");
}

TEST_F(ControlsTest, ListViewRowsShowTheirIconsAndCells) {
  CListCtrl& view = Get<CListCtrl>(kListView);
  view.InsertColumn(0, "Name", 0, 80);
  view.InsertColumn(1, "Signal", 0, 40);
  view.InsertItem(0, "net", 3);
  view.InsertItem(1, "other");
  view.SetItemText(0, 1, "80%");
  EXPECT_TRUE(view.SetItemImage(1, 1));
  EXPECT_FALSE(view.SetItemImage(2, 1));
  CImageList icons;
  // A 64-wide strip cut into 16-wide icons gives the four images counted below.
  ASSERT_TRUE(icons.CreateStrip(300, 16, 64, 0x008080));
  view.SetImageList(&icons, kLvsilSmall);
  EXPECT_EQ(view.GetImageList(kLvsilSmall), (ImageListRef{300, 4, 16, 16, {300, 300, 300, 300}}));
  view.SetItemState(0, kLvisSelected, kLvisSelected);
  // The dump line summarises the row count, the selected row and the image count.
  EXPECT_EQ(DescribeWindow(view), "listview 7 \"\" rows=2 selected=0 images=4");
  Lines content;
  view.DescribeContent(content);
  EXPECT_EQ(content, (Lines{"columns \"Name\" \"Signal\"", "row 0 icon=3 \"net\" \"80%\"",
                            "row 1 icon=1 \"other\" \"\""}));
}

TEST_F(ControlsTest, PasswordsShowAsStarsInDumpsOnly) {
  // Typing stores the real text. Only the backend's dump shows stars, one per character.
  Do(Input::Type(On(dialog_, kPassword), "secret"));
  EXPECT_EQ(dialog_.GetDlgItemText(kPassword), "secret");
  std::string dump = backend_.Dump();
  EXPECT_NE(dump.find("edit 28 \"******\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("secret"), std::string::npos);
}

TEST_F(ControlsTest, ButtonsFollowTheirKind) {
  struct Case {
    const char* name;
    int id;
    int clicks;
    int check;
  };
  // Each case clears the check, then clicks. A three-state box goes 0, 1, 2 and back to 0. A
  // manual box stays at 0, but every click is still heard.
  const Case cases[] = {
      {"check box toggles", kBox, 1, 1},
      {"and back", kBox, 2, 0},
      {"three-state box cycles", kThreeState, 2, 2},
      {"three-state box wraps", kThreeState, 3, 0},
      {"a manual box leaves it to the program", kManualBox, 1, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Get<CButton>(each.id).SetCheck(0);
    Lines heard;
    for (int i = 0; i < each.clicks; ++i) {
      for (const std::string& line : Do(Input::Click(On(dialog_, each.id)))) heard.push_back(line);
    }
    EXPECT_EQ(Get<CButton>(each.id).GetCheck(), each.check);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::to_string(each.id) + " clicked"), each.clicks);
  }
  // Space on a push button counts as a click.
  EXPECT_EQ(Do(Input::Key(On(dialog_, kPush), kVkSpace)), (Lines{"14 clicked"}));
  EXPECT_TRUE(Do(Input::Click(On(dialog_, kGroup))).empty());
  // Checking a three-state box from 0 to 2 takes two clicks. Asking again when it is already 2
  // does nothing and is not refused.
  EXPECT_EQ(Do(Input::Check(On(dialog_, kThreeState), 2)), (Lines{"9 clicked", "9 clicked"}));
  EXPECT_TRUE(Do(Input::Check(On(dialog_, kThreeState), 2)).empty());
  EXPECT_EQ(RefusedInputs(), (Lines{"click dialog 300:15: group 15 cannot take a click"}));
}

TEST_F(ControlsTest, AutomaticRadiosClearTheirGroup) {
  Do(Input::Check(On(dialog_, kRadio0), 1));
  EXPECT_EQ(Do(Input::Click(On(dialog_, kRadio2))), (Lines{"13 clicked"}));
  EXPECT_EQ(dialog_.GetCheckedRadioButton(kRadio0, kRadio2), kRadio2);
  EXPECT_EQ(dialog_.IsDlgButtonChecked(kRadio0), 0);
  // Clearing a checked radio button directly is refused; it stays checked.
  EXPECT_TRUE(Do(Input::Check(On(dialog_, kRadio2), 0)).empty());
  EXPECT_EQ(dialog_.IsDlgButtonChecked(kRadio2), 1);
  EXPECT_EQ(RefusedInputs(), (Lines{"check dialog 300:13 0: a radio button is cleared by checking another"}));
}

TEST_F(ControlsTest, SpinWritesItsBuddyAndReadsItBack) {
  auto& spin = Get<CSpinButtonCtrl>(kSpin);
  EXPECT_EQ(spin.GetBuddy(), dialog_.GetDlgItem(kBuddy));
  int lower = 0;
  int upper = 0;
  spin.GetRange(lower, upper);
  EXPECT_EQ(lower, 100);  // the platform's default range runs backwards
  EXPECT_EQ(upper, 0);
  spin.SetRange(256, 2346);
  // Setting the range leaves the position at 0, and SetPos returns that old value.
  EXPECT_EQ(spin.SetPos(2346), 0);  // the range does not move the position; SetPos returns the old one
  // kSpin lacks kUdsNoThousands, so the buddy shows thousands separators.
  EXPECT_EQ(dialog_.GetDlgItemText(kBuddy), "2,346");
  EXPECT_EQ(journal_.Take(), (Lines{"16 en-update", "16 en-change"}));
  spin.SetPos(5000);
  // 5000 is above the range, so the position stays at the upper end, 2346.
  EXPECT_EQ(spin.GetPos(), 2346);
  EXPECT_TRUE(journal_.Take().empty());  // the buddy already said that
  dialog_.SetDlgItemText(kBuddy, "1,000");
  EXPECT_EQ(spin.GetPos(), 1000);
  dialog_.SetDlgItemText(kBuddy, "junk");
  EXPECT_EQ(spin.GetPos(), 1000);  // unreadable text leaves the position
  dialog_.SetDlgItemText(kBuddy, "100");
  // Text from the buddy is read back only if it parses and lies in the range. "junk" and "100"
  // both leave 1000.
  EXPECT_EQ(spin.GetPos(), 1000);  // outside the range too
}

TEST_F(ControlsTest, SpinArrowsMoveTowardsTheirEnds) {
  auto& spin = Get<CSpinButtonCtrl>(kPlainSpin);
  spin.SetRange(0, 3);
  spin.SetPos(2);
  journal_.Take();
  EXPECT_EQ(Do(Input::Spin(On(dialog_, kPlainSpin), 1)),
            (Lines{"19 deltapos 2+1", "18 en-update", "18 en-change", "vscroll 4 3", "vscroll 8 3"}));
  EXPECT_EQ(dialog_.GetDlgItemText(kPlainBuddy), "3");
  // kUdsWrap takes a step past 3 back to the lower end, 0.
  Do(Input::Spin(On(dialog_, kPlainSpin), 1));  // wraps to the other end
  EXPECT_EQ(spin.GetPos(), 0);
  dialog_.veto = 1;
  // With the veto, only deltapos is heard and the position stays.
  EXPECT_EQ(Do(Input::Spin(On(dialog_, kPlainSpin), 1)), (Lines{"19 deltapos 0+1"}));
  EXPECT_EQ(spin.GetPos(), 0);
  dialog_.veto = 0;
  // A backwards range: up goes down.
  spin.SetRange(10, 0);
  spin.SetPos(5);
  Do(Input::Spin(On(dialog_, kPlainSpin), 1));
  // With the range 10 to 0, the up arrow steps from 5 to 4.
  EXPECT_EQ(spin.GetPos(), 4);
}

TEST_F(ControlsTest, IpAddressFieldsNotifyAsTheirEditsDo) {
  auto& ip = Get<CIPAddressCtrl>(kIp);
  EXPECT_TRUE(ip.IsBlank());
  ip.SetAddress(0xC0A80001);
  // Setting the address changes each of its four fields, and each field sends one en-change.
  EXPECT_EQ(journal_.Take(), Lines(4, "20 en-change"));
  EXPECT_EQ(ip.GetWindowText(), "192.168.0.1");
  EXPECT_EQ(Do(Input::Type(On(dialog_, kIp), "192.168.7.")),
            (Lines{"20 en-setfocus", "20 en-change", "20 field 2=7", "20 en-change", "20 field 3=-1"}));
  uint8_t f[4];
  // GetAddress returns how many fields are filled, 3 here, and reads a blank field as 0.
  EXPECT_EQ(ip.GetAddress(f[0], f[1], f[2], f[3]), 3);
  EXPECT_EQ(f[2], 7);
  EXPECT_EQ(f[3], 0);
  Do(Input::Type(On(dialog_, kIp), "300.1.2.3"));
  uint32_t address = 0;
  EXPECT_EQ(ip.GetAddress(address), 4);
  // 300 is held as 255, so the first byte is 0xFF.
  EXPECT_EQ(address, 0xFF010203u);  // a field holds at most 255
  // Each of these texts is refused, and the address stays 255.1.2.3.
  for (const char* bad : {"1.2.3", "1.2.3.4.5", "a.b.c.d", "1,2,3,4"}) Do(Input::Type(On(dialog_, kIp), bad));
  EXPECT_EQ(RefusedInputs().size(), 4u);
  EXPECT_EQ(ip.GetWindowText(), "255.1.2.3");
  ip.ClearAddress();
  EXPECT_TRUE(ip.IsBlank());
}

TEST_F(ControlsTest, ProgressStaysInRangeAndStepsAround) {
  auto& bar = Get<CProgressCtrl>(kProgress);
  // The default range is 0 to 100: 150 is held as 100, and SetPos returns the old position 0.
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetRange(0, 20);
  // Narrowing the range to 0..20 pulls the position 100 down to 20.
  EXPECT_EQ(bar.GetPos(), 20);
  bar.SetStep(15);
  bar.SetPos(10);
  // StepIt returns the old position 10. 10 + 15 = 25 is past 20, so the position becomes 25 - 20 =
  // 5.
  EXPECT_EQ(bar.StepIt(), 10);
  EXPECT_EQ(bar.GetPos(), 5);  // past the end it starts over
  // OffsetPos returns the old position 5. 5 - 50 is held at the lower end, 0.
  EXPECT_EQ(bar.OffsetPos(-50), 5);
  EXPECT_EQ(bar.GetPos(), 0);
}

TEST_F(ControlsTest, TreeSelectionIsNotifiedAndCanBeRefused) {
  auto& tree = Get<CTreeCtrl>(kTree);
  int config = tree.InsertItem("Configuration");
  int general = tree.InsertItem("General", -1, -1, config);
  // kFirst under the root puts Status before Configuration. Without it, items are appended under
  // their parent.
  int status = tree.InsertItem("Status", -1, -1, CTreeCtrl::kRoot, CTreeCtrl::kFirst);
  EXPECT_EQ(tree.ItemsInOrder(), (std::vector<int>{status, config, general}));
  EXPECT_TRUE(tree.SelectItem(general));
  // Selecting a child expands its parent.
  EXPECT_TRUE(tree.IsExpanded(config));
  EXPECT_EQ(journal_.Take(), (Lines{"22 selchanging 0>" + std::to_string(general),
                                    "22 selchanged 0>" + std::to_string(general)}));
  EXPECT_TRUE(tree.SelectItem(general));
  // Re-selecting the selected item sends nothing.
  EXPECT_TRUE(journal_.Take().empty());
  dialog_.veto = 1;
  // The veto refuses the change, so the selection stays on General.
  EXPECT_FALSE(tree.SelectItem(status));
  dialog_.veto = 0;
  EXPECT_EQ(tree.GetSelectedItem(), general);
  // Index 0 follows ItemsInOrder, which puts Status first.
  Do(Input::Select(On(dialog_, kTree), 0));
  EXPECT_EQ(tree.GetSelectedItem(), status);
  tree.SelectItem(general);
  // Deleting Configuration removes its child General too, clears the selection and leaves Status
  // as the only item.
  EXPECT_TRUE(tree.DeleteItem(config));
  EXPECT_EQ(tree.GetSelectedItem(), 0);
  EXPECT_EQ(tree.GetCount(), 1);
  EXPECT_EQ(tree.GetItemText(general), "");
}

TEST_F(ControlsTest, DrawnControlPlaceholdersKeepWhatTheyShow) {
  auto& meter = Get<CMeter>(kMeter);
  meter.SetValue(140);
  // Values above 100 are held at 100.
  EXPECT_EQ(meter.GetValue(), 100);
  meter.SetValue(37);
  EXPECT_EQ(meter.GetWindowText(), "37%");
  auto& graph = Get<CHistoryGraph>(kGraph);
  for (int i = 0; i < 150; ++i) graph.AddSample(i);
  EXPECT_EQ(graph.Samples().size(), CHistoryGraph::kCapacity);
  // After 150 samples the front is 50, so only the newest kCapacity samples are kept, 100 of them.
  EXPECT_EQ(graph.Samples().front(), 50);
  EXPECT_EQ(graph.Samples().back(), 100);  // samples above 100 count as 100
  auto& flat = Get<CFlatButton>(kFlat);
  flat.SetHint("hint");
  flat.SetBitmap(222);
  EXPECT_EQ(Do(Input::Click(On(dialog_, kFlat))), (Lines{"25 clicked"}));
  auto& link = Get<CHyperLink>(kLink);
  link.SetUrl("http://example.invalid/");
  EXPECT_EQ(Do(Input::Click(On(dialog_, kLink))), (Lines{"26 clicked"}));
  EXPECT_EQ(link.Clicks(), 1);
}

TEST_F(ControlsTest, HiddenAndDisabledControlsTakeNoInput) {
  dialog_.GetDlgItem(kPush)->EnableWindow(false);
  dialog_.GetDlgItem(kBox)->ShowWindow(kSwHide);
  EXPECT_TRUE(Do(Input::Click(On(dialog_, kPush))).empty());
  EXPECT_TRUE(Do(Input::Click(On(dialog_, kBox))).empty());
  // A disabled dialog refuses input to its children even when they are enabled.
  dialog_.EnableWindow(false);
  EXPECT_TRUE(Do(Input::Click(On(dialog_, kFlat))).empty());
  EXPECT_EQ(RefusedInputs(),
            (Lines{"click dialog 300:14: button 14 is disabled", "click dialog 300:8: checkbox 8 is hidden",
                   "click dialog 300:25: flatbutton 25 is disabled"}));
}

TEST(MenuTest, ItemsAreFoundByPositionOrCommandAndOnlyEnabledCommandsCanBeChosen) {
  // Position 0 is a popup with a grayed item and a separator. It is followed by a separator and
  // two plain commands.
  MenuTemplate resource{144,
                        {{"Connect", 0, 0, {{"Profiles List", 32771, kMfGrayed}, {"", 0, kMfSeparator}}},
                         {"", 0, kMfSeparator},
                         {"Open", 32774},
                         {"Exit", 32776}}};
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(resource));
  EXPECT_EQ(menu.GetMenuItemCount(), 4);
  // A popup item reports 0xFFFFFFFF as its id, and a separator reports 0.
  EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
  EXPECT_EQ(menu.GetMenuItemID(1), 0u);
  CMenu* connect = menu.GetSubMenu(0);
  ASSERT_NE(connect, nullptr);
  EXPECT_TRUE(connect->AppendMenu(kMfString, 10010, "Home"));
  // IsChoosable finds commands inside sub-menus as well.
  EXPECT_TRUE(menu.IsChoosable(10010));
  EXPECT_FALSE(menu.IsChoosable(32771));  // grayed
  EXPECT_FALSE(menu.IsChoosable(0));
  // EnableMenuItem returns the item's previous state. 0 here means it was enabled before.
  EXPECT_EQ(menu.EnableMenuItem(0, kMfByPosition | kMfGrayed), 0u);
  EXPECT_FALSE(menu.IsChoosable(10010));  // inside a grayed submenu
  EXPECT_EQ(menu.EnableMenuItem(32774, kMfGrayed), 0u);
  EXPECT_EQ(menu.EnableMenuItem(32774, kMfEnabled), kMfGrayed);
  // An unknown command id returns 0xFFFFFFFF instead of a previous state.
  EXPECT_EQ(menu.EnableMenuItem(9999, kMfGrayed), 0xFFFFFFFFu);
  // With kMfPopup, changing the text keeps the item's sub-menu.
  EXPECT_TRUE(menu.ModifyMenu(0, kMfByPosition | kMfPopup, 0, "Connect to"));
  EXPECT_EQ(menu.GetSubMenu(0), connect);  // the submenu stays
  EXPECT_TRUE(menu.ModifyMenu(3, kMfByPosition, 32777, "&Exit"));
  EXPECT_EQ(menu.GetMenuString(32777, kMfByCommand), "&Exit");
  EXPECT_TRUE(menu.DeleteMenu(10010, kMfByCommand));
  EXPECT_EQ(connect->GetMenuItemCount(), 2);
  EXPECT_EQ(
      menu.Describe(),
      "\"Connect to\"\n  \"Profiles List\" 32771 grayed\n  ----\n----\n\"Open\" 32774\n\"&Exit\" 32777\n");
  CMenu full;
  full.CreatePopupMenu();
  // A menu holds exactly kMaxItems items. The next AppendMenu fails.
  for (int i = 0; i < CMenu::kMaxItems; ++i) ASSERT_TRUE(full.AppendMenu(kMfString, 1 + i, "x"));
  EXPECT_FALSE(full.AppendMenu(kMfString, 9999, "one too many"));
}

}  // namespace
}  // namespace wlan::testing_ui
