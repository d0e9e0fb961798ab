// Resource numbers of the program: dialogs, menus, strings, icons and bitmaps.
#pragma once

namespace wlan::res {

// Dialogs (pages of the main sheet and the program's dialogs).
inline constexpr int kDlgEncryption = 131;
inline constexpr int kDlgSiteSurvey = 132;
inline constexpr int kDlgStatus = 133;
inline constexpr int kDlgGeneral = 134;
inline constexpr int kDlgAdvanced = 135;
inline constexpr int kDlgHostInformation = 137;
inline constexpr int kDlgVersion = 146;
inline constexpr int kDlgDot1xSetting = 226;
inline constexpr int kDlgCountry = 253;
inline constexpr int kDlgUSBWarning = 283;

// Menus.
inline constexpr int kMenuTray = 144;
inline constexpr int kMenuTrayNoAdapter = 175;

// Strings.
inline constexpr int kStrUtilityVersion = 1;  // the utility's version, followed by a line feed
inline constexpr int kStrSupportMail = 2;     // "mailto:" and the support address
inline constexpr int kStrMakerWeb = 3;        // the maker's web address
inline constexpr int kStrRadioHint = 43;
inline constexpr int kStrTitle = 61;

// Icons.
inline constexpr int kIconRenew = 243;
inline constexpr int kIconRelease = 244;
inline constexpr int kIconProgram = 128;
inline constexpr int kIconSignalRed = 143;
inline constexpr int kIconConnectedGreen = 267;
inline constexpr int kIconNotConnected = 268;
inline constexpr int kIconConnectedGrey = 269;
inline constexpr int kIconUSBWarning = 289;

// Bitmaps.
inline constexpr int kBmpTreeImages = 136;  // two 16-pixel images, RGB(0,128,128) transparent
inline constexpr int kBmpPcToPc = 220;
inline constexpr int kBmpRadioOff = 221;
inline constexpr int kBmpRadioOn = 222;
inline constexpr int kBmpPcToAp = 266;
inline constexpr int kBmpMenuOpen = 279;
inline constexpr int kBmpMenuExit = 280;
inline constexpr int kBmpHelp = 272;
inline constexpr int kBmpLogo = 250;
inline constexpr int kBmpCountry = 291;

}  // namespace wlan::res
