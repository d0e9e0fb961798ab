// Data exchange in both directions for each kind of binding, and the modal run of a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/ui_fixture.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

// Control ids used in the template. The radio ids 20 to 22 are consecutive because
// CheckRadioButton and GetCheckedRadioButton take them as a first-to-last range. kGroupEnd is a
// label that carries the group style, so kOtherRadio falls outside the group that begins at
// kRadio0.
enum Id {
  kText = 10,
  kNumber = 11,
  kCount = 12,
  kBox = 13,
  kRanged = 14,
  kShort = 15,
  kRadio0 = 20,
  kRadio1 = 21,
  kRadio2 = 22,
  kGroupEnd = 23,
  kOtherRadio = 24,
  kCombo = 30,
  kList = 31,
  kProbe = 40,
};

// Id under which the fixture registers Items(). Other tests use 201 for a separately added hidden
// template and 4242 for an id with no template at all.
constexpr int kTemplate = 200;

// Item order and styles matter. The radio group starts at kRadio0, which has kWsGroup, and runs
// until the next item with kWsGroup, the kGroupEnd label. The OK button has kBsDefPushButton,
// which is why Enter in an edit ends the modal run with kIdOk.
std::vector<DialogItem> Items() {
  return {
      {.kind = WindowKind::kEdit, .id = kText, .rect = XYWH(5, 5, 60, 12)},
      {.kind = WindowKind::kEdit, .id = kNumber, .rect = XYWH(5, 20, 60, 12)},
      {.kind = WindowKind::kEdit, .id = kCount, .rect = XYWH(5, 35, 60, 12)},
      {.kind = WindowKind::kCheckBox, .id = kBox, .text = "Box", .rect = XYWH(5, 50, 60, 10)},
      {.kind = WindowKind::kEdit, .id = kRanged, .rect = XYWH(5, 65, 60, 12)},
      {.kind = WindowKind::kEdit, .id = kShort, .rect = XYWH(5, 80, 60, 12)},
      {.kind = WindowKind::kRadio,
       .id = kRadio0,
       .text = "Zero",
       .rect = XYWH(80, 5, 50, 10),
       .style = kWsGroup},
      {.kind = WindowKind::kRadio, .id = kRadio1, .text = "One", .rect = XYWH(80, 17, 50, 10)},
      {.kind = WindowKind::kRadio, .id = kRadio2, .text = "Two", .rect = XYWH(80, 29, 50, 10)},
      {.kind = WindowKind::kLabel,
       .id = kGroupEnd,
       .text = "Other",
       .rect = XYWH(80, 41, 50, 10),
       .style = kWsGroup},
      {.kind = WindowKind::kRadio, .id = kOtherRadio, .text = "Other", .rect = XYWH(80, 53, 50, 10)},
      {.kind = WindowKind::kComboBox, .id = kCombo, .rect = XYWH(80, 65, 50, 60)},
      {.kind = WindowKind::kListBox, .id = kList, .rect = XYWH(80, 80, 50, 40)},
      {.kind = WindowKind::kButton, .id = kProbe, .text = "Probe", .rect = XYWH(140, 5, 40, 14)},
      {.kind = WindowKind::kButton,
       .id = kIdOk,
       .text = "OK",
       .rect = XYWH(140, 80, 40, 14),
       .style = kBsDefPushButton},
      {.kind = WindowKind::kButton, .id = kIdCancel, .text = "Cancel", .rect = XYWH(140, 96, 40, 14)},
  };
}

// Binding order in the constructor is the order of exchange. Text is read before the number, and
// the count after it. Because of this, a refused number leaves the text saved and the count
// unsaved. The radio is bound on the first button of the group and holds the index within it.
// kRanged accepts 256 to 2346, and kShort is limited to 5 characters.
class BoundDialog : public CDialog {
 public:
  BoundDialog(Ui& ui, CWnd* parent = nullptr) : CDialog(ui, kTemplate, parent) {
    BindText(kText, text);
    BindInt(kNumber, number);
    BindUInt(kCount, count);
    BindCheck(kBox, check);
    BindInt(kRanged, ranged, 256, 2346);
    BindText(kShort, short_text, 5);
    BindRadio(kRadio0, radio);
    BindComboIndex(kCombo, combo);
    BindListIndex(kList, list);
  }

  // The strings are added before the base call, because the base call shows the members. The combo
  // index 1 and list index 0 then refer to entries that already exist.
  bool OnInitDialog() override {
    for (const char* item : {"one", "two", "three"}) {
      GetDlgItemAs<CComboBox>(kCombo)->AddString(item);
      GetDlgItemAs<CListBox>(kList)->AddString(item);
    }
    return CDialog::OnInitDialog();
  }

