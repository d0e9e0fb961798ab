// The headless event loop: timers in time order, posted messages between them, modal waits fed from the
// input queue, message boxes, menus, the tray, and the same result for the same input.
#include <gtest/gtest.h>

#include <thread>

#include "framework/ui_fixture.h"
#include "framework/window_dump.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

// Resource id of the "Ask" dialog that the fixture registers and AskDialog opens; it is what the
// dump prints as template=400 and what a stall names as "dialog 400".
constexpr int kDialogTemplate = 400;
// Control id of the dialog's edit box, which AskDialog binds to its text member and the dump
// prints as "edit 100".
constexpr int kEdit = 100;

// A plain window that writes its timers and messages into the journal with the virtual time.
class Ticker : public CWnd {
 public:
  // Makes a visible 50x50 top-level window; its caption is what message box records, FindWindow
  // and the runaway-timer failure use to name it. EXPECT rather than ASSERT, because a constructor
  // cannot return early.
  Ticker(Ui& ui, Journal& journal, VirtualClock& clock, std::string caption = "Ticker")
      : CWnd(ui), journal_(journal), clock_(clock) {
    EXPECT_TRUE(CreateEx(caption, kWsVisible, XYWH(0, 0, 50, 50), nullptr));
  }
  // Stamps each entry with the virtual time, so a timer 2 that fires at 200 ms is journalled as
  // "t2@200".
  void Note(const std::string& what) { journal_.Note(what + "@" + std::to_string(clock_.NowMs())); }
  // Messages kWmUser + n are noted as "m<n>".
  void NoteMessages(int count) {
    for (int n = 0; n < count; ++n) {
      // Each n gets its own handler, with n captured by value so every handler keeps its own
      // number after the loop ends.
      HandleMessage(kWmUser + n, [this, n](WParam, LParam) -> LResult {
        Note("m" + std::to_string(n));
        return 0;
      });
    }
  }
  // Runs after the "t<id>" entry is written, so anything the callback notes or posts appears after
  // the tick that caused it; empty by default.
  std::function<void(uint32_t)> on_timer;

 protected:
  void OnTimer(uint32_t id) override {
    Note("t" + std::to_string(id));
    if (on_timer) on_timer(id);
  }

 private:
  Journal& journal_;
  VirtualClock& clock_;
};

// Registers dialog 400 with an edit, OK and Cancel, and names the application "App", which becomes
// the caption of message boxes given none.
class HeadlessTest : public UiTest {
 protected:
  HeadlessTest() {
    AddDialog(
        kDialogTemplate, "Ask",
        {{.kind = WindowKind::kEdit, .id = kEdit, .rect = XYWH(5, 5, 60, 12)},
         {.kind = WindowKind::kButton, .id = kIdOk, .text = "OK", .rect = XYWH(5, 25, 40, 14)},
         {.kind = WindowKind::kButton, .id = kIdCancel, .text = "Cancel", .rect = XYWH(50, 25, 40, 14)}});
    ui_.SetAppName("App");
  }
};

// After a modal run closed with OK, text holds what was typed into the edit, as the modal test
// checks with "hello".
class AskDialog : public CDialog {
 public:
  explicit AskDialog(Ui& ui) : CDialog(ui, kDialogTemplate) { BindText(kEdit, text); }
  std::string text;
};

// Periods 300, 200 and 500 from 0: t2 falls due at 200, 400, 600, 800 and 1000, t1 at 300, 600 and
// 900, t3 at 500 and 1000. At 600 t1 goes before t2, and at 1000 t2 before t3, because each was
// set first. A timer due exactly at the end of the advance still fires.
TEST_F(HeadlessTest, TimersFireInTimeOrderAndTiesInTheOrderTheyWereSet) {
  Ticker ticker(ui_, journal_, clock_);
  ticker.SetTimer(1, 300);
  ticker.SetTimer(2, 200);
  ticker.SetTimer(3, 500);
  backend_.Advance(1000);
  EXPECT_EQ(journal_.Take(), (Lines{"t2@200", "t1@300", "t2@400", "t3@500", "t1@600", "t2@600", "t2@800",
                                    "t1@900", "t2@1000", "t3@1000"}));
  EXPECT_EQ(clock_.NowMs(), 1000u);
}

