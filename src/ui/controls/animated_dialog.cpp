#include "ui/controls/animated_dialog.h"

#include "framework/ui.h"

namespace wlan {

std::vector<Rect> CAnimatedDialog::ZoomSteps(Point from, const Rect& to) {
  std::vector<Rect> steps;
  steps.reserve(kSteps);
  for (int k = 1; k <= kSteps; ++k) {
    auto toward = [k](int a, int b) { return a + (b - a) * k / kSteps; };
    steps.push_back({toward(from.x, to.left), toward(from.y, to.top), toward(from.x, to.right),
                     toward(from.y, to.bottom)});
  }
  return steps;
}

bool CAnimatedDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Centred on the owner (or left where it is without one), then zoomed open.
  const Rect own = GetWindowRect();
  if (CWnd* owner = GetUi() ? GetUi()->SafeOwner(ParentHint()) : nullptr; owner && owner->IsWindow()) {
    const Rect around = owner->GetWindowRect();
    const int left = around.left + (around.Width() - own.Width()) / 2;
    const int top = around.top + (around.Height() - own.Height()) / 2;
    MoveWindow({left, top, left + own.Width(), top + own.Height()});
  }
  Zoom(true);
  return true;
}

void CAnimatedDialog::OnDestroy() {
  Zoom(false);
  CDialog::OnDestroy();
}

void CAnimatedDialog::Zoom(bool opening) {
  Ui* ui = GetUi();
  std::vector<Rect> steps = ZoomSteps(origin_, GetWindowRect());
  if (!opening) steps = std::vector<Rect>(steps.rbegin(), steps.rend());
  clock_.SleepMs(kPauseMs);
  for (const Rect& frame : steps) {
    // Drawn twice: the inverted outline is shown for one step and then wiped out again.
    if (ui) ui->Backend().DrawZoomFrame(frame);
    clock_.SleepMs(kStepMs);
    if (ui) ui->Backend().DrawZoomFrame(frame);
  }
}

}  // namespace wlan
