// The scan cycle: start a survey, count the page's timer ticks, fetch and decode the result.
#pragma once

#include <memory>
#include <string>

#include "adapter/adapter_access.h"
#include "platform/text_lookup.h"
#include "survey/scan_decode.h"

namespace wlan {

// What the cycle asks of the page that shows the available networks.
class ScanView {
 public:
  virtual ~ScanView() = default;
  virtual void SetNetworkGroupText(const std::string& text) = 0;
  virtual void EnableNetworkList(bool enable) = 0;
  virtual void StopScanTimer() = 0;
  // The list is refilled from these rows (row n is entry n of the buffer).
  virtual void ShowNetworks(const ScanList& list) = 0;
  // The SSID of the current network, to find its row.
  virtual std::string CurrentSSID() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

inline constexpr int kScanTicks = 4;
inline constexpr char kMemoryMessage[] = "The system memory is insufficient.";

class ScanSession {
 public:
  ScanSession(AdapterAccess& access, ScanOptions options, const TextLookup& language, ScanView& view)
      : a_(access), config_(options), language_(language), view_(view) {}

  void StartScan();
  // One tick of the page's scan timer.
  void ScanTimerTick();
  // False when nothing was fetched; the list and its texts then stay as they were.
  bool RetrieveScanResults();

  bool Pending() const { return pending_; }
  int Countdown() const { return countdown_; }
  // The buffer of the last successful fetch, whose entries the shown rows are; empty before the first.
  // ScanEntryAt refuses a row beyond its entries.
  std::span<const uint8_t> Buffer() const;
  const NetworkRowTable& Rows() const { return rows_; }

 private:
  std::unique_ptr<uint8_t[]> NewBuffer();

  AdapterAccess& a_;
  ScanOptions config_;
  const TextLookup& language_;
  ScanView& view_;
  std::unique_ptr<uint8_t[]> buffer_;
  bool pending_ = false;
  int countdown_ = 0;
  NetworkRowTable rows_;
};

}  // namespace wlan
