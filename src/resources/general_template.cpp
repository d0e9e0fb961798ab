/*
 * Builds the General page's template: a label column and a box column for the profile, SSID, mode,
 * channel and rate rows, then Apply and Cancel at the bottom, and six controls that are created
 * hidden.
 */
#include "resources/general_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// Profile selection (main sheet) and profile name (profile-edit sheet) share the first row; the settings
// follow, Apply and Cancel at the bottom right.
DialogTemplate GeneralTemplate() {
  using namespace templates;
  using namespace general_ids;
  DialogTemplate page = Page(res::kDlgGeneral, "Configuration::General");
  // Rows are 24 units apart, and each label sits 2 units below the top of its box, so a label at
  // 14 lines up with a box at 12.
  constexpr int kLabelX = 12, kLabelWidth = 70, kBoxX = 90, kBoxWidth = 150;
  // The hidden combo boxes further down take the drop-down style alone, without the tab stop.
  constexpr uint32_t kList = kCbsDropDownList | kWsTabStop;
  // The labels span lets Label take each text from kGeneralLabels; the profile selection label has
  // no entry there, so its text is written out in the call.
  const std::span<const DialogLabel> labels = kGeneralLabels;
  // Takes the item by value and returns the changed copy, so it can wrap an Item or Label call
  // right inside the list.
  auto hidden = [](DialogItem item) {
    item.hidden = true;
    return item;
  };
  page.items = {
      Label(kProfileSelectionLabel, "Profile Selection", kLabelX, 14, kLabelWidth),
      Item(WindowKind::kComboBox, kProfileSelection, "", XYWH(kBoxX, 12, kBoxWidth, 100), kList),
      Label(labels, kProfileNameLabel, kLabelX, 14, kLabelWidth),
      Item(WindowKind::kEdit, kProfileName, "", XYWH(kBoxX, 12, kBoxWidth, 12), kEsAutoHScroll | kWsTabStop),
      Label(labels, kSSIDLabel, kLabelX, 38, kLabelWidth),
      Item(WindowKind::kEdit, kSSID, "", XYWH(kBoxX, 36, kBoxWidth, 12), kEsAutoHScroll | kWsTabStop),
      Label(labels, kModeLabel, kLabelX, 62, kLabelWidth),
      Item(WindowKind::kComboBox, kMode, "", XYWH(kBoxX, 60, kBoxWidth, 60), kList),
      Label(labels, kChannelLabel, kLabelX, 86, kLabelWidth),
      Item(WindowKind::kComboBox, kChannel, "", XYWH(kBoxX, 84, 60, 120), kList),
      Label(labels, kRateLabel, kLabelX, 110, kLabelWidth),
      Item(WindowKind::kComboBox, kRate, "", XYWH(kBoxX, 108, 80, 120), kList),
      Item(WindowKind::kButton, kApply, "&Apply", XYWH(152, 166, 56, 14), kBsDefPushButton | kWsTabStop),
      Item(WindowKind::kButton, kCancel, "&Cancel", XYWH(214, 166, 56, 14), kWsTabStop),
      hidden(Item(WindowKind::kButton, kOk, "&OK", XYWH(90, 166, 56, 14))),
      hidden(Label(kBandText, "2.4MHz 54Mbps", kBoxX, 132, 80)),
      hidden(Label(kRegionLabel, "Country Region", kLabelX, 134, kLabelWidth)),
      hidden(Item(WindowKind::kComboBox, kRegion, "", XYWH(kBoxX, 132, kBoxWidth, 80), kCbsDropDownList)),
      hidden(Label(kInterfaceLabel, "User Interface", kLabelX, 150, kLabelWidth)),
      hidden(Item(WindowKind::kComboBox, kInterface, "", XYWH(kBoxX, 148, kBoxWidth, 80), kCbsDropDownList)),
  };
  return page;
}

}  // namespace wlan
