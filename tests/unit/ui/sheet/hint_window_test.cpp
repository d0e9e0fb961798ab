// The quick-connect hint windows on their own: which caution goes with a hint, where the window goes, and how
// it shows, times out and hides.
#include "ui/sheet/hint_window.h"

#include <gtest/gtest.h>

#include "framework/ui_fixture.h"

namespace wlan {
namespace {

// The caution is chosen by the hint's text and carries its own rectangle; the two rectangles
// differ only in their top edge, 70 against 55.
TEST(HintLayoutTest, CautionByTheHintsText) {
  EXPECT_EQ(CautionOf(kPeerHint).text, kPeerCaution);
  EXPECT_EQ(CautionOf(kPeerHint).rect, (Rect{30, 70, 190, 155}));
  EXPECT_EQ(CautionOf(kAccessPointHint).text, kAccessPointCaution);
  EXPECT_EQ(CautionOf(kAccessPointHint).rect, (Rect{30, 55, 190, 155}));
}

// The cases imply a 200 by 150 hint clamped into the screen: cursor x 900 gives 824, since 1024
// minus 200 is 824, y 700 gives 618, and negative coordinates clamp to 0.
TEST(HintLayoutTest, StaysOnTheScreen) {
  const Rect screen{0, 0, 1024, 768};
  struct Case {
    Point cursor, at;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}},  {{900, 100}, {824, 100}}, {{100, 700}, {100, 618}},
      {{1023, 767}, {824, 618}}, {{824, 618}, {824, 618}}, {{-5, -5}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HintPosition(c.cursor, screen), c.at) << c.cursor.x << "," << c.cursor.y;
}

// Each code in the table is fed to HidesHints on its own; a failure prints the code in hex to
// match the table.
TEST(HintLayoutTest, EveryButtonOrKeyPressHidesAHint) {
  struct Case {
    uint32_t message;
    bool hides;
  };
  const Case cases[] = {
      {0x0100, true}, {0x0104, true},  {0x0101, false}, {0x0105, false}, {0x0102, false},  // keys
      {0x0201, true}, {0x0202, false}, {0x0203, true},  {0x0204, true},  {0x0205, false},  // left, right
      {0x0206, true}, {0x0207, true},  {0x0208, false}, {0x0209, true},                    // right, middle
      {0x020B, true}, {0x020C, false}, {0x020D, true},  {0x020E, false}, {0x0200, false},  // x, wheel, move
      {0x00A1, true}, {0x00A2, false}, {0x00A3, true},  {0x00A4, true},  {0x00A6, true},   // non-client
      {0x00A7, true}, {0x00A9, true},  {0x00AA, false}, {0x00AB, true},  {0x00AC, false},
      {0x00AD, true}, {0x00A0, false}, {0x00AE, false}, {0x020A, false}, {0x0113, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HidesHints(c.message), c.hides) << std::hex << c.message;
}

// UiTest supplies the ui_ context and the headless backend whose cursor and clock these tests
// drive.
class HintWindowTest : public testing_ui::UiTest {};

// With the cursor at x 1000 the window is pushed left to end at the screen's right edge, 1024; it
// stays for 6999 ms, hides on the 7000th, and Active turns false.
TEST_F(HintWindowTest, ShownAtTheCursorForSevenSeconds) {
  CHintWindow hint(ui_);
  ASSERT_TRUE(hint.Create(kAccessPointHint));
  EXPECT_FALSE(hint.IsWindowVisible());
  backend_.SetCursorPos({1000, 20});
  hint.Start();
  EXPECT_TRUE(hint.IsWindowVisible());
  EXPECT_EQ(hint.GetWindowRect(), (Rect{1024 - kHintWidth, 20, 1024, 20 + kHintHeight}));
  backend_.Advance(6999);
  EXPECT_TRUE(hint.IsWindowVisible());
  backend_.Advance(1);
  EXPECT_FALSE(hint.IsWindowVisible());
  EXPECT_FALSE(hint.Active());
  // Nothing brings it back once its time is over.
  backend_.Advance(100);
  EXPECT_FALSE(hint.IsWindowVisible());
}

// Stop hides the window at once and cancels its timeout, so advancing 10000 ms never shows it
// again.
TEST_F(HintWindowTest, StoppedAtOnce) {
  CHintWindow hint(ui_);
  ASSERT_TRUE(hint.Create(kPeerHint));
  hint.Start();
  hint.Stop();
  EXPECT_FALSE(hint.IsWindowVisible());
  backend_.Advance(10000);
  EXPECT_FALSE(hint.IsWindowVisible());
}

}  // namespace
}  // namespace wlan
