/*
 * Builds the 802.1X settings dialog template: a read-only protocol field, a certificate list
 * inside its group box, user name and masked password fields, and OK and Cancel buttons.
 */
#include "resources/dot1x_setting_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate Dot1xSettingTemplate() {
  using namespace templates;
  using namespace dot1x_ids;
  // Filled in directly with its id, its caption and a 250 by 132 frame, where the pages go through
  // Page.
  DialogTemplate dialog;
  dialog.id = res::kDlgDot1xSetting;
  dialog.caption = "WPA Setting";
  dialog.rect = XYWH(0, 0, 250, 132);
  dialog.items = {
      Label(kStatic, "Protocol:", 10, 12, 60),
      Item(WindowKind::kEdit, kProtocol, "", XYWH(74, 10, 60, 12), kEsReadOnly | kEsAutoHScroll),
      Item(WindowKind::kGroupBox, kCertificateGroup, "Certificate", XYWH(6, 28, 238, 32)),
      Item(WindowKind::kComboBox, kCertificates, "", XYWH(12, 40, 226, 80), kCbsDropDownList | kWsTabStop),
      Label(kStatic, "User Name:", 10, 70, 60),
      Item(WindowKind::kEdit, kUserName, "", XYWH(74, 68, 166, 12), kEsAutoHScroll | kWsTabStop),
      Label(kStatic, "Password:", 10, 88, 60),
      Item(WindowKind::kEdit, kPassword, "", XYWH(74, 86, 166, 12),
           kEsPassword | kEsAutoHScroll | kWsTabStop),
      Item(WindowKind::kButton, kIdOk, "OK", XYWH(132, 110, 50, 14), kBsDefPushButton | kWsTabStop),
      Item(WindowKind::kButton, kIdCancel, "Cancel", XYWH(188, 110, 50, 14), kWsTabStop),
  };
  return dialog;
}

}  // namespace wlan
