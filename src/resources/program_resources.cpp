#include "resources/program_resources.h"

#include "resources/resource_ids.h"
#include "resources/tray_commands.h"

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
  table.AddDialog(Page(res::kDlgStatus, "Status"));
  table.AddDialog(Page(res::kDlgSiteSurvey, "Site Survey"));
  table.AddDialog(Page(res::kDlgGeneral, "Configuration::General"));
  table.AddDialog(Page(res::kDlgEncryption, "Configuration::Encryption"));
  table.AddDialog(Page(res::kDlgAdvanced, "Configuration::Advanced"));
  table.AddDialog(Page(res::kDlgHostInformation, "Host Information"));
  table.AddDialog(Page(res::kDlgCountry, "Country Selection"));
  table.AddDialog(Page(res::kDlgVersion, "Version Information"));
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
