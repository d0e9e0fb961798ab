// CMenu: a popup menu built from a menu resource or by code, tracked through the backend.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resources.h"
#include "framework/types.h"

namespace wlan {

class CWnd;
class Ui;

class CMenu {
 public:
  // A bound on items per menu, so a runaway list cannot grow a menu without end.
  static constexpr int kMaxItems = 1024;

  struct Item {
    std::string text;
    uint32_t id = 0;
    uint32_t flags = 0;  // kMfSeparator, kMfGrayed, kMfDisabled, kMfChecked, kMfPopup
    std::unique_ptr<CMenu> popup;
    int bitmap_unchecked = 0;
    int bitmap_checked = 0;
  };

  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  bool CreatePopupMenu();
  // The menu resource's top-level items; false if ui has no such menu.
  bool LoadMenu(const Ui& ui, int id);
  bool LoadMenu(const MenuTemplate& menu);
  bool DestroyMenu();
  bool IsCreated() const { return created_; }

  bool AppendMenu(uint32_t flags, uint32_t id = 0, std::string_view text = {});
  // Appends a submenu, taking it over.
  bool AppendPopup(std::string_view text, std::unique_ptr<CMenu> popup, uint32_t flags = 0);
  // position is a position with kMfByPosition, else a command id (searched in submenus too). Inserting at a
  // position past the end appends.
  bool InsertMenu(uint32_t position, uint32_t flags, uint32_t id = 0, std::string_view text = {});
  // Replaces text, id and flags; a submenu stays when the new flags keep kMfPopup.
  bool ModifyMenu(uint32_t position, uint32_t flags, uint32_t id = 0, std::string_view text = {});
  bool DeleteMenu(uint32_t position, uint32_t flags);
  // Returns the previous state (kMfGrayed | kMfDisabled bits), or 0xFFFFFFFF if there is no such item.
  uint32_t EnableMenuItem(uint32_t item, uint32_t flags);
  uint32_t CheckMenuItem(uint32_t item, uint32_t flags);
  bool SetMenuItemBitmaps(uint32_t position, uint32_t flags, int unchecked, int checked);

  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  // -1 for a submenu, 0 for a separator or no such item.
  uint32_t GetMenuItemID(int position) const;
  uint32_t GetMenuState(uint32_t item, uint32_t flags) const;
  std::string GetMenuString(uint32_t item, uint32_t flags) const;
  CMenu* GetSubMenu(int position) const;
  const std::vector<Item>& Items() const { return items_; }

  // A command item that is neither grayed nor disabled, anywhere in the menu.
  bool IsChoosable(uint32_t command) const;
  // Shows the menu for owner and waits for the choice. With kTpmReturnCmd returns the command id (0: none);
  // otherwise posts WM_COMMAND with it to owner and returns non-zero when something was chosen.
  uint32_t TrackPopupMenu(uint32_t flags, int x, int y, CWnd* owner) const;
  // One line per item, submenus indented: "  \"&Open\" 32774 grayed".
  std::string Describe() const;

 private:
  Item* FindItem(uint32_t item, uint32_t flags);
  const Item* FindItem(uint32_t item, uint32_t flags) const;
  Item* FindCommand(uint32_t command);
  void Describe(std::string& out, int indent) const;

  bool created_ = false;
  std::vector<Item> items_;
};

}  // namespace wlan
