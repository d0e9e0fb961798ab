// The site survey page (dialog 132): its controls, the labels it sets from the language table, its pictures
// and the profile list's right-click menu (273).
#pragma once

#include <cstdint>

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan {

namespace survey_ids {
inline constexpr int kNetworkGroup = 1230;
inline constexpr int kNetworkList = 1052;
inline constexpr int kRefresh = 1054;
inline constexpr int kConnect = 1056;
inline constexpr int kProfileGroup = 1240;
inline constexpr int kProfileList = 1053;
inline constexpr int kNew = 1057;
inline constexpr int kDelete = 1059;
inline constexpr int kEdit = 1061;
inline constexpr int kInfrastructureLegend = 1241;
inline constexpr int kInfrastructureLegendText = 1242;
inline constexpr int kAdHocLegend = 1243;
inline constexpr int kAdHocLegendText = 1244;
}  // namespace survey_ids

// The network list's extended styles beyond full-row select.
inline constexpr uint32_t kLvsExHeaderDragDrop = 0x0010;
inline constexpr uint32_t kLvsExOneClickActivate = 0x0040;

// Icons of the two lists, in the order the image list holds them.
namespace survey_icons {
inline constexpr int kInfrastructure = 159;
inline constexpr int kInfrastructureFrame1 = 160;
inline constexpr int kInfrastructureFrame0 = 162;
inline constexpr int kSpare0 = 163;
inline constexpr int kInfrastructureFrame2 = 164;
inline constexpr int kSearchFrame1 = 166;
inline constexpr int kSearchFrame0 = 167;
inline constexpr int kSearchFrame2 = 168;
inline constexpr int kSearchFrame3 = 169;
inline constexpr int kAdHoc = 177;
inline constexpr int kProfile = 184;
inline constexpr int kProfileConnected = 185;
inline constexpr int kAdHocFrame1 = 187;
inline constexpr int kAdHocFrame2 = 188;
inline constexpr int kSpare1 = 189;
// Legend bitmaps.
inline constexpr int kInfrastructureLegend = 190;
inline constexpr int kAdHocLegend = 191;
}  // namespace survey_icons
inline constexpr int kSurveyImageOrder[] = {159, 160, 162, 163, 164, 167, 166, 168,
                                            169, 177, 187, 188, 189, 184, 185};

// The profile list's menu: position 1 of menu 273 (position 0 is a separator).
inline constexpr int kMenuProfileList = 273;
inline constexpr uint32_t kCmdProfileActive = 32779;
inline constexpr uint32_t kCmdProfileDelete = 32780;
inline constexpr uint32_t kCmdProfileEdit = 32781;

inline constexpr DialogLabel kSurveyLabels[] = {
    {survey_ids::kProfileGroup, "BS_P_Profile_Name", "Profiles"},
    {survey_ids::kRefresh, "MP_AP_Station_List_Refresh", "&Refresh"},
    {survey_ids::kConnect, "MP_STA_Connect", "Connect"},
    {survey_ids::kNew, "BS_P_ADD_Profile_Button", "New"},
    {survey_ids::kDelete, "BS_P_Delete_Profile_Button", "Delete"},
    {survey_ids::kEdit, "BS_P_Edit_Profile_Button", "Edit"},
};

DialogTemplate SiteSurveyTemplate();
MenuTemplate ProfileListMenu();

}  // namespace wlan
