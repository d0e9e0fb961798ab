/*
 * Holds a progress bar's range, position and step. Position setters clamp into the range even when
 * lower exceeds upper, and StepIt wraps past the top of the range.
 */
#include "framework/controls.h"

#include <algorithm>
#include <string>

namespace wlan {

bool CProgressCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kProgress, "", style, rect, parent, id);
}

// Taking min and max lets a reversed range such as 100..0 clamp the same as 0..100.
int CProgressCtrl::Clamp(int value) const {
  return std::clamp(value, std::min(lower_, upper_), std::max(lower_, upper_));
}

void CProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  pos_ = Clamp(pos_);
  Changed(Change::kState);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CProgressCtrl::SetPos(int pos) {
  int old = pos_;
  pos_ = Clamp(pos);
  if (pos_ != old) Changed(Change::kState);
  return old;
}

int CProgressCtrl::OffsetPos(int delta) {
  return SetPos(pos_ + delta);
}

int CProgressCtrl::SetStep(int step) {
  int old = step_;
  step_ = step;
  return old;
}

int CProgressCtrl::StepIt() {
  int old = pos_;
  int next = pos_ + step_;
  // Overshooting the top wraps to the bottom plus the overshoot. For example, range 0..100, pos
  // 95, step 10 gives 105, which becomes 5. Falling below the bottom jumps to the top. Changed
  // fires even when the position is unchanged.
  if (next > std::max(lower_, upper_)) next = std::min(lower_, upper_) + (next - std::max(lower_, upper_));
  if (next < std::min(lower_, upper_)) next = std::max(lower_, upper_);
  pos_ = Clamp(next);
  Changed(Change::kState);
  return old;
}

void CProgressCtrl::DescribeState(std::string& line) const {
  line += " pos=" + std::to_string(pos_) + " range=" + std::to_string(lower_) + ".." + std::to_string(upper_);
}

}  // namespace wlan
