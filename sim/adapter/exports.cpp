// The exports of the stand-in adapter-control library: each one is logged, may be slowed or made to fail by
// the scenario, and is then answered by the simulated world.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "sim_control.h"
#include "world.h"

using wlan::sim::Setting;
using wlan::sim::World;

extern "C" {
// Declares every export in the WLAN_ADAPTER_EXPORTS list with C linkage and the export calling
// convention, so the definitions below get unmangled names.
#define WLAN_DECLARE_EXPORT(ret, name, params) WLAN_SIM_EXPORT ret WLAN_CDECL name params;
WLAN_ADAPTER_EXPORTS(WLAN_DECLARE_EXPORT)
#undef WLAN_DECLARE_EXPORT
}

namespace {

// failure is what the export returns when a fault names no value of its own; args makes the text the call
// log shows of the call's arguments (never a key or a secret in clear).
template <class Args, class Body>
int32_t Run(const char* name, Args args, int32_t failure, Body body) {
  // Every export enters the world first; the gate logs the call and says whether to wait and
  // whether to fail.
  World& world = World::Instance();
  World::Gate gate = world.Enter(name, args);
  // The delay applies before either outcome, so a slowed call can also fail.
  if (gate.delay_ms) world.SleepMs(gate.delay_ms);
  // A failing gate skips the body, and the gate's own value takes precedence over the export's
  // failure value.
  if (gate.fail) return gate.value.value_or(failure);
  return body(world);
}

template <class Body>
int32_t Run(const char* name, int32_t failure, Body body) {
  // Exports without arguments log an empty argument text.
  return Run(
      name, [] { return std::string(); }, failure, body);
}

std::string Hex(const uint8_t* bytes, size_t count) {
  // Writes two lowercase digits per byte. A null pointer logs "null" and zero bytes log "-", so
  // the log never has an empty word.
  static constexpr char kDigits[] = "0123456789abcdef";
  if (!bytes) return "null";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out.empty() ? "-" : out;
}

std::string HexNumber(uint32_t value) {
  char text[16];
  // Always 0x plus eight uppercase digits, which fits in text.
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// An SSID as one word of the log.
std::string QuotedBytes(const uint8_t* bytes, int32_t length) {
  // A null pointer or a negative length is shown as null, and nothing is read.
  if (!bytes || length < 0) return "null";
  return wlan::sim::QuotedWord(std::span<const uint8_t>(bytes, static_cast<size_t>(length)));
}

// A buffer's bytes only where the export itself reads them: a length beyond its bound is refused unread.
template <class Show>
std::string Bounded(int32_t length, int32_t max, Show show) {
  return length >= 0 && length <= max ? show() : "unread";
}

// The payload of a WriteOid: the vendor commands are settings and shown whole; every other identifier may
// carry key material, so only its length is.
std::string OidPayload(uint32_t oid, const uint8_t* buffer, int32_t length) {
  // Every identifier is logged as a hex number followed by the length.
  std::string out = HexNumber(oid) + " " + std::to_string(length);
  // A vendor command is twelve bytes; more are not read.
  if (oid == WLAN_OID_VENDOR_COMMAND && length > 0)
    out += " " + Hex(buffer, static_cast<size_t>(std::min(length, 12)));
  return out;
}

int32_t CopyOut(const std::string& text, char* out, int32_t out_size) {
  if (out && out_size > 0) {
    // Copies at most out_size - 1 characters and ends them with a zero, while always returning the
    // full length, so a caller can detect truncation. A 20-character text into out_size 8 copies 7
    // and returns 20. A null out or a size of zero or less copies nothing.
    size_t n = std::min(text.size(), static_cast<size_t>(out_size) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
  }
  return static_cast<int32_t>(text.size());
}

}  // namespace

// Each setter logs its value and returns -1 when made to fail without a value of its own.
#define WLAN_SETTER(name, setting)                                   \
  int32_t WLAN_CDECL name(AdapterHandle* h, int32_t value) {         \
    return Run(                                                      \
        #name, [&] { return std::to_string(value); }, -1,            \
        [&](World& world) { return world.Set(h, setting, value); }); \
  }
// Queries log no arguments and fail as -1.
#define WLAN_QUERY(name, setting)                                                 \
  int32_t WLAN_CDECL name(AdapterHandle* h) {                                     \
    return Run(#name, -1, [&](World& world) { return world.Query(h, setting); }); \
  }
// System queries take no handle and pass their own name to World::SystemQuery; each one names its
// own failure value.
#define WLAN_SYSTEM_QUERY(name, failure)                                               \
  int32_t WLAN_CDECL name(void) {                                                      \
    return Run(#name, failure, [](World& world) { return world.SystemQuery(#name); }); \
  }

int32_t WLAN_CDECL CreateAllNICAdapterList(NICAdapterEntry* entries, int32_t capacity) {
  return Run("CreateAllNICAdapterList", -1,
             [&](World& world) { return world.ListAdapters(entries, capacity); });
}

int32_t WLAN_CDECL KvOpenAdapter(AdapterHandle* h) {
  // Opening reports failure as 0, unlike the -1 of most exports.
  return Run("KvOpenAdapter", 0, [&](World& world) { return world.Open(h); });
}

void WLAN_CDECL KvCloseAdapter(AdapterHandle* h) {
  // The body's 0 only satisfies Run's return type; the close itself returns nothing to the caller.
  Run("KvCloseAdapter", 0, [&](World& world) {
    world.Close(h);
    return 0;
  });
}

// The three yes/no queries fail as 0; the version query fails as -1.
WLAN_SYSTEM_QUERY(QueryWL_IsWindows95, 0)
WLAN_SYSTEM_QUERY(QueryWL_IsWindows2000, 0)
WLAN_SYSTEM_QUERY(Query_FixWindisPnPBug, 0)
WLAN_SYSTEM_QUERY(KV_GetOSVersion, -1)

int32_t WLAN_CDECL QueryWL_ConnectState(AdapterHandle* h) {
  return Run("QueryWL_ConnectState", -1, [&](World& world) { return world.ConnectState(h); });
}
int32_t WLAN_CDECL QueryWL_NetworkType(AdapterHandle* h) {
  return Run("QueryWL_NetworkType", -1, [&](World& world) { return world.NetworkType(h); });
}
int32_t WLAN_CDECL QueryWL_Channel(AdapterHandle* h) {
  return Run("QueryWL_Channel", -1, [&](World& world) { return world.Channel(h); });
}
int32_t WLAN_CDECL QueryWL_CurrentLinkSpeed(AdapterHandle* h) {
  return Run("QueryWL_CurrentLinkSpeed", -1, [&](World& world) { return world.LinkSpeed(h); });
}
int32_t WLAN_CDECL QueryWL_RSSI(AdapterHandle* h) {
  return Run("QueryWL_RSSI", -1, [&](World& world) { return world.Rssi(h); });
}
int32_t WLAN_CDECL QueryWL_CommQuality(AdapterHandle* h) {
  return Run("QueryWL_CommQuality", -1, [&](World& world) { return world.Quality(h); });
}
int32_t WLAN_CDECL QueryWL_OperationMode_STA_AP(AdapterHandle* h) {
  return Run("QueryWL_OperationMode_STA_AP", -1, [&](World& world) { return world.OperationMode(h); });
}
WLAN_QUERY(QueryWL_OperationRegionCode, Setting::kOperationRegion)
WLAN_QUERY(QueryWL_PSMode, Setting::kPowerSaveMode)
WLAN_QUERY(QueryWL_FragmentationThreshold, Setting::kFragmentationThreshold)
WLAN_QUERY(QueryWL_RTS_CTS_Threshold, Setting::kRtsThreshold)
int32_t WLAN_CDECL QueryWL_DriverVersion(AdapterHandle* h) {
  return Run("QueryWL_DriverVersion", -1, [&](World& world) { return world.DriverVersion(h); });
}
int32_t WLAN_CDECL QueryWL_SSID(AdapterHandle* h, uint8_t* ssid) {
  return Run("QueryWL_SSID", -1, [&](World& world) { return world.Ssid(h, ssid); });
}
int32_t WLAN_CDECL QueryWL_BSSID(AdapterHandle* h, uint8_t* bssid) {
  return Run("QueryWL_BSSID", -1, [&](World& world) { return world.Bssid(h, bssid); });
}
int32_t WLAN_CDECL GetNICAdapterMAC(AdapterHandle* h, uint8_t* mac) {
  return Run("GetNICAdapterMAC", -1, [&](World& world) { return world.Mac(h, mac); });
}
int32_t WLAN_CDECL QueryWL_SupportedRate(AdapterHandle* h, uint8_t* rates) {
  return Run("QueryWL_SupportedRate", -1, [&](World& world) { return world.SupportedRates(h, rates); });
}
int32_t WLAN_CDECL QueryWL_SupportChannel(AdapterHandle* h, uint8_t* channels, int32_t* count) {
  return Run("QueryWL_SupportChannel", -1,
             [&](World& world) { return world.SupportedChannels(h, channels, count); });
}
int32_t WLAN_CDECL GetTxRxFrameCount(AdapterHandle* h, uint32_t* sent, uint32_t* received) {
  return Run("GetTxRxFrameCount", -1, [&](World& world) { return world.FrameCounts(h, sent, received); });
}

WLAN_SETTER(SetWL_NetworkType, Setting::kNetworkType)
WLAN_SETTER(SetWL_Channel, Setting::kChannel)
WLAN_SETTER(SetWL_AuthenticationMode, Setting::kAuthenticationMode)
WLAN_SETTER(SetWL_WEPStatus, Setting::kWepStatus)
WLAN_SETTER(SetWL_PSMode, Setting::kPowerSaveMode)
WLAN_SETTER(SetWL_FragmentationThreshold, Setting::kFragmentationThreshold)
WLAN_SETTER(SetWL_RTS_CTS_Threshold, Setting::kRtsThreshold)
WLAN_SETTER(SetWL_PreambleMode, Setting::kPreambleMode)
WLAN_SETTER(SetWL_MultiDomainCapability, Setting::kMultiDomainCapability)
WLAN_SETTER(SetWL_OperationRegionCode, Setting::kOperationRegion)
WLAN_SETTER(SetWL_KVWMMQosMode, Setting::kWmmQosMode)
WLAN_SETTER(SetWLAP_TxPowerLevel, Setting::kTxPowerLevel)
WLAN_SETTER(SetWLAP_HideSSIDState, Setting::kHideSsid)
WLAN_SETTER(SetWLAP_FilterMode, Setting::kFilterMode)

int32_t WLAN_CDECL SetWL_SSID(AdapterHandle* h, const uint8_t* ssid, int32_t length) {
  return Run(
      "SetWL_SSID",
      [&] {
        // The SSID is shown only for lengths from 0 to 32, followed by the length as given.
        return Bounded(length, 32, [&] { return QuotedBytes(ssid, length); }) + " " + std::to_string(length);
      },
      -1, [&](World& world) { return world.SetSsid(h, ssid, length); });
}
int32_t WLAN_CDECL SetWL_DesiredRate(AdapterHandle* h, const uint8_t* rates) {
  // Logs kSupportedRateBytes bytes read from rates.
  return Run(
      "SetWL_DesiredRate", [&] { return Hex(rates, kSupportedRateBytes); }, -1,
      [&](World& world) { return world.SetDesiredRates(h, rates); });
}
int32_t WLAN_CDECL SetWL_WriteKey(AdapterHandle* h, int32_t index, int32_t length_class, int32_t transmit,
                                  const uint8_t* key) {
  // The key itself stays out of the log.
  return Run(
      "SetWL_WriteKey",
      [&] {
        return std::to_string(index) + " " + std::to_string(length_class) + " " + std::to_string(transmit);
      },
      -1, [&](World& world) { return world.WriteKey(h, index, length_class, transmit, key); });
}
int32_t WLAN_CDECL SetWL_BSSID(AdapterHandle* h, const uint8_t* bssid) {
  // Logs the six BSSID bytes in hex.
  return Run(
      "SetWL_BSSID", [&] { return Hex(bssid, 6); }, -1,
      [&](World& world) { return world.SetBssid(h, bssid); });
}
int32_t WLAN_CDECL SetWL_SupportChannel(AdapterHandle* h, const uint8_t* channels, int32_t count) {
  return Run(
      "SetWL_SupportChannel",
      [&] {
        // The count comes first; the channel bytes are shown only when the count lies within
        // kSupportChannelBufferSize.
        return std::to_string(count) + " " + Bounded(count, kSupportChannelBufferSize, [&] {
                 return Hex(channels, static_cast<size_t>(count));
               });
      },
      -1, [&](World& world) { return world.SetChannels(h, channels, count); });
}
int32_t WLAN_CDECL SetWLAP_FilterList(AdapterHandle* h, const uint8_t* list, int32_t length) {
  return Run(
      "SetWLAP_FilterList",
      [&] {
        // The list bytes are shown only when the length lies within kMacFilterListSize.
        return std::to_string(length) + " " +
               Bounded(length, kMacFilterListSize, [&] { return Hex(list, static_cast<size_t>(length)); });
      },
      -1, [&](World& world) { return world.SetFilterList(h, list, length); });
}
int32_t WLAN_CDECL SetWL_RegionAndSupportChannel(AdapterHandle* h, int32_t region) {
  return Run(
      "SetWL_RegionAndSupportChannel", [&] { return std::to_string(region); }, -1,
      [&](World& world) { return world.SetRegionAndChannels(h, region); });
}
int32_t WLAN_CDECL SetWL_KVRadioState(AdapterHandle* h, int32_t on) {
  return Run(
      "SetWL_KVRadioState", [&] { return std::to_string(on); }, -1,
      [&](World& world) { return world.SetRadio(h, on); });
}
WLAN_SETTER(SetWL_KVUseKVXOidState, Setting::kKvxOidMode)
WLAN_QUERY(QueryWL_KVUseKVXOidState, Setting::kKvxOidMode)
int32_t WLAN_CDECL QueryWL_CheckWZCStatus(AdapterHandle* h) {
  return Run("QueryWL_CheckWZCStatus", -1, [&](World& world) { return world.WzcControl(h); });
}
int32_t WLAN_CDECL SetWL_WZCStatus(AdapterHandle* h, int32_t owner) {
  return Run(
      "SetWL_WZCStatus", [&] { return std::to_string(owner); }, -1,
      [&](World& world) { return world.SetWzcControl(h, owner); });
}
int32_t WLAN_CDECL KVQueryWZCStatus(void) {
  return Run("KVQueryWZCStatus", -1, [](World& world) { return world.WzcService(); });
}
int32_t WLAN_CDECL KVStartWZCService(void) {
  return Run("KVStartWZCService", -1, [](World& world) { return world.SetWzcService(true); });
}
int32_t WLAN_CDECL KVStopWZCService(void) {
  return Run("KVStopWZCService", -1, [](World& world) { return world.SetWzcService(false); });
}
int32_t WLAN_CDECL WL_SiteSurveyStart(AdapterHandle* h) {
  return Run("WL_SiteSurveyStart", -1, [&](World& world) { return world.StartScan(h); });
}
int32_t WLAN_CDECL WL_RetrieveSiteSurveyData(AdapterHandle* h, uint8_t* buffer, int32_t length) {
  // Only the buffer length is logged, not the scan data.
  return Run(
      "WL_RetrieveSiteSurveyData", [&] { return std::to_string(length); }, -1,
      [&](World& world) { return world.RetrieveScan(h, buffer, length); });
}
int32_t WLAN_CDECL ReadOid(AdapterHandle* h, uint32_t oid, uint8_t* buffer, int32_t length) {
  // Logs the identifier and length only; what comes back is not logged.
  return Run(
      "ReadOid", [&] { return HexNumber(oid) + " " + std::to_string(length); }, -1,
      [&](World& world) { return world.ReadOid(h, oid, buffer, length); });
}
int32_t WLAN_CDECL WriteOid(AdapterHandle* h, uint32_t oid, const uint8_t* buffer, int32_t length) {
  return Run(
      "WriteOid", [&] { return OidPayload(oid, buffer, length); }, -1,
      [&](World& world) { return world.WriteOid(h, oid, buffer, length); });
}

// ---------------------------------------------------------------- control interface

int32_t WLAN_CDECL DudivoSim_LoadScenario(const char* text, char* error, int32_t error_size) {
  // A null text fails with its own message; on success the error buffer gets an empty string.
  std::string message;
  bool ok = text && World::Instance().Load(text, message);
  if (!text) message = "no scenario text";
  // Returns 0 on success and -1 otherwise.
  CopyOut(ok ? std::string() : message, error, error_size);
  return ok ? 0 : -1;
}

int32_t WLAN_CDECL DudivoSim_Command(const char* command, char* reply, int32_t reply_size) {
  std::string message;
  // The reply is copied whether or not the command succeeded.
  bool ok = command && World::Instance().Command(command, message);
  if (!command) message = "no command";
  CopyOut(message, reply, reply_size);
  return ok ? 0 : -1;
}

void WLAN_CDECL DudivoSim_SetClock(const WlanSimClock* clock) {
  World::Instance().SetClock(clock);
}

uint64_t WLAN_CDECL DudivoSim_NowMs(void) {
  return World::Instance().NowMs();
}

void WLAN_CDECL DudivoSim_SleepMs(uint32_t ms) {
  World::Instance().SleepMs(ms);
}

int32_t WLAN_CDECL DudivoSim_CallLog(char* out, int32_t out_size) {
  // Returns the log's full length, which may exceed what fit in out.
  return CopyOut(World::Instance().CallLog(), out, out_size);
}

int32_t WLAN_CDECL DudivoSim_CallLogWithArgs(char* out, int32_t out_size) {
  // The same log, with each call's argument text.
  return CopyOut(World::Instance().CallLog(true), out, out_size);
}

void WLAN_CDECL DudivoSim_ClearCallLog(void) {
  World::Instance().ClearCallLog();
}

void WLAN_CDECL DudivoSim_KeepCallLog(int32_t keep) {
  World::Instance().KeepCallLog(keep != 0);
}

int32_t WLAN_CDECL DudivoSim_OtherCall(const char* name, int32_t* value) {
  // Sends a call named by the caller through the scenario's gate without a body. A null name or a
  // non-failing gate gives 0, after any delay. A failing gate gives 1 and writes its value only
  // when both value and the gate's value exist.
  if (!name) return 0;
  World& world = World::Instance();
  World::Gate gate = world.EnterOther(name);
  if (gate.delay_ms) world.SleepMs(gate.delay_ms);
  if (!gate.fail) return 0;
  if (value && gate.value) *value = *gate.value;
  return 1;
}

int32_t WLAN_CDECL DudivoSim_DriverKeysReg(char* out, int32_t out_size) {
  // Returns the full text length, as the other CopyOut exports do.
  return CopyOut(World::Instance().DriverKeysReg(), out, out_size);
}
