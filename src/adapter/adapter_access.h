// What the adapter code needs of the running program, and the setters: the only road by which a setting
// reaches the adapter. A setter records its value in the live record only when the library accepts it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "adapter/adapter_library.h"
#include "platform/clock.h"
#include "store/profile_store.h"

namespace wlan {

// Starting and stopping the supplicant worker, which the security code provides.
class SupplicantControl {
 public:
  virtual ~SupplicantControl() = default;
  virtual void StartSupplicantWorker() = 0;
  virtual void StopSupplicantWorker() = 0;
};

struct AdapterAccess {
  const AdapterLibrary& lib;
  AdapterHandle& handle;
  ProfileStore& store;
  std::atomic<int>& operating_mode;
  Clock& clock;
  SupplicantControl* supplicant = nullptr;  // null while no worker can run (tests, no 802.1X library)
  // The adapter may hold values the live record does not (a record application failed half-way, a live
  // application was refused a value): the status tick gives the live record again until it is taken whole.
  bool live_record_owed = false;

  int Mode() const { return operating_mode.load(); }
};

inline constexpr size_t kRateSetBytes = 16;
inline constexpr size_t kMacFilterEntries = 16;
inline constexpr size_t kMacFilterEntryBytes = 7;

// Integer setters: the library call of the same setting, then the live value of that name.
int ApplyHideSSID(AdapterAccess& a, int value);
int ApplyChannel(AdapterAccess& a, int value);
int ApplyNetworkType(AdapterAccess& a, int value);
int ApplyWEPStatus(AdapterAccess& a, int value);
int ApplyAuthenticationMode(AdapterAccess& a, int value);
int ApplyPowerSaveMode(AdapterAccess& a, int value);
int ApplyFragmentationThreshold(AdapterAccess& a, int value);
int ApplyRTSThreshold(AdapterAccess& a, int value);
int ApplyPreambleMode(AdapterAccess& a, int value);
int ApplyTxPowerLevel(AdapterAccess& a, int value);
int ApplyMACFilterMode(AdapterAccess& a, int value);
int ApplyMultiDomainCapability(AdapterAccess& a, int value);
int ApplyWMMQosMode(AdapterAccess& a, int value);
// Recorded in both live records, whatever the mode.
int ApplyOperationRegion(AdapterAccess& a, int value);
// No library call.
int RecordKeyFormat(AdapterAccess& a, int value);

// At most 32 bytes are given; the recorded text ends at the first zero byte.
int ApplySSID(AdapterAccess& a, std::span<const uint8_t> ssid);
int ApplyDesiredRate(AdapterAccess& a, std::span<const uint8_t, kRateSetBytes> rates);
// The key goes to the adapter only when is_default is set; it is recorded either way unless refused.
int ApplyWEPKey(AdapterAccess& a, int index, int length_class, bool is_default, std::span<const uint8_t> key);
int ApplyMACFilterList(AdapterAccess& a,
                       std::span<const uint8_t, kMacFilterEntries * kMacFilterEntryBytes> list);
int ApplySupportChannels(AdapterAccess& a, std::span<const uint8_t> channels);
int ApplyTxPowerCommand(AdapterAccess& a, int level);

// Vendor commands through WriteOid; -1 when the adapter cannot be opened or refuses.
int SendTxPowerCommand(AdapterAccess& a, int level);
int SendVendorCommand80(AdapterAccess& a);
int ApplyRegionChannels(AdapterAccess& a, int region_code);

// Key size in bytes of a length class: 1 is 13, 2 is 29, any other 5.
size_t KeyBytesOfClass(int length_class);
// Channels allowed in a region (ascending); nullopt for a code the table does not know.
std::optional<std::vector<uint8_t>> RegionChannels(int region_code);

}  // namespace wlan
