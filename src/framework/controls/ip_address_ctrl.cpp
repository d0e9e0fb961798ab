/*
 * Implements a four-field address control whose fields are optional bytes, so each part can be
 * blank. All changes go through SetFields, which raises a state change when the fields differ and
 * sends kEnChange to the parent. SetAddress and ClearAddress call it as program changes. UserType
 * parses typed dotted text and calls it as a user change, which also sends kIpnFieldChanged for
 * each field. GetAddress reads blank fields as 0 and returns how many fields are filled.
 */
#include "framework/controls.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wlan {

bool CIPAddressCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kIpAddress, "", style, rect, parent, id);
}

void CIPAddressCtrl::SetFields(const std::array<std::optional<uint8_t>, 4>& fields, bool by_user) {
  std::array<std::optional<uint8_t>, 4> old = fields_;
  fields_ = fields;
  if (old != fields_) Changed(Change::kState);
  // A program change sends kEnChange four times, once per field, even if nothing changed. A user
  // change notifies only for fields that differ, each followed by kIpnFieldChanged, with -1 for a
  // blank field.
  for (int i = 0; i < 4; ++i) {
    if (by_user && old[static_cast<size_t>(i)] == fields_[static_cast<size_t>(i)]) continue;
    NotifyParent(kEnChange);
    if (by_user) {
      NotifyInfo info;
      info.code = kIpnFieldChanged;
      info.field = i;
      info.value = fields_[static_cast<size_t>(i)] ? *fields_[static_cast<size_t>(i)] : -1;
      NotifyParent(info);
    }
  }
}

void CIPAddressCtrl::SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3) {
  SetFields({f0, f1, f2, f3}, false);
}

void CIPAddressCtrl::SetAddress(uint32_t address) {
  // The high byte goes to field 0, so 0x01020304 sets 1, 2, 3, 4.
  SetAddress(static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
             static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address));
}

int CIPAddressCtrl::GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const {
  f0 = fields_[0].value_or(0);
  f1 = fields_[1].value_or(0);
  f2 = fields_[2].value_or(0);
  f3 = fields_[3].value_or(0);
  return static_cast<int>(
      std::count_if(fields_.begin(), fields_.end(), [](auto f) { return f.has_value(); }));
}

int CIPAddressCtrl::GetAddress(uint32_t& address) const {
  uint8_t f[4];
  int count = GetAddress(f[0], f[1], f[2], f[3]);
  address = (uint32_t{f[0]} << 24) | (uint32_t{f[1]} << 16) | (uint32_t{f[2]} << 8) | f[3];
  return count;
}

void CIPAddressCtrl::ClearAddress() {
  SetFields({}, false);
}

bool CIPAddressCtrl::IsBlank() const {
  return std::none_of(fields_.begin(), fields_.end(), [](auto f) { return f.has_value(); });
}

// Accepts only digits and exactly three dots. Empty parts leave fields blank, so "1..3.4" gives 1,
// blank, 3, 4. Parts over 255 are capped to 255. Any other character, or an extra dot, rejects the
// whole text and leaves the control unchanged.
bool CIPAddressCtrl::UserType(std::string_view text) {
  std::array<std::optional<uint8_t>, 4> fields;
  size_t field = 0;
  std::string digits;
  auto take = [&]() -> bool {
    if (field >= 4) return false;
    if (!digits.empty()) {
      // Long digit runs are replaced before stoi so they cannot overflow int; like any value above
      // 255, they end up as 255.
      if (digits.size() > 9) digits = "999";
      fields[field] = static_cast<uint8_t>(std::min(std::stoi(digits), 255));
    }
    digits.clear();
    ++field;
    return true;
  };
  for (char c : text) {
    if (c == '.') {
      if (!take()) return false;
    } else if (c >= '0' && c <= '9') {
      digits += c;
    } else {
      return false;
    }
  }
  // The last part is taken here. "1.2.3" leaves field at 3, and "1.2.3.4.5" fails take, so both
  // are rejected.
  if (!take() || field != 4) return false;
  SetFields(fields, true);
  return true;
}

// Blank fields print as empty text, for example "10..0.1".
std::string CIPAddressCtrl::CurrentText() const {
  std::string text;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) text += '.';
    if (fields_[i]) text += std::to_string(*fields_[i]);
  }
  return text;
}

void CIPAddressCtrl::OnFocusChange(bool gained) {
  NotifyParent(gained ? kEnSetFocus : kEnKillFocus);
}

void CIPAddressCtrl::DescribeState(std::string& line) const {
  if (IsBlank()) line += " blank";
}

}  // namespace wlan
