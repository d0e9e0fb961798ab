// The country selection page (dialog 253): its controls.
#pragma once

#include "framework/resources.h"

namespace wlan {

namespace country_ids {
inline constexpr int kCountryLabel = 1286;
inline constexpr int kCountryList = 1192;
inline constexpr int kRegionLabel = 1287;
inline constexpr int kRegion = 1288;
}  // namespace country_ids

DialogTemplate CountryTemplate();

}  // namespace wlan
