/*
 * Models an up-down control that stores a range and position. The position can optionally be
 * mirrored as text in a buddy window, and it is read back from the buddy before being reported or
 * moved. UserSpin simulates a user press. It syncs from the buddy, computes a clamped or wrapped
 * target, lets the parent veto it through kUdnDeltaPos, then stores it and sends vertical-scroll
 * messages to the parent.
 */
#include "framework/controls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wlan {

namespace {

// Groups digits by three from the right, so -1234567 becomes "-1,234,567". The value is widened to
// int64 so that negating INT_MIN does not overflow.
std::string WithThousands(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

bool CSpinButtonCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kSpin, "", style, rect, parent, id);
}

// With auto-buddy, the sibling just before this control in the parent's child list becomes the
// buddy. A spin created as the first child gets none.
void CSpinButtonCtrl::OnCreated() {
  if (!(style_ & kUdsAutoBuddy) || !GetParent()) return;
  const std::vector<CWnd*>& siblings = GetParent()->Children();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self != siblings.end() && self != siblings.begin()) buddy_ = *(self - 1);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  Changed(Change::kState);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CSpinButtonCtrl::SetPos(int pos) {
  int old = pos_;
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  if (pos_ != old) Changed(Change::kState);
  // Pushes the text even when the position did not change. UpdateBuddy writes only when the text
  // differs.
  UpdateBuddy();
  return old;
}

// Reads the buddy first, so text typed into it can change the returned position.
int CSpinButtonCtrl::GetPos() {
  SyncFromBuddy();
  return pos_;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = buddy_;
  buddy_ = buddy;
  return old;
}

void CSpinButtonCtrl::UpdateBuddy() {
  if (!(style_ & kUdsSetBuddyInt) || !buddy_ || !buddy_->IsWindow()) return;
  std::string text = (style_ & kUdsNoThousands) ? std::to_string(pos_) : WithThousands(pos_);
  if (buddy_->GetWindowText() != text) buddy_->SetWindowText(text);
}

// Commas are stripped first, so "1,000" reads as 1000. Unparsable or out-of-range text leaves pos_
// unchanged.
void CSpinButtonCtrl::SyncFromBuddy() {
  if (!(style_ & kUdsSetBuddyInt) || !buddy_ || !buddy_->IsWindow()) return;
  std::string text = buddy_->GetWindowText();
  std::erase(text, ',');
  std::optional<int> value = ParseDlgInt(text, true);
  if (value && *value >= std::min(lower_, upper_) && *value <= std::max(lower_, upper_)) pos_ = *value;
}

void CSpinButtonCtrl::UserSpin(int steps) {
  if (steps == 0) return;
  SyncFromBuddy();
  // In a reversed range, positive steps move toward upper. For example, range 10..0 with pos 5 and
  // one step targets 4. Using int64 keeps pos plus steps from overflowing.
  int direction = upper_ >= lower_ ? 1 : -1;
  int64_t target = static_cast<int64_t>(pos_) + static_cast<int64_t>(steps) * direction;
  int low = std::min(lower_, upper_);
  int high = std::max(lower_, upper_);
  // Wrapping jumps straight to the opposite end instead of carrying the overshoot. Without wrap,
  // the target sticks at the end.
  if (target > high) target = (style_ & kUdsWrap) ? low : high;
  if (target < low) target = (style_ & kUdsWrap) ? high : low;
  NotifyInfo info;
  info.code = kUdnDeltaPos;
  info.pos = pos_;
  info.delta = static_cast<int>(target - pos_);
  // The notice is sent even when delta is 0 at a boundary. A nonzero reply cancels everything,
  // including the scroll messages.
  if (NotifyParent(info) != 0) return;
  if (target != pos_) {
    pos_ = static_cast<int>(target);
    Changed(Change::kState);
    UpdateBuddy();
    if (CWnd* parent = GetParent()) {
      parent->SendMessage(kWmVScroll, MakeWParam(kSbThumbPosition, static_cast<uint16_t>(pos_)),
                          reinterpret_cast<LParam>(this));
    }
  }
  // End-scroll goes out on every unvetoed spin, moved or not. The position is packed into 16 bits
  // of WParam.
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(kWmVScroll, MakeWParam(kSbEndScroll, static_cast<uint16_t>(pos_)),
                        reinterpret_cast<LParam>(this));
  }
}

void CSpinButtonCtrl::DescribeState(std::string& line) const {
  line += " pos=" + std::to_string(pos_) + " range=" + std::to_string(lower_) + ".." + std::to_string(upper_);
  if (buddy_) line += " buddy=" + std::to_string(buddy_->GetDlgCtrlID());
}

}  // namespace wlan
