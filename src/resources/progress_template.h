// The self-closing progress dialog (dialog 149).
#pragma once

#include "framework/resources.h"

namespace wlan {

inline constexpr int kDlgProgress = 149;
inline constexpr int kIdProgressBar = 1095;
inline constexpr int kIdProgressLabel = 1096;

DialogTemplate ProgressTemplate();

}  // namespace wlan
