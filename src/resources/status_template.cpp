/*
 * Lays out the status page as plain data. Label and read-only box pairs come first on 16-unit
 * rows. The quality and strength meters follow in a group box. Last come the transmit and receive
 * frame counts beside two etched frames that mark where graphs are drawn. Texts with a language
 * key come from kStatusLabels, so their English defaults live in one table.
 */
#include "resources/status_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

// Link state boxes on top, the two meters in their group, frame counts with their graphs below.
DialogTemplate StatusTemplate() {
  using namespace templates;
  using namespace status_ids;
  DialogTemplate page = Page(res::kDlgStatus, "Status");
  // Each label sits 2 units below its 12-high box so the 10-high text lines up. The boxes end at x
  // 270 (80 + 190). On the channel row, the narrow channel box (80 to 140), the rate label (150 to
  // 190) and the rate box (195 to 270) share that right edge.
  constexpr int kLabelX = 8, kLabelWidth = 68, kBoxX = 80, kBoxWidth = 190;
  const std::span<const DialogLabel> labels = kStatusLabels;
  page.items = {
      Label(labels, kProfileLabel, kLabelX, 10, kLabelWidth),
      ReadOnlyBox(kProfile, kBoxX, 8, kBoxWidth),
      Label(labels, kSSIDLabel, kLabelX, 26, kLabelWidth),
      ReadOnlyBox(kSSID, kBoxX, 24, kBoxWidth),
      Label(labels, kLinkStatusLabel, kLabelX, 42, kLabelWidth),
      ReadOnlyBox(kLinkStatus, kBoxX, 40, kBoxWidth),
      Label(labels, kNetworkTypeLabel, kLabelX, 58, kLabelWidth),
      ReadOnlyBox(kNetworkType, kBoxX, 56, kBoxWidth),
      // This label has no key of its own.
      Label(kStatic, "Security Type:", kLabelX, 74, kLabelWidth),
      ReadOnlyBox(kSecurity, kBoxX, 72, kBoxWidth),
      Label(labels, kChannelLabel, kLabelX, 90, kLabelWidth),
      ReadOnlyBox(kChannel, kBoxX, 88, 60),
      Label(labels, kTxRateLabel, 150, 90, 40),
      ReadOnlyBox(kTxRate, 195, 88, 75),
      Item(WindowKind::kGroupBox, kMetersGroup, std::string(LabelDefault(labels, kMetersGroup)),
           XYWH(kLabelX, 104, 262, 42)),
      Label(labels, kQualityLabel, 14, 117, 62),
      Item(WindowKind::kMeter, kQualityMeter, "", XYWH(kBoxX, 116, 160, 10)),
      Label(1195, "100%", 244, 117, 22),
      Label(labels, kStrengthLabel, 14, 131, 62),
      Item(WindowKind::kMeter, kStrengthMeter, "", XYWH(kBoxX, 130, 160, 10)),
      Label(1197, "100%", 244, 131, 22),
      Label(1216, "Transmit", kLabelX, 153, 34),
      ReadOnlyBox(kTxFrames, 44, 151, 50),
      Label(1217, "Frames/s", 96, 153, 38),
      Label(1218, "Receive", kLabelX, 173, 34),
      ReadOnlyBox(kRxFrames, 44, 171, 50),
      Label(1219, "Frames/s", 96, 173, 38),
      Label(kGraphScale, "100", 136, 150, 28),
      Label(kGraphZero, "0", 136, 178, 28),
      Item(WindowKind::kLabel, kTxGraphFrame, "", XYWH(168, 150, 102, 18), kSsEtchedFrame),
      Item(WindowKind::kLabel, kRxGraphFrame, "", XYWH(168, 170, 102, 18), kSsEtchedFrame),
  };
  return page;
}

}  // namespace wlan
