// The program's help: the help file in the folder the installation recorded, opened through hh.exe at a
// page's anchor. The names and anchors here are the only ones the program asks for; the help file's build
// test reads them from here.
#pragma once

#include <array>
#include <string_view>

#include "app/app_context.h"
#include "framework/wnd.h"

namespace wlan {

// Where the installation records the help folder: the current user's key, whatever Company_Abbrev says.
inline constexpr char kHelpFolderKey[] = "Software\\OSTREL";
inline constexpr char kHelpFolderValue[] = "Target";
inline constexpr char kHelpFileName[] = "OSTRELR58TMonitor.chm";
inline constexpr char kHelpTopic[] = "Ostrel USB Wireless Card Manager.htm";

// By page position in the main sheet; the country page has none.
inline constexpr std::array<const char*, kSheetPageCount> kMainSheetHelpAnchors = {
    "#Status_Page", "#Site_Survey_Page", "#General", "#Encryption",
    "#Advanced",    "#Host_Information", "",         "#Version_Information"};
// By page position in the profile-edit sheet.
inline constexpr std::array<const char*, 3> kProfileSheetHelpAnchors = {"#General", "#Encryption",
                                                                        "#Advanced"};

// A page outside the table opens the topic without an anchor.
template <size_t N>
std::string_view HelpAnchor(const std::array<const char*, N>& anchors, int page) {
  return page >= 0 && page < static_cast<int>(N) ? anchors[static_cast<size_t>(page)] : "";
}

// "Cannot find Help file" when no folder is recorded; owner owns that message box.
void ShowProgramHelp(AppContext& ctx, CWnd& owner, std::string_view anchor);

}  // namespace wlan