// Both timers fall due at 100. t1 was set first and runs first; its two posted messages are
// handled before t2 even though t2 is due at the same moment. t2 does not repeat, because 200 lies
// past the advance.
TEST_F(HeadlessTest, PostedMessagesFollowTheHandlerThatPostedThemBeforeAnyTimer) {
  Ticker ticker(ui_, journal_, clock_);
  ticker.NoteMessages(2);
  ticker.on_timer = [&](uint32_t id) {
    if (id != 1) return;
    ticker.PostMessage(kWmUser + 0);
    ticker.PostMessage(kWmUser + 1);
    ticker.Note("end of t1");
    ticker.KillTimer(1);
  };
  ticker.SetTimer(1, 100);
  ticker.SetTimer(2, 100);
  backend_.Advance(150);
  EXPECT_EQ(journal_.Take(), (Lines{"t1@100", "end of t1@100", "m0@100", "m1@100", "t2@100"}));
}

// t1 runs at 100 and sleeps to 350. Meanwhile t2 fell due at 150 and t1 at 200, so t2 goes first
// at 350, then t1. Counting from 350, t1 next runs at 450 and 550, and t2 at 500; t2's 650 is past
// the advance.
TEST_F(HeadlessTest, ASleepOnTheUserInterfaceThreadDelaysTimersAsABlockedThreadWould) {
  Ticker ticker(ui_, journal_, clock_);
  bool slept = false;
  ticker.on_timer = [&](uint32_t id) {
    if (id == 1 && !slept) {
      slept = true;
      clock_.SleepMs(250);
    }
  };
  ticker.SetTimer(1, 100);
  ticker.SetTimer(2, 150);
  backend_.Advance(600);
  // Timers due during the sleep fire once when it ends, in the order they fell due, and their next period
  // counts from then; the one whose handler slept fell due too and runs again at once.
  EXPECT_EQ(journal_.Take(), (Lines{"t1@100", "t2@350", "t1@350", "t1@450", "t2@500", "t1@550"}));
}

// t1 runs at 100 and sleeps to 600, far past the 200 target. t1 (due 200) and t2 (due 300) are
// overdue, so both fire at 600 before Advance returns, and the clock stays at 600 instead of going
// back. t1's next run counts from then: 600 + 100 = 700.
TEST_F(HeadlessTest, AnAdvanceEndsOnlyWhenNoTimerIsDue) {
  Ticker ticker(ui_, journal_, clock_);
  bool slept = false;
  ticker.on_timer = [&](uint32_t id) {
    if (id == 1 && !slept) {
      slept = true;
      clock_.SleepMs(500);  // overshoots the advance
    }
  };
  ticker.SetTimer(1, 100);
  ticker.SetTimer(2, 300);
  backend_.Advance(200);
  EXPECT_EQ(clock_.NowMs(), 600u);
  EXPECT_EQ(journal_.Take(), (Lines{"t1@100", "t1@600", "t2@600"}));
  ASSERT_EQ(backend_.Timers().size(), 2u);
  EXPECT_EQ(backend_.Timers()[0].due_ms, 700u) << "a period after the run that caught up";
}

// The first queued message sleeps from 0 to 150, and the timer falls due at 120. The second queued
// message was already waiting, so it is handled at 150 ahead of the timer, which fires right
// after.
TEST_F(HeadlessTest, InputWaitingComesBeforeATimerThatIsDue) {
  Ticker ticker(ui_, journal_, clock_);
  ticker.NoteMessages(1);
  ticker.HandleMessage(kWmUser + 5, [&](WParam, LParam) -> LResult {
    ticker.Note("slow");
    clock_.SleepMs(150);  // the timer falls due meanwhile
    return 0;
  });
  ticker.SetTimer(2, 120);
  backend_.Queue(Input::Message(On(ticker), kWmUser + 5, 0, 0));
  backend_.Queue(Input::Message(On(ticker), kWmUser + 0, 0, 0));
  backend_.RunUntilIdle();
  EXPECT_EQ(journal_.Take(), (Lines{"slow@0", "m0@150", "t2@150"}));
}

