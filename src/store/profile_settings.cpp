/*
 * Resets a record from the schema's defaults and then sets every WEP key slot to the 64-bit
 * placeholder text. Values without a default keep what the record held.
 */
#include "store/profile_settings.h"

#include "store/hex_text.h"
#include "store/value_schema.h"

namespace wlan {

int ResetToDefaults(ProfileSettings& record) {
  for (const StoredValue& value : StoredValues()) {
    if (value.integer && value.default_integer) record.*value.integer = *value.default_integer;
    if (value.text && value.default_text) record.*value.text = std::string(*value.default_text);
  }
  record.WEPKeys.fill(PlaceholderKeyText(64));
  return 0;
}

}  // namespace wlan
