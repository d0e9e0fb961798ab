/*
 * Keeps a list view's columns and rows in memory and reproduces how the control reports edits to
 * its parent. Inserts, deletes, and changes to text, image and state go through NotifyParent. A
 * "changing" notice can veto the change with a nonzero return, and the "changed" notice follows
 * once the store is updated. Each mutation calls Changed with a category so the window layer can
 * refresh. Because parent handlers may run any code, several methods recheck the row index after
 * notifying. Selection and focus are bit flags in each row's state, and the User* methods simulate
 * input on top of SelectOnly and ChangeState.
 */
#include "framework/controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/window_dump.h"

namespace wlan {

bool CListCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kListView, "", style, rect, parent, id);
}

// A column index past the end is clamped, so the column is appended. For example, column 9 with 3
// columns present inserts at 3 and returns 3. A negative width is stored as 0.
int CListCtrl::InsertColumn(int column, std::string_view heading, int format, int width) {
  if (column < 0) return kErr;
  column = std::min(column, GetColumnCount());
  columns_.insert(columns_.begin() + column, Column{std::string(heading), format, width < 0 ? 0 : width});
  Changed(Change::kContent);
  return column;
}

bool CListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_.erase(columns_.begin() + column);
  Changed(Change::kContent);
  return true;
}

bool CListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_[static_cast<size_t>(column)].width = width;
  Changed(Change::kContent);
  return true;
}

int CListCtrl::GetColumnWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return columns_[static_cast<size_t>(column)].width;
}

// A new row starts with exactly one cell, holding the item text. The row index is clamped like
// column indices.
int CListCtrl::InsertItem(int row, std::string_view text, int image) {
  if (row < 0) return kErr;
  row = std::min(row, GetItemCount());
  Row item;
  item.cells.emplace_back(text);
  item.image = image;
  rows_.insert(rows_.begin() + row, std::move(item));
  // Shifts the mark so it still names the same row. For example, mark 2 with an insert at 1
  // becomes 3. A mark of -1 stays put because row is at least 0 here.
  if (selection_mark_ >= row) ++selection_mark_;
  Changed(Change::kContent);
  NotifyInfo info;
  info.code = kLvnInsertItem;
  info.item = row;
  NotifyParent(info);
  return row;
}

// The parent hears about the deletion, with the item's data in param, before the row is erased.
bool CListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  NotifyInfo info;
  info.code = kLvnDeleteItem;
  info.item = row;
  info.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
  NotifyParent(info);
  if (row >= GetItemCount()) return false;  // the handler removed it already
  rows_.erase(rows_.begin() + row);
  // Deleting the marked row clears the mark. Deleting a row above it moves the mark up by one.
  if (selection_mark_ == row) {
    selection_mark_ = -1;
  } else if (selection_mark_ > row) {
    --selection_mark_;
  }
  Changed(Change::kContent);
  return true;
}

// If the parent returns 0 to the delete-all notice, one kLvnDeleteItem per row follows. A nonzero
// return suppresses those per-row notices. The rows are cleared whatever the handler answered, so
// the result is true.
bool CListCtrl::DeleteAllItems() {
  NotifyInfo info;
  info.code = kLvnDeleteAllItems;
  if (NotifyParent(info) == 0) {
    for (int row = 0; row < GetItemCount(); ++row) {
      NotifyInfo each;
      each.code = kLvnDeleteItem;
      each.item = row;
      each.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
      NotifyParent(each);
    }
  }
  rows_.clear();
  selection_mark_ = -1;
  Changed(Change::kContent);
  return true;
}

// Column 0 is accepted even when no columns are defined, and cells are grown on demand. Setting
// the same text returns true with no notifications. Only column 0 sends changing/changed notices,
// and the changing one can veto.
bool CListCtrl::SetItemText(int row, int column, std::string_view text) {
  if (row < 0 || row >= GetItemCount() || column < 0) return false;
  if (column > 0 && column >= GetColumnCount()) return false;
  Row& item = rows_[static_cast<size_t>(row)];
  if (item.cells.size() <= static_cast<size_t>(column)) item.cells.resize(static_cast<size_t>(column) + 1);
  if (item.cells[static_cast<size_t>(column)] == text) return true;
  if (column == 0) {
    NotifyInfo changing;
    changing.code = kLvnItemChanging;
    changing.item = row;
    changing.changed = kLvifText;
    changing.new_state = changing.old_state = item.state;
    if (NotifyParent(changing) != 0) return false;
    // The handler may have removed rows, so the index is checked again before writing.
    if (row >= GetItemCount()) return false;
  }
  // Indexes rows_ afresh instead of using `item`, because a handler that inserted rows could have
  // reallocated the vector.
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = std::string(text);
  Changed(Change::kContent);
  if (column == 0) {
    NotifyInfo info;
    info.code = kLvnItemChanged;
    info.item = row;
    info.changed = kLvifText;
    info.new_state = info.old_state = rows_[static_cast<size_t>(row)].state;
    NotifyParent(info);
  }
  return true;
}

