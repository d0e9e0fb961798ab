// The read side beside the setters: every query the pages, the sheet and the status poll make of the adapter,
// one small function each, the library entry checked once. Integer queries answer what the library reports,
// or -1 when the table has no such entry or the query fails (the library's own failure value); queries that
// fill fixed records answer nullopt then.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "adapter/adapter_library.h"

namespace wlan {

class AdapterReads {
 public:
  AdapterReads(const AdapterLibrary& lib, AdapterHandle& handle) : lib_(lib), handle_(handle) {}

  int ConnectState() const { return Ask(lib_.QueryWL_ConnectState); }
  int NetworkType() const { return Ask(lib_.QueryWL_NetworkType); }
  int Channel() const { return Ask(lib_.QueryWL_Channel); }
  int CurrentLinkSpeed() const { return Ask(lib_.QueryWL_CurrentLinkSpeed); }
  int Rssi() const { return Ask(lib_.QueryWL_RSSI); }
  int CommQuality() const { return Ask(lib_.QueryWL_CommQuality); }
  int OperationRegionCode() const { return Ask(lib_.QueryWL_OperationRegionCode); }
  int DriverVersion() const { return Ask(lib_.QueryWL_DriverVersion); }
  // Who controls the adapter: the program or the system's wireless service.
  int ServiceControlState() const { return Ask(lib_.QueryWL_CheckWZCStatus); }
  int OidMode() const { return Ask(lib_.QueryWL_KVUseKVXOidState); }
  // The state of the system's wireless service itself.
  int ServiceState() const { return lib_.KVQueryWZCStatus ? lib_.KVQueryWZCStatus() : -1; }
  int OSVersion() const { return lib_.KV_GetOSVersion ? lib_.KV_GetOSVersion() : -1; }
  int IsWindows2000() const { return lib_.QueryWL_IsWindows2000 ? lib_.QueryWL_IsWindows2000() : -1; }

  // The SSID's length as the library reports it; its bytes in buffer. The library takes no size: a buffer too
  // small for what it writes (32 bytes and a terminator) is not handed to it.
  static constexpr size_t kSSIDBufferBytes = 33;
  int SSID(std::span<uint8_t> buffer) const {
    if (!lib_.QueryWL_SSID || buffer.size() < kSSIDBufferBytes) return -1;
    return lib_.QueryWL_SSID(&handle_, buffer.data());
  }
  std::optional<std::array<uint8_t, 6>> BSSID() const { return Address(lib_.QueryWL_BSSID); }
  std::optional<std::array<uint8_t, 6>> MAC() const { return Address(lib_.GetNICAdapterMAC); }
  // Frames sent and received.
  std::optional<std::pair<uint32_t, uint32_t>> FrameCounts() const {
    uint32_t sent = 0, received = 0;
    if (!lib_.GetTxRxFrameCount || lib_.GetTxRxFrameCount(&handle_, &sent, &received) != 0)
      return std::nullopt;
    return std::make_pair(sent, received);
  }
  // The channel list into buffer, its length into count; the library's result. The library is told the
  // buffer's room, whatever count held.
  int SupportChannels(std::span<uint8_t> buffer, int32_t& count) const {
    count = static_cast<int32_t>(buffer.size());
    return lib_.QueryWL_SupportChannel ? lib_.QueryWL_SupportChannel(&handle_, buffer.data(), &count) : -1;
  }
  std::optional<std::array<uint8_t, 16>> SupportedRates() const {
    std::array<uint8_t, 16> rates{};
    if (!lib_.QueryWL_SupportedRate || lib_.QueryWL_SupportedRate(&handle_, rates.data()) == -1)
      return std::nullopt;
    return rates;
  }

 private:
  template <class Query>
  int Ask(Query query) const {
    return query ? query(&handle_) : -1;
  }
  template <class Query>
  std::optional<std::array<uint8_t, 6>> Address(Query query) const {
    std::array<uint8_t, 6> address{};
    if (!query || query(&handle_, address.data()) == -1) return std::nullopt;
    return address;
  }

  const AdapterLibrary& lib_;
  AdapterHandle& handle_;
};

}  // namespace wlan