  // Initial values that the showing test checks. The radio value 2 checks the third button, and -1
  // for the radio or combo means no selection.
  std::string text = "initial";
  int number = 7;
  unsigned count = 3;
  int check = 1;
  int ranged = 300;
  std::string short_text = "ab";
  int radio = 2;
  int combo = 1;
  int list = 0;
};

// The app name "App" becomes the caption of validation message boxes.
class DialogTest : public UiTest {
 protected:
  DialogTest() {
    AddDialog(kTemplate, "Bound", Items());
    ui_.SetAppName("App");
  }
  // A dialog made modelessly, so the test can look between steps.
  void Open() { ASSERT_TRUE(dialog_.Create()); }
  CButton* Button(int id) { return dialog_.GetDlgItemAs<CButton>(id); }

  // Constructed with the fixture's ui_ but not made into a window until Open() is called.
  BoundDialog dialog_{ui_};
};

TEST_F(DialogTest, ShowingPutsEachMemberIntoItsControl) {
  Open();  // OnInitDialog shows the members
  struct Case {
    const char* name;
    std::function<bool(BoundDialog&)> shown;
  };
  const Case cases[] = {
      {"text", [](BoundDialog& d) { return d.GetDlgItemText(kText) == "initial"; }},
      {"int", [](BoundDialog& d) { return d.GetDlgItemText(kNumber) == "7"; }},
      {"unsigned", [](BoundDialog& d) { return d.GetDlgItemText(kCount) == "3"; }},
      {"check", [](BoundDialog& d) { return d.IsDlgButtonChecked(kBox) == 1; }},
      {"radio",
       [](BoundDialog& d) {
         // Radio value 2 must check kRadio2 and clear the other two buttons of the group.
         return d.IsDlgButtonChecked(kRadio0) == 0 && d.IsDlgButtonChecked(kRadio1) == 0 &&
                d.IsDlgButtonChecked(kRadio2) == 1;
       }},
      {"combo index", [](BoundDialog& d) { return d.GetDlgItemAs<CComboBox>(kCombo)->GetCurSel() == 1; }},
      {"list index", [](BoundDialog& d) { return d.GetDlgItemAs<CListBox>(kList)->GetCurSel() == 0; }},
      {"text limit", [](BoundDialog& d) { return d.GetDlgItemAs<CEdit>(kShort)->GetLimitText() == 5; }},
  };
  // A failing case is identified by the name streamed into the expectation.
  for (const Case& each : cases) EXPECT_TRUE(each.shown(dialog_)) << each.name;
}

// All cases run in turn on one dialog. Each case changes one control, and then UpdateData(true)
// saves every bound member. Controls touched by earlier cases still hold valid values, so no case
// is refused.
TEST_F(DialogTest, SavingReadsEachControlIntoItsMember) {
  Open();
  struct Case {
    const char* name;
    std::function<void(BoundDialog&)> user;
    std::function<bool(const BoundDialog&)> saved;
  };
  const Case cases[] = {
      {"text", [](BoundDialog& d) { d.SetDlgItemText(kText, "typed"); },
       [](const BoundDialog& d) { return d.text == "typed"; }},
      {"int", [](BoundDialog& d) { d.SetDlgItemText(kNumber, "-42"); },
       [](const BoundDialog& d) { return d.number == -42; }},
      {"unsigned", [](BoundDialog& d) { d.SetDlgItemText(kCount, "4000000000"); },
       [](const BoundDialog& d) { return d.count == 4000000000u; }},
      {"check", [](BoundDialog& d) { d.CheckDlgButton(kBox, 0); },
       [](const BoundDialog& d) { return d.check == 0; }},
      {"radio", [](BoundDialog& d) { d.CheckRadioButton(kRadio0, kRadio2, kRadio0); },
       [](const BoundDialog& d) { return d.radio == 0; }},
      {"radio none", [](BoundDialog& d) { d.CheckRadioButton(kRadio0, kRadio2, 0); },
       [](const BoundDialog& d) { return d.radio == -1; }},
      {"combo index", [](BoundDialog& d) { d.GetDlgItemAs<CComboBox>(kCombo)->SetCurSel(2); },
       [](const BoundDialog& d) { return d.combo == 2; }},
      {"combo without selection", [](BoundDialog& d) { d.GetDlgItemAs<CComboBox>(kCombo)->SetCurSel(-1); },
       [](const BoundDialog& d) { return d.combo == -1; }},
      {"list index", [](BoundDialog& d) { d.GetDlgItemAs<CListBox>(kList)->SetCurSel(1); },
       [](const BoundDialog& d) { return d.list == 1; }},
  };
  for (const Case& each : cases) {
    each.user(dialog_);
    // 4000000000 exceeds the int range but fits unsigned, so the kCount case shows that BindUInt
    // reads the full unsigned range.
    EXPECT_TRUE(dialog_.UpdateData(true)) << each.name;
    EXPECT_TRUE(each.saved(dialog_)) << each.name;
  }
  // No refusals means no message boxes were raised.
  EXPECT_TRUE(backend_.MessageBoxes().empty());
}

