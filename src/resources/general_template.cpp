#include "resources/general_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate GeneralTemplate() {
  return templates::Page(res::kDlgGeneral, "Configuration::General");
}

}  // namespace wlan