// Times are relative to start, because the clock keeps running across cases. With 99 ms, the tick
// at 100 ends at 199 and the next is due at 200, so the input is taken at 199. With 100 ms, the
// tick ends at 200 with the timer due, so it runs again and ends at 300; the next counts from
// there to 400, and the input is taken at 300. With 150 ms, the ticks run at 100 and 250, the
// second ends at 400, and the next is due at 500. Advance(100) already runs both ticks, since it
// ends only when no timer is due.
TEST_F(HeadlessTest, ATimerWhoseHandlerLastedItsPeriodCatchesUpOnceThenLeavesInputItsTurn) {
  struct Case {
    const char* name;
    uint32_t handler_ms;
    std::vector<uint64_t> ticks_ms;  // the runs before the input, from the first at 100
    uint64_t input_ms;               // when the input after the advance is taken
    uint64_t next_due_ms;
  };
  // A handler shorter than its period keeps the cadence. One that lasts its period finds the timer due again
  // and runs at once, as Windows makes the message as soon as nothing else waits; when that run lasts its
  // period too, the next counts from its end, so the input waiting after the advance gets its turn.
  const Case cases[] = {{"just under", 99, {100}, 199, 200},
                        {"a period", 100, {100, 200}, 300, 400},
                        {"longer", 150, {100, 250}, 400, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t start = clock_.NowMs();
    Ticker ticker(ui_, journal_, clock_, "Busy");
    ticker.NoteMessages(1);
    ticker.on_timer = [&](uint32_t) { clock_.SleepMs(c.handler_ms); };
    ticker.SetTimer(3, 100);
    backend_.Advance(100);
    ASSERT_EQ(backend_.Timers().size(), 1u);
    EXPECT_EQ(backend_.Timers()[0].due_ms - start, c.next_due_ms);
    backend_.Queue(Input::Message(On(ticker), kWmUser + 0, 0, 0));
    backend_.Advance(1000);
    Lines expected;
    for (uint64_t tick : c.ticks_ms) expected.push_back("t3@" + std::to_string(start + tick));
    expected.push_back("m0@" + std::to_string(start + c.input_ms));
    Lines lines = journal_.Take();
    ASSERT_GE(lines.size(), expected.size());
    // Only the prefix is compared, because Advance(1000) goes on ticking after the input.
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
    // Killed so that the next case starts with exactly one timer, the one its own Ticker sets.
    ticker.KillTimer(3);
  }
}

class HeadlessDeathTest : public HeadlessTest {
 protected:
  // The "threadsafe" style re-runs the test from the start in the child process, so the fixture
  // and the lambda are built afresh there.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Timers 3 and 4 both run every 100 ms and each handler sleeps 100, so when one ends the other is
// due, and no turn ever goes to input. The backend aborts after 100 fires in a row. The message
// names the timer and the caption "Busy", and the "." in the pattern stands for the timer digit.
TEST_F(HeadlessDeathTest, TimersThatTakeTurnsWithoutInputFailTheRunAtOnce) {
  // Each handler lasts its period, so the other timer is always due when one ends: no input could ever come.
  auto run = [&] {
    Ticker ticker(ui_, journal_, clock_, "Busy");
    ticker.on_timer = [&](uint32_t) { clock_.SleepMs(100); };
    ticker.SetTimer(3, 100);
    ticker.SetTimer(4, 100);
    backend_.Advance(100);
  };
  EXPECT_DEATH(run(), "timer . of \"Busy\" fired 100 times in a row .* the program never waits for input");
}

// SetTimer returns the id it was given. The 1 ms period is raised to 10, so a 25 ms advance gives
// ticks at 10 and 20 only.
TEST_F(HeadlessTest, TimerPeriodsBelowTenMillisecondsAreTen) {
  Ticker ticker(ui_, journal_, clock_);
  EXPECT_EQ(ticker.SetTimer(7, 1), 7u);
  backend_.Advance(25);
  EXPECT_EQ(journal_.Take(), (Lines{"t7@10", "t7@20"}));
  ASSERT_EQ(backend_.Timers().size(), 1u);
  EXPECT_EQ(backend_.Timers()[0].period_ms, 10u);
}

// Setting timer 1 again at 50 restarts its period from there, so it fires at 150 and 250 instead
// of 100 and 200. KillTimer reports whether a timer was there, so a second kill returns false.
TEST_F(HeadlessTest, SettingATimerAgainRestartsItAndKillingItStopsIt) {
  Ticker ticker(ui_, journal_, clock_);
  ticker.SetTimer(1, 100);
  backend_.Advance(50);
  ticker.SetTimer(1, 100);
  backend_.Advance(200);
  EXPECT_EQ(journal_.Take(), (Lines{"t1@150", "t1@250"}));
  EXPECT_TRUE(ticker.KillTimer(1));
  EXPECT_FALSE(ticker.KillTimer(1));
  backend_.Advance(500);
  EXPECT_TRUE(journal_.Take().empty());
}

// t2 fires at 400 and 800. t1 at 1000 kills itself and opens the dialog, whose loop takes the
// typing and the click queued after the advance without moving time, so it closes at 1000. The
// outer advance then resumes with t2 at 1200, 1600 and 2000.
TEST_F(HeadlessTest, AModalDialogInATimerHandlerWaitsForTheNextInput) {
  Ticker ticker(ui_, journal_, clock_);
  AskDialog dialog(ui_);
  int result = 0;
  ticker.on_timer = [&](uint32_t id) {
    if (id != 1) return;
    ticker.KillTimer(1);
    result = dialog.DoModal();
    ticker.Note("closed");
  };
  ticker.SetTimer(1, 1000);
  ticker.SetTimer(2, 400);
  backend_.Queue(Input::Advance(2000));
  backend_.Queue(Input::Type(OnModal(backend_, kEdit), "hello"));
  backend_.Queue(Input::Click(OnModal(backend_, kIdOk)));
  backend_.RunUntilIdle();
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(dialog.text, "hello");
  // The dialog took the inputs that followed the advance at once; the advance went on after it closed.
  EXPECT_EQ(journal_.Take(),
            (Lines{"t2@400", "t2@800", "t1@1000", "closed@1000", "t2@1200", "t2@1600", "t2@2000"}));
  EXPECT_TRUE(backend_.Stalls().empty());
}

// The second Advance(500) is taken by the dialog's own loop, which runs t2 at 1200 inside it and
// moves the clock to 1500 before the Cancel click closes it. The outer advance then continues to
// 2000.
TEST_F(HeadlessTest, TimeMovesInsideAModalLoopOnlyWhenTheQueueSaysSo) {
  Ticker ticker(ui_, journal_, clock_);
  AskDialog dialog(ui_);
  ticker.on_timer = [&](uint32_t id) {
    if (id != 1) return;
    ticker.KillTimer(1);
    dialog.DoModal();
    ticker.Note("closed");
  };
  ticker.SetTimer(1, 1000);
  ticker.SetTimer(2, 400);
  backend_.Queue(Input::Advance(2000));
  backend_.Queue(Input::Advance(500));  // taken by the dialog's loop
  backend_.Queue(Input::Click(OnModal(backend_, kIdCancel)));
  backend_.RunUntilIdle();
  EXPECT_EQ(journal_.Take(),
            (Lines{"t2@400", "t2@800", "t1@1000", "t2@1200", "closed@1500", "t2@1600", "t2@2000"}));
}

// With nothing queued, DoModal returns -1 and MessageBox returns 0. Each records a stall stamped
// with the virtual time, and the dialog is not left open.
TEST_F(HeadlessTest, AWaitWithoutInputStallsInsteadOfHanging) {
  AskDialog dialog(ui_);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(ui_.MessageBox(nullptr, "Anyone?"), 0);
  ASSERT_EQ(backend_.Stalls().size(), 2u);
  EXPECT_EQ(backend_.Stalls()[0], "dialog 400 waited at 0 ms for input that never came");
  EXPECT_EQ(backend_.Stalls()[1], "message box \"Anyone?\" waited at 0 ms for input that never came");
  EXPECT_FALSE(dialog.IsWindow());
}

// The hook runs when a waiting loop finds the queue empty. Its first call queues the answer, and
// asked staying at 1 shows the box took that answer without asking again.
TEST_F(HeadlessTest, TheIdleHookCanFeedAWaitingLoop) {
  int asked = 0;
  backend_.SetIdleHook([&] {
    if (++asked == 1) backend_.Queue(Input::Answer(kIdYes));
  });
  EXPECT_EQ(ui_.MessageBox(nullptr, "Continue?", "Q", kMbYesNo), kIdYes);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(backend_.Stalls().empty());
}

// Each case queues its inputs, then opens a box that takes them in order. An input the box cannot
// use is recorded as refused and the box waits on; refused counts only what this case added.
TEST_F(HeadlessTest, MessageBoxesTakeOnlyAnswersTheyHave) {
  struct Case {
    const char* name;
    uint32_t type;
    std::vector<Input> inputs;
    int answer;
    size_t refused;
  };
  const Case cases[] = {
      {"OK", kMbOk, {Input::Answer(kIdOk)}, kIdOk, 0},
      {"a button the box lacks is refused", kMbYesNo, {Input::Answer(kIdOk), Input::Answer(kIdNo)}, kIdNo, 1},
      {"closing gives Cancel", kMbYesNoCancel, {Input::CloseMessageBox()}, kIdCancel, 0},
      {"closing a lone OK gives OK", kMbOk | kMbIconWarning, {Input::CloseMessageBox()}, kIdOk, 0},
      {"Yes/No cannot be closed", kMbYesNo, {Input::CloseMessageBox(), Input::Answer(kIdYes)}, kIdYes, 1},
      {"windows take no input meanwhile",
       kMbOkCancel,
       {Input::Click(OnTemplate(backend_, kDialogTemplate, kIdOk)), Input::Answer(kIdCancel)},
       kIdCancel,
       1},
      {"menus are not open", kMbRetryCancel, {Input::Choose(1), Input::Answer(kIdRetry)}, kIdRetry, 1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    size_t refused_before = RefusedInputs().size();
    for (const Input& input : each.inputs) backend_.Queue(input);
    EXPECT_EQ(ui_.MessageBox(nullptr, each.name, "Title", each.type), each.answer);
    EXPECT_EQ(RefusedInputs().size() - refused_before, each.refused);
    MessageBoxRecord box = backend_.MessageBoxes().back();
    EXPECT_EQ(box.text, each.name);
    EXPECT_EQ(box.caption, "Title");
    EXPECT_EQ(box.type, each.type);
    EXPECT_EQ(box.answer, each.answer);
  }
  // The last case leaves a refused Choose, whose note says no menu is open.
  EXPECT_EQ(RefusedInputs().back(), "choose 1: no menu is open");
}

// Without a caption the box takes the application name. An explicit empty caption stays empty, and
// the owner is recorded by its window caption.
TEST_F(HeadlessTest, MessageBoxCaptionsDefaultToTheApplicationName) {
  Ticker owner(ui_, journal_, clock_, "Owner");
  backend_.Queue(Input::Answer(kIdOk));
  backend_.Queue(Input::Answer(kIdOk));
  owner.MessageBox("no caption");
  owner.MessageBox("empty caption", "");
  std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "App");
  EXPECT_EQ(boxes[0].owner, "Owner");
  EXPECT_EQ(boxes[1].caption, "");
}

// A box opened on another thread is not waited on: it takes its default button at once, which is
// No for a Yes/No box with the second button as default.
TEST_F(HeadlessTest, AMessageBoxOffTheUserInterfaceThreadIsAnsweredWithItsDefaultButton) {
  int answer = 0;
  std::thread worker(
      [&] { answer = ui_.MessageBox(nullptr, "from the worker", "", kMbYesNo | kMbDefButton2); });
  // Joined before answer is read, so the worker's write is complete.
  worker.join();
  EXPECT_EQ(answer, kIdNo);
  std::vector<MessageBoxRecord> boxes = backend_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].other_thread);
  EXPECT_EQ(boxes[0].answer, kIdNo);
}

