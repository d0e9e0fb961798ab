// The program's dialog templates, menus and string table.
#pragma once

#include "framework/resources.h"

namespace wlan {

const ResourceSource& ProgramResources();

}  // namespace wlan
