// Message routing of windows: registered handlers and hooks, message filters, keys, focus, showing and
// destroying windows while their messages are handled.
#include <gtest/gtest.h>

#include <optional>

#include "framework/ui_fixture.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

constexpr int kTemplate = 500;
constexpr int kEdit = 10;
constexpr int kList = 11;
constexpr int kButton = 12;

// A dialog that notes its hooks and may swallow keys in its message filter.
class Filtered : public CDialog {
 public:
  // The journal is held by reference, so it must outlive the dialog; in the fixture both come from
  // the same test object.
  Filtered(Ui& ui, Journal& journal) : CDialog(ui, kTemplate), journal_(journal) {}
  // Virtual-key codes that the filter takes; an empty list lets every key through.
  std::vector<uint32_t> swallow;

  // Returning true keeps the message from going on; only key-down messages whose key is listed are
  // taken, and each is noted with its numeric key code.
  bool PreTranslateMessage(Message& message) override {
    if (message.message == kWmKeyDown &&
        std::find(swallow.begin(), swallow.end(), static_cast<uint32_t>(message.wparam)) != swallow.end()) {
      journal_.Note("swallowed " + std::to_string(message.wparam));
      return true;
    }
    return false;
  }
  // Neither override calls the base class, so Enter and Escape only leave a note in the journal.
  void OnOK() override { journal_.Note("ok"); }
  void OnCancel() override { journal_.Note("cancel"); }

 protected:
  void OnSize(uint32_t type, int, int) override { journal_.Note("size " + std::to_string(type)); }
  // The base class still handles the command after the note, which is why a close box goes on to
  // reach OnClose.
  void OnSysCommand(uint32_t id, LParam lparam) override {
    journal_.Note("syscommand " + std::to_string(id));
    CDialog::OnSysCommand(id, lparam);
  }
  // Passing on to the base lets closing end in OnCancel, as the close-box test expects after
  // "close".
  void OnClose() override {
    journal_.Note("close");
    CDialog::OnClose();
  }

 private:
  Journal& journal_;
};

class WndTest : public UiTest {
 protected:
  WndTest() {
    AddDialog(kTemplate, "Filtered",
              {{.kind = WindowKind::kEdit, .id = kEdit, .rect = XYWH(5, 5, 60, 12)},
               {.kind = WindowKind::kListView, .id = kList, .rect = XYWH(5, 20, 60, 40), .style = kLvsReport},
               {.kind = WindowKind::kButton, .id = kButton, .text = "Button", .rect = XYWH(5, 65, 40, 14)}});
    // The dialog is created modeless, so every test starts with its three controls already in
    // place.
    EXPECT_TRUE(dialog_.Create());
  }
  // The first Take drops notes left by earlier steps, so only what this one input caused comes
  // back.
  Lines Do(Input input) {
    journal_.Take();
    backend_.Queue(std::move(input));
    backend_.RunUntilIdle();
    return journal_.Take();
  }

  // The journal and ui come from the base fixture and so exist before this member is built.
  Filtered dialog_{ui_, journal_};
};