// Cases show the rules. Surrounding spaces and tabs are skipped, and leading zeros and a plus sign
// are accepted. Out-of-range values clamp: "99999999999" saves 2147483647. Empty text, a signed
// zero, trailing or embedded junk, and hex are all refused.
TEST_F(DialogTest, NumbersAreReadAsTheFrameworkReadsThem) {
  Open();
  struct Case {
    const char* text;
    std::optional<int> value;  // nullopt: refused
  };
  const Case cases[] = {
      {"42", 42},
      {"  42\t ", 42},
      {"+5", 5},
      {"-3", -3},
      {"0", 0},
      {"007", 7},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-0", std::nullopt},
      {"+0", std::nullopt},
      {"12x", std::nullopt},
      {"x12", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.text);
    // The sentinel 1234 makes it visible whether a refusal left the member untouched.
    dialog_.number = 1234;
    dialog_.SetDlgItemText(kNumber, each.text);
    dialog_.SetDlgItemText(kCount, "99");  // bound after the number: saved only if the number was
    // Resetting count to 0 lets 99 show that saving went past the number.
    dialog_.count = 0;
    // Each refusal raises a message box that takes one queued answer. Without the answer the box
    // would wait, which the Stalls check at the end would catch.
    if (!each.value) backend_.Queue(Input::Answer(kIdOk));
    EXPECT_EQ(dialog_.UpdateData(true), each.value.has_value());
    if (each.value) {
      EXPECT_EQ(dialog_.number, *each.value);
      EXPECT_EQ(dialog_.count, 99u);
    } else {
      EXPECT_EQ(dialog_.number, 1234);
      EXPECT_EQ(dialog_.count, 0u);
      // A refusal moves the focus to the control that failed.
      EXPECT_EQ(ui_.Focus(), dialog_.GetDlgItem(kNumber));
    }
  }
  // The boxes are collected across all refused cases, and each must carry the same text and
  // caption.
  std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  for (const MessageBoxRecord& box : boxes) {
    EXPECT_EQ(box.text, "Please enter an integer.");
    EXPECT_EQ(box.caption, "App");
    EXPECT_EQ(box.answer, kIdOk);
  }
  EXPECT_TRUE(backend_.Stalls().empty());
}

TEST_F(DialogTest, ValidationFailuresSayWhatIsWrong) {
  Open();
  struct Case {
    const char* name;
    int id;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"negative unsigned", kCount, "-1", "Please enter a positive integer."},
      {"below the range", kRanged, "255", "Please enter an integer between 256 and 2346."},
      {"above the range", kRanged, "2347", "Please enter an integer between 256 and 2346."},
      {"too long a text", kShort, "abcdef", "Please enter no more than 5 characters."},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // Rewriting every control from the members clears the invalid text left by the previous case.
    // Without this, a leftover "-1" in kCount would fail first, since kCount is bound before
    // kRanged and kShort, and the wrong message would be checked.
    dialog_.UpdateData(false);
    dialog_.SetDlgItemText(each.id, each.text);
    backend_.Queue(Input::Answer(kIdOk));
    EXPECT_FALSE(dialog_.UpdateData(true));
    ASSERT_FALSE(backend_.MessageBoxes().empty());
    // back() is the box raised by this case.
    EXPECT_EQ(backend_.MessageBoxes().back().text, each.message);
    EXPECT_EQ(ui_.Focus(), dialog_.GetDlgItem(each.id));
  }
  // These are the inclusive limits: 2346 is the top of the range and "abcde" has exactly 5
  // characters, so both are accepted.
  dialog_.UpdateData(false);
  dialog_.SetDlgItemText(kRanged, "2346");
  dialog_.SetDlgItemText(kShort, "abcde");
  EXPECT_TRUE(dialog_.UpdateData(true));
  EXPECT_EQ(dialog_.ranged, 2346);
  EXPECT_EQ(dialog_.short_text, "abcde");
}

