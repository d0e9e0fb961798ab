#include "resources/version_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate VersionTemplate() {
  return templates::Page(res::kDlgVersion, "Version Information");
}

}  // namespace wlan