TEST_F(HeadlessTest, HeldMessageBoxesOfOtherThreadsWaitForTheirAnswer) {
  // Boxes opened by other threads now wait for queued answers like those of the interface thread.
  backend_.SetHoldThreadBoxes(true);
  struct Case {
    const char* name;
    std::function<void()> queue;
    int answer;
    bool refused_first;
  };
  const Case cases[] = {
      {"a button", [&] { backend_.Queue(Input::Answer(kIdYes)); }, kIdYes, false},
      {"the close box", [&] { backend_.Queue(Input::CloseMessageBox()); }, kIdCancel, false},
      {"a button the box lacks, then one it has",
       [&] {
         backend_.Queue(Input::Answer(kIdRetry));
         backend_.Queue(Input::Answer(kIdNo));
       },
       kIdNo, true},
  };
  for (const Case& c : cases) {
    int answer = 0;
    // The close-box case needs a Cancel button to close into, so only it uses Yes/No/Cancel.
    uint32_t type = c.answer == kIdCancel ? kMbYesNoCancel : kMbYesNo;
    // Spawned through the virtual clock, which lets Advance move time while the worker waits in
    // its box.
    std::thread worker = clock_.Spawn([&] {
      answer = ui_.MessageBox(nullptr, "from the worker", "", type);
      journal_.Note("answered@" + std::to_string(clock_.NowMs()));
    });
    // The worker waits idle: time moves on without an answer.
    backend_.Advance(500);
    EXPECT_TRUE(backend_.ThreadBoxOpen()) << c.name;
    EXPECT_EQ(journal_.Take(), Lines{}) << c.name;
    size_t inputs = backend_.Inputs().size();
    c.queue();
    backend_.RunUntilIdle();
    // The answer is taken with its thread run on to its next wait, before anything else.
    EXPECT_EQ(journal_.Take(), Lines{"answered@" + std::to_string(clock_.NowMs())}) << c.name;
    clock_.JoinThread(worker);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_FALSE(backend_.ThreadBoxOpen()) << c.name;
    // One input for the plain cases, two when the Retry the Yes/No box lacks is refused first;
    // accepted on the first of them tells which.
    EXPECT_EQ(backend_.Inputs().size() - inputs, c.refused_first ? 2u : 1u) << c.name;
    EXPECT_EQ(!backend_.Inputs()[inputs].accepted, c.refused_first) << c.name;
    EXPECT_EQ(backend_.MessageBoxes().back().answer, c.answer) << c.name;
  }
  // Still open at the end: the default button frees the thread.
  int answer = 0;
  // No answer is queued here: ReleaseThreadBoxes answers this box with its default, No, and
  // reports 1; with nothing left open it reports 0.
  std::thread worker =
      clock_.Spawn([&] { answer = ui_.MessageBox(nullptr, "left", "", kMbYesNo | kMbDefButton2); });
  backend_.Advance(10);
  EXPECT_EQ(backend_.ReleaseThreadBoxes(), 1u);
  clock_.JoinThread(worker);
  EXPECT_EQ(answer, kIdNo);
  EXPECT_EQ(backend_.ReleaseThreadBoxes(), 0u);
}

