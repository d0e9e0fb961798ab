// Page activation order, and what OK, Apply and Cancel do to which pages in which order.
#include <gtest/gtest.h>

#include "framework/ui_fixture.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

// Control ids on every page template: an edit bound to the page's text member, and a button whose
// command ends the sheet.
constexpr int kEdit = 1000;
constexpr int kEndButton = 1001;

// What a page answers when the sheet asks.
struct PageAnswers {
  // All true by default, so a page agrees to each question unless a test says otherwise.
  bool set_active = true;
  bool kill_active = true;
  bool apply = true;
  bool query_cancel = true;
};

// A page that writes every hook the sheet calls into the journal, as "<name> <hook>".
class RecordingPage : public CPropertyPage {
 public:
  // The End button ends the whole sheet with 42, going round the sheet's own OK and Cancel
  // handling.
  RecordingPage(Journal& journal, int template_id, std::string name)
      : CPropertyPage(template_id), journal_(journal), name_(std::move(name)) {
    BindText(kEdit, text);
    HandleCommand(kEndButton, [this] { GetSheet()->EndDialog(42); });
  }

  bool OnInitDialog() override {
    Note("init");
    return CPropertyPage::OnInitDialog();
  }
  // The base call runs first, so a page that refuses activation has still been set up.
  bool OnSetActive() override {
    Note("set");
    return CPropertyPage::OnSetActive() && answers.set_active;
  }
  // A false answer short-circuits the base call, so a page that refuses to be left skips the base
  // deactivation; the same holds for OnApply.
  bool OnKillActive() override {
    Note("kill");
    return answers.kill_active && CPropertyPage::OnKillActive();
  }
  bool OnApply() override {
    Note("apply");
    return answers.apply && CPropertyPage::OnApply();
  }
  // These hooks only note and do not call the base versions.
  void OnOK() override { Note("ok"); }
  void OnReset() override {
    Note("reset");
    CPropertyPage::OnReset();
  }
  void OnCancel() override { Note("cancel"); }
  // The answer is returned without calling the base version.
  bool OnQueryCancel() override {
    Note("query");
    return answers.query_cancel;
  }
  void OnDestroy() override {
    Note("destroy");
    CPropertyPage::OnDestroy();
  }

  PageAnswers answers;
  std::string text;

 private:
  void Note(const std::string& hook) { journal_.Note(name_ + " " + hook); }
  Journal& journal_;
  std::string name_;
};

class PropertySheetTest : public UiTest {
 protected:
  // Templates 101 to 103 get the captions "A", "B" and "C" ('A' + id - 101). The pages are added
  // so that a, b and c have indices 0, 1 and 2.
  PropertySheetTest() {
    for (int id : {101, 102, 103}) {
      AddDialog(
          id, std::string(1, static_cast<char>('A' + id - 101)),
          {{.kind = WindowKind::kEdit, .id = kEdit, .rect = XYWH(5, 5, 60, 12)},
           {.kind = WindowKind::kButton, .id = kEndButton, .text = "End", .rect = XYWH(5, 25, 40, 14)}});
    }
    sheet_.AddPage(&a_);
    sheet_.AddPage(&b_);
    sheet_.AddPage(&c_);
  }

  // Opens the sheet without a modal loop and forgets what opening did.
  void OpenModeless(int start_page = 0) {
    sheet_.SetActivePage(start_page);
    ASSERT_TRUE(sheet_.Create());
    // Clears the init and set entries that opening wrote, so a case's journal starts with its own
    // moves.
    journal_.Take();
  }

  std::vector<RecordingPage*> Pages() { return {&a_, &b_, &c_}; }

  // Declared before sheet_, so the pages are built before it and outlive it, as class members are
  // destroyed in reverse order.
  RecordingPage a_{journal_, 101, "a"};
  RecordingPage b_{journal_, 102, "b"};
  RecordingPage c_{journal_, 103, "c"};
  CPropertySheet sheet_{ui_, "Sheet"};
};

