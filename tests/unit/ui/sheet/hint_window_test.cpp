// The quick-connect hint windows on their own: which caution goes with a hint, where the window goes, and how
// it shows, times out and hides.
#include "ui/sheet/hint_window.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace wlan {
namespace {

TEST(HintLayoutTest, CautionByTheHintsText) {
  EXPECT_EQ(CautionOf(kPeerHint).text, kPeerCaution);
  EXPECT_EQ(CautionOf(kPeerHint).rect, (Rect{30, 70, 190, 155}));
  EXPECT_EQ(CautionOf(kAccessPointHint).text, kAccessPointCaution);
  EXPECT_EQ(CautionOf(kAccessPointHint).rect, (Rect{30, 55, 190, 155}));
}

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

class HintWindowTest : public testing_ui::UiTest {};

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