// Each case queues its inputs and opens the same four-item menu at (10, 20). With kTpmReturnCmd
// the chosen id is returned, and a dismissed menu gives 0. Without the flag, the last case returns
// 1 and posts command 32774 to the owner, which handles it during RunUntilIdle and notes "open@0"
// once, because the earlier choice of 32774 was returned, not posted.
TEST_F(HeadlessTest, PopupMenusReturnTheChosenCommand) {
  Ticker owner(ui_, journal_, clock_, "Owner");
  owner.HandleCommand(32774, [&] { owner.Note("open"); });
  auto make_menu = [](CMenu& menu) {
    menu.CreatePopupMenu();
    menu.AppendMenu(kMfString, 32774, "Open");
    menu.AppendMenu(kMfString | kMfGrayed, 32775, "Minimize");
    menu.AppendMenu(kMfSeparator);
    menu.AppendMenu(kMfString, 32776, "Exit");
  };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    uint32_t flags;
    uint32_t result;
    size_t refused;
  };
  const Case cases[] = {
      {"a command", {Input::Choose(32776)}, kTpmReturnCmd, 32776, 0},
      {"grayed items cannot be chosen",
       {Input::Choose(32775), Input::Choose(32774)},
       kTpmReturnCmd,
       32774,
       1},
      {"unknown commands neither", {Input::Choose(5), Input::DismissMenu()}, kTpmReturnCmd, 0, 1},
      {"no answers while a menu is open", {Input::Answer(kIdOk), Input::DismissMenu()}, kTpmReturnCmd, 0, 1},
      {"without returning it the command is posted", {Input::Choose(32774)}, 0, 1, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    CMenu menu;
    make_menu(menu);
    size_t refused_before = RefusedInputs().size();
    for (const Input& input : each.inputs) backend_.Queue(input);
    EXPECT_EQ(menu.TrackPopupMenu(each.flags, 10, 20, &owner), each.result);
    EXPECT_EQ(RefusedInputs().size() - refused_before, each.refused);
  }
  backend_.RunUntilIdle();
  EXPECT_EQ(journal_.Take(), (Lines{"open@0"}));
  ASSERT_EQ(backend_.Menus().size(), 5u);
  // The record lists items as quoted text and id, marks grayed ones, and shows the separator as
  // "----".
  EXPECT_EQ(backend_.Menus()[0].items, "\"Open\" 32774\n\"Minimize\" 32775 grayed\n----\n\"Exit\" 32776\n");
  EXPECT_EQ(backend_.Menus()[0].at, (Point{10, 20}));
  // The second menu was chosen 32774 after its grayed 32775 was refused.
  EXPECT_EQ(backend_.Menus()[1].chosen, 32774u);
}