TEST_F(DialogTest, ShowingLeavesUnchangedTextsAlone) {
  Open();
  int changes = 0;
  // Counts change notifications from kText.
  dialog_.HandleCommand(kText, kEnChange, [&] { ++changes; });
  dialog_.UpdateData(false);
  EXPECT_EQ(changes, 0);  // the control already shows the member
  // Now the member differs from the control, so showing writes it and notifies once.
  dialog_.text = "new";
  dialog_.UpdateData(false);
  EXPECT_EQ(changes, 1);
  dialog_.SetDlgItemText(kText, "new");  // the program's own SetWindowText always notifies
  EXPECT_EQ(changes, 2);
}

// Each of -1, 3 and 100 shows as unchecked.
TEST_F(DialogTest, CheckValuesOutsideTheRangeShowUnchecked) {
  Open();
  for (int value : {-1, 3, 100}) {
    dialog_.check = value;
    dialog_.UpdateData(false);
    EXPECT_EQ(dialog_.IsDlgButtonChecked(kBox), 0) << value;
  }
}

TEST_F(DialogTest, ARadioGroupEndsAtTheNextGroupStart) {
  Open();
  // kOtherRadio lies past the kGroupEnd label, so it belongs to another group.
  dialog_.CheckDlgButton(kOtherRadio, 1);
  dialog_.radio = 0;
  // Showing radio 0 checks kRadio0 without clearing kOtherRadio.
  dialog_.UpdateData(false);
  EXPECT_EQ(dialog_.IsDlgButtonChecked(kRadio0), 1);
  EXPECT_EQ(dialog_.IsDlgButtonChecked(kOtherRadio), 1);
  // Clicking a radio clears the others of its group only.
  backend_.Queue(Input::Click(On(dialog_, kRadio1)));
  // Delivers the queued click.
  backend_.RunUntilIdle();
  EXPECT_EQ(dialog_.GetCheckedRadioButton(kRadio0, kRadio2), kRadio1);
  EXPECT_EQ(dialog_.IsDlgButtonChecked(kOtherRadio), 1);
}

// Each case makes a fresh dialog and queues its inputs before DoModal. OnModal aims an input at
// whichever dialog is running modally when that input is delivered. Cancel, Escape and the close
// box end without saving, so the text stays "initial".
TEST_F(DialogTest, OkSavesAndEndsCancelDoesNotSave) {
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int result;
    std::string text;
  };
  const Case cases[] = {
      {"OK button",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Click(OnModal(backend_, kIdOk))},
       kIdOk,
       "typed"},
      {"Enter in an edit presses the default button",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Key(OnModal(backend_, kText), kVkReturn)},
       kIdOk,
       "typed"},
      {"Cancel button",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Click(OnModal(backend_, kIdCancel))},
       kIdCancel,
       "initial"},
      {"Escape",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Key(OnModal(backend_, kText), kVkEscape)},
       kIdCancel,
       "initial"},
      {"close box",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Close(OnModal(backend_))},
       kIdCancel,
       "initial"},
      {"OK refused by validation, then Cancel",
       {Input::Type(OnModal(backend_, kText), "typed"), Input::Type(OnModal(backend_, kNumber), "seven"),
        Input::Click(OnModal(backend_, kIdOk)), Input::Answer(kIdOk),
        Input::Click(OnModal(backend_, kIdCancel))},
       kIdCancel,
       "typed"},  // the text was read before the number failed
  };
  // The last case leaves "typed" because OK saved the text before the number "seven" was refused.
  // The queued Answer dismisses the resulting box.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    BoundDialog dialog(ui_);
    for (const Input& input : each.inputs) backend_.Queue(input);
    EXPECT_EQ(dialog.DoModal(), each.result);
    EXPECT_EQ(dialog.text, each.text);
    // DoModal has destroyed the window by the time it returns.
    EXPECT_FALSE(dialog.IsWindow());
  }
  EXPECT_TRUE(RefusedInputs().empty());
  EXPECT_TRUE(backend_.Stalls().empty());
}

// Once the probe disables Cancel, both the close box and Escape are ignored. The run then ends
// only through the OK click, so the result is kIdOk rather than kIdCancel.
TEST_F(DialogTest, ADisabledCancelButtonKeepsTheCloseBoxFromClosing) {
  BoundDialog dialog(ui_);
  dialog.HandleCommand(kProbe, [&] { dialog.GetDlgItem(kIdCancel)->EnableWindow(false); });
  backend_.Queue(Input::Click(OnModal(backend_, kProbe)));
  backend_.Queue(Input::Close(OnModal(backend_)));
  backend_.Queue(Input::Key(OnModal(backend_, kText), kVkEscape));
  backend_.Queue(Input::Click(OnModal(backend_, kIdOk)));
  EXPECT_EQ(dialog.DoModal(), kIdOk);
}

