/*
 * Implements the item storage shared by combo boxes and list boxes: a vector of text-plus-data
 * items and one selection index, where -1 means no selection and bad indexes return kErr.
 * Insertions and deletions shift the selection so it keeps pointing at the same item. Sorted lists
 * place new strings in a case-insensitive order. Searches are case-insensitive and wrap around
 * from just after a start index. The combo box and list box classes add only creation with their
 * own kind and their own focus notification codes.
 */
#include "framework/controls.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "framework/window_dump.h"

namespace wlan {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Case-insensitive order of sorted lists.
bool LessNoCase(std::string_view a, std::string_view b) {
  // Compares the lowered bytes as unsigned values. When the shared part ties, the shorter string
  // comes first, so "ab" sorts before "AbC".
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char ca = Lower(a[i]);
    char cb = Lower(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  return a.size() < b.size();
}

}  // namespace

// Any out-of-range index, including -1, clears the selection; the result is then kErr, otherwise
// the index.
int CItemListControl::SetCurSel(int index) {
  int wanted = (index >= 0 && index < GetCount()) ? index : -1;
  if (wanted != selection_) {
    selection_ = wanted;
    Changed(Change::kState);
  }
  return wanted < 0 ? kErr : wanted;
}

bool CItemListControl::IsSorted() const {
  // Combo boxes test kCbsSort; every other kind tests kLbsSort.
  return (style_ & (Kind() == WindowKind::kComboBox ? kCbsSort : kLbsSort)) != 0;
}

int CItemListControl::AddString(std::string_view text) {
  // In a sorted list the new string goes after every item not greater than it, so equal strings
  // keep their insertion order. Adding "b" to ["a","B","c"] places it at index 2.
  int index = GetCount();
  if (IsSorted()) {
    index = 0;
    while (index < GetCount() && !LessNoCase(text, items_[static_cast<size_t>(index)].text)) ++index;
  }
  return InsertString(index, text);
}

int CItemListControl::InsertString(int index, std::string_view text) {
  // -1 appends. No sorting happens here, so the caller chooses the position.
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return kErr;
  items_.insert(items_.begin() + index, Item{std::string(text), 0});
  // A selection at or after the insertion point moves down with its item: with selection 2,
  // inserting at 1 makes it 3.
  if (selection_ >= index) ++selection_;
  Changed(Change::kContent);
  return index;
}

int CItemListControl::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return kErr;
  items_.erase(items_.begin() + index);
  // Deleting the selected item clears the selection, and deleting one before it shifts the
  // selection up. The return value is the number of items left.
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  Changed(Change::kContent);
  return GetCount();
}

void CItemListControl::ResetContent() {
  items_.clear();
  selection_ = -1;
  Changed(Change::kContent);
}

std::string CItemListControl::GetItemText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[static_cast<size_t>(index)].text;
}

int CItemListControl::GetItemTextLen(int index) const {
  if (index < 0 || index >= GetCount()) return kErr;
  return static_cast<int>(items_[static_cast<size_t>(index)].text.size());
}

int CItemListControl::Find(int start, std::string_view text, bool exact) const {
  int count = GetCount();
  if (count == 0) return kErr;
  // The search starts just after start and wraps, so start itself is checked last. A start out of
  // range, such as -1, searches from 0. With 5 items and start 3, the order is 4, 0, 1, 2, 3.
  int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    const std::string& item = items_[static_cast<size_t>(i)].text;
    if (exact ? EqualNoCase(item, text) : StartsWithNoCase(item, text)) return i;
  }
  return kErr;
}

int CItemListControl::FindString(int start, std::string_view prefix) const {
  return Find(start, prefix, false);
}

int CItemListControl::FindStringExact(int start, std::string_view text) const {
  return Find(start, text, true);
}

int CItemListControl::SelectString(int start, std::string_view prefix) {
  int index = FindString(start, prefix);
  if (index != kErr) SetCurSel(index);
  return index;
}

int CItemListControl::SetItemData(int index, uintptr_t data) {
  if (index < 0 || index >= GetCount()) return kErr;
  items_[static_cast<size_t>(index)].data = data;
  return 0;
}

uintptr_t CItemListControl::GetItemData(int index) const {
  // An invalid index returns kErr converted to uintptr_t.
  if (index < 0 || index >= GetCount()) return static_cast<uintptr_t>(kErr);
  return items_[static_cast<size_t>(index)].data;
}

// Handles only the up and down arrows; it returns false for other keys so they go elsewhere. With
// no selection, either key selects item 0. A move past either end is consumed without notifying.
// The parent gets the kind's SelChangeCode only after a real move.
bool CItemListControl::DefaultKey(uint32_t vk) {
  if (vk != kVkUp && vk != kVkDown) return false;
  int next = selection_ < 0 ? 0 : selection_ + (vk == kVkDown ? 1 : -1);
  if (next < 0 || next >= GetCount() || next == selection_) return true;
  SetCurSel(next);
  NotifyParent(SelChangeCode());
  return true;
}

void CItemListControl::DescribeState(std::string& line) const {
  line += " count=" + std::to_string(GetCount()) + " selection=" + std::to_string(selection_);
}

void CItemListControl::DescribeContent(std::vector<std::string>& lines) const {
  // Writes one line per item with its index and quoted text.
  for (int i = 0; i < GetCount(); ++i) {
    lines.push_back("item " + std::to_string(i) + ' ' + Quoted(items_[static_cast<size_t>(i)].text));
  }
}

bool CComboBox::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kComboBox, "", style, rect, parent, id);
}

// Combo boxes and list boxes send their own focus codes rather than the kEn codes used by edits.
void CComboBox::OnFocusChange(bool gained) {
  NotifyParent(gained ? kCbnSetFocus : kCbnKillFocus);
}

bool CListBox::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kListBox, "", style, rect, parent, id);
}

void CListBox::OnFocusChange(bool gained) {
  NotifyParent(gained ? kLbnSetFocus : kLbnKillFocus);
}

}  // namespace wlan