// Icons are keyed by window and id: Modify before Add fails, and a second Add of the same pair
// fails. A 200-character tip is cut to 127. A Modify flagged only kNifIcon changes the icon and
// leaves the tip as it was.
TEST_F(HeadlessTest, TheTrayKeepsOneIconPerWindowAndIdAndForwardsClicks) {
  Ticker owner(ui_, journal_, clock_, "Owner");
  const uint32_t callback = ui_.RegisterWindowMessage("TBarDlgMessage");
  owner.HandleMessage(callback, [&](WParam id, LParam event) -> LResult {
    owner.Note("tray " + std::to_string(id) + " " + std::to_string(event));
    return 0;
  });
  NotifyIconData data{&owner, 77, kNifMessage | kNifIcon | kNifTip, callback, 128, std::string(200, 'x')};
  EXPECT_FALSE(ui_.ShellNotifyIcon(NotifyIconOp::kModify, data));
  EXPECT_TRUE(ui_.ShellNotifyIcon(NotifyIconOp::kAdd, data));
  EXPECT_FALSE(ui_.ShellNotifyIcon(NotifyIconOp::kAdd, data));
  ASSERT_EQ(backend_.TrayIcons().size(), 1u);
  EXPECT_EQ(backend_.TrayIcons()[0].tip, std::string(127, 'x'));
  data.flags = kNifIcon;
  data.icon = 267;
  data.tip = "ignored: not flagged";
  EXPECT_TRUE(ui_.ShellNotifyIcon(NotifyIconOp::kModify, data));
  EXPECT_EQ(backend_.TrayIcons()[0].icon, 267);
  EXPECT_EQ(backend_.TrayIcons()[0].tip, std::string(127, 'x'));

  // Each tray click reaches the callback message as two events, with the icon id 77 as WParam and
  // the event as LParam. Once the icon is deleted, a click is refused.
  backend_.Queue(Input::TrayLeft());
  backend_.Queue(Input::TrayRight());
  backend_.RunUntilIdle();
  EXPECT_EQ(journal_.Take(), (Lines{"tray 77 513@0", "tray 77 514@0", "tray 77 516@0", "tray 77 517@0"}));

  EXPECT_TRUE(ui_.ShellNotifyIcon(NotifyIconOp::kDelete, data));
  EXPECT_FALSE(ui_.ShellNotifyIcon(NotifyIconOp::kDelete, data));
  backend_.Queue(Input::TrayLeft());
  backend_.RunUntilIdle();
  EXPECT_EQ(RefusedInputs(), (Lines{"tray 513: no tray icon"}));
}

