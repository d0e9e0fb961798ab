#include "resources/encryption_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate EncryptionTemplate() {
  return templates::Page(res::kDlgEncryption, "Configuration::Encryption");
}

}  // namespace wlan
