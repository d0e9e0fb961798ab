#include "resources/program_resources.h"

#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "ui/controls/progress_dialog.h"

namespace wlan {
namespace {

// Every page of the main sheet has the same size; the pages fill in their controls as they are built.
constexpr Rect kPageRect{0, 0, 280, 190};

DialogTemplate Page(int id, std::string caption) {
  DialogTemplate page;
  page.id = id;
  page.caption = std::move(caption);
  page.rect = kPageRect;
  return page;
}

// A static frame that marks where a page draws something of its own.
constexpr uint32_t kSsEtchedFrame = 0x0012;
constexpr int kStatic = -1;

DialogItem Item(WindowKind kind, int id, std::string text, Rect rect, uint32_t style = 0) {
  DialogItem item;
  item.kind = kind;
  item.id = id;
  item.text = std::move(text);
  item.rect = rect;
  item.style = style;
  return item;
}

DialogItem Label(int id, std::string text, int x, int y, int width) {
  return Item(WindowKind::kLabel, id, std::move(text), XYWH(x, y, width, 10));
}

DialogItem ReadOnlyBox(int id, int x, int y, int width) {
  return Item(WindowKind::kEdit, id, "", XYWH(x, y, width, 12), kEsReadOnly | kEsAutoHScroll);
}

// Status: link state boxes on top, the two meters in their group, frame counts with their graphs below.
DialogTemplate StatusPage() {
  DialogTemplate page = Page(res::kDlgStatus, "Status");
  constexpr int kLabelX = 8, kLabelWidth = 68, kBoxX = 80, kBoxWidth = 190;
  page.items = {
      Label(1062, "Profile name:", kLabelX, 10, kLabelWidth),
      ReadOnlyBox(1001, kBoxX, 8, kBoxWidth),
      Label(1063, "SSID:", kLabelX, 26, kLabelWidth),
      ReadOnlyBox(1002, kBoxX, 24, kBoxWidth),
      Label(1198, "Link Status:", kLabelX, 42, kLabelWidth),
      ReadOnlyBox(1009, kBoxX, 40, kBoxWidth),
      Label(1023, "Network Type:", kLabelX, 58, kLabelWidth),
      ReadOnlyBox(1024, kBoxX, 56, kBoxWidth),
      Label(kStatic, "Security Type:", kLabelX, 74, kLabelWidth),
      ReadOnlyBox(1285, kBoxX, 72, kBoxWidth),
      Label(1006, "Channel:", kLabelX, 90, kLabelWidth),
      ReadOnlyBox(1007, kBoxX, 88, 60),
      Label(1003, "TxRate:", 150, 90, 40),
      ReadOnlyBox(1004, 195, 88, 75),
      Item(WindowKind::kGroupBox, 1010, "Link Quality/Signal Strength", XYWH(kLabelX, 104, 262, 42)),
      Label(1194, "Link Quality", 14, 117, 62),
      Item(WindowKind::kMeter, 1011, "", XYWH(kBoxX, 116, 160, 10)),
      Label(1195, "100%", 244, 117, 22),
      Label(1196, "Signal Strength", 14, 131, 62),
      Item(WindowKind::kMeter, 1014, "", XYWH(kBoxX, 130, 160, 10)),
      Label(1197, "100%", 244, 131, 22),
      Label(1216, "Transmit", kLabelX, 153, 34),
      ReadOnlyBox(1019, 44, 151, 50),
      Label(1217, "Frames/s", 96, 153, 38),
      Label(1218, "Receive", kLabelX, 173, 34),
      ReadOnlyBox(1021, 44, 171, 50),
      Label(1219, "Frames/s", 96, 173, 38),
      Label(1222, "100", 136, 150, 28),
      Label(1223, "0", 136, 178, 28),
      Item(WindowKind::kLabel, 1085, "", XYWH(168, 150, 102, 18), kSsEtchedFrame),
      Item(WindowKind::kLabel, 1086, "", XYWH(168, 170, 102, 18), kSsEtchedFrame),
  };
  return page;
}

DialogTemplate USBWarningDialog() {
  DialogTemplate dialog;
  dialog.id = res::kDlgUSBWarning;
  dialog.caption = "Warning";
  dialog.rect = XYWH(0, 0, 250, 84);
  DialogItem icon = Item(WindowKind::kPicture, kStatic, "", XYWH(10, 10, 20, 20), kSsIcon);
  icon.picture = res::kIconUSBWarning;
  DialogItem cancel = Item(WindowKind::kButton, kIdCancel, "Cancel", XYWH(136, 62, 50, 14));
  cancel.hidden = true;
  dialog.items = {
      icon,
      Item(WindowKind::kLabel, kStatic,
           "This USB port only support USB1.1 standard and only allow\nlimited wireless LAN data rate up to "
           "11Mbps (IEEE 802.11b).",
           XYWH(38, 10, 204, 26)),
      Item(WindowKind::kCheckBox, 1293, "Do not show this message again", XYWH(38, 42, 204, 10),
           kBsAutoCheckBox | kWsTabStop),
      Item(WindowKind::kButton, kIdOk, "OK", XYWH(190, 62, 50, 14), kBsDefPushButton | kWsTabStop),
      cancel,
  };
  return dialog;
}

MenuTemplate TrayMenu() {
  MenuTemplateItem connect{"Connect", 0, 0, {}};
  connect.children = {{"Profiles List", kCmdProfilesHeader, kMfGrayed, {}}, {"", 0, kMfSeparator, {}}};
  MenuTemplateItem quick{"Quick Connect", 0, 0, {}};
  quick.children = {{"PC->PC", kCmdQuickPeer, 0, {}}, {"PC->AP", kCmdQuickAccessPoint, 0, {}}};
  MenuTemplateItem popup{"Tray", 0, 0, {}};
  popup.children = {connect,
                    {"", 0, kMfSeparator, {}},
                    quick,
                    {"", 0, kMfSeparator, {}},
                    {"Open", kCmdOpen, 0, {}},
                    {"Minimize", kCmdMinimize, 0, {}},
                    {"Zero Configuration", kCmdZeroConfiguration, 0, {}},
                    {"Exit", kCmdExit, 0, {}}};
  return MenuTemplate{res::kMenuTray, {popup}};
}

MenuTemplate TrayMenuWithoutAdapter() {
  MenuTemplateItem popup{"Tray", 0, 0, {}};
  popup.children = {{"&Exit", kCmdExitNoAdapter, 0, {}}};
  return MenuTemplate{res::kMenuTrayNoAdapter, {popup}};
}

ResourceTable Build() {
  ResourceTable table;
  table.AddDialog(StatusPage());
  table.AddDialog(Page(res::kDlgSiteSurvey, "Site Survey"));
  table.AddDialog(Page(res::kDlgGeneral, "Configuration::General"));
  table.AddDialog(Page(res::kDlgEncryption, "Configuration::Encryption"));
  table.AddDialog(Page(res::kDlgAdvanced, "Configuration::Advanced"));
  table.AddDialog(Page(res::kDlgHostInformation, "Host Information"));
  table.AddDialog(Page(res::kDlgCountry, "Country Selection"));
  table.AddDialog(Page(res::kDlgVersion, "Version Information"));
  table.AddDialog(USBWarningDialog());
  table.AddDialog(ProgressDialogTemplate());
  table.AddMenu(TrayMenu());
  table.AddMenu(TrayMenuWithoutAdapter());
  table.AddString(res::kStrTitle, "Ostrel Brightlane Wireless Utility");
  table.AddString(res::kStrRadioHint, "You can press this button to\n \"Enable\" or \"Disable\" Radio.");
  return table;
}

}  // namespace

const ResourceSource& ProgramResources() {
  static const ResourceTable table = Build();
  return table;
}

}  // namespace wlan