// The same name in another case gives the same number, different names give different numbers
// inside the registered range, and an empty name gives 0.
TEST_F(HeadlessTest, RegisteredMessagesAreNumberedByName) {
  uint32_t first = ui_.RegisterWindowMessage("TBarDlgMessage");
  EXPECT_GE(first, kFirstRegisteredMessage);
  EXPECT_EQ(ui_.RegisterWindowMessage("tbardlgmessage"), first);
  uint32_t other = ui_.RegisterWindowMessage("Other");
  EXPECT_NE(other, first);
  EXPECT_LE(other, kLastRegisteredMessage);
  EXPECT_EQ(ui_.RegisterWindowMessage(""), 0u);
}

// A second Ui on the same backend sees the first one's windows. FindWindow matches the caption
// without regard to case and finds hidden windows too, giving 0 when nothing matches. ShowWindow
// returns whether the window was visible before, which here it was not.
TEST_F(HeadlessTest, TopLevelWindowsAreFoundByCaptionHiddenOrNot) {
  Ticker shown(ui_, journal_, clock_, "Ostrel Utility");
  Ticker hidden(ui_, journal_, clock_, "Hidden One");
  hidden.ShowWindow(kSwHide);
  // A second instance of the program shares the desktop.
  Ui second(backend_, &resources_);
  WindowId found = second.FindWindow("hidden one");
  EXPECT_EQ(found, hidden.GetSafeHwnd());
  EXPECT_EQ(second.FindWindow("nobody"), 0u);
  EXPECT_TRUE(backend_.SetForegroundWindow(found));
  EXPECT_EQ(backend_.Foreground(), found);
  EXPECT_FALSE(backend_.ShowWindow(found, kSwShow));  // was hidden
  EXPECT_TRUE(hidden.IsWindowVisible());
}

// Destroying the window drops its pending timer and the message posted before, so the advance
// notes nothing. Afterwards PostMessage fails, and SetTimer returns 0. Once the object is gone, no
// top-level window remains.
TEST_F(HeadlessTest, AGoneWindowLosesItsTimersAndWaitingMessages) {
  auto ticker = std::make_unique<Ticker>(ui_, journal_, clock_);
  ticker->NoteMessages(1);
  ticker->SetTimer(1, 10);
  ticker->PostMessage(kWmUser);
  ticker->DestroyWindow();
  EXPECT_FALSE(ticker->PostMessage(kWmUser));
  EXPECT_EQ(ticker->SetTimer(2, 10), 0u);
  backend_.Advance(100);
  EXPECT_TRUE(journal_.Take().empty());
  EXPECT_TRUE(backend_.Timers().empty());
  ticker.reset();
  EXPECT_TRUE(backend_.TopLevelWindows().empty());
}