// Returns an empty string both for an invalid row or column and for a cell never set.
std::string CListCtrl::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0) return {};
  const Row& item = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= item.cells.size()) return {};
  return item.cells[static_cast<size_t>(column)];
}

bool CListCtrl::SetItemImage(int row, int image) {
  if (row < 0 || row >= GetItemCount()) return false;
  if (rows_[static_cast<size_t>(row)].image == image) return true;
  NotifyInfo changing;
  changing.code = kLvnItemChanging;
  changing.item = row;
  changing.changed = kLvifImage;
  changing.new_state = changing.old_state = rows_[static_cast<size_t>(row)].state;
  // A veto, or a handler that shrank the list below this row, leaves the image unchanged.
  if (NotifyParent(changing) != 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].image = image;
  Changed(Change::kContent);
  // The changed notice reuses the changing notice's fields, with only the code swapped.
  NotifyInfo info = changing;
  info.code = kLvnItemChanged;
  NotifyParent(info);
  return true;
}

int CListCtrl::GetItemImage(int row) const {
  if (row < 0 || row >= GetItemCount()) return -1;
  return rows_[static_cast<size_t>(row)].image;
}

bool CListCtrl::SetItemData(int row, uintptr_t data) {
  if (row < 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].data = data;
  return true;
}

// A bad row returns 0, which cannot be told apart from stored data of 0.
uintptr_t CListCtrl::GetItemData(int row) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  return rows_[static_cast<size_t>(row)].data;
}

// Only the selected and focused bits are honoured. For example, old = selected, state = focused,
// mask = both gives new = (selected & ~both) | (focused & both) = focused. Other rows losing focus
// or single selection get their own ChangeState calls first, each with its own notices.
bool CListCtrl::ChangeState(int row, uint32_t state, uint32_t mask) {
  if (row < 0 || row >= GetItemCount()) return false;
  mask &= kLvisSelected | kLvisFocused;
  uint32_t old_state = rows_[static_cast<size_t>(row)].state;
  uint32_t new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  // One focused row; one selected row in a single-selection list. The others give theirs up first.
  uint32_t gained = new_state & ~old_state;
  for (int other = 0; other < GetItemCount(); ++other) {
    if (other == row) continue;
    uint32_t drop = 0;
    if ((gained & kLvisFocused) && (rows_[static_cast<size_t>(other)].state & kLvisFocused))
      drop |= kLvisFocused;
    if ((gained & kLvisSelected) && IsSingleSelection() &&
        (rows_[static_cast<size_t>(other)].state & kLvisSelected)) {
      drop |= kLvisSelected;
    }
    if (drop) ChangeState(other, 0, drop);
  }
  // Those nested calls ran parent handlers that may have deleted rows or changed this row's state.
  // The index and the new state are therefore recomputed before this row is notified.
  if (row >= GetItemCount()) return false;
  old_state = rows_[static_cast<size_t>(row)].state;
  new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  NotifyInfo info;
  info.code = kLvnItemChanging;
  info.item = row;
  info.old_state = old_state;
  info.new_state = new_state;
  info.changed = kLvifState;
  info.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
  // Both the veto and a row removed by the changing handler abort before the state is stored.
  if (NotifyParent(info) != 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].state = new_state;
  Changed(Change::kState);
  info.code = kLvnItemChanged;
  NotifyParent(info);
  return true;
}

// Row -1 applies the change to every row. `&& ok` comes after the call, so one failure does not
// skip the remaining rows, though the result becomes false.
bool CListCtrl::SetItemState(int row, uint32_t state, uint32_t mask) {
  if (row == -1) {
    bool ok = true;
    for (int each = 0; each < GetItemCount(); ++each) ok = ChangeState(each, state, mask) && ok;
    return ok;
  }
  return ChangeState(row, state, mask);
}

uint32_t CListCtrl::GetItemState(int row, uint32_t mask) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  return rows_[static_cast<size_t>(row)].state & mask;
}

// Searching starts after `start`, so -1 scans from row 0. With both flags set, a row must be
// selected and focused. With no flags, the next row is returned.
int CListCtrl::GetNextItem(int start, uint32_t flags) const {
  for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row) {
    uint32_t state = rows_[static_cast<size_t>(row)].state;
    if ((flags & kLvniSelected) && !(state & kLvisSelected)) continue;
    if ((flags & kLvniFocused) && !(state & kLvisFocused)) continue;
    return row;
  }
  return -1;
}

int CListCtrl::GetSelectedCount() const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & kLvisSelected) != 0; }));
}

// The mark is stored unchecked, and the previous mark is returned.
int CListCtrl::SetSelectionMark(int row) {
  int old = selection_mark_;
  selection_mark_ = row;
  return old;
}

