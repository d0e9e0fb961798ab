// Dialog templates, menus and strings as data: one description that both backends build windows from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/types.h"

namespace wlan {

enum class WindowKind {
  kWindow,  // a plain window made by code
  kDialog,  // a top-level dialog from a template
  kPage,    // a property page (a child dialog of its sheet)
  kSheet,   // a property sheet
  // Controls.
  kLabel,
  kPicture,
  kEdit,
  kButton,
  kCheckBox,
  kRadio,
  kGroupBox,
  kComboBox,
  kListBox,
  kListView,
  kProgress,
  kSpin,
  kIpAddress,
  kTree,
  kTab,
  // Placeholders of the program's drawn controls.
  kMeter,
  kHistoryGraph,
  kFlatButton,
  kHyperlink,
};

bool IsControlKind(WindowKind kind);
// Lower-case name used in dumps and logs ("edit", "listview").
std::string_view KindName(WindowKind kind);

// One control of a template. Rectangles are in dialog units; controls are visible and enabled unless said.
struct DialogItem {
  WindowKind kind = WindowKind::kLabel;
  int id = 0;
  std::string text;
  Rect rect;
  uint32_t style = 0;  // kind-specific bits, kWsGroup, kWsTabStop, kWsDisabled
  bool hidden = false;
  // Picture of a picture label or bitmap button; image list of a list view or tree (resource ids).
  int picture = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  Rect rect;  // dialog units; only the size matters for pages
  uint32_t style = 0;
  bool hidden = false;  // the dialog is not shown when created
  std::vector<DialogItem> items;
};

struct MenuTemplateItem {
  std::string text;
  uint32_t command = 0;
  uint32_t flags = 0;  // kMfSeparator, kMfGrayed, kMfChecked; kMfPopup is implied by children
  std::vector<MenuTemplateItem> children;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuTemplateItem> items;
};

// A picture (icon or bitmap) as small pixel rows: each character a key into the palette, ' ' transparent.
struct PaletteEntry {
  char key;
  uint32_t rgb;  // 0xRRGGBB
};

struct PictureDefinition {
  int id = 0;
  bool icon = false;  // an icon (transparent where ' '), else a bitmap (transparent pixels get `background`)
  int width = 0;
  int height = 0;
  uint32_t background = 0xFFFFFF;
  std::span<const PaletteEntry> palette;
  std::span<const std::string_view> rows;  // height rows of width characters
};

// Where the framework finds templates, menus, strings and pictures by resource id.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  virtual const DialogTemplate* FindDialog(int id) const = 0;
  virtual const MenuTemplate* FindMenu(int id) const = 0;
  virtual std::optional<std::string> FindString(int id) const = 0;
  // Nullptr for an id the source has no picture of (the headless backend only names pictures by id). Pure, so
  // a source that wraps another cannot leave the pictures behind.
  virtual const PictureDefinition* FindPicture(int id) const = 0;
  // A text the program shows that is not a resource (a message box, a text set by code), in the language of
  // the resources.
  virtual std::string Localize(std::string_view text) const { return std::string(text); }
};

// A ResourceSource filled by code: the program's resource tables and tests.
class ResourceTable final : public ResourceSource {
 public:
  void AddDialog(DialogTemplate dialog);
  void AddMenu(MenuTemplate menu);
  void AddString(int id, std::string text);
  // Pictures that outlive the table (the program's are static definitions).
  void AddPictures(std::span<const PictureDefinition> pictures);

  const DialogTemplate* FindDialog(int id) const override;
  const MenuTemplate* FindMenu(int id) const override;
  std::optional<std::string> FindString(int id) const override;
  const PictureDefinition* FindPicture(int id) const override;

 private:
  std::map<int, const PictureDefinition*> pictures_;
  std::map<int, std::unique_ptr<DialogTemplate>> dialogs_;
  std::map<int, std::unique_ptr<MenuTemplate>> menus_;
  std::map<int, std::string> strings_;
};

// Dialog units to pixels with the base units of the templates' font (8-point sans serif: 6 x 13).
Rect DialogUnitsToPixels(const Rect& units);

}  // namespace wlan
