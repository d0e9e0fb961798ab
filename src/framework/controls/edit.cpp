/*
 * Implements the edit control's text handling. FilterTyped shapes typed input: digits only for
 * number edits, upper-casing, and truncation to limit_. UserReplaceText stores and reports that
 * result, while ApplyText stores text set by the program. Change notices go out as kEnUpdate then
 * kEnChange through SendChange, and only once the window exists.
 */
#include "framework/controls.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace wlan {

bool CEdit::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kEdit, "", style, rect, parent, id);
}

// A limit of zero or less means no practical limit.
void CEdit::LimitText(int max_chars) {
  limit_ = max_chars <= 0 ? 0x7FFFFFFE : max_chars;
  Changed(Change::kState);
}

void CEdit::SetReadOnly(bool read_only) {
  if (read_only) {
    ModifyStyle(0, kEsReadOnly);
  } else {
    ModifyStyle(kEsReadOnly, 0);
  }
}

// Filtering comes before truncation, so the limit counts only kept characters. With limit 3 on a
// number edit, "1a2b34" gives "123" and sets *truncated. truncated may be null.
std::string CEdit::FilterTyped(std::string_view text, bool* truncated) const {
  std::string out;
  for (char c : text) {
    if (IsNumber() && !(c >= '0' && c <= '9')) continue;
    if (style_ & kEsUppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += c;
  }
  bool cut = out.size() > static_cast<size_t>(limit_);
  if (cut) out.resize(static_cast<size_t>(limit_));
  if (truncated) *truncated = cut;
  return out;
}

void CEdit::ApplyText(std::string text) {
  if (style_ & kEsUppercase) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (text != text_) {
    text_ = std::move(text);
    Changed(Change::kText);
  }
  // Single-line edits report the program's changes as well, the same text again too; multi-line ones do not.
  if (!(style_ & kEsMultiline)) SendChange();
}

// The text is stored as given, without filtering again, and change notices are sent even if it is
// unchanged. kEnMaxText comes after them when the input was cut.
void CEdit::UserReplaceText(std::string text, bool truncated) {
  text_ = std::move(text);
  Changed(Change::kText);
  SendChange();
  if (truncated) NotifyParent(kEnMaxText);
}

void CEdit::SendChange() {
  if (!IsWindow()) return;
  NotifyParent(kEnUpdate);
  NotifyParent(kEnChange);
}

void CEdit::OnFocusChange(bool gained) {
  NotifyParent(gained ? kEnSetFocus : kEnKillFocus);
}

// A password edit shows one '*' for each stored byte.
std::string CEdit::ShownText() const {
  return IsPassword() ? std::string(text_.size(), '*') : text_;
}

void CEdit::DescribeState(std::string& line) const {
  // The limit is listed only when it differs from kDefaultLimit.
  if (limit_ != kDefaultLimit) line += " limit=" + std::to_string(limit_);
  if (IsReadOnly()) line += " readonly";
  if (IsNumber()) line += " number";
  if (IsPassword()) line += " password";
}

}  // namespace wlan