// Only the start page is made and activated; the other pages have no window yet.
TEST_F(PropertySheetTest, OpeningMakesAndActivatesOnlyTheStartPage) {
  struct Case {
    const char* name;
    int start;
    Lines expected;
  };
  const Case cases[] = {
      {"first page", 0, {"a init", "a set"}},
      {"last page", 2, {"c init", "c set"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    sheet_.SetActivePage(each.start);
    ASSERT_TRUE(sheet_.Create());
    EXPECT_EQ(journal_.Take(), each.expected);
    EXPECT_EQ(sheet_.GetActiveIndex(), each.start);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Pages()[i]->IsWindow(), i == each.start) << "page " << i;
    }
    sheet_.DestroyWindow();
    journal_.Take();
  }
}

// The old page is always told it is left before the new one is made or activated, even when the
// target is the active page itself. Only the page reached last is visible.
TEST_F(PropertySheetTest, SetActivePageDeactivatesBeforeActivating) {
  struct Case {
    const char* name;
    std::vector<int> moves;
    Lines expected;
  };
  const Case cases[] = {
      {"to a page not made yet", {1}, {"a kill", "b init", "b set"}},
      {"back to a page already made", {1, 0}, {"a kill", "b init", "b set", "b kill", "a set"}},
      {"the active page again", {0}, {"a kill", "a set"}},
      {"across the sheet", {2, 1}, {"a kill", "c init", "c set", "c kill", "b init", "b set"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    OpenModeless();
    for (int move : each.moves) EXPECT_TRUE(sheet_.SetActivePage(move));
    EXPECT_EQ(journal_.Take(), each.expected);
    int last = each.moves.back();
    EXPECT_EQ(sheet_.GetActiveIndex(), last);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Pages()[i]->IsWindowVisible(), i == last) << "page " << i;
    }
    sheet_.DestroyWindow();
    journal_.Take();
  }
}

// The refusal leaves page 0 active and page 1 never made.
TEST_F(PropertySheetTest, APageThatRefusesToBeLeftStaysActive) {
  OpenModeless();
  a_.answers.kill_active = false;
  EXPECT_FALSE(sheet_.SetActivePage(1));
  EXPECT_EQ(journal_.Take(), (Lines{"a kill"}));
  EXPECT_EQ(sheet_.GetActiveIndex(), 0);
  EXPECT_FALSE(b_.IsWindow());
}

// b is made and asked, refuses, and the sheet moves on to c; b keeps its window but stays hidden.
TEST_F(PropertySheetTest, APageThatRefusesActivationPassesItOnToTheNext) {
  OpenModeless();
  b_.answers.set_active = false;
  EXPECT_TRUE(sheet_.SetActivePage(1));
  EXPECT_EQ(journal_.Take(), (Lines{"a kill", "b init", "b set", "c init", "c set"}));
  EXPECT_EQ(sheet_.GetActiveIndex(), 2);
  EXPECT_FALSE(b_.IsWindowVisible());
  EXPECT_TRUE(c_.IsWindowVisible());
}

// With no window, SetActivePage only records the start index and calls no hooks; index 3 is out of
// range.
TEST_F(PropertySheetTest, WithoutAWindowSetActivePageChoosesTheStartPage) {
  EXPECT_TRUE(sheet_.SetActivePage(2));
  EXPECT_EQ(sheet_.GetActiveIndex(), 2);
  EXPECT_FALSE(sheet_.SetActivePage(3));
  EXPECT_TRUE(journal_.Entries().empty());
}

