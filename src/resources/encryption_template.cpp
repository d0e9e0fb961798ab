/*
 * Builds the Encryption page's dialog template and registers the strings that its lists, key hints
 * and captions use. Several controls start hidden: the 802.1X key checkbox, and the pre-shared key
 * label, edit and hint, which share rows with the EAP type list and the Configuration button. The
 * list strings hold one entry per line, each followed by a newline.
 */
#include "resources/encryption_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// Authentication and data encryption on top, the WEP key group in the middle, the WPA group below it; the
// pre-shared key controls share the WPA group's room with the EAP controls (one set is hidden).
DialogTemplate EncryptionTemplate() {
  using namespace templates;
  using namespace encryption_ids;
  DialogTemplate page = Page(res::kDlgEncryption, "Configuration::Encryption");
  const std::span<const DialogLabel> labels = kEncryptionLabels;
  auto combo = [](int id, int x, int y, int width) {
    return Item(WindowKind::kComboBox, id, "", XYWH(x, y, width, 60), kCbsDropDownList | kWsTabStop);
  };
  // The style argument is OR-ed onto the common edit styles; the pre-shared key edit passes
  // kEsPassword to mask its text.
  auto edit = [](int id, int x, int y, int width, uint32_t style = 0) {
    return Item(WindowKind::kEdit, id, "", XYWH(x, y, width, 12), kEsAutoHScroll | kWsTabStop | style);
  };
  // Sits at x 170, right of the data encryption list (112 + 50 = 162) in the same row, and starts
  // hidden.
  DialogItem via_8021x =
      Item(WindowKind::kCheckBox, kKeyVia8021x, "The key is provided via 802.1x authentication",
           XYWH(170, 30, 104, 10), kBsAutoCheckBox | kWsTabStop);
  via_8021x.hidden = true;
  // The pre-shared key label and edit sit at y 150 and 148, the same rows as the EAP type label
  // and list, so the page must show only one of the two sets at a time.
  DialogItem psk_label = Label(kPresharedKeyLabel, "Pre-shared Key:", 10, 150, 62);
  DialogItem psk = edit(kPresharedKey, 74, 148, 196, kEsPassword);
  DialogItem psk_hint = Label(kPresharedKeyHint, "(8 to 63 characters)", 74, 162, 196);
  for (DialogItem* item : {&psk_label, &psk, &psk_hint}) item->hidden = true;
  // Item order is also the tab order and the radio grouping. The Hex radio carries kWsGroup to
  // open the group and ASCII follows it, so the two must stay in this order. The two hint labels
  // start with the texts of the first kKeyHints entry.
  page.items = {
      Item(WindowKind::kGroupBox, kSecurityGroup, std::string(LabelDefault(labels, kSecurityGroup)),
           XYWH(4, 2, 272, 44)),
      Label(labels, kAuthenticationLabel, 10, 15, 100),
      combo(kAuthentication, 112, 13, 80),
      Label(labels, kDataEncryptionLabel, 10, 31, 100),
      combo(kDataEncryption, 112, 29, 50),
      via_8021x,
      Item(WindowKind::kGroupBox, kKeyGroup, std::string(LabelDefault(labels, kKeyGroup)),
           XYWH(4, 48, 272, 84)),
      Label(labels, kKeyIndexLabel, 10, 61, 40),
      combo(kKeyIndex, 52, 59, 36),
      Label(labels, kKeyLengthLabel, 100, 61, 50),
      combo(kKeyLength, 152, 59, 60),
      Item(WindowKind::kRadio, kHexRadio, "Hex", XYWH(10, 77, 40, 10),
           kBsAutoRadioButton | kWsGroup | kWsTabStop),
      Label(kHexHint, std::string(kKeyHints[0].hex.text), 52, 77, 200),
      edit(kHexEdit, 52, 88, 218),
      Item(WindowKind::kRadio, kAsciiRadio, "ASCII", XYWH(10, 104, 40, 10), kBsAutoRadioButton),
      Label(kAsciiHint, std::string(kKeyHints[0].ascii.text), 52, 104, 200),
      edit(kAsciiEdit, 52, 115, 218),
      Item(WindowKind::kGroupBox, kWpaGroup, "WPA Setting", XYWH(4, 134, 272, 40)),
      Label(kEapTypeLabel, "EAP Type:", 10, 150, 40),
      combo(kEapType, 52, 148, 60),
      Item(WindowKind::kButton, kConfiguration, "Configuration", XYWH(120, 147, 60, 14), kWsTabStop),
      psk_label,
      psk,
      psk_hint,
      Item(WindowKind::kButton, kApply, "&Apply", XYWH(166, 176, 50, 13), kBsDefPushButton | kWsTabStop),
      Item(WindowKind::kButton, kCancel, "&Cancel", XYWH(222, 176, 50, 13), kWsTabStop),
  };
  return page;
}

void AddEncryptionStrings(ResourceTable& table) {
  using namespace encryption_strings;
  // Seven entries; the first three repeat kAuthenticationWithoutWpa, which holds only Open, Shared
  // and Auto.
  table.AddString(kAuthenticationWithWpa, "Open\nShared\nAuto\nWPA\nWPA-PSK\nWPA2\nWPA2-PSK\n");
  table.AddString(kWepOrNone, "WEP\nNone\n");
  table.AddString(kEapTypes, "TLS\nPEAP\n");
  table.AddString(kKeyIndexes, "1\n2\n3\n4\n");
  table.AddString(kKeyLengths, "64bits\n128bits\n256bits\n");
  table.AddString(kAuthenticationWithoutWpa, "Open\nShared\nAuto\n");
  // For each key length the hex count is twice the character count, since one character takes two
  // hex digits: 5 and 10 for 64 bits, 13 and 26 for 128, 29 and 58 for 256.
  table.AddString(kAsciiHint64, "(5 character values required)");
  table.AddString(kAsciiHint128, "(13 character values required)");
  table.AddString(kHexHint64, "(10 hexadecimal values required)");
  table.AddString(kHexHint128, "(26 hexadecimal values required)");
  table.AddString(kHexHint256, "[58 hexadecimal values required)");
  table.AddString(kAsciiHint256, "[29 character values required)");
  table.AddString(kTkipOrAes, "TKIP\nAES\n");
  table.AddString(kWpaCaption, "WPA Setting");
  table.AddString(kDot1xCaption, "802.1x Setting");
  table.AddString(kWpa2PskWord, "WPA2PSK");
  table.AddString(kWpaWord, "WPA");
  table.AddString(kWpaPskWord, "WPAPSK");
  table.AddString(kWpa2Word, "WPA2");
  table.AddString(kNoneWord, "None");
  table.AddString(kWepWord, "WEP");
  table.AddString(kTkipWord, "TKIP");
  table.AddString(kAesWord, "AES");
  table.AddString(kWpa2Caption, "WPA2 Setting");
}

}  // namespace wlan
