// The General page (dialog 134): its controls, the labels it sets from the language table and the string of
// its wireless modes.
#pragma once

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan {

namespace general_ids {
inline constexpr int kProfileSelectionLabel = 1291;
inline constexpr int kProfileSelection = 1292;
inline constexpr int kProfileNameLabel = 1174;
inline constexpr int kProfileName = 1107;
inline constexpr int kSSIDLabel = 1175;
inline constexpr int kSSID = 1026;
inline constexpr int kModeLabel = 1027;
inline constexpr int kMode = 1034;
inline constexpr int kChannelLabel = 1028;
inline constexpr int kChannel = 1033;
inline constexpr int kRateLabel = 1029;
inline constexpr int kRate = 1032;
inline constexpr int kApply = 1051;
inline constexpr int kCancel = 2;
// Never shown.
inline constexpr int kOk = 1;
inline constexpr int kBandText = 1185;
inline constexpr int kRegionLabel = 1215;
inline constexpr int kRegion = 1192;
inline constexpr int kInterfaceLabel = 1239;
inline constexpr int kInterface = 1238;
}  // namespace general_ids

// String resource 11: the wireless modes, one a line.
inline constexpr int kStrWirelessModes = 11;
inline constexpr char kWirelessModesText[] = "Ad hoc Mode\nInfrastructure Mode\n";

inline constexpr DialogLabel kGeneralLabels[] = {
    {general_ids::kProfileNameLabel, "BS_P_Profile_Name", "Profile name"},
    {general_ids::kSSIDLabel, "BS_G_SSID", "SSID"},
    {general_ids::kModeLabel, "BS_G_Network_Type", "Wireless Mode"},
    {general_ids::kChannelLabel, "BS_G_Channel", "Channel"},
    {general_ids::kRateLabel, "BS_G_TxRate", "TxRate"},
};

DialogTemplate GeneralTemplate();

}  // namespace wlan
