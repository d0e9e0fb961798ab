/*
 * Stores tree nodes in a flat vector, found by integer handles taken from an ever-growing
 * next_handle_. Each node records its parent handle and an ordered list of child handles, and the
 * top-level order is kept in roots_. Lookups return 0 when no item matches. Every lookup is a
 * linear scan through Get. Selection changes go through Select, which lets the parent veto and
 * expands the new item's ancestors.
 */
#include "framework/controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/window_dump.h"

namespace wlan {

bool CTreeCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kTree, "", style, rect, parent, id);
}

// Pointers returned here become invalid once items_ grows or shrinks.
CTreeCtrl::Item* CTreeCtrl::Get(int item) {
  for (Item& each : items_) {
    if (each.handle == item) return &each;
  }
  return nullptr;
}

const CTreeCtrl::Item* CTreeCtrl::Get(int item) const {
  return const_cast<CTreeCtrl*>(this)->Get(item);
}

// The mutable overload dereferences Get without a check, so callers must pass kRoot or an existing
// handle.
std::vector<int>& CTreeCtrl::ChildList(int parent) {
  return parent == kRoot ? roots_ : Get(parent)->children;
}

const std::vector<int>* CTreeCtrl::ChildList(int parent) const {
  if (parent == kRoot) return &roots_;
  const Item* item = Get(parent);
  return item ? &item->children : nullptr;
}

// Returns 0 for an unknown parent. kFirst puts the item first among its siblings. Otherwise it
// goes right after the sibling with handle `after`, and any value not found appends it at the end.
int CTreeCtrl::InsertItem(std::string_view text, int image, int selected_image, int parent, int after) {
  if (parent != kRoot && !Get(parent)) return 0;
  Item item;
  item.handle = next_handle_++;
  item.text = std::string(text);
  item.image = image;
  item.selected_image = selected_image;
  item.parent = parent;
  int handle = item.handle;
  items_.push_back(std::move(item));
  // The sibling list is fetched only after push_back, because growing items_ can move the vectors
  // held inside its items.
  std::vector<int>& siblings = ChildList(parent);
  if (after == kFirst) {
    siblings.insert(siblings.begin(), handle);
  } else {
    auto it = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(it == siblings.end() ? siblings.end() : it + 1, handle);
  }
  Changed(Change::kContent);
  return handle;
}

// Walks depth-first, each node before its children, and leaves out `parent` itself. For example, A
// with children B and C, where B has D, yields B, D, C.
void CTreeCtrl::Collect(int parent, std::vector<int>& out) const {
  const std::vector<int>* children = ChildList(parent);
  if (!children) return;
  for (int child : *children) {
    out.push_back(child);
    Collect(child, out);
  }
}

bool CTreeCtrl::DeleteItem(int item) {
  const Item* target = Get(item);
  if (!target) return false;
  // `gone` holds the item and all its descendants. The parent's list is updated while `target` is
  // still valid, before any erase moves items_.
  std::vector<int> gone{item};
  Collect(item, gone);
  std::erase(ChildList(target->parent), item);
  for (int handle : gone) {
    std::erase_if(items_, [handle](const Item& each) { return each.handle == handle; });
    // A deleted selection resets to 0 without any notification.
    if (selected_ == handle) selected_ = 0;
  }
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  selected_ = 0;
  Changed(Change::kContent);
  return true;
}

std::string CTreeCtrl::GetItemText(int item) const {
  const Item* each = Get(item);
  return each ? each->text : std::string();
}

