/*
 * Builds the Host Information page: an upper group holds the host name in a read-only box and
 * three IP address controls, and a lower group holds the Release and Renew buttons.
 */
#include "resources/host_information_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate HostInformationTemplate() {
  using namespace templates;
  using namespace host_ids;
  DialogTemplate page = Page(res::kDlgHostInformation, "Host Information");
  // Rows are 20 units apart from 24; both groups span x 8 to 272, and Release (40 to 120) and
  // Renew (160 to 240) each keep 32 units to the side.
  constexpr int kLabelX = 20, kLabelWidth = 70, kBoxX = 100, kBoxWidth = 150;
  page.items = {
      Item(WindowKind::kGroupBox, kIpGroup, "IP Information", XYWH(8, 6, 264, 96)),
      Label(kHostNameLabel, "Host Name", kLabelX, 24, kLabelWidth),
      ReadOnlyBox(kHostName, kBoxX, 22, kBoxWidth),
      Label(kAddressLabel, "IP Address", kLabelX, 44, kLabelWidth),
      Item(WindowKind::kIpAddress, kAddress, "", XYWH(kBoxX, 42, kBoxWidth, 13)),
      Label(kMaskLabel, "Subnet Mask", kLabelX, 64, kLabelWidth),
      Item(WindowKind::kIpAddress, kMask, "", XYWH(kBoxX, 62, kBoxWidth, 13)),
      Label(kGatewayLabel, "Default Gateway", kLabelX, 84, kLabelWidth),
      Item(WindowKind::kIpAddress, kGateway, "", XYWH(kBoxX, 82, kBoxWidth, 13)),
      Item(WindowKind::kGroupBox, kConfigurationGroup, "IP Configuration", XYWH(8, 110, 264, 50)),
      Item(WindowKind::kFlatButton, kRelease, "Release", XYWH(40, 128, 80, 22), kWsTabStop),
      Item(WindowKind::kFlatButton, kRenew, "Renew", XYWH(160, 128, 80, 22), kWsTabStop),
  };
  return page;
}

}  // namespace wlan
