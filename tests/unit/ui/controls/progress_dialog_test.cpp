// The self-closing progress dialog: 5 % every 100 ms, "N %" in its label, closed at 100 % after about 2 s,
// while the timers of other windows go on.
#include <gtest/gtest.h>

#include "framework/controls.h"
#include "framework/headless/headless_backend.h"
#include "framework/ui.h"
#include "resources/program_resources.h"
#include "ui/controls/progress_dialog.h"

namespace wlan {
namespace {

// A window that counts its timer ticks, standing in for a page whose own timer must keep firing
// while the modal dialog runs.
class Ticking : public CWnd {
 public:
  explicit Ticking(Ui& ui) : CWnd(ui) {}
  int ticks = 0;

 protected:
  void OnTimer(uint32_t) override { ++ticks; }
};

TEST(ProgressDialogTest, ClosesItselfAtHundredPercentWhileOtherTimersRun) {
  VirtualClock clock;
  HeadlessBackend backend(clock);
  Ui ui(backend, &ProgramResources());
  Ticking page(ui);
  ASSERT_TRUE(page.CreateEx("page", 0, XYWH(0, 0, 10, 10), nullptr));
  // Timer 254 fires every 500 ms, so over the dialog's 2000 ms it should fire four times.
  page.SetTimer(254, 500);

  std::vector<std::string> labels;
  std::vector<int> positions;
  // Runs whenever the backend goes idle inside the modal loop: it samples the newest progress
  // dialog's label and bar position, then queues one period of virtual time so that the dialog's
  // timer fires next.
  backend.SetIdleHook([&] {
    CWnd* dialog = backend.NewestWithTemplate(kDlgProgress);
    if (!dialog || !dialog->IsWindow()) return;
    labels.push_back(dialog->GetDlgItemText(kIdProgressLabel));
    positions.push_back(dialog->GetDlgItemAs<CProgressCtrl>(kIdProgressBar)->GetPos());
    backend.Queue(Input::Advance(CProgressDlg::kPeriodMs));
  });
  uint64_t opened = clock.NowMs();
  CProgressDlg dialog(&page);
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(clock.NowMs() - opened, 2000u);
  EXPECT_EQ(dialog.Percent(), 100);
  // One sample per period, taken before each step, gives 20 samples from 0 % to 95 %; the step to
  // 100 % closes the dialog before a further sample can be taken.
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(labels.front(), "0 %");
  EXPECT_EQ(labels[1], "5 %");
  EXPECT_EQ(labels.back(), "95 %");
  EXPECT_EQ(positions[10], 50);
  EXPECT_EQ(page.ticks, 4) << "the page's own timer kept running";
  EXPECT_TRUE(backend.Stalls().empty());
}

}  // namespace
}  // namespace wlan
