/*
 * Builds the country selection page: a label and a drop-down list for the country, a label and a
 * text showing the channel region, and a bitmap below them.
 */
#include "resources/country_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate CountryTemplate() {
  using namespace templates;
  using namespace country_ids;
  DialogTemplate page = Page(res::kDlgCountry, "Country Selection");
  DialogItem picture = Item(WindowKind::kPicture, kStatic, "", XYWH(8, 90, 264, 40), kSsBitmap);
  // The bitmap comes from this field; the item's text stays empty.
  picture.picture = res::kBmpCountry;
  page.items = {
      Label(kCountryLabel, "Country Selection:", 8, 12, 110),
      Item(WindowKind::kComboBox, kCountryList, "", XYWH(120, 10, 150, 120), kCbsDropDownList | kWsTabStop),
      Label(kRegionLabel, "Available Channel Region:", 8, 40, 110),
      Label(kRegion, "Factory Default", 120, 40, 100),
      picture,
  };
  return page;
}

}  // namespace wlan
