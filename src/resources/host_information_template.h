// The host information page (dialog 137): its controls. Its labels keep their template texts.
#pragma once

#include "framework/resources.h"

namespace wlan {

namespace host_ids {
inline constexpr int kIpGroup = 1247;
inline constexpr int kHostNameLabel = 1267;
inline constexpr int kHostName = 1268;
inline constexpr int kAddressLabel = 1249;
inline constexpr int kAddress = 1253;
inline constexpr int kMaskLabel = 1250;
inline constexpr int kMask = 1254;
inline constexpr int kGatewayLabel = 1251;
inline constexpr int kGateway = 1255;
inline constexpr int kConfigurationGroup = 1281;
inline constexpr int kRelease = 1183;
inline constexpr int kRenew = 1282;
}  // namespace host_ids

DialogTemplate HostInformationTemplate();

}  // namespace wlan
