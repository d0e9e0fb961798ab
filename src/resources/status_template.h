// The status page (dialog 133): its controls and the labels it sets from the language table.
#pragma once

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan {

namespace status_ids {
inline constexpr int kProfile = 1001;
inline constexpr int kSSID = 1002;
inline constexpr int kTxRate = 1004;
inline constexpr int kChannel = 1007;
inline constexpr int kLinkStatus = 1009;
inline constexpr int kTxFrames = 1019;
inline constexpr int kRxFrames = 1021;
inline constexpr int kNetworkType = 1024;
// The label of this read-only box has no entry in kStatusLabels, so the page builds it with
// kStatic as its id.
inline constexpr int kSecurity = 1285;
inline constexpr int kQualityMeter = 1011;
inline constexpr int kStrengthMeter = 1014;
// Etched frames on the page, 102 by 18 units, beside the transmit and receive frame counts.
inline constexpr int kTxGraphFrame = 1085;
inline constexpr int kRxGraphFrame = 1086;
// Labels "100" and "0" placed at the top and bottom of the graph column.
inline constexpr int kGraphScale = 1222;
inline constexpr int kGraphZero = 1223;
// Labels.
inline constexpr int kProfileLabel = 1062;
inline constexpr int kSSIDLabel = 1063;
inline constexpr int kLinkStatusLabel = 1198;
inline constexpr int kNetworkTypeLabel = 1023;
inline constexpr int kChannelLabel = 1006;
inline constexpr int kTxRateLabel = 1003;
inline constexpr int kMetersGroup = 1010;
inline constexpr int kQualityLabel = 1194;
inline constexpr int kStrengthLabel = 1196;
}  // namespace status_ids

// Each entry pairs a control id with a language key and the English text that StatusTemplate puts
// in the template. Keys repeat across pages: the site survey page's profile group uses the same
// BS_P_Profile_Name key.
inline constexpr DialogLabel kStatusLabels[] = {
    {status_ids::kProfileLabel, "BS_P_Profile_Name", "Profile name:"},
    {status_ids::kSSIDLabel, "BS_G_SSID", "SSID:"},
    {status_ids::kLinkStatusLabel, "MP_STA_Link_Status", "Link Status:"},
    {status_ids::kNetworkTypeLabel, "BS_G_Network_Type", "Network Type:"},
    {status_ids::kChannelLabel, "BS_G_Channel", "Channel:"},
    {status_ids::kTxRateLabel, "BS_G_TxRate", "TxRate:"},
    {status_ids::kMetersGroup, "MP_STA_Strength_Quality", "Link Quality/Signal Strength"},
    {status_ids::kQualityLabel, "MP_STA_Link_Quality", "Link Quality"},
    {status_ids::kStrengthLabel, "MP_STA_Signal_Strength", "Signal Strength"},
};

// Returns a new template, built afresh on each call.
DialogTemplate StatusTemplate();

}  // namespace wlan
