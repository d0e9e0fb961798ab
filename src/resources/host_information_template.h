// The template of the host information page (dialog 137).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate HostInformationTemplate();

}  // namespace wlan
