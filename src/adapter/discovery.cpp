/*
 * Finds the adapter to drive and starts it. Discover asks the library for every adapter, matches
 * the MatchingDeviceId in each one's driver key against the configured identifiers, and keeps the
 * matches that open in the shared DiscoveryState. OpenAdapter then reopens the first one and asks
 * its operation mode, and StartInMode applies the live record and checks access-point settings.
 * RecheckOperationMode and PcmciaWaitTick serve later ticks, while the mode is still unknown or
 * the PCMCIA delay runs.
 */
#include "adapter/discovery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "adapter/apply.h"
#include "platform/ascii_text.h"
#include "platform/little_endian.h"

namespace wlan {
namespace {

constexpr size_t kDriverIdBuffer = 256;

// A fixed text field of a library record, read up to its terminator or its end.
std::string FieldText(const char* field, size_t size) {
  // strnlen stops at size, so a field without a terminator is read to its end and no further.
  return std::string(field, strnlen(field, size));
}

}  // namespace

std::string AdapterDiscovery::DriverKeyPath(bool windows95, std::string_view instance_key) {
  return (windows95 ? "System\\CurrentControlSet\\Services\\Class\\Net\\"
                    : "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\") +
         std::string(instance_key);
}

AdapterDiscovery::Result AdapterDiscovery::Discover() {
  const AdapterLibrary& lib = a_.lib;
  std::vector<NICAdapterEntry> entries(kMaxNICAdapters);
  int32_t count =
      lib.CreateAllNICAdapterList ? lib.CreateAllNICAdapterList(entries.data(), kMaxNICAdapters) : 0;
  if (count == 0) {
    a_.handle.handle = -1;
    state_.adapter_open = false;
    return Result::kNoAdapters;
  }
  // The library cannot have filled more than it was given room for.
  count = std::min<int32_t>(count, kMaxNICAdapters);
  const bool windows95 = lib.QueryWL_IsWindows95 && lib.QueryWL_IsWindows95() != 0;
  state_.found.clear();
  for (int32_t i = 0; i < count; ++i) {
    const NICAdapterEntry& entry = entries[i];
    const std::string key =
        DriverKeyPath(windows95, FieldText(entry.instance_key, sizeof(entry.instance_key)));
    auto id = ReadText(machine_, key, "MatchingDeviceId");
    if (!id) continue;
    // Both sides are upper-cased, so case is ignored; the driver identifier is first cut to 255
    // characters.
    const std::string driver_id = Upper(id->substr(0, kDriverIdBuffer - 1));
    for (const std::string& configured : matching_ids_) {
      if (configured.empty()) break;
      const std::string wanted = Upper(configured);
      if (wanted != driver_id) continue;
      a_.handle.handle = -1;
      std::memcpy(a_.handle.first_name, entry.first_name, sizeof(entry.first_name));
      // The delay runs at most once per wait: only from state 0, and it returns before probing, so
      // Discover must run again once PcmciaWaitTick has set state 2.
      if (lib.Query_FixWindisPnPBug && lib.Query_FixWindisPnPBug() != 0 && state_.pcmcia_wait_state == 0 &&
          wanted.find("PCMCIA") != std::string::npos) {
        state_.pcmcia_wait_state = 1;
        state_.pcmcia_countdown = kPcmciaWaitTicks;
        return Result::kPcmciaWait;
      }
      // A probe: an adapter that opens (nonzero) is closed at once and kept; OpenAdapter reopens
      // the first kept one.
      if (lib.KvOpenAdapter && lib.KvOpenAdapter(&a_.handle) != 0) {
        if (lib.KvCloseAdapter) lib.KvCloseAdapter(&a_.handle);
        state_.found.push_back(entry);
      }
    }
  }
  if (!state_.found.empty()) {
    events_.SetAdapterFound(true);
    state_.pcmcia_wait_state = 0;
    return OpenAdapter() ? Result::kOpened : Result::kOpenFailed;
  }
  events_.SetAdapterFound(false);
  events_.NoMatchingCard();
  return Result::kNoMatch;
}

bool AdapterDiscovery::OpenAdapter() {
  const AdapterLibrary& lib = a_.lib;
  if (state_.found.empty()) return false;
  if (lib.KvCloseAdapter) lib.KvCloseAdapter(&a_.handle);
  const NICAdapterEntry& first = state_.found.front();
  std::memcpy(a_.handle.first_name, first.first_name, sizeof(first.first_name));
  std::memcpy(a_.handle.second_name, first.second_name, sizeof(first.second_name));
  // The key field is zeroed first so no byte of an earlier key stays beyond the copied ones.
  std::memset(a_.handle.instance_key, 0, sizeof(a_.handle.instance_key));
  std::memcpy(a_.handle.instance_key, first.instance_key, sizeof(first.instance_key));
  if (!lib.KvOpenAdapter || lib.KvOpenAdapter(&a_.handle) == 0) return false;
  state_.adapter_open = true;
  // After a one-second settle there is one query, then, with 3 queries and 100 ms, at most two
  // more 100 ms apart.
  a_.clock.SleepMs(1000);
  int mode = QueryOperationMode();
  for (int query = 1; mode == -1 && query < kOperationModeQueries; ++query) {
    a_.clock.SleepMs(kOperationModeRetryMs);
    mode = QueryOperationMode();
  }
  // An unanswered query still starts the adapter, as a station; RecheckOperationMode asks again
  // later.
  state_.operation_mode_known = mode != -1;
  StartInMode(mode);
  return true;
}

int AdapterDiscovery::QueryOperationMode() {
  if (!a_.lib.QueryWL_OperationMode_STA_AP) return kStationMode;
  const int mode = a_.lib.QueryWL_OperationMode_STA_AP(&a_.handle);
  return mode < 0 ? -1 : mode;
}

void AdapterDiscovery::StartInMode(int mode) {
  a_.operating_mode = mode == kAccessPointMode ? kAccessPointMode : kStationMode;
  // Coexistence 1 means the system's service controls the adapter, so the live record is applied
  // only otherwise.
  if (events_.RefreshCoexistence() != 1) ApplyLiveRecord(a_);
  if (a_.Mode() == kAccessPointMode) events_.CheckAccessPointSettings();
}

bool AdapterDiscovery::RecheckOperationMode() {
  if (!state_.adapter_open || state_.operation_mode_known) return false;
  const int mode = QueryOperationMode();
  if (mode == -1) return false;
  state_.operation_mode_known = true;
  // A station already runs from the opening; only an access point needs starting again.
  if (mode != kAccessPointMode) return false;
  StartInMode(mode);
  return true;
}

void AdapterDiscovery::CloseAdapter() {
  state_.adapter_open = false;
  state_.operation_mode_known = true;
  if (a_.lib.KvCloseAdapter) a_.lib.KvCloseAdapter(&a_.handle);
  // A library need not reset a closed record; a stale handle would pass for an open adapter.
  a_.handle.handle = -1;
}

int AdapterDiscovery::QueryUSBMode() {
  const AdapterLibrary& lib = a_.lib;
  if (!lib.KvOpenAdapter || lib.KvOpenAdapter(&a_.handle) == 0) return -1;
  // Twelve little-endian bytes: the length, the vendor command, and the answer read back at offset
  // 8.
  std::array<uint8_t, 12> buffer = {12, 0, 0, 0, 0x73, 0, 0, 0, 0, 0, 0, 0};
  if (!lib.ReadOid || lib.ReadOid(&a_.handle, WLAN_OID_VENDOR_COMMAND, buffer.data(), 12) != 0) return 0;
  const uint32_t value = GetLe32(&buffer[8]);
  return value == 1 ? 1 : 0;
}

bool AdapterDiscovery::PcmciaWaitTick() {
  if (!a_.lib.Query_FixWindisPnPBug || a_.lib.Query_FixWindisPnPBug() == 0 || state_.pcmcia_wait_state != 1)
    return false;
  // With a countdown of 20 the first 19 ticks return true; the 20th sets state 2 and lets the tick
  // go on.
  if (--state_.pcmcia_countdown > 0) return true;
  state_.pcmcia_wait_state = 2;
  return false;
}

}  // namespace wlan
