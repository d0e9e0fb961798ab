/*
 * Assembles the program's resource table once: the eleven dialog templates, three menus, the
 * strings set here and by the encryption and advanced headers, and every picture. ProgramResources
 * hands the table out as a ResourceSource.
 */
#include "resources/program_resources.h"

#include "resources/advanced_template.h"
#include "resources/country_template.h"
#include "resources/dot1x_setting_template.h"
#include "resources/encryption_template.h"
#include "resources/general_template.h"
#include "resources/host_information_template.h"
#include "resources/pictures.h"
#include "resources/progress_template.h"
#include "resources/resource_ids.h"
#include "resources/site_survey_template.h"
#include "resources/status_template.h"
#include "resources/tray_menus.h"
#include "resources/usb_warning_template.h"
#include "resources/version_template.h"

namespace wlan {
namespace {

ResourceTable Build() {
  ResourceTable table;
  // Each maker is called in the order of this list, and its template is added.
  for (DialogTemplate (*make)() :
       {StatusTemplate, SiteSurveyTemplate, GeneralTemplate, EncryptionTemplate, AdvancedTemplate,
        HostInformationTemplate, CountryTemplate, VersionTemplate, USBWarningTemplate, ProgressTemplate,
        Dot1xSettingTemplate})
    table.AddDialog(make());
  table.AddMenu(TrayMenu());
  table.AddMenu(TrayMenuWithoutAdapter());
  table.AddMenu(ProfileListMenu());
  table.AddString(kStrWirelessModes, kWirelessModesText);
  table.AddString(res::kStrUtilityVersion, std::string(kUtilityVersionText) + "\n");
  // The support address is stored as a mailto: link; the maker's web address goes in unchanged.
  table.AddString(res::kStrSupportMail, std::string("mailto:") + kSupportMailAddress);
  table.AddString(res::kStrMakerWeb, kMakerWebAddress);
  table.AddString(res::kStrTitle, "Ostrel Brightlane Wireless Utility");
  table.AddString(res::kStrRadioHint, "You can press this button to\n \"Enable\" or \"Disable\" Radio.");
  AddEncryptionStrings(table);
  AddAdvancedStrings(table);
  table.AddPictures(AllPictures());
  return table;
}

}  // namespace

const ResourceSource& ProgramResources() {
  // Built on the first call and kept for the life of the program, so the returned reference never
  // dangles.
  static const ResourceTable table = Build();
  return table;
}

}  // namespace wlan