// Each run queues page visits, an OK click and a Cancel click. The journal is cut after the last "
// set" entry and destroy entries are dropped, leaving what OK and then Cancel did. OK deactivates
// the active page, then applies and oks each made page in page order. A refusal keeps the sheet
// open, so the queued Cancel then asks the active page and resets and cancels every made page.
TEST_F(PropertySheetTest, OkDeactivatesTheActivePageThenAppliesEveryMadePageInOrder) {
  struct Case {
    const char* name;
    std::vector<int> visits;  // pages made before OK, the last one active
    PageAnswers a;
    Lines expected;
    int result;
  };
  const Case cases[] = {
      {"only the start page was made", {}, {}, {"a kill", "a apply", "a ok"}, kIdOk},
      {"pages in page order, not visiting order",
       {2, 0},
       {},
       {"a kill", "a apply", "a ok", "c apply", "c ok"},
       kIdOk},
      {"the active page is c",
       {1, 2},
       {},
       {"c kill", "a apply", "a ok", "b apply", "b ok", "c apply", "c ok"},
       kIdOk},
      {"a page refusing apply keeps the sheet open and stops the others",
       {1},
       {.apply = false},
       {"b kill", "a apply", "b query", "a reset", "a cancel", "b reset", "b cancel"},
       kIdCancel},
      {"the active page refusing to be left keeps the sheet open",
       {},
       {.kill_active = false},
       {"a kill", "a query", "a reset", "a cancel"},
       kIdCancel},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    a_.answers = each.a;
    for (int visit : each.visits) backend_.Queue(Input::Page(On(sheet_), visit));
    backend_.Queue(Input::Click(On(sheet_, kIdOk)));
    backend_.Queue(Input::Click(On(sheet_, kIdCancel)));  // taken only if OK left the sheet open
    EXPECT_EQ(sheet_.DoModal(), each.result);
    Lines journal = journal_.Take();
    // Keep what follows the last visit.
    auto from = journal.begin();
    for (auto it = journal.begin(); it != journal.end(); ++it) {
      if (it->ends_with(" set")) from = it + 1;
    }
    Lines tail(from, journal.end());
    std::erase_if(tail, [](const std::string& line) { return line.ends_with(" destroy"); });
    EXPECT_EQ(tail, each.expected);
    // The answers are reset before draining, so the Cancel click left over after a successful OK
    // does not reach a page still refusing.
    a_.answers = {};
    backend_.RunUntilIdle();
  }
  EXPECT_TRUE(backend_.Stalls().empty());
}

// Apply starts disabled, so its first click is refused. b's replaced End handler marks b modified,
// which enables Apply. Apply deactivates b, applies and oks a and b, then activates b again. The
// replaced Cancel handler ends the run without page hooks. The two destroy entries come in no
// fixed order, so both lists sort their last two.
TEST_F(PropertySheetTest, ApplyIsEnabledByAModifiedPageAndReactivatesTheActivePage) {
  backend_.Queue(Input::Page(On(sheet_), 1));
  backend_.Queue(Input::Click(On(sheet_, kIdApplyNow)));  // disabled: refused
  bool enabled_after_modify = false;
  bool enabled_after_apply = true;
  b_.HandleCommand(kEndButton, [&] {
    b_.SetModified();
    enabled_after_modify = sheet_.IsApplyEnabled();
  });
  backend_.Queue(Input::Click(OnTemplate(backend_, 102, kEndButton)));
  backend_.Queue(Input::Click(On(sheet_, kIdApplyNow)));
  backend_.Queue(Input::Click(On(sheet_, kIdCancel)));
  sheet_.HandleCommand(kIdCancel, [&] {
    enabled_after_apply = sheet_.IsApplyEnabled();
    sheet_.EndDialog(kIdCancel);
  });
  EXPECT_EQ(sheet_.DoModal(), kIdCancel);
  EXPECT_TRUE(enabled_after_modify);
  EXPECT_FALSE(enabled_after_apply);
  EXPECT_EQ(RefusedInputs(), (Lines{"click sheet \"Sheet\":12321: button 12321 is disabled"}));
  Lines journal = journal_.Take();
  Lines expected = {"a init", "a set",   "a kill", "b init", "b set",     "b kill",   "a apply",
                    "a ok",   "b apply", "b ok",   "b set",  "b destroy", "a destroy"};
  std::sort(expected.end() - 2, expected.end());
  std::sort(journal.end() - 2, journal.end());
  EXPECT_EQ(journal, expected);
}

