/*
 * Builds the USB 1.1 warning dialog as data: a 250 by 84 dialog holding an icon, the warning text,
 * an opt-out check box, a default OK button and a hidden Cancel button. The caller gets the
 * finished template by value.
 */
#include "resources/usb_warning_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate USBWarningTemplate() {
  using namespace templates;
  DialogTemplate dialog;
  dialog.id = res::kDlgUSBWarning;
  dialog.caption = "Warning";
  dialog.rect = XYWH(0, 0, 250, 84);
  DialogItem icon = Item(WindowKind::kPicture, kStatic, "", XYWH(10, 10, 20, 20), kSsIcon);
  icon.picture = res::kIconUSBWarning;
  DialogItem cancel = Item(WindowKind::kButton, kIdCancel, "Cancel", XYWH(136, 62, 50, 14));
  // The Cancel button stays in the template but is not shown, so OK is the only button on screen.
  cancel.hidden = true;
  dialog.items = {
      icon,
      Item(WindowKind::kLabel, kStatic,
           "This USB port only support USB1.1 standard and only allow\nlimited wireless LAN data rate up to "
           "11Mbps (IEEE 802.11b).",
           XYWH(38, 10, 204, 26)),
      Item(WindowKind::kCheckBox, kUSBWarningCheck, "Do not show this message again", XYWH(38, 42, 204, 10),
           kBsAutoCheckBox | kWsTabStop),
      Item(WindowKind::kButton, kIdOk, "OK", XYWH(190, 62, 50, 14), kBsDefPushButton | kWsTabStop),
      cancel,
  };
  return dialog;
}

}  // namespace wlan