TEST_F(WndTest, DialogKeysUnlessAFilterSwallowsThem) {
  struct Case {
    const char* name;
    std::vector<uint32_t> swallow;
    uint32_t key;
    Lines heard;
  };
  const Case cases[] = {
      {"Enter presses OK", {}, kVkReturn, {"ok"}},
      {"Escape presses Cancel", {}, kVkEscape, {"cancel"}},
      {"the filter takes Enter", {kVkReturn, kVkEscape}, kVkReturn, {"swallowed 13"}},
      {"and Escape", {kVkReturn, kVkEscape}, kVkEscape, {"swallowed 27"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // Reassigned in each case, so one case's list never carries into the next.
    dialog_.swallow = each.swallow;
    EXPECT_EQ(Do(Input::Key(On(dialog_, kEdit), each.key)), each.heard);
  }
}

// The main window's filter sees keys meant for another top-level window: Escape is taken by the
// main window's list, while Return is not listed there, and dialog_'s own list is empty, so it
// reaches OnOK.
TEST_F(WndTest, TheMainWindowFiltersInputOfOtherTopLevelWindows) {
  Filtered main(ui_, journal_);
  ASSERT_TRUE(main.Create());
  main.swallow = {kVkEscape};
  ui_.SetMainWnd(&main);
  EXPECT_EQ(Do(Input::Key(On(dialog_, kEdit), kVkEscape)), (Lines{"swallowed 27"}));
  EXPECT_EQ(Do(Input::Key(On(dialog_, kEdit), kVkReturn)), (Lines{"ok"}));
}

TEST_F(WndTest, F1AsksForHelpUpTheParentChain) {
  std::optional<int> help_for;
  dialog_.HandleMessage(kWmHelp, [&](WParam, LParam lparam) -> LResult {
    // The control id in the help data shows that F1 pressed in the edit reached the dialog.
    help_for = reinterpret_cast<const HelpInfo*>(lparam)->control_id;
    return 1;
  });
  Do(Input::Key(On(dialog_, kEdit), kVkF1));
  EXPECT_EQ(help_for, kEdit);
}

TEST_F(WndTest, MinimisingAndRestoringATopLevelWindowTellItItsSize) {
  struct Case {
    int command;
    Lines heard;
    bool visible;
    bool iconic;
  };
  const Case cases[] = {
      {kSwShowMinNoActive, {"size 1"}, true, true},
      {kSwHide, {}, false, true},
      {kSwShowNormal, {"size 0"}, true, false},
      {kSwMinimize, {"size 1"}, true, true},
      {kSwShow, {}, true, true},
      {kSwRestore, {"size 0"}, true, false},
  };
  // The cases share one dialog and run in order, so each starts where the last one left off:
  // hiding a minimised window keeps it iconic with no size note, and showing it again leaves it
  // minimised.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.command);
    journal_.Take();
    dialog_.ShowWindow(each.command);
    EXPECT_EQ(journal_.Take(), each.heard);
    EXPECT_EQ(dialog_.IsWindowVisible(), each.visible);
    EXPECT_EQ(dialog_.IsIconic(), each.iconic);
  }
  // Children are shown and hidden without size messages.
  dialog_.GetDlgItem(kEdit)->ShowWindow(kSwMinimize);
  EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(WndTest, TheMinimizeAndCloseBoxesGoThroughTheSystemCommand) {
  // The minimise box passes through OnSysCommand, and the base handling then sends the minimised
  // size.
  EXPECT_EQ(Do(Input::Minimize(On(dialog_, kEdit))), (Lines{"syscommand 61472", "size 1"}));
  EXPECT_TRUE(dialog_.IsIconic());
  // The close box runs the system command, then OnClose, whose base handling ends in OnCancel.
  EXPECT_EQ(Do(Input::Close(On(dialog_))), (Lines{"syscommand 61536", "close", "cancel"}));
}

TEST_F(WndTest, TheFocusLeavesWindowsThatAreHiddenOrDisabled) {
  int kills = 0;
  dialog_.HandleCommand(kEdit, kEnKillFocus, [&] { ++kills; });
  CWnd* edit = dialog_.GetDlgItem(kEdit);
  edit->SetFocus();
  // Disabling the parent takes the focus away entirely, not to another control, and the edit hears
  // its kill-focus once.
  dialog_.EnableWindow(false);
  EXPECT_EQ(ui_.Focus(), nullptr);
  EXPECT_EQ(kills, 1);
  dialog_.EnableWindow(true);
  edit->SetFocus();
  edit->ShowWindow(kSwHide);
  EXPECT_EQ(ui_.Focus(), nullptr);
  EXPECT_EQ(kills, 2);
  edit->ShowWindow(kSwShow);
  // The click puts the focus back on the edit, so the next click has a focus to take away, giving
  // the third kill.
  Do(Input::Click(On(dialog_, kEdit)));
  Do(Input::Click(On(dialog_, kButton)));  // a click moves the focus to the button
  EXPECT_EQ(ui_.Focus(), dialog_.GetDlgItem(kButton));
  EXPECT_EQ(kills, 3);
}

TEST_F(WndTest, ARegisteredHandlerTakesThePlaceOfTheHookUnlessItRoutesOn) {
  // A registered handler is used instead of OnSize; DefaultRoute passes the message on to the
  // hook, and only the minimised case calls it, so restoring yields no "size 0".
  dialog_.HandleMessage(kWmSize, [&](WParam wparam, LParam) -> LResult {
    journal_.Note("handler " + std::to_string(wparam));
    if (wparam == kSizeMinimized) dialog_.DefaultRoute();
    return 0;
  });
  dialog_.ShowWindow(kSwMinimize);
  dialog_.ShowWindow(kSwRestore);
  EXPECT_EQ(journal_.Take(), (Lines{"handler 1", "size 1", "handler 0"}));
}

TEST_F(WndTest, DefaultRunsTheDefaultWindowProcedure) {
  CWnd plain(ui_);
  ASSERT_TRUE(plain.CreateEx("Plain", kWsVisible, XYWH(0, 0, 10, 10), nullptr));
  // Default runs the default window procedure from inside the handler; for a window with no
  // parent, closing destroys it.
  plain.HandleMessage(kWmClose, [&](WParam, LParam) -> LResult { return plain.Default(); });
  plain.SendMessage(kWmClose);
  EXPECT_FALSE(plain.IsWindow());  // a plain window's default for closing is to go
}

TEST_F(WndTest, AHandlerMayDestroyTheControlThatNotifiedIt) {
  auto* list = dialog_.GetDlgItemAs<CListCtrl>(kList);
  list->InsertItem(0, "row");
  dialog_.HandleNotify(kList, kNmClick, [&](const NotifyInfo& info) {
    journal_.Note("clicked " + std::to_string(info.item));
    // The list is destroyed while its own notification is being handled, so routing must not touch
    // it after the handler returns.
    info.from->DestroyWindow();
  });
  EXPECT_EQ(Do(Input::ClickRow(On(dialog_, kList), 0)), (Lines{"clicked 0"}));
  EXPECT_EQ(dialog_.GetDlgItem(kList), nullptr);
  EXPECT_TRUE(Do(Input::ClickRow(On(dialog_, kList), 0)).empty());
  // Input aimed at a window that no longer exists is refused and recorded instead of being
  // delivered.
  EXPECT_EQ(RefusedInputs(), (Lines{"click-row dialog 500:11 0: no window dialog 500:11"}));
}

TEST_F(WndTest, AHandlerMayEndAndDestroyItsOwnDialog) {
  CDialog inner(ui_, kTemplate);
  inner.HandleCommand(kButton, [&] {
    inner.EndDialog(3);
    inner.DestroyWindow();
  });
  // The click is queued before DoModal, because DoModal runs its own loop until the dialog ends.
  backend_.Queue(Input::Click(OnModal(backend_, kButton)));
  EXPECT_EQ(inner.DoModal(), 3);
  // Ending and destroying from the handler must leave the modal loop without stalling.
  EXPECT_TRUE(backend_.Stalls().empty());
}

TEST_F(WndTest, AnObjectThatGoesAwayTakesItsWindowWithoutRunningItsHandlers) {
  struct Holder : CDialog {
    explicit Holder(Ui& ui) : CDialog(ui, kTemplate) {
      HandleMessage(kWmDestroy, [this](WParam, LParam) -> LResult {
        // The handler captures this; the test expects that it is not run when the object goes
        // away.
        notes.push_back("destroy");  // would touch a member that is gone
        return 0;
      });
    }
    std::vector<std::string> notes;
  };
  auto holder = std::make_unique<Holder>(ui_);
  ASSERT_TRUE(holder->Create());
  CButton own;  // the program's own control outlives its parent's window
  ASSERT_TRUE(own.Create("Own", kWsVisible, XYWH(0, 0, 10, 10), holder.get(), 77));
  EXPECT_EQ(holder->GetDlgItem(77), &own);
  // Kept so the test can check that the backend has forgotten the window after the object is gone.
  WindowId id = holder->GetSafeHwnd();
  size_t windows = backend_.TopLevelWindows().size();
  holder.reset();
  EXPECT_EQ(backend_.FindByNativeId(id), nullptr);
  EXPECT_EQ(backend_.TopLevelWindows().size(), windows - 1);
  EXPECT_FALSE(own.IsWindow());
  // The button object survives, but its window went with the parent, and it no longer reports a
  // parent.
  EXPECT_EQ(own.GetParent(), nullptr);
}

TEST_F(WndTest, DialogItemHelpersReadNumbersAsTheApiDoes) {
  struct Case {
    const char* text;
    bool is_signed;
    std::optional<int> value;
  };
  // Leading spaces are skipped, parsing stops at the first non-digit, and unsigned parsing refuses
  // a minus sign. The largest unsigned value comes back in an int as -1, and signed overflow
  // fails; INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int
  // literal.
  const Case cases[] = {
      {"42", true, 42},
      {"  -17", true, -17},
      {"12abc", true, 12},
      {"", true, std::nullopt},
      {"abc", true, std::nullopt},
      {"-5", false, std::nullopt},
      {"4294967295", false, -1},
      {"2147483648", true, std::nullopt},
      {"-2147483648", true, -2147483647 - 1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.text);
    dialog_.SetDlgItemText(kEdit, each.text);
    bool ok = false;
    // On failure the result is 0 and ok is false.
    int value = dialog_.GetDlgItemInt(kEdit, &ok, each.is_signed);
    EXPECT_EQ(ok, each.value.has_value());
    EXPECT_EQ(value, each.value.value_or(0));
  }
  dialog_.SetDlgItemInt(kEdit, -1, false);
  EXPECT_EQ(dialog_.GetDlgItemText(kEdit), "4294967295");
  bool ok = true;
  // An unknown item id gives 0 and clears ok, even though ok started true.
  EXPECT_EQ(dialog_.GetDlgItemInt(999, &ok), 0);
  EXPECT_FALSE(ok);
}

TEST_F(WndTest, DestroyingAWindowSendsWmDestroyParentFirst) {
  dialog_.HandleMessage(kWmDestroy, [&](WParam, LParam) -> LResult {
    journal_.Note("dialog");
    return 0;
  });
  dialog_.GetDlgItem(kEdit)->HandleMessage(kWmDestroy, [&](WParam, LParam) -> LResult {
    journal_.Note("edit");
    return 0;
  });
  // The parent hears kWmDestroy before its child; afterwards the child lookups give null until
  // Create builds the controls again.
  dialog_.DestroyWindow();
  EXPECT_EQ(journal_.Take(), (Lines{"dialog", "edit"}));
  EXPECT_EQ(dialog_.GetDlgItem(kEdit), nullptr);
  EXPECT_TRUE(dialog_.Create());  // the object can make its window again
  EXPECT_NE(dialog_.GetDlgItem(kEdit), nullptr);
}

}  // namespace
}  // namespace wlan::testing_ui