// c refuses the first Cancel, and the sheet stays open on c. c is deactivated on the move to b.
// The second Cancel asks only b, then resets and cancels a, b and c in page order.
TEST_F(PropertySheetTest, CancelAsksTheActivePageThenResetsEveryMadePage) {
  c_.answers.query_cancel = false;
  backend_.Queue(Input::Page(On(sheet_), 2));
  backend_.Queue(Input::Click(On(sheet_, kIdCancel)));  // c refuses
  backend_.Queue(Input::Page(On(sheet_), 1));
  backend_.Queue(Input::Click(On(sheet_, kIdCancel)));
  EXPECT_EQ(sheet_.DoModal(), kIdCancel);
  Lines journal = journal_.Take();
  std::erase_if(journal, [](const std::string& line) { return line.ends_with(" destroy"); });
  EXPECT_EQ(journal,
            (Lines{"a init", "a set", "a kill", "c init", "c set", "c query", "c kill", "b init", "b set",
                   "b query", "a reset", "a cancel", "b reset", "b cancel", "c reset", "c cancel"}));
}

TEST_F(PropertySheetTest, KeysAndTheCloseBoxPressTheSheetsButtons) {
  struct Case {
    const char* name;
    Input input;
    int result;
    Lines expected;
  };
  const Case cases[] = {
      {"close box", Input::Close(On(sheet_)), kIdCancel, {"a query", "a reset", "a cancel"}},
      {"Escape in a page",
       Input::Key(OnTemplate(backend_, 101, kEdit), kVkEscape),
       kIdCancel,
       {"a query", "a reset", "a cancel"}},
      {"Enter in a page",
       Input::Key(OnTemplate(backend_, 101, kEdit), kVkReturn),
       kIdOk,
       {"a kill", "a apply", "a ok"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    backend_.Queue(each.input);
    EXPECT_EQ(sheet_.DoModal(), each.result);
    Lines journal = journal_.Take();
    // The first two entries (a init, a set) and the trailing a destroy are left out of the
    // comparison.
    EXPECT_EQ(Lines(journal.begin() + 2, journal.end() - 1), each.expected);
  }
}

// EndDialog ends the run with 42 without kill, apply, ok or cancel hooks; the pages are only
// destroyed.
TEST_F(PropertySheetTest, EndDialogEndsTheRunWithoutTellingThePages) {
  backend_.Queue(Input::Click(OnTemplate(backend_, 101, kEndButton)));
  EXPECT_EQ(sheet_.DoModal(), 42);
  EXPECT_EQ(journal_.Take(), (Lines{"a init", "a set", "a destroy"}));
}

// Typing changes only the control. Deactivation reads it into the member, and activation writes
// the member back into the control.
TEST_F(PropertySheetTest, DeactivationReadsTheControlsAndReactivationShowsTheMembers) {
  OpenModeless();
  a_.text = "from member";
  backend_.Queue(Input::Type(OnTemplate(backend_, 101, kEdit), "typed"));
  backend_.RunUntilIdle();
  EXPECT_EQ(a_.text, "from member");  // typing alone does not store
  ASSERT_TRUE(sheet_.SetActivePage(1));
  EXPECT_EQ(a_.text, "typed");
  a_.text = "changed meanwhile";
  ASSERT_TRUE(sheet_.SetActivePage(0));
  EXPECT_EQ(a_.GetDlgItemText(kEdit), "changed meanwhile");
}

// The checks run in page a's End handler while the sheet is open. Help needs the sheet flag to
// exist and the page flag to be enabled; Apply exists unless kPshNoApplyNow is set.
TEST_F(PropertySheetTest, TheFlagsDecideWhichButtonsTheSheetHas) {
  struct Case {
    const char* name;
    uint32_t sheet_flags;
    uint32_t page_flags;
    bool apply;
    bool help;
    bool help_enabled;
  };
  const Case cases[] = {
      {"defaults", kPshHasHelp, kPspHasHelp, true, true, true},
      {"no apply button", kPshHasHelp | kPshNoApplyNow, kPspHasHelp, false, true, true},
      {"no help on the sheet", 0, kPspHasHelp, true, false, false},
      {"no help on the page", kPshHasHelp, 0, true, true, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    sheet_.SetFlags(each.sheet_flags);
    a_.SetPageFlags(each.page_flags);
    bool apply = false;
    bool help = false;
    bool help_enabled = false;
    a_.HandleCommand(kEndButton, [&] {
      apply = sheet_.GetDlgItem(kIdApplyNow) != nullptr;
      CWnd* help_button = sheet_.GetDlgItem(kIdHelp);
      help = help_button != nullptr;
      help_enabled = help_button && help_button->IsWindowEnabled();
      sheet_.EndDialog(kIdCancel);
    });
    backend_.Queue(Input::Click(OnTemplate(backend_, 101, kEndButton)));
    sheet_.DoModal();
    EXPECT_EQ(apply, each.apply);
    EXPECT_EQ(help, each.help);
    EXPECT_EQ(help_enabled, each.help_enabled);
  }
}

// A second run writes "a init" and "b init" again, so the pages are made anew each time.
TEST_F(PropertySheetTest, EachRunMakesThePagesAgain) {
  for (int run = 0; run < 2; ++run) {
    backend_.Queue(Input::Page(On(sheet_), 1));
    backend_.Queue(Input::Page(On(sheet_), 0));
    backend_.Queue(Input::Close(On(sheet_)));
    EXPECT_EQ(sheet_.DoModal(), kIdCancel);
    Lines journal = journal_.Take();
    EXPECT_EQ(Lines(journal.begin(), journal.begin() + 7),
              (Lines{"a init", "a set", "a kill", "b init", "b set", "b kill", "a set"}))
        << "run " << run;
  }
  // Closing returns the sheet to its start page.
  EXPECT_EQ(sheet_.GetActiveIndex(), 0);
}

// The sheet gets no explicit owner; the main window set on the Ui is disabled while the sheet runs
// and enabled again after.
TEST_F(PropertySheetTest, TheOwnerIsDisabledWhileTheSheetRuns) {
  CWnd main;
  main.SetUi(ui_);
  ASSERT_TRUE(main.CreateEx("Main", kWsVisible, XYWH(0, 0, 100, 100), nullptr));
  ui_.SetMainWnd(&main);
  bool main_enabled_inside = true;
  a_.HandleCommand(kEndButton, [&] {
    main_enabled_inside = main.IsWindowEnabled();
    sheet_.EndDialog(1);
  });
  backend_.Queue(Input::Click(OnTemplate(backend_, 101, kEndButton)));
  EXPECT_EQ(sheet_.DoModal(), 1);
  EXPECT_FALSE(main_enabled_inside);
  EXPECT_TRUE(main.IsWindowEnabled());
}

// A sheet without pages, and one whose page names an unregistered template, both return -1 before
// waiting for input, so no stall is recorded and no window is left.
TEST_F(PropertySheetTest, ASheetThatCannotBeMadeReturnsMinusOne) {
  CPropertySheet empty(ui_, "Empty");
  EXPECT_EQ(empty.DoModal(), -1);
  CPropertyPage missing(999);
  CPropertySheet broken(ui_, "Broken");
  broken.AddPage(&missing);
  EXPECT_EQ(broken.DoModal(), -1);
  EXPECT_FALSE(broken.IsWindow());
  EXPECT_TRUE(backend_.Stalls().empty());
}

// A page's caption is its template's caption unless SetTitle gave another. The tab control shows
// one tab per page and selects the start page.
TEST_F(PropertySheetTest, PageCaptionsComeFromTitlesOrTemplates) {
  b_.SetTitle("Bee");
  EXPECT_EQ(a_.Caption(), "A");
  EXPECT_EQ(b_.Caption(), "Bee");
  OpenModeless();
  CTabCtrl* tab = sheet_.GetTabControl();
  ASSERT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetItemText(1), "Bee");
  EXPECT_EQ(tab->GetCurSel(), 0);
}

}  // namespace
}  // namespace wlan::testing_ui
