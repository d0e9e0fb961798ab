// The one-time warning for an adapter on a USB 1.1 port (dialog 283).
#pragma once

#include "framework/resources.h"

namespace wlan {

inline constexpr int kUSBWarningCheck = 1293;

DialogTemplate USBWarningTemplate();

}  // namespace wlan
