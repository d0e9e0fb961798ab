/*
 * Implements the button control, which covers push buttons, check boxes, radio buttons and group
 * boxes. The style's type bits pick the window kind and two flags, automatic_ and three_state_,
 * either at Create or from a dialog item. SetCheck clamps and stores the check state. UserClick
 * uses the flags to cycle a check box, or to clear the other automatic radios in the group that
 * RadioGroup finds, and then notifies the parent. DescribeState appends the check, picture and
 * default state to a dump line.
 */
#include "framework/controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

// SetTypeFromStyle must run before CreateWindowCore, because Kind() is read here as the kind to
// create.
bool CButton::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  SetTypeFromStyle(style);
  return CreateWindowCore(Kind(), text, style, rect, parent, id);
}

// Both flags are reset first, so calling this again with another style does not keep a stale
// three_state_ or automatic_.
void CButton::SetTypeFromStyle(uint32_t style) {
  automatic_ = true;
  three_state_ = false;
  switch (style & kBsTypeMask) {
    case kBsCheckBox:
      SetKind(WindowKind::kCheckBox);
      automatic_ = false;
      break;
    case kBsAutoCheckBox:
      SetKind(WindowKind::kCheckBox);
      break;
    case kBs3State:
      SetKind(WindowKind::kCheckBox);
      automatic_ = false;
      three_state_ = true;
      break;
    case kBsAuto3State:
      SetKind(WindowKind::kCheckBox);
      three_state_ = true;
      break;
    case kBsRadioButton:
      SetKind(WindowKind::kRadio);
      automatic_ = false;
      break;
    case kBsAutoRadioButton:
      SetKind(WindowKind::kRadio);
      break;
    case kBsGroupBox:
      SetKind(WindowKind::kGroupBox);
      break;
    default:
      // Any other type becomes a plain push button, except that a kind already set to kFlatButton
      // is kept.
      if (Kind() != WindowKind::kFlatButton) SetKind(WindowKind::kButton);
      break;
  }
}

// Only the flags are set here; the kind comes from item.kind. For kinds other than check box and
// radio, the defaults (automatic, two-state) stand.
void CButton::InitFromItem(const DialogItem& item) {
  uint32_t type = item.style & kBsTypeMask;
  automatic_ = true;
  three_state_ = false;
  if (item.kind == WindowKind::kCheckBox) {
    automatic_ = !(type == kBsCheckBox || type == kBs3State);
    three_state_ = type == kBs3State || type == kBsAuto3State;
  } else if (item.kind == WindowKind::kRadio) {
    automatic_ = type != kBsRadioButton;
  }
}

// Out-of-range values are replaced by the maximum, not rejected. On a two-state check box
// SetCheck(5) stores 1. On a push button or group box max is 0, so every call stores 0. No change
// is raised when the value is the same.
void CButton::SetCheck(int check) {
  int max = 0;
  if (Kind() == WindowKind::kCheckBox) max = three_state_ ? 2 : 1;
  if (Kind() == WindowKind::kRadio) max = 1;
  if (check < 0 || check > max) check = max;
  if (check == check_) return;
  check_ = check;
  Changed(Change::kState);
}

void CButton::SetBitmap(int bitmap) {
  picture_ = bitmap;
  Changed(Change::kImages);
}

// Walks back from this control to the nearest sibling with kWsGroup (or the first child), then
// forward until the next kWsGroup sibling, collecting radio-kind windows. For siblings [A(group),
// r1, r2, B(group), r3], calling on r2 gives r1 and r2. The result is empty with no parent, or
// when this control is not among the parent's children.
std::vector<CButton*> CButton::RadioGroup() {
  std::vector<CButton*> group;
  CWnd* parent = GetParent();
  if (!parent) return group;
  const std::vector<CWnd*>& siblings = parent->Children();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self == siblings.end()) return group;
  auto start = self;
  while (start != siblings.begin() && !((*start)->GetStyle() & kWsGroup)) --start;
  for (auto it = start; it != siblings.end(); ++it) {
    if (it != start && ((*it)->GetStyle() & kWsGroup)) break;
    // The cast relies on every kRadio window being a CButton, which is what MakeControl creates
    // for that kind.
    if ((*it)->Kind() == WindowKind::kRadio) group.push_back(static_cast<CButton*>(*it));
  }
  return group;
}

void CButton::UserClick() {
  if (automatic_ && Kind() == WindowKind::kCheckBox) {
    // A three-state box cycles 0→1→2→0. A two-state box maps only 0 to 1 and any other value to 0.
    SetCheck(three_state_ ? (check_ + 1) % 3 : (check_ == 0 ? 1 : 0));
  } else if (automatic_ && Kind() == WindowKind::kRadio) {
    // Only automatic radios are cleared, so manual ones in the group keep their state. This button
    // is set afterwards, so it ends checked.
    for (CButton* other : RadioGroup()) {
      if (other != this && other->automatic_) other->SetCheck(0);
    }
    SetCheck(1);
  }
  // The parent is notified on every click, including manual buttons whose state did not change.
  NotifyParent(kBnClicked);
}

void CButton::OnFocusChange(bool gained) {
  // Focus notifications go out only when the style has kBsNotify.
  if (style_ & kBsNotify) NotifyParent(gained ? kBnSetFocus : kBnKillFocus);
}

void CButton::DescribeState(std::string& line) const {
  if (Kind() == WindowKind::kCheckBox || Kind() == WindowKind::kRadio)
    line += " checked=" + std::to_string(check_);
  if (picture_ != 0) line += " picture=" + std::to_string(picture_);
  if (IsDefault()) line += " default";
}

}  // namespace wlan
