/*
 * CMenu keeps its items in a vector, where each item is a command, a separator or a submenu that
 * it owns through a unique_ptr. Fill builds that tree recursively from a MenuTemplate. Items are
 * found either by position in this menu or by command id, and the id searches of FindCommand,
 * DeleteMenu and IsChoosable descend into submenus. A menu refuses additions until CreatePopupMenu
 * or LoadMenu marks it created, and DestroyMenu empties it again. TrackPopupMenu hands the menu to
 * the backend and keeps the answer only if IsChoosable confirms it, then returns it or posts it to
 * the owner.
 */
#include "framework/menu.h"

#include "framework/ui.h"
#include "framework/window_dump.h"
#include "framework/wnd.h"

namespace wlan {
namespace {

// Depth-first: a template item with children becomes a submenu, which is filled before it is
// appended. kMfPopup is taken out of its flags because AppendPopup sets that bit itself, while
// InsertMenu (reached through AppendMenu) refuses any item that carries it.
void Fill(CMenu& menu, const std::vector<MenuTemplateItem>& items) {
  for (const MenuTemplateItem& item : items) {
    if (!item.children.empty()) {
      auto popup = std::make_unique<CMenu>();
      popup->CreatePopupMenu();
      Fill(*popup, item.children);
      menu.AppendPopup(item.text, std::move(popup), item.flags & ~kMfPopup);
    } else {
      menu.AppendMenu(item.flags, item.command, item.text);
    }
  }
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

// Also clears any earlier items, so calling it on a filled menu leaves it empty; it cannot fail.
bool CMenu::CreatePopupMenu() {
  items_.clear();
  created_ = true;
  return true;
}

bool CMenu::LoadMenu(const Ui& ui, int id) {
  const MenuTemplate* menu = ui.FindMenu(id);
  return menu && LoadMenu(*menu);
}

// The template's items replace whatever the menu held, since CreatePopupMenu clears the menu
// first.
bool CMenu::LoadMenu(const MenuTemplate& menu) {
  CreatePopupMenu();
  Fill(*this, menu.items);
  return true;
}

bool CMenu::DestroyMenu() {
  bool was = created_;
  items_.clear();
  created_ = false;
  return was;
}

bool CMenu::AppendMenu(uint32_t flags, uint32_t id, std::string_view text) {
  // Appending is inserting by position at the current size, which InsertMenu turns into a push at
  // the end.
  return InsertMenu(static_cast<uint32_t>(items_.size()), flags | kMfByPosition, id, text);
}

bool CMenu::AppendPopup(std::string_view text, std::unique_ptr<CMenu> popup, uint32_t flags) {
  if (!created_ || !popup || GetMenuItemCount() >= kMaxItems) return false;
  Item item;
  item.text = std::string(text);
  // kMfByPosition only steers lookups and is never stored on an item.
  item.flags = (flags | kMfPopup) & ~kMfByPosition;
  item.popup = std::move(popup);
  items_.push_back(std::move(item));
  return true;
}

bool CMenu::InsertMenu(uint32_t position, uint32_t flags, uint32_t id, std::string_view text) {
  // Submenus can only be added through AppendPopup, so flags carrying kMfPopup are refused here.
  if (!created_ || GetMenuItemCount() >= kMaxItems || (flags & kMfPopup)) return false;
  size_t index = items_.size();
  if (flags & kMfByPosition) {
    // A position at or past the end leaves index at the end, so the item is appended: with 3
    // items, position 7 inserts the fourth item.
    if (position < items_.size()) index = position;
  } else {
    // By command id, the new item goes before the first plain item of this menu with that id; if
    // nothing matches, nothing is inserted.
    bool found = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!(items_[i].flags & kMfPopup) && items_[i].id == position) {
        index = i;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  Item item;
  item.flags = flags & ~kMfByPosition;
  // A separator keeps neither text nor id, so id lookups never match it.
  if (!(item.flags & kMfSeparator)) {
    item.text = std::string(text);
    item.id = id;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return true;
}

CMenu::Item* CMenu::FindCommand(uint32_t command) {
  // Searches depth-first, submenus before the items that follow them, so when an id repeats the
  // first match in display order wins.
  for (Item& item : items_) {
    if (item.popup) {
      if (Item* inner = item.popup->FindCommand(command)) return inner;
    } else if (!(item.flags & kMfSeparator) && item.id == command) {
      return &item;
    }
  }
  return nullptr;
}

CMenu::Item* CMenu::FindItem(uint32_t item, uint32_t flags) {
  // By position, the index counts only this menu's own items; otherwise the id is searched through
  // the whole tree.
  if (flags & kMfByPosition) return item < items_.size() ? &items_[item] : nullptr;
  return FindCommand(item);
}

const CMenu::Item* CMenu::FindItem(uint32_t item, uint32_t flags) const {
  return const_cast<CMenu*>(this)->FindItem(item, flags);
}

bool CMenu::ModifyMenu(uint32_t position, uint32_t flags, uint32_t id, std::string_view text) {
  Item* item = FindItem(position, flags);
  if (!item) return false;
  // The submenu survives only when the item has one and the new flags ask for kMfPopup. Otherwise
  // it is dropped and the item becomes a command with the new id, so passing kMfPopup for a
  // command item stores no popup bit.
  bool keep_popup = item->popup && (flags & kMfPopup);
  item->flags = (flags & ~kMfByPosition) | (keep_popup ? kMfPopup : 0);
  if (!keep_popup) {
    item->popup.reset();
    item->flags &= ~kMfPopup;
    item->id = id;
  }
  item->text = (item->flags & kMfSeparator) ? std::string() : std::string(text);
  return true;
}

bool CMenu::DeleteMenu(uint32_t position, uint32_t flags) {
  if (flags & kMfByPosition) {
    if (position >= items_.size()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
  }
  // By id, the search enters each submenu before comparing later items, and removes at most one
  // item.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].popup) {
      if (items_[i].popup->DeleteMenu(position, flags)) return true;
    } else if (!(items_[i].flags & kMfSeparator) && items_[i].id == position) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

uint32_t CMenu::EnableMenuItem(uint32_t item, uint32_t flags) {
  Item* target = FindItem(item, flags);
  if (!target) return 0xFFFFFFFF;
  uint32_t old = target->flags & (kMfGrayed | kMfDisabled);
  // Only the gray and disable bits of flags are taken; the by-position bit and any others are
  // ignored here.
  target->flags = (target->flags & ~(kMfGrayed | kMfDisabled)) | (flags & (kMfGrayed | kMfDisabled));
  return old;
}

uint32_t CMenu::CheckMenuItem(uint32_t item, uint32_t flags) {
  Item* target = FindItem(item, flags);
  if (!target) return 0xFFFFFFFF;
  uint32_t old = target->flags & kMfChecked;
  target->flags = (target->flags & ~kMfChecked) | (flags & kMfChecked);
  return old;
}

bool CMenu::SetMenuItemBitmaps(uint32_t position, uint32_t flags, int unchecked, int checked) {
  Item* target = FindItem(position, flags);
  if (!target) return false;
  target->bitmap_unchecked = unchecked;
  target->bitmap_checked = checked;
  return true;
}

uint32_t CMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return 0;
  const Item& item = items_[static_cast<size_t>(position)];
  if (item.popup) return 0xFFFFFFFF;
  return item.id;
}

uint32_t CMenu::GetMenuState(uint32_t item, uint32_t flags) const {
  const Item* target = FindItem(item, flags);
  if (!target) return 0xFFFFFFFF;
  // The state keeps only the item's display bits. For a submenu, its item count goes into bits 8
  // and up, so a popup with 3 items reports kMfPopup | 0x300.
  uint32_t state = target->flags & (kMfGrayed | kMfDisabled | kMfChecked | kMfSeparator | kMfPopup);
  if (target->popup) state |= static_cast<uint32_t>(target->popup->GetMenuItemCount()) << 8;
  return state;
}

std::string CMenu::GetMenuString(uint32_t item, uint32_t flags) const {
  const Item* target = FindItem(item, flags);
  return target ? target->text : std::string();
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return nullptr;
  return items_[static_cast<size_t>(position)].popup.get();
}

bool CMenu::IsChoosable(uint32_t command) const {
  // Id 0 is the backend's "nothing chosen" and never counts as a command.
  if (command == 0) return false;
  for (const Item& item : items_) {
    // A grayed or disabled submenu makes every command below it unchoosable, even the enabled
    // ones.
    if (item.flags & (kMfGrayed | kMfDisabled)) continue;
    if (item.popup) {
      if (item.popup->IsChoosable(command)) return true;
    } else if (!(item.flags & kMfSeparator) && item.id == command) {
      return true;
    }
  }
  return false;
}

uint32_t CMenu::TrackPopupMenu(uint32_t flags, int x, int y, CWnd* owner) const {
  // A menu that was never created, or an owner without a live window or Ui, shows nothing and
  // counts as no choice.
  if (!created_ || !owner || !owner->IsWindow() || !owner->GetUi()) return 0;
  uint32_t command = owner->GetUi()->Backend().TrackPopupMenu(*this, flags, {x, y}, owner);
  // The backend's answer is checked against the menu, so an id that is absent, grayed or disabled
  // becomes no choice.
  if (command != 0 && !IsChoosable(command)) command = 0;
  // With kTpmReturnCmd nothing is posted, whether or not kTpmNoNotify is set.
  if (flags & kTpmReturnCmd) return command;
  if (command == 0) return 0;
  // The owner is checked again before posting, and the command is posted rather than sent, so it
  // is handled after tracking returns; the result is 1 whenever something was chosen.
  if (!(flags & kTpmNoNotify) && owner->IsWindow())
    owner->PostMessage(kWmCommand, MakeWParam(static_cast<uint16_t>(command), 0), 0);
  return 1;
}

void CMenu::Describe(std::string& out, int indent) const {
  for (const Item& item : items_) {
    // Two spaces per nesting level; a separator line shows only "----".
    out += std::string(static_cast<size_t>(indent) * 2, ' ');
    if (item.flags & kMfSeparator) {
      out += "----\n";
      continue;
    }
    out += Quoted(item.text);
    // Submenus show no id, and only the unchecked bitmap is printed.
    if (!item.popup) out += ' ' + std::to_string(item.id);
    if (item.flags & kMfGrayed) out += " grayed";
    if (item.flags & kMfDisabled) out += " disabled";
    if (item.flags & kMfChecked) out += " checked";
    if (item.bitmap_unchecked != 0) out += " bitmap=" + std::to_string(item.bitmap_unchecked);
    out += '\n';
    if (item.popup) item.popup->Describe(out, indent + 1);
  }
}

std::string CMenu::Describe() const {
  std::string out;
  Describe(out, 0);
  return out;
}

}  // namespace wlan
