// Commands of the tray menus and of the main sheet's own buttons.
#pragma once

#include <cstdint>

namespace wlan {

inline constexpr uint32_t kCmdProfilesHeader = 32771;
inline constexpr uint32_t kCmdQuickPeer = 32772;
inline constexpr uint32_t kCmdQuickAccessPoint = 32773;
inline constexpr uint32_t kCmdOpen = 32774;
inline constexpr uint32_t kCmdMinimize = 32775;
inline constexpr uint32_t kCmdExit = 32776;
inline constexpr uint32_t kCmdExitNoAdapter = 32777;
inline constexpr uint32_t kCmdZeroConfiguration = 32778;
// The stored profiles, one command each from here.
inline constexpr uint32_t kCmdFirstProfile = 10010;

// Buttons the main sheet adds.
inline constexpr int kIdRadioButton = 4665;
inline constexpr int kIdPcToPcButton = 4660;
inline constexpr int kIdPcToApButton = 4661;
inline constexpr int kIdHelpButton = 4672;

}  // namespace wlan
