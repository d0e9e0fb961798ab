#include "survey/scan_session.h"

#include <new>

namespace wlan {
namespace {

std::string ScanningText(const TextLookup& language) {
  return language.Lookup("MP_STA_Available_Network_Scan", "Scanning Avaliable Network...");
}

}  // namespace

std::unique_ptr<uint8_t[]> ScanSession::NewBuffer() {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kScanBufferSize]());
  if (!buffer) view_.ShowMessage(kMemoryMessage);
  return buffer;
}

std::span<const uint8_t> ScanSession::Buffer() const {
  if (!buffer_) return {};
  return {buffer_.get(), kScanBufferSize};
}

void ScanSession::StartScan() {
  // The last result stays until a fetch replaces it: the list keeps showing its rows meanwhile.
  view_.SetNetworkGroupText(ScanningText(language_));
  pending_ = true;
  countdown_ = kScanTicks;
  if (a_.lib.WL_SiteSurveyStart) a_.lib.WL_SiteSurveyStart(&a_.handle);
}

void ScanSession::ScanTimerTick() {
  if (!pending_) return;
  if (countdown_ > 0) {
    view_.EnableNetworkList(false);
    --countdown_;
    return;
  }
  view_.EnableNetworkList(true);
  RetrieveScanResults();
  view_.StopScanTimer();
}

bool ScanSession::RetrieveScanResults() {
  auto buffer = NewBuffer();
  if (!buffer) return false;
  a_.clock.SleepMs(100);
  if (!a_.lib.WL_RetrieveSiteSurveyData ||
      a_.lib.WL_RetrieveSiteSurveyData(&a_.handle, buffer.get(), static_cast<int32_t>(kScanBufferSize)) == -1)
    return false;
  buffer_ = std::move(buffer);
  ScanList list = DecodeScanList(Buffer(), config_, view_.CurrentSSID(), rows_);
  view_.ShowNetworks(list);
  view_.SetNetworkGroupText(language_.Lookup("MP_STA_Available_Network", "Avaliable Network:"));
  return true;
}

}  // namespace wlan
