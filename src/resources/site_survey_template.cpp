/*
 * Builds the site survey page template and the profile list's right-click menu as plain data. The
 * page stacks two group boxes inside the 190-unit page height: networks from y 2 to 102, and
 * profiles from y 104 to 188. Each legend picture takes its image from survey_icons, and
 * SurveyPictures draws those two images as bitmaps rather than icons.
 */
#include "resources/site_survey_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// The networks in their group on top with the two legends and the scan buttons; the profiles below.
DialogTemplate SiteSurveyTemplate() {
  using namespace templates;
  using namespace survey_ids;
  DialogTemplate page = Page(res::kDlgSiteSurvey, "Site Survey");
  // Report view with single selection that keeps its highlight while focus is elsewhere. The
  // profile list below uses the same flags in plain list view.
  constexpr uint32_t kNetworkStyle = kLvsReport | kLvsSingleSel | kLvsShowSelAlways | kWsTabStop;
  constexpr uint32_t kProfileStyle = kLvsList | kLvsSingleSel | kLvsShowSelAlways | kWsTabStop;
  DialogItem infrastructure =
      Item(WindowKind::kPicture, kInfrastructureLegend, "", XYWH(10, 86, 11, 10), kSsBitmap);
  // The picture id chooses the image, not the item id, and both legends carry kSsBitmap.
  infrastructure.picture = survey_icons::kInfrastructureLegend;
  DialogItem ad_hoc = Item(WindowKind::kPicture, kAdHocLegend, "", XYWH(78, 86, 11, 10), kSsBitmap);
  ad_hoc.picture = survey_icons::kAdHocLegend;
  page.items = {
      Item(WindowKind::kGroupBox, kNetworkGroup, "Available Network", XYWH(4, 2, 272, 100)),
      Item(WindowKind::kListView, kNetworkList, "", XYWH(10, 13, 260, 68), kNetworkStyle),
      infrastructure,
      Label(kInfrastructureLegendText, "Infrastructure", 24, 87, 50),
      ad_hoc,
      Label(kAdHocLegendText, "Ad-hoc", 92, 87, 40),
      Item(WindowKind::kButton, kRefresh, "&Refresh", XYWH(160, 84, 52, 14), kBsDefPushButton | kWsTabStop),
      Item(WindowKind::kButton, kConnect, "&Connect", XYWH(218, 84, 52, 14), kWsTabStop),
      Item(WindowKind::kGroupBox, kProfileGroup, "Profiles", XYWH(4, 104, 272, 84)),
      Item(WindowKind::kListView, kProfileList, "", XYWH(10, 115, 200, 67), kProfileStyle),
      Item(WindowKind::kButton, kNew, "&New", XYWH(218, 115, 52, 14), kWsTabStop),
      Item(WindowKind::kButton, kDelete, "&Delete", XYWH(218, 141, 52, 14), kWsTabStop),
      Item(WindowKind::kButton, kEdit, "&Edit", XYWH(218, 167, 52, 14), kWsTabStop),
  };
  return page;
}

MenuTemplate ProfileListMenu() {
  // Position 0 is a separator and the popup sits at position 1, where the header places the list's
  // menu. Dropping the separator would move the popup to position 0.
  MenuTemplateItem unused{"", 0, kMfSeparator, {}};
  MenuTemplateItem popup{"Profile", 0, 0, {}};
  popup.children = {{"&Active", kCmdProfileActive, 0, {}},
                    {"&Delete", kCmdProfileDelete, 0, {}},
                    {"&Edit", kCmdProfileEdit, 0, {}}};
  return MenuTemplate{kMenuProfileList, {unused, popup}};
}

}  // namespace wlan