// Children are indented under their dialog. Text is quoted, with quotes and newlines escaped.
// Focus and disabled are printed as flags after the text.
TEST_F(HeadlessTest, TheDumpShowsEveryWindowAndItsState) {
  AskDialog dialog(ui_);
  ASSERT_TRUE(dialog.Create());
  dialog.SetDlgItemText(kEdit, "a \"quoted\"\ntext");
  dialog.GetDlgItem(kIdCancel)->EnableWindow(false);
  dialog.GetDlgItem(kEdit)->SetFocus();
  EXPECT_EQ(backend_.Dump(),
            "dialog 0 template=400 \"Ask\"\n"
            "  edit 100 \"a \\\"quoted\\\"\\ntext\" focus\n"
            "  button 1 \"OK\"\n"
            "  button 2 \"Cancel\" disabled\n");
}

// One run of a small scenario in a world of its own: what the user saw and what was logged.
std::string RunScenario() {
  // The clock, backend, resources, Ui and journal are all local, so every call starts from time 0
  // with no windows, timers or records from another run.
  VirtualClock clock;
  HeadlessBackend backend(clock);
  ResourceTable resources;
  resources.AddDialog(
      {kDialogTemplate,
       "Ask",
       XYWH(0, 0, 100, 60),
       0,
       false,
       {{.kind = WindowKind::kEdit, .id = kEdit}, {.kind = WindowKind::kButton, .id = kIdOk, .text = "OK"}}});
  Ui ui(backend, &resources);
  Journal journal;
  std::string transcript;
  {
    // The block keeps the windows alive while the transcript, dump included, is built, and ends
    // them before the function returns.
    Ticker ticker(ui, journal, clock);
    AskDialog dialog(ui);
    // Timers 1, 2 and 3 run every 70, 140 and 210 ms. The first time t3 runs, at 210, it kills
    // itself and opens the dialog. The dialog's loop takes the inputs queued after Advance(500): a
    // Type with no control id, refused; "echo" into the edit; and OK. The echo box then takes the
    // Cancel answer. Every tick, t3's included, posts its id, noted as "posted <id>".
    ticker.on_timer = [&](uint32_t id) {
      if (id == 3) {
        ticker.KillTimer(3);
        dialog.DoModal();
        ticker.MessageBox(dialog.text, "Echo", kMbOkCancel);
      }
      ticker.PostMessage(kWmUser, id);
    };
    ticker.HandleMessage(kWmUser, [&](WParam w, LParam) -> LResult {
      ticker.Note("posted " + std::to_string(w));
      return 0;
    });
    for (uint32_t id : {1u, 2u, 3u}) ticker.SetTimer(id, 70 * id);
    backend.Queue(Input::Advance(500));
    backend.Queue(Input::Type(OnModal(backend), "ignored: no control id"));
    backend.Queue(Input::Type(OnModal(backend, kEdit), "echo"));
    backend.Queue(Input::Click(OnModal(backend, kIdOk)));
    backend.Queue(Input::Answer(kIdCancel));
    backend.Queue(Input::Advance(300));
    backend.RunUntilIdle();
    for (const std::string& line : journal.Entries()) transcript += line + '\n';
    for (const InputRecord& input : backend.Inputs()) {
      transcript += input.input + (input.accepted ? " ok " : " refused ") + input.note + " @" +
                    std::to_string(input.at_ms) + '\n';
    }
    for (const MessageBoxRecord& box : backend.MessageBoxes())
      transcript += box.text + " " + std::to_string(box.answer) + '\n';
    transcript += backend.Dump();
  }
  return transcript;
}

// "echo 2" is the echo box answered with Cancel, whose id 2 the dump shows on the Cancel button.
// Three more runs must give the same transcript.
TEST(HeadlessDeterminism, TheSameInputGivesTheSameResult) {
  std::string first = RunScenario();
  EXPECT_NE(first.find("echo 2"), std::string::npos) << first;
  EXPECT_NE(first.find("type modal \"ignored: no control id\" refused"), std::string::npos) << first;
  for (int run = 0; run < 3; ++run) EXPECT_EQ(RunScenario(), first);
}

}  // namespace
}  // namespace wlan::testing_ui
