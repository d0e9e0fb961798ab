// The template of the General page (dialog 134).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate GeneralTemplate();

}  // namespace wlan
