// The 802.1X settings dialog (dialog 226), opened by the Encryption page's Configuration button.
#pragma once

#include "framework/resources.h"

namespace wlan {

namespace dot1x_ids {
inline constexpr int kProtocol = 1274;
inline constexpr int kUserName = 1276;
inline constexpr int kPassword = 1278;
inline constexpr int kCertificates = 1192;
inline constexpr int kCertificateGroup = 1279;
}  // namespace dot1x_ids

DialogTemplate Dot1xSettingTemplate();

}  // namespace wlan
