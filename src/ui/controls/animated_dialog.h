// A dialog that zooms open from a point and back to it when it closes: an outline drawn on the screen in
// steps from the point to the window's rectangle (on a backend without screen drawing the steps take their
// time with nothing drawn).
#pragma once

#include <vector>

#include "framework/dialog.h"
#include "platform/clock.h"

namespace wlan {

class CAnimatedDialog : public CDialog {
 public:
  static constexpr int kSteps = 25;
  static constexpr uint32_t kStepMs = 10;
  static constexpr uint32_t kPauseMs = 50;

  // origin: where the zoom starts and ends, in screen coordinates.
  CAnimatedDialog(int template_id, CWnd* parent, Point origin, Clock& clock)
      : CDialog(template_id, parent), origin_(origin), clock_(clock) {}

  bool OnInitDialog() override;

  // The outlines of a zoom from a point to a rectangle, the last one the rectangle itself.
  static std::vector<Rect> ZoomSteps(Point from, const Rect& to);

 protected:
  void OnDestroy() override;

 private:
  void Zoom(bool opening);
  Point origin_;
  Clock& clock_;
};

}  // namespace wlan
