// The tray icon, its callback and its menu.
#include "adapter/apply.h"
#include "framework/menu.h"
#include "resources/resource_ids.h"
#include "resources/tray_commands.h"
#include "ui/sheet/wlan_ui_sheet.h"

namespace wlan {
namespace {

// Positions in the tray menu's popup.
constexpr uint32_t kConnectPosition = 0;
// Positions 1 and 3 are not addressed here.
constexpr uint32_t kQuickConnectPosition = 2;
constexpr uint32_t kOpenPosition = 4;
constexpr uint32_t kMinimizePosition = 5;
constexpr uint32_t kZeroConfigurationPosition = 6;
constexpr uint32_t kExitPosition = 7;
// OSVersion() must report exactly this value for the Zero Configuration item to stay enabled.
constexpr int kZeroConfigurationOsVersion = 7;

// Any kind outside the four gives 0, which OnTrayUpdate takes as leaving the icon as it is.
int PictureOfKind(int kind) {
  switch (kind) {
    case kTrayNoCard:
      return res::kIconProgram;
    case kTrayConnectedEven:
      return res::kIconConnectedGreen;
    case kTrayConnectedOdd:
      return res::kIconConnectedGrey;
    case kTrayNotConnected:
      return res::kIconNotConnected;
    default:
      return 0;
  }
}

}  // namespace

// Each call sends the same record, with the callback message, the icon and the tip cut to the
// record's maximum. tray_present_ follows the requested add or delete before the shell answers, so
// it changes even when the call fails.
bool CWlanUISheet::TrayIcon(std::string_view tip, int picture, TrayAction action) {
  NotifyIconData data;
  data.owner = this;
  data.id = kTrayIconId;
  data.flags = kNifMessage | kNifIcon | kNifTip;
  data.callback_message = tray_message_;
  data.icon = picture;
  data.tip = std::string(tip.substr(0, NotifyIconData::kMaxTipLength));
  switch (action) {
    case TrayAction::kAdd:
      tray_present_ = true;
      return ctx_.ui.ShellNotifyIcon(NotifyIconOp::kAdd, data);
    case TrayAction::kModify:
      return ctx_.ui.ShellNotifyIcon(NotifyIconOp::kModify, data);
    case TrayAction::kDelete:
      tray_present_ = false;
      return ctx_.ui.ShellNotifyIcon(NotifyIconOp::kDelete, data);
  }
  // Reached only for an action outside the three enumerators.
  return false;
}

// The press is posted back to this window as a button message with zero parameters. The pending
// flag lets OnRightButton tell it apart from a click inside the window.
void CWlanUISheet::OnTrayCallback(LParam mouse_message) {
  tray_click_pending_ = true;
  if (mouse_message == kWmLButtonDown)
    PostMessage(kWmLButtonDown, 0, 0);
  else if (mouse_message == kWmRButtonDown)
    PostMessage(kWmRButtonDown, 0, 0);
}

void CWlanUISheet::OnTrayUpdate(const char* tip, int kind) {
  int picture = PictureOfKind(kind);
  // The tip is cleared when none is given.
  if (picture == 0) return;
  // The status page's fixed tips ("Can't not find any card") come here in English.
  TrayIcon(tip ? ctx_.ui.Localize(tip) : std::string(), picture, TrayAction::kModify);
}

void CWlanUISheet::OnRightButton(WParam flags, LParam position) {
  // A click inside the window carries button flags or a position.
  if (flags != 0 || position != 0) return;
  // The flag is cleared only after the menu has been tracked and its command handled.
  if (tray_click_pending_) {
    RunTrayMenu();
    tray_click_pending_ = false;
  }
}

// With the adapter open, the menu lists every profile under Connect and sets the Zero
// Configuration text and the item states. Without it, the menu is the plain no-adapter one.
void CWlanUISheet::RunTrayMenu() {
  Point at = ctx_.ui.GetCursorPos();
  int service = ctx_.Reads().ServiceControlState();
  CMenu menu;
  std::vector<std::string> names;
  CMenu* popup = nullptr;
  if (ctx_.AdapterOpen()) {
    if (!menu.LoadMenu(ctx_.ui, res::kMenuTray) || !(popup = menu.GetSubMenu(0))) return;
    popup->SetMenuItemBitmaps(kOpenPosition, kMfByPosition, res::kBmpMenuOpen, res::kBmpMenuOpen);
    popup->SetMenuItemBitmaps(kExitPosition, kMfByPosition, res::kBmpMenuExit, res::kBmpMenuExit);
    CMenu* connect = popup->GetSubMenu(kConnectPosition);
    std::string name;
    // Profile commands are numbered from kCmdFirstProfile in listing order: the third profile gets
    // kCmdFirstProfile + 2, and names keeps the same order so ActivateProfile can map a command
    // back.
    for (int found = ctx_.store.FirstProfile(name); found == 0; found = ctx_.store.NextProfile(name)) {
      uint32_t command = kCmdFirstProfile + static_cast<uint32_t>(names.size());
      names.push_back(name);
      if (!connect || !connect->AppendMenu(kMfString, command, name))
        MessageBox("Fail to append string to menu", std::nullopt, kMbOk);
    }
    uint32_t by_position = kMfByPosition | kMfString;
    // Service state 1 offers to disable Zero Configuration and greys Connect and Quick connect;
    // any other state offers to enable it.
    if (service == 1) {
      popup->ModifyMenu(kZeroConfigurationPosition, by_position, kCmdZeroConfiguration,
                        ctx_.ui.Localize("Disable Zero Configuration"));
      popup->EnableMenuItem(kConnectPosition, kMfByPosition | kMfGrayed);
      popup->EnableMenuItem(kQuickConnectPosition, kMfByPosition | kMfGrayed);
    } else {
      popup->ModifyMenu(kZeroConfigurationPosition, by_position, kCmdZeroConfiguration,
                        ctx_.ui.Localize("Enable Zero Configuration"));
    }
    bool visible = IsWindowVisible();
    // Open is enabled only while the window is hidden, and Minimize only while it is shown.
    popup->EnableMenuItem(kOpenPosition, kMfByPosition | (visible ? kMfGrayed : kMfEnabled));
    popup->EnableMenuItem(kMinimizePosition, kMfByPosition | (visible ? kMfEnabled : kMfGrayed));
    if (ctx_.Reads().OSVersion() != kZeroConfigurationOsVersion)
      popup->EnableMenuItem(kZeroConfigurationPosition, kMfByPosition | kMfGrayed);
  } else {
    if (!menu.LoadMenu(ctx_.ui, res::kMenuTrayNoAdapter) || !(popup = menu.GetSubMenu(0))) return;
  }

  SetForegroundWindow();
  // The command is returned rather than posted; 0 means the menu was dismissed without a choice.
  uint32_t command = popup->TrackPopupMenu(kTpmReturnCmd | kTpmRightButton, at.x, at.y, this);
  switch (command) {
    case 0:
      return;
    case kCmdQuickPeer:
      if (ctx_.quick_connect) ctx_.quick_connect->ConnectToPeer();
      return;
    case kCmdQuickAccessPoint:
      if (ctx_.quick_connect) ctx_.quick_connect->ConnectToAccessPoint();
      return;
    case kCmdOpen:
      OpenFromTray();
      return;
    case kCmdMinimize:
      ShowWindow(kSwHide);
      return;
    case kCmdExit:
    case kCmdExitNoAdapter:
      EndDialog(kIdCancel);
      return;
    case kCmdZeroConfiguration:
      ZeroConfigurationSwitch();
      return;
    default:
      // Profile commands are the only ones checked by range; every other command is matched by
      // value above.
      if (command >= kCmdFirstProfile) ActivateProfile(command, names);
      return;
  }
}

void CWlanUISheet::ActivateProfile(uint32_t command, const std::vector<std::string>& names) {
  // An index beyond the listed names, or an empty name, is ignored.
  size_t index = command - kCmdFirstProfile;
  if (index >= names.size() || names[index].empty()) return;
  // The adapter went while the menu was open: there is nothing to apply the profile to.
  if (!ctx_.AdapterOpen()) return;
  // Only a 0 from FindProfile goes on to read and apply a record.
  if (ctx_.store.FindProfile(names[index]) != 0) return;
  ProfileSettings record;
  if (ctx_.store.ReadProfileToApply(record) != 0) return;
  ApplyRecord(ctx_.Access(), record);
  // After applying, the status page comes to the front.
  SetActivePage(kStatusPageIndex);
}

void CWlanUISheet::OpenFromTray() {
  // When ServiceControls reports 1, the Zero Configuration status is set to 0, and the window is
  // shown only once WaitForService sees a nonzero service state.
  if (ServiceControls() == 1) {
    ctx_.Lib().SetWL_WZCStatus(&ctx_.handle, 0);
    WaitForService([](int state) { return state != 0; });
  }
  ShowProcedure();
}

}  // namespace wlan
