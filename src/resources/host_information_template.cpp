#include "resources/host_information_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate HostInformationTemplate() {
  return templates::Page(res::kDlgHostInformation, "Host Information");
}

}  // namespace wlan