// Only reports whether the row exists; nothing is scrolled.
bool CListCtrl::EnsureVisible(int row, bool) {
  return row >= 0 && row < GetItemCount();
}

uint32_t CListCtrl::SetExtendedStyle(uint32_t style) {
  uint32_t old = extended_style_;
  extended_style_ = style;
  Changed(Change::kStyle);
  return old;
}

// Any `which` other than kLvsilNormal sets the small image list.
void CListCtrl::SetImageList(const CImageList* list, int which) {
  (which == kLvsilNormal ? normal_images_ : small_images_) = ImageListRef::Of(list);
  Changed(Change::kImages);
}

ImageListRef CListCtrl::GetImageList(int which) const {
  return which == kLvsilNormal ? normal_images_ : small_images_;
}

// Deselects every other row first, then selects and focuses the target. Gaining focus makes
// ChangeState drop focus elsewhere. An out-of-range row simply ends with nothing selected.
void CListCtrl::SelectOnly(int row) {
  for (int other = 0; other < GetItemCount(); ++other) {
    if (other != row) ChangeState(other, 0, kLvisSelected);
  }
  if (row >= 0 && row < GetItemCount()) {
    ChangeState(row, kLvisSelected | kLvisFocused, kLvisSelected | kLvisFocused);
    selection_mark_ = row;
  }
}

void CListCtrl::ClickNotify(uint32_t code, int row) {
  NotifyInfo info;
  info.code = code;
  info.item = row;
  // sub_item is 0 for a hit on a row and -1 for a click on empty space.
  info.sub_item = row >= 0 ? 0 : -1;
  NotifyParent(info);
}

void CListCtrl::UserClick(int row) {
  SelectOnly(row);
  ClickNotify(kNmClick, row);
}

void CListCtrl::UserDoubleClick(int row) {
  // A double click runs the whole click path first, so the parent gets kNmClick and then
  // kNmDblClk.
  UserClick(row);
  ClickNotify(kNmDblClk, row);
}

void CListCtrl::UserRightClick(int row) {
  // Right-clicking a row that is already selected keeps the current multiple selection.
  if (row >= 0 && row < GetItemCount() && !(GetItemState(row, kLvisSelected))) SelectOnly(row);
  ClickNotify(kNmRClick, row);
}

void CListCtrl::UserSelect(int row) {
  SelectOnly(row);
}

// The parent is told of every key, but only up and down move the selection. For example, with row
// 3 focused, down selects 4. At the last row, down changes nothing.
bool CListCtrl::DefaultKey(uint32_t vk) {
  NotifyInfo info;
  info.code = kLvnKeyDown;
  info.key = vk;
  NotifyParent(info);
  if (vk != kVkUp && vk != kVkDown) return true;
  int current = GetNextItem(-1, kLvniFocused);
  if (current < 0) current = GetNextItem(-1, kLvniSelected);
  // With neither a focused nor a selected row, either arrow selects row 0.
  int next = current < 0 ? 0 : current + (vk == kVkDown ? 1 : -1);
  if (next >= 0 && next < GetItemCount() && next != current) SelectOnly(next);
  return true;
}

void CListCtrl::OnFocusChange(bool gained) {
  NotifyInfo info;
  info.code = gained ? kNmSetFocus : kNmKillFocus;
  NotifyParent(info);
}

// Appends text such as " rows=3 selected=0,2 images=4". Only the small image list's count is
// reported.
void CListCtrl::DescribeState(std::string& line) const {
  line += " rows=" + std::to_string(GetItemCount());
  std::string selected;
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetItemState(row, kLvisSelected)) selected += (selected.empty() ? "" : ",") + std::to_string(row);
  }
  line += " selected=" + (selected.empty() ? std::string("none") : selected);
  if (small_images_.count > 0) line += " images=" + std::to_string(small_images_.count);
}

void CListCtrl::DescribeContent(std::vector<std::string>& lines) const {
  if (!columns_.empty()) {
    std::string line = "columns";
    for (const Column& column : columns_) line += ' ' + Quoted(column.heading);
    lines.push_back(line);
  }
  for (int row = 0; row < GetItemCount(); ++row) {
    const Row& item = rows_[static_cast<size_t>(row)];
    std::string line = "row " + std::to_string(row) + " icon=" + std::to_string(item.image);
    // Each row prints as many cells as there are columns, and at least one. For example, with 3
    // columns a row holding one cell prints its text plus two empty quoted cells.
    size_t cells = std::max<size_t>(1, std::max(item.cells.size(), columns_.size()));
    for (size_t column = 0; column < cells; ++column) {
      line += ' ' + Quoted(column < item.cells.size() ? item.cells[column] : std::string());
    }
    lines.push_back(line);
  }
}

}  // namespace wlan