bool CTreeCtrl::SetItemText(int item, std::string_view text) {
  Item* each = Get(item);
  if (!each) return false;
  each->text = std::string(text);
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::GetItemImage(int item, int& image, int& selected_image) const {
  const Item* each = Get(item);
  if (!each) return false;
  image = each->image;
  selected_image = each->selected_image;
  return true;
}

bool CTreeCtrl::SetItemImage(int item, int image, int selected_image) {
  Item* each = Get(item);
  if (!each) return false;
  each->image = image;
  each->selected_image = selected_image;
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::SetItemData(int item, uintptr_t data) {
  Item* each = Get(item);
  if (!each) return false;
  each->data = data;
  return true;
}

uintptr_t CTreeCtrl::GetItemData(int item) const {
  const Item* each = Get(item);
  return each ? each->data : 0;
}

int CTreeCtrl::GetRootItem() const {
  return roots_.empty() ? 0 : roots_.front();
}

int CTreeCtrl::GetParentItem(int item) const {
  const Item* each = Get(item);
  return each ? each->parent : 0;
}

int CTreeCtrl::GetChildItem(int item) const {
  const std::vector<int>* children = ChildList(item);
  return children && !children->empty() ? children->front() : 0;
}

int CTreeCtrl::GetNextSiblingItem(int item) const {
  const Item* each = Get(item);
  if (!each) return 0;
  const std::vector<int>& siblings = *ChildList(each->parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : *(it + 1);
}

int CTreeCtrl::GetPrevSiblingItem(int item) const {
  const Item* each = Get(item);
  if (!each) return 0;
  const std::vector<int>& siblings = *ChildList(each->parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  return (it == siblings.end() || it == siblings.begin()) ? 0 : *(it - 1);
}

bool CTreeCtrl::ItemHasChildren(int item) const {
  return GetChildItem(item) != 0;
}

// Item 0 clears the selection, and re-selecting the current item returns true at once. param
// carries the item's data, which is 0 for item 0.
bool CTreeCtrl::Select(int item, uint32_t action) {
  if (item == selected_) return true;
  if (item != 0 && !Get(item)) return false;
  NotifyInfo info;
  info.code = kTvnSelChanging;
  info.item = item;
  info.old_item = selected_;
  info.action = action;
  info.param = static_cast<LParam>(GetItemData(item));
  if (NotifyParent(info) != 0) return false;
  // The changing handler may have deleted the target, so it is looked up again. Then every
  // ancestor is expanded so the selection is visible.
  if (item != 0 && !Get(item)) return false;
  for (int parent = GetParentItem(item); parent != 0; parent = GetParentItem(parent))
    Get(parent)->expanded = true;
  // old_item is re-read because the handler may have moved the selection.
  info.old_item = selected_;
  selected_ = item;
  Changed(Change::kState);
  info.code = kTvnSelChanged;
  NotifyParent(info);
  return true;
}

bool CTreeCtrl::SelectItem(int item) {
  return Select(item, kTvcUnknown);
}

bool CTreeCtrl::UserSelect(int item) {
  return Select(item, kTvcByMouse);
}

// kExpand and kCollapse set the state, and any other code toggles it. The result is true for any
// existing item, changed or not.
bool CTreeCtrl::Expand(int item, int code) {
  Item* each = Get(item);
  if (!each) return false;
  bool expanded = code == kExpand ? true : code == kCollapse ? false : !each->expanded;
  if (expanded != each->expanded) {
    each->expanded = expanded;
    Changed(Change::kState);
  }
  return true;
}

bool CTreeCtrl::IsExpanded(int item) const {
  const Item* each = Get(item);
  return each && each->expanded;
}

// The list-type argument is ignored; the tree keeps a single image list.
void CTreeCtrl::SetImageList(const CImageList* list, int) {
  images_ = ImageListRef::Of(list);
  Changed(Change::kImages);
}

std::vector<int> CTreeCtrl::ItemsInOrder() const {
  std::vector<int> out;
  Collect(kRoot, out);
  return out;
}

void CTreeCtrl::OnFocusChange(bool gained) {
  NotifyInfo info;
  info.code = gained ? kNmSetFocus : kNmKillFocus;
  NotifyParent(info);
}

void CTreeCtrl::DescribeState(std::string& line) const {
  // The selected text prints as an empty quoted string when nothing is selected.
  line += " items=" + std::to_string(GetCount()) + " selected=" + Quoted(GetItemText(selected_));
}

void CTreeCtrl::DescribeContent(std::vector<std::string>& lines) const {
  for (int handle : ItemsInOrder()) {
    int depth = 0;
    // Indents two spaces per ancestor, so a grandchild of a top-level node starts with four
    // spaces.
    for (int parent = GetParentItem(handle); parent != 0; parent = GetParentItem(parent)) ++depth;
    const Item* item = Get(handle);
    std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + "node " + Quoted(item->text) +
                       " image=" + std::to_string(item->image);
    if (handle == selected_) line += " selected";
    if (item->expanded) line += " expanded";
    lines.push_back(line);
  }
}

}  // namespace wlan
