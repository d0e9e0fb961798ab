// The program's help: the help file in the folder the installation recorded, opened through hh.exe at a
// page's anchor.
#pragma once

#include <string_view>

#include "app/app_context.h"
#include "ui/framework/wnd.h"

namespace wlan {

// "Cannot find Help file" when no folder is recorded; owner owns that message box.
void ShowProgramHelp(AppContext& ctx, CWnd& owner, std::string_view anchor);

}  // namespace wlan
