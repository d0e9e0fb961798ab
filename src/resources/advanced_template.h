// The Advanced page (dialog 135): its controls, the labels it sets from the language table and its lists.
#pragma once

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan {

namespace advanced_ids {
inline constexpr int kPowerSaving = 1064;
inline constexpr int kPreamble = 1065;
inline constexpr int kFragmentation = 1066;
inline constexpr int kFragmentationSpin = 1067;
inline constexpr int kRts = 1068;
inline constexpr int kRtsSpin = 1069;
inline constexpr int kTxPower = 1118;
inline constexpr int kWmm = 1294;
inline constexpr int kApply = 1070;
inline constexpr int kCancel = 1060;
// Labels.
inline constexpr int kPowerSavingLabel = 1177;
inline constexpr int kFragmentationLabel = 1180;
inline constexpr int kRtsLabel = 1181;
inline constexpr int kPreambleLabel = 1178;
inline constexpr int kTxPowerLabel = 1234;
}  // namespace advanced_ids

// String 6: the power-saving list, one entry a line.
inline constexpr int kStrPowerSavingModes = 6;

inline constexpr DialogLabel kAdvancedLabels[] = {
    {advanced_ids::kPowerSavingLabel, "AS_Power_Consumption_Sub_Title", "Power Setting"},
    {advanced_ids::kFragmentationLabel, "AS_Fragment_Sub_Title", "Fragment Threshold:"},
    {advanced_ids::kRtsLabel, "AS_RTS_CTS_Sub_Title", "RTS Threshold:"},
    {advanced_ids::kPreambleLabel, "AS_Preamble_Type", "Preamble Type:"},
    {advanced_ids::kTxPowerLabel, "MP_AP_Curr_Net_Setting_Tx_Power", "Tx Power:"},
    {advanced_ids::kWmm, "AS_WMMQos_MODE", "WMM Mode"},
};

DialogTemplate AdvancedTemplate();
void AddAdvancedStrings(ResourceTable& table);

}  // namespace wlan
