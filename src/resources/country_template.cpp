#include "resources/country_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate CountryTemplate() {
  return templates::Page(res::kDlgCountry, "Country Selection");
}

}  // namespace wlan