// Ends the dialog from inside initialisation, after the base has shown the members.
class EndsAtOnce : public CDialog {
 public:
  using CDialog::CDialog;
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    EndDialog(5);
    return true;
  }
};

// DoModal returns the code from EndDialog, 5, without waiting for input, which the empty Stalls
// list shows.
TEST_F(DialogTest, EndDialogDuringInitialisationSkipsTheLoop) {
  EndsAtOnce dialog(ui_, kTemplate);
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_TRUE(backend_.Stalls().empty());
}

// 4242 has no registered template, so the modal run returns -1 and Create fails, with or without a
// Ui.
TEST_F(DialogTest, ADialogWithoutTemplateIsNotMade) {
  CDialog dialog(ui_, 4242);
  EXPECT_EQ(dialog.DoModal(), -1);
  CDialog orphan(4242);  // no Ui at all
  EXPECT_EQ(orphan.DoModal(), -1);
  EXPECT_FALSE(orphan.Create());
}

// The probe records the state while the run is in progress and then ends it with 9.
TEST_F(DialogTest, TheParentIsDisabledDuringTheRunAndShowsTheDialogAsItsChildDoesNot) {
  CWnd main;
  main.SetUi(ui_);
  ASSERT_TRUE(main.CreateEx("Main", kWsVisible, XYWH(0, 0, 100, 100), nullptr));
  BoundDialog dialog(ui_, &main);
  bool parent_enabled = true;
  bool shown = false;
  dialog.HandleCommand(kProbe, [&] {
    parent_enabled = main.IsWindowEnabled();
    shown = dialog.IsWindowVisible();
    dialog.EndDialog(9);
  });
  backend_.Queue(Input::Click(On(main)));  // the parent is disabled: refused
  backend_.Queue(Input::Click(OnModal(backend_, kProbe)));
  EXPECT_EQ(dialog.DoModal(), 9);
  EXPECT_FALSE(parent_enabled);
  EXPECT_TRUE(shown);
  // The parent is enabled again after the run.
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(dialog.GetParent(), nullptr);  // owned, not a child
  // The refused click is recorded together with the reason it was refused.
  EXPECT_EQ(RefusedInputs(), (Lines{"click window \"Main\": window 0 is disabled"}));
}

TEST_F(DialogTest, AHiddenTemplateStaysHiddenDuringTheRun) {
  // Registers a template with id 201 whose hidden flag is set.
  resources_.AddDialog([] {
    DialogTemplate dialog;
    dialog.id = 201;
    dialog.caption = "Hidden";
    dialog.hidden = true;
    dialog.items = {{.kind = WindowKind::kButton, .id = kProbe, .text = "Probe"}};
    return dialog;
  }());
  CDialog dialog(ui_, 201);
  bool visible = true;
  // Records whether the visible style is present during the run, then ends the run with 1.
  dialog.HandleMessage(kWmUser, [&](WParam, LParam) -> LResult {
    visible = dialog.HasVisibleStyle();
    dialog.EndDialog(1);
    return 0;
  });
  dialog.HandleCommand(kProbe, [&] { dialog.PostMessage(kWmUser); });
  // A hidden button takes no clicks, so the dialog ends through a message instead.
  backend_.Queue(Input::Click(OnModal(backend_, kProbe)));
  // Since the click is refused, the idle hook posts the message instead. The IsWindow check stops
  // posting once the dialog has ended.
  backend_.SetIdleHook([&] {
    if (dialog.IsWindow()) dialog.PostMessage(kWmUser);
  });
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_FALSE(visible);
  EXPECT_EQ(RefusedInputs(), (Lines{"click modal:40: button 40 is hidden"}));
}

// Ending a modeless dialog only hides it. The window still exists afterwards.
TEST_F(DialogTest, AModelessDialogIsHiddenByEndDialog) {
  Open();
  EXPECT_TRUE(dialog_.IsWindowVisible());
  dialog_.EndDialog(kIdOk);
  EXPECT_TRUE(dialog_.IsWindow());
  EXPECT_FALSE(dialog_.IsWindowVisible());
}

}  // namespace
}  // namespace wlan::testing_ui
