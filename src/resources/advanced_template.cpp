/*
 * Builds the Advanced page's dialog template, with each parameter's label on the left and its
 * control on the right in rows 20 units apart, and registers the page's one string list. The WMM
 * checkbox takes its text from LabelDefault, which yields empty text for an id that
 * kAdvancedLabels lacks.
 */
#include "resources/advanced_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// The radio parameters one under the other; the controls the page never shows (radio, country roaming, basic
// rate) stay in the template hidden, as the page's ids are kept apart from them.
DialogTemplate AdvancedTemplate() {
  using namespace templates;
  using namespace advanced_ids;
  DialogTemplate page = Page(res::kDlgAdvanced, "Configuration::Advanced");
  const std::span<const DialogLabel> labels = kAdvancedLabels;
  // Labels span x 10 to 100, which leaves a 4-unit gap before every box at 104. Each label sits 2
  // units below its box's top so that its text lines up with the box.
  constexpr int kLabelX = 10, kLabelWidth = 90, kBoxX = 104;
  // The height of 60 is the room for the dropped-down list, not the height of the closed box.
  auto combo = [](int id, int y, int width) {
    return Item(WindowKind::kComboBox, id, "", XYWH(kBoxX, y, width, 60), kCbsDropDownList | kWsTabStop);
  };
  auto number = [](int id, int y) {
    return Item(WindowKind::kEdit, id, "", XYWH(kBoxX, y, 60, 12), kEsNumber | kEsAutoHScroll | kWsTabStop);
  };
  // Placed at x 164, flush against the 60-wide number box at 104. The auto-buddy style ties the
  // spin to the control just before it, so each spin must follow its number box in the list.
  auto spin = [](int id, int y) {
    return Item(WindowKind::kSpin, id, "", XYWH(kBoxX + 60, y, 10, 12),
                kUdsSetBuddyInt | kUdsAutoBuddy | kUdsNoThousands);
  };
  auto never_shown = [](DialogItem item) {
    item.hidden = true;
    return item;
  };
  page.items = {
      Label(labels, kPowerSavingLabel, kLabelX, 14, kLabelWidth),
      combo(kPowerSaving, 12, 90),
      Label(labels, kFragmentationLabel, kLabelX, 34, kLabelWidth),
      number(kFragmentation, 32),
      spin(kFragmentationSpin, 32),
      Label(labels, kRtsLabel, kLabelX, 54, kLabelWidth),
      number(kRts, 52),
      spin(kRtsSpin, 52),
      Label(labels, kPreambleLabel, kLabelX, 74, kLabelWidth),
      combo(kPreamble, 72, 90),
      Label(labels, kTxPowerLabel, kLabelX, 94, kLabelWidth),
      combo(kTxPower, 92, 110),
      Item(WindowKind::kCheckBox, kWmm, std::string(LabelDefault(labels, kWmm)), XYWH(kLabelX, 114, 120, 10),
           kBsAutoCheckBox | kWsTabStop),
      never_shown(Item(WindowKind::kRadio, 1176, "Radio On", XYWH(kLabelX, 130, 60, 10), kBsAutoRadioButton)),
      never_shown(Item(WindowKind::kRadio, 1071, "Radio Off", XYWH(80, 130, 60, 10), kBsAutoRadioButton)),
      never_shown(Label(1231, "Country Roaming:", kLabelX, 146, kLabelWidth)),
      never_shown(Item(WindowKind::kComboBox, 1192, "", XYWH(kBoxX, 144, 90, 60), kCbsDropDownList)),
      never_shown(Label(1232, "Basic Rate:", kLabelX, 162, kLabelWidth)),
      never_shown(Item(WindowKind::kComboBox, 1233, "", XYWH(kBoxX, 160, 120, 60), kCbsDropDownList)),
      Item(WindowKind::kButton, kApply, "&Apply", XYWH(166, 176, 50, 13), kBsDefPushButton | kWsTabStop),
      Item(WindowKind::kButton, kCancel, "&Cancel", XYWH(222, 176, 50, 13), kWsTabStop),
  };
  return page;
}

void AddAdvancedStrings(ResourceTable& table) {
  // Three entries separated by newlines, with no trailing newline.
  table.AddString(kStrPowerSavingModes, "Disable\nEnable(Fast)\nEnable(Max)");
}

}  // namespace wlan
