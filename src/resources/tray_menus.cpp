/*
 * Builds the two tray menus as nested data, each with a single popup at position 0.
 */
#include "resources/tray_menus.h"

#include "resources/resource_ids.h"
#include "resources/tray_commands.h"

namespace wlan {

MenuTemplate TrayMenu() {
  MenuTemplateItem connect{"Connect", 0, 0, {}};
  // In the template, the Connect submenu holds only a greyed Profiles List header and a separator.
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
  // Exit here sends its own command, kCmdExitNoAdapter, not kCmdExit.
  popup.children = {{"&Exit", kCmdExitNoAdapter, 0, {}}};
  return MenuTemplate{res::kMenuTrayNoAdapter, {popup}};
}

}  // namespace wlan
