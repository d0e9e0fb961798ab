/*
 * Keeps tab captions and a selected index. SetCurSel changes the selection silently, while
 * UserSelect sends a vetoable kTcnSelChanging notice followed by kTcnSelChange.
 */
#include "framework/controls.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/window_dump.h"

namespace wlan {

bool CTabCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kTab, "", style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, std::string_view text) {
  if (index < 0) return kErr;
  index = std::min(index, GetItemCount());
  items_.insert(items_.begin() + index, std::string(text));
  // Inserting at or before the selection shifts it so the same tab stays selected. A selection of
  // -1 is left alone.
  if (selection_ >= index) ++selection_;
  Changed(Change::kContent);
  return index;
}

bool CTabCtrl::DeleteAllItems() {
  items_.clear();
  selection_ = -1;
  Changed(Change::kContent);
  return true;
}

std::string CTabCtrl::GetItemText(int index) const {
  if (index < 0 || index >= GetItemCount()) return {};
  return items_[static_cast<size_t>(index)];
}

// An out-of-range index returns -1 and leaves the selection unchanged. Otherwise the previous
// selection is returned.
int CTabCtrl::SetCurSel(int index) {
  int old = selection_;
  if (index < 0 || index >= GetItemCount()) return -1;
  selection_ = index;
  if (old != index) Changed(Change::kState);
  return old;
}

bool CTabCtrl::UserSelect(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  if (index == selection_) return true;
  NotifyInfo info;
  info.code = kTcnSelChanging;
  // The changing notice carries the old selection, possibly -1, and the changed notice carries the
  // new index.
  info.item = selection_;
  if (NotifyParent(info) != 0) return false;
  SetCurSel(index);
  info.code = kTcnSelChange;
  info.item = index;
  NotifyParent(info);
  return true;
}

void CTabCtrl::DescribeState(std::string& line) const {
  line += " selection=" + std::to_string(selection_);
  for (const std::string& item : items_) line += ' ' + Quoted(item);
}

}  // namespace wlan
