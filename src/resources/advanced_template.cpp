#include "resources/advanced_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate AdvancedTemplate() {
  return templates::Page(res::kDlgAdvanced, "Configuration::Advanced");
}

}  // namespace wlan
