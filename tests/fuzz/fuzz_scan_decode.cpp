// Scan results come from the adapter library: any bytes must give rows within the list and the row table.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "survey/scan_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the display and security switches; the rest is the buffer, shorter or longer than
  // the adapter's 12,004 bytes.
  wlan::ScanOptions config;
  config.WPAMode = data[0] & 1;
  config.WPA2Mode = (data[0] >> 1) & 1;
  config.Show_dBm = (data[0] >> 2) & 1;
  const std::span<const uint8_t> buffer(data + 1, size - 1);

  wlan::NetworkRowTable table;
  table.SetRow(0, "stale row", 1);
  const wlan::ScanList list = wlan::DecodeScanList(buffer, config, "Current", table);
  if (list.rows.size() > wlan::kMaxScanRows) std::abort();
  if (list.current_row && *list.current_row >= list.rows.size()) std::abort();
  for (size_t n = 0; n < list.rows.size(); ++n) {
    const wlan::ScanRow& row = list.rows[n];
    if (row.entry.ssid.size() > wlan::kMaxSsidBytes || row.ssid.size() > row.entry.ssid.size()) std::abort();
    if (row.entry.elements.size() > wlan::kScanBufferSize) std::abort();
    if (table.Ssid(n) != row.ssid) std::abort();
    if (table.InfrastructureMode(n) != row.entry.infrastructure_mode) std::abort();
  }
  if (list.rows.size() < wlan::kMaxScanRows && !table.Ssid(list.rows.size()).empty()) std::abort();
  // The page finds the entry of a selected row by stepping over entry lengths: it must be the listed one.
  if (!list.rows.empty()) {
    const std::optional<wlan::ScanEntry> last = wlan::ScanEntryAt(buffer, list.rows.size() - 1);
    if (!last || *last != list.rows.back().entry) std::abort();
  }
  return 0;
}
