/*
 * Builds the version information page from Page and a list of controls: a logo bitmap, and a group
 * box whose caption is the language table's default text for kGroup. Below it are three rows, each
 * a label and an empty value label, then the web link. The support label and mail link are present
 * but hidden. Label texts and ids come from kVersionLabels, looked up through Label and
 * LabelDefault.
 */
#include "resources/version_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// The logo on top, the adapter's values in their group, the maker's link below; the support line stays
// hidden.
DialogTemplate VersionTemplate() {
  using namespace templates;
  using namespace version_ids;
  DialogTemplate page = Page(res::kDlgVersion, "Version Information");
  const std::span<const DialogLabel> labels = kVersionLabels;
  // Labels sit in a left column at x 20, 80 wide, and values at x 104, 150 wide, so each value
  // starts 4 units past the end of its label.
  constexpr int kLabelX = 20, kLabelWidth = 80, kValueX = 104, kValueWidth = 150;
  DialogItem logo = Item(WindowKind::kPicture, kLogo, "", XYWH(8, 6, 264, 40), kSsBitmap);
  logo.picture = res::kBmpLogo;
  DialogItem support = Label(labels, kSupportLabel, kLabelX, 152, kLabelWidth);
  support.hidden = true;
  DialogItem mail =
      Item(WindowKind::kHyperlink, kMailLink, kSupportMailAddress, XYWH(kValueX, 152, kValueWidth, 10));
  mail.hidden = true;
  page.items = {
      logo,
      Item(WindowKind::kGroupBox, kGroup, std::string(LabelDefault(labels, kGroup)), XYWH(8, 52, 264, 70)),
      Label(labels, kDriverLabel, kLabelX, 68, kLabelWidth),
      Label(kDriverVersion, "", kValueX, 68, kValueWidth),
      Label(labels, kUtilityLabel, kLabelX, 84, kLabelWidth),
      Label(kUtilityVersion, "", kValueX, 84, kValueWidth),
      Label(labels, kMacLabel, kLabelX, 100, kLabelWidth),
      Label(kMacAddress, "", kValueX, 100, kValueWidth),
      Label(labels, kVisitLabel, kLabelX, 136, kLabelWidth),
      Item(WindowKind::kHyperlink, kWebLink, kMakerWebAddress, XYWH(kValueX, 136, kValueWidth, 10)),
      support,
      mail,
  };
  return page;
}

}  // namespace wlan
