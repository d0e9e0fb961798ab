/*
 * Implements small self-drawn controls: a percentage meter, a bounded sample history, a flat
 * button with a hint and frame, and a hyperlink. Each is created through CreateWindowCore with its
 * own fixed kind. Setters store the value and raise Changed, and DescribeState adds the fields to
 * dump lines. MakeControl is the factory that turns a WindowKind into a new control object,
 * falling back to CStatic for labels, pictures and unlisted kinds.
 */
#include "framework/controls.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "framework/window_dump.h"

namespace wlan {

bool CMeter::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kMeter, "", style, rect, parent, id);
}

// The value is clamped to 0..100 before the comparison, so SetValue(150) while already at 100
// raises no change.
void CMeter::SetValue(int value) {
  value = std::clamp(value, 0, 100);
  if (value == value_) return;
  value_ = value;
  Changed(Change::kState);
}

// A value of 42 gives "42%".
std::string CMeter::CurrentText() const {
  return std::to_string(value_) + "%";
}

void CMeter::DescribeState(std::string& line) const {
  line += " value=" + std::to_string(value_);
}

bool CHistoryGraph::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kHistoryGraph, "", style, rect, parent, id);
}

// Once more than kCapacity samples are held, the oldest are dropped from the front, so only the
// newest kCapacity remain.
void CHistoryGraph::AddSample(int value) {
  samples_.push_back(std::clamp(value, 0, 100));
  while (samples_.size() > kCapacity) samples_.pop_front();
  Changed(Change::kState);
}

// A change is raised even when the history is already empty.
void CHistoryGraph::Clear() {
  samples_.clear();
  Changed(Change::kState);
}

void CHistoryGraph::DescribeState(std::string& line) const {
  line += " samples=" + std::to_string(static_cast<int>(samples_.size()));
  if (!samples_.empty()) line += " last=" + std::to_string(samples_.back());
}

bool CFlatButton::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  // The style is passed with its kBsTypeMask bits cleared, so no check box or radio type bits
  // reach the flat button.
  return CreateWindowCore(WindowKind::kFlatButton, text, style & ~kBsTypeMask, rect, parent, id);
}

// Unlike the meter, this setter and SetFramed raise a change even when the value is the same.
void CFlatButton::SetHint(std::string_view hint) {
  hint_ = std::string(hint);
  Changed(Change::kState);
}

void CFlatButton::SetFramed(bool framed) {
  framed_ = framed;
  Changed(Change::kState);
}

void CFlatButton::DescribeState(std::string& line) const {
  // Starts with the base button's check, picture and default fields, then adds the flat button's
  // own.
  CButton::DescribeState(line);
  if (framed_) line += " framed";
  if (!hint_.empty()) line += " hint=" + Quoted(hint_);
}

bool CHyperLink::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kHyperlink, text, style, rect, parent, id);
}

// Only stores the URL; no change is raised.
void CHyperLink::SetUrl(std::string_view url) {
  url_ = std::string(url);
}

// Unlike CButton::UserClick, no check state is touched. The parent hears kBnClicked before
// OnClicked runs.
void CHyperLink::UserClick() {
  ++clicks_;
  NotifyParent(kBnClicked);
  OnClicked();
}

void CHyperLink::DescribeState(std::string& line) const {
  if (!url_.empty()) line += " url=" + Quoted(url_);
}

// kButton, kCheckBox, kRadio and kGroupBox all share CButton, whose flags are later set by Create
// or InitFromItem. kFlatButton gets its own class.
std::unique_ptr<CWnd> MakeControl(WindowKind kind) {
  switch (kind) {
    case WindowKind::kEdit:
      return std::make_unique<CEdit>();
    case WindowKind::kButton:
    case WindowKind::kCheckBox:
    case WindowKind::kRadio:
    case WindowKind::kGroupBox:
      return std::make_unique<CButton>();
    case WindowKind::kComboBox:
      return std::make_unique<CComboBox>();
    case WindowKind::kListBox:
      return std::make_unique<CListBox>();
    case WindowKind::kListView:
      return std::make_unique<CListCtrl>();
    case WindowKind::kProgress:
      return std::make_unique<CProgressCtrl>();
    case WindowKind::kSpin:
      return std::make_unique<CSpinButtonCtrl>();
    case WindowKind::kIpAddress:
      return std::make_unique<CIPAddressCtrl>();
    case WindowKind::kTree:
      return std::make_unique<CTreeCtrl>();
    case WindowKind::kTab:
      return std::make_unique<CTabCtrl>();
    case WindowKind::kMeter:
      return std::make_unique<CMeter>();
    case WindowKind::kHistoryGraph:
      return std::make_unique<CHistoryGraph>();
    case WindowKind::kFlatButton:
      return std::make_unique<CFlatButton>();
    case WindowKind::kHyperlink:
      return std::make_unique<CHyperLink>();
    case WindowKind::kLabel:
    case WindowKind::kPicture:
    default:
      return std::make_unique<CStatic>();
  }
}

}  // namespace wlan
