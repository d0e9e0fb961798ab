// The tray icon's menus: 144 with an adapter, 175 without one.
#pragma once

#include "framework/resources.h"

namespace wlan {

MenuTemplate TrayMenu();
MenuTemplate TrayMenuWithoutAdapter();

}  // namespace wlan
