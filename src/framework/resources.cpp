/*
 * Implements the kind helpers and the in-memory ResourceTable. Dialogs and menus are moved into
 * heap objects the table owns, strings are held by value, and pictures are held only as pointers
 * into storage the caller keeps alive. Each Add call replaces any earlier entry with the same id,
 * and each Find call returns nullptr or nullopt for an id never added.
 */
#include "framework/resources.h"

namespace wlan {

// Only the four top-level and page kinds are not controls; every other kind, the drawn-control
// placeholders included, falls to the default branch and counts as one.
bool IsControlKind(WindowKind kind) {
  switch (kind) {
    case WindowKind::kWindow:
    case WindowKind::kDialog:
    case WindowKind::kPage:
    case WindowKind::kSheet:
      return false;
    default:
      return true;
  }
}

std::string_view KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::kWindow:
      return "window";
    case WindowKind::kDialog:
      return "dialog";
    case WindowKind::kPage:
      return "page";
    case WindowKind::kSheet:
      return "sheet";
    case WindowKind::kLabel:
      return "label";
    case WindowKind::kPicture:
      return "picture";
    case WindowKind::kEdit:
      return "edit";
    case WindowKind::kButton:
      return "button";
    case WindowKind::kCheckBox:
      return "checkbox";
    case WindowKind::kRadio:
      return "radio";
    case WindowKind::kGroupBox:
      return "group";
    case WindowKind::kComboBox:
      return "combo";
    case WindowKind::kListBox:
      return "listbox";
    case WindowKind::kListView:
      return "listview";
    case WindowKind::kProgress:
      return "progress";
    case WindowKind::kSpin:
      return "spin";
    case WindowKind::kIpAddress:
      return "ipaddress";
    case WindowKind::kTree:
      return "tree";
    case WindowKind::kTab:
      return "tab";
    case WindowKind::kMeter:
      return "meter";
    case WindowKind::kHistoryGraph:
      return "graph";
    case WindowKind::kFlatButton:
      return "flatbutton";
    case WindowKind::kHyperlink:
      return "hyperlink";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to WindowKind.
  return "window";
}

void ResourceTable::AddDialog(DialogTemplate dialog) {
  // The id is read before dialog is moved into the new object.
  int id = dialog.id;
  // Replacing an id destroys the earlier template, so a pointer FindDialog returned for it stops
  // being valid.
  dialogs_[id] = std::make_unique<DialogTemplate>(std::move(dialog));
}

void ResourceTable::AddMenu(MenuTemplate menu) {
  int id = menu.id;
  menus_[id] = std::make_unique<MenuTemplate>(std::move(menu));
}

void ResourceTable::AddString(int id, std::string text) {
  strings_[id] = std::move(text);
}

const DialogTemplate* ResourceTable::FindDialog(int id) const {
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

const MenuTemplate* ResourceTable::FindMenu(int id) const {
  auto it = menus_.find(id);
  return it == menus_.end() ? nullptr : it->second.get();
}

void ResourceTable::AddPictures(std::span<const PictureDefinition> pictures) {
  // Stores the address of each element, so the span's storage must outlive the table; with a
  // repeated id, the later element wins.
  for (const PictureDefinition& picture : pictures) pictures_[picture.id] = &picture;
}

const PictureDefinition* ResourceTable::FindPicture(int id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : it->second;
}

std::optional<std::string> ResourceTable::FindString(int id) const {
  auto it = strings_.find(id);
  // A missing id gives nullopt, which is distinct from a string that was added empty.
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

Rect DialogUnitsToPixels(const Rect& units) {
  // Horizontal units are a quarter of the 6-pixel base width and vertical ones an eighth of the
  // 13-pixel height, truncated toward zero: x 10 gives 15, y 10 gives 130 / 8 = 16.
  auto x = [](int v) { return v * 6 / 4; };
  auto y = [](int v) { return v * 13 / 8; };
  return {x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

}  // namespace wlan
