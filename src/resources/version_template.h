// The template of the version information page (dialog 146).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate VersionTemplate();

}  // namespace wlan
