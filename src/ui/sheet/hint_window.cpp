#include "ui/sheet/hint_window.h"

#include <algorithm>

#include "framework/ui.h"

namespace wlan {

HintCaution CautionOf(std::string_view hint) {
  if (hint.find("OSTREL") != std::string_view::npos) return {kPeerCaution, Rect{30, 70, 190, 155}};
  return {kAccessPointCaution, Rect{30, 55, 190, 155}};
}

bool HidesHints(uint32_t message) {
  // Button messages come in threes (down, up, double click) for the left, right and middle buttons, then,
  // after one other message (the wheel's in the client area), for the extra buttons; the first and the third
  // of each are presses.
  auto press_in = [message](uint32_t left_down) {
    const uint32_t extra_down = left_down + 10;
    if (message >= left_down && message < left_down + 9) return (message - left_down) % 3 != 1;
    return message == extra_down || message == extra_down + 2;
  };
  return message == kWmKeyDown || message == kWmSysKeyDown || press_in(kWmLButtonDown) ||
         press_in(kWmNcLButtonDown);
}

Point HintPosition(Point cursor, const Rect& screen) {
  Point at = cursor;
  at.x = std::max(screen.left, std::min(at.x, screen.right - kHintWidth));
  at.y = std::max(screen.top, std::min(at.y, screen.bottom - kHintHeight));
  return at;
}

bool CHintWindow::Create(std::string_view hint) {
  HintCaution caution = CautionOf(hint);
  Ui* ui = GetUi();
  hint_ = ui ? ui->Localize(hint) : std::string(hint);
  drawing_ = DrawnPopup{kHintShape,      kHintCorner,
                        kHintFill,       kHintFrame,
                        "Arial",         kHintFontHeight,
                        kHintFontWeight, hint_,
                        kHintTextRect,   ui ? ui->Localize(caution.text) : std::string(caution.text),
                        caution.rect,    kHintCautionColour};
  usable_ = CreateEx(hint_, kWsPopup, Rect{0, 0, kHintWidth, kHintHeight}, nullptr) && IsWindow();
  if (!usable_) {
    if (ui) ui->MessageBox(nullptr, "ERROR in Combining Region");
  }
  return usable_;
}

void CHintWindow::Start() {
  if (!usable_ || !IsWindow()) return;
  Ui* ui = GetUi();
  Point at = HintPosition(ui->GetCursorPos(), ui->Backend().ScreenRect());
  MoveWindow(Rect{at.x, at.y, at.x + kHintWidth, at.y + kHintHeight});
  active_ = true;
  ShowWindow(kSwShowNa);
  SetTimer(kHintHideTimer, kHintShowMs);
  SetTimer(kHintTrackTimer, kHintTrackMs);
}

void CHintWindow::Stop() {
  if (!usable_ || !IsWindow()) return;
  active_ = false;
  KillTimer(kHintHideTimer);
  KillTimer(kHintTrackTimer);
  ShowWindow(kSwHide);
}

void CHintWindow::OnTimer(uint32_t id) {
  if (id == kHintHideTimer) {
    Stop();
  } else if (id == kHintTrackTimer && active_ && !IsWindowVisible()) {
    // Shown again without taking the focus while the mouse stays on the button.
    ShowWindow(kSwShowNa);
  }
}

}  // namespace wlan
