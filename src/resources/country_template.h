// The template of the country selection page (dialog 253).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate CountryTemplate();

}  // namespace wlan
