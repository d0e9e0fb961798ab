// The version information page (dialog 146): its controls, the labels it sets from the language table and
// the maker's addresses its links open.
#pragma once

#include "framework/resources.h"
#include "resources/dialog_label.h"
#include "resources/product_version.h"

namespace wlan {

namespace version_ids {
inline constexpr int kLogo = 1089;
inline constexpr int kGroup = 1246;
inline constexpr int kDriverLabel = 1241;
inline constexpr int kDriverVersion = 1090;
inline constexpr int kUtilityLabel = 1242;
inline constexpr int kUtilityVersion = 1091;
inline constexpr int kMacLabel = 1243;
inline constexpr int kMacAddress = 1092;
inline constexpr int kVisitLabel = 1244;
inline constexpr int kWebLink = 1093;
inline constexpr int kSupportLabel = 1245;
inline constexpr int kMailLink = 1094;
}  // namespace version_ids

inline constexpr DialogLabel kVersionLabels[] = {
    {version_ids::kGroup, "IS_Sub_Title", "Adapter Information"},
    {version_ids::kDriverLabel, "IS_Item_Driver_Version", "Driver Version:"},
    {version_ids::kUtilityLabel, "IS_Item_Utility_Version", "Utility Version:"},
    {version_ids::kMacLabel, "IS_Item_MAC_Address", "MAC Address:"},
    {version_ids::kVisitLabel, "IS_Item_Last_Info_1", "Visit Us:"},
    {version_ids::kSupportLabel, "IS_Item_Last_Info", "Technical Support:"},
};

// The utility's version, as string table entry 1 gives it; the program's version resource has the same.
inline constexpr char kUtilityVersionText[] = WLAN_VERSION_TEXT;
// The maker's addresses (string table entries 2 and 3 and the links' template texts).
inline constexpr char kMakerWebAddress[] = "http://www.ostrel.example/";
inline constexpr char kSupportMailAddress[] = "support@ostrel.example";

DialogTemplate VersionTemplate();

}  // namespace wlan
