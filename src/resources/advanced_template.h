// The template of the Advanced page (dialog 135).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate AdvancedTemplate();

}  // namespace wlan
