/*
 * Builds the table of library entry points that FakeAdapter::Table hands to the code under test.
 * Each entry is a captureless lambda that reaches the live fake through a file-level pointer set
 * by the constructor. It logs its name and arguments through Call and takes its result from
 * Result: queued values first, then a per-name default, then 0. Most data queries copy from the
 * fake's public fields only when the result is not -1; ReadOid copies only when it is 0. The fake
 * must be constructed before any entry is called, and one fake serves all entries at a time.
 */
#include "support/fake_adapter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "store/hex_text.h"

namespace wlan::test {
namespace {

// Set by the constructor and cleared by the destructor; Current throws while it is null.
FakeAdapter* g_current = nullptr;

std::string Hex(const uint8_t* bytes, size_t size) {
  return BytesToHexText({bytes, size}, true);
}

// Logs before choosing the result, so a call appears in the log even when its scripted result is a
// failure.
int32_t Call(const std::string& name, const std::string& args) {
  FakeAdapter& fake = FakeAdapter::Current();
  fake.Log(name + "(" + args + ")");
  return fake.Result(name);
}

// Copies only on a result other than -1, and at most room bytes. For example, a 4-byte bssid with
// a room of 6 writes 4 bytes and leaves the rest of out untouched.
int32_t CopyOut(const std::string& name, uint8_t* out, const std::vector<uint8_t>& data, size_t room) {
  int32_t result = Call(name, "");
  if (result != -1) std::copy_n(data.begin(), std::min(data.size(), room), out);
  return result;
}

}  // namespace

FakeAdapter& FakeAdapter::Current() {
  if (!g_current) throw std::logic_error("no fake adapter");
  return *g_current;
}

FakeAdapter::FakeAdapter() {
  g_current = this;
  // Queries answer a connected station on channel 6 unless a test says otherwise.
  defaults_ = {{"CreateAllNICAdapterList", -2}, {"KvOpenAdapter", 1},
               {"QueryWL_IsWindows2000", 1},    {"KV_GetOSVersion", 7},
               {"QueryWL_Channel", 6},          {"QueryWL_DriverVersion", 0x01020304}};
  AdapterLibrary& t = table_;
// The three macros cover entries that differ only in shape: a handle-only query, a call with no
// arguments, and a setter whose one integer is logged in decimal, e.g. "SetWL_Channel(11)".
#define WLAN_FAKE_QUERY(name) t.name = [](AdapterHandle*) { return Call(#name, ""); };
#define WLAN_FAKE_SYSTEM(name) t.name = []() { return Call(#name, ""); };
#define WLAN_FAKE_SETTER(name) \
  t.name = [](AdapterHandle*, int32_t v) { return Call(#name, std::to_string(v)); };
  WLAN_FAKE_QUERY(KvOpenAdapter)
  WLAN_FAKE_QUERY(QueryWL_ConnectState)
  WLAN_FAKE_QUERY(QueryWL_NetworkType)
  WLAN_FAKE_QUERY(QueryWL_Channel)
  WLAN_FAKE_QUERY(QueryWL_CurrentLinkSpeed)
  WLAN_FAKE_QUERY(QueryWL_RSSI)
  WLAN_FAKE_QUERY(QueryWL_CommQuality)
  WLAN_FAKE_QUERY(QueryWL_OperationMode_STA_AP)
  WLAN_FAKE_QUERY(QueryWL_OperationRegionCode)
  WLAN_FAKE_QUERY(QueryWL_PSMode)
  WLAN_FAKE_QUERY(QueryWL_FragmentationThreshold)
  WLAN_FAKE_QUERY(QueryWL_RTS_CTS_Threshold)
  WLAN_FAKE_QUERY(QueryWL_DriverVersion)
  WLAN_FAKE_QUERY(QueryWL_KVUseKVXOidState)
  WLAN_FAKE_QUERY(QueryWL_CheckWZCStatus)
  WLAN_FAKE_QUERY(WL_SiteSurveyStart)
  WLAN_FAKE_SYSTEM(QueryWL_IsWindows95)
  WLAN_FAKE_SYSTEM(QueryWL_IsWindows2000)
  WLAN_FAKE_SYSTEM(Query_FixWindisPnPBug)
  WLAN_FAKE_SYSTEM(KV_GetOSVersion)
  WLAN_FAKE_SYSTEM(KVQueryWZCStatus)
  WLAN_FAKE_SYSTEM(KVStartWZCService)
  WLAN_FAKE_SYSTEM(KVStopWZCService)
  WLAN_FAKE_SETTER(SetWL_NetworkType)
  WLAN_FAKE_SETTER(SetWL_Channel)
  WLAN_FAKE_SETTER(SetWL_AuthenticationMode)
  WLAN_FAKE_SETTER(SetWL_WEPStatus)
  WLAN_FAKE_SETTER(SetWL_PSMode)
  WLAN_FAKE_SETTER(SetWL_FragmentationThreshold)
  WLAN_FAKE_SETTER(SetWL_RTS_CTS_Threshold)
  WLAN_FAKE_SETTER(SetWL_PreambleMode)
  WLAN_FAKE_SETTER(SetWL_MultiDomainCapability)
  WLAN_FAKE_SETTER(SetWL_OperationRegionCode)
  WLAN_FAKE_SETTER(SetWL_KVWMMQosMode)
  WLAN_FAKE_SETTER(SetWLAP_TxPowerLevel)
  WLAN_FAKE_SETTER(SetWLAP_HideSSIDState)
  WLAN_FAKE_SETTER(SetWLAP_FilterMode)
  WLAN_FAKE_SETTER(SetWL_RegionAndSupportChannel)
  WLAN_FAKE_SETTER(SetWL_KVRadioState)
  WLAN_FAKE_SETTER(SetWL_KVUseKVXOidState)
  WLAN_FAKE_SETTER(SetWL_WZCStatus)
#undef WLAN_FAKE_QUERY
#undef WLAN_FAKE_SYSTEM
#undef WLAN_FAKE_SETTER
  t.CreateAllNICAdapterList = [](NICAdapterEntry* entries, int32_t capacity) {
    FakeAdapter& fake = Current();
    int32_t result = Call("CreateAllNICAdapterList", std::to_string(capacity));
    // Any scripted result other than -2 is returned as is, with nothing copied. -2, the default,
    // fills entries from adapters, cut at capacity, and returns the number copied.
    if (result != -2) return result;
    size_t n = std::min<size_t>(fake.adapters.size(), static_cast<size_t>(capacity));
    std::copy_n(fake.adapters.begin(), n, entries);
    return static_cast<int32_t>(n);
  };
  t.KvCloseAdapter = [](AdapterHandle*) { Call("KvCloseAdapter", ""); };
  t.QueryWL_SSID = [](AdapterHandle*, uint8_t* out) {
    FakeAdapter& fake = Current();
    int32_t result = Call("QueryWL_SSID", "");
    if (result == -1) return result;
    // Copies at most kSSIDQueryBufferSize bytes but returns the full length of ssid, so a longer
    // scripted SSID reports more than was written.
    std::copy_n(fake.ssid.begin(), std::min<size_t>(fake.ssid.size(), kSSIDQueryBufferSize), out);
    return static_cast<int32_t>(fake.ssid.size());
  };
  t.QueryWL_BSSID = [](AdapterHandle*, uint8_t* out) {
    return CopyOut("QueryWL_BSSID", out, Current().bssid, 6);
  };
  t.GetNICAdapterMAC = [](AdapterHandle*, uint8_t* out) {
    return CopyOut("GetNICAdapterMAC", out, Current().mac, 6);
  };
  t.QueryWL_SupportedRate = [](AdapterHandle*, uint8_t* out) {
    return CopyOut("QueryWL_SupportedRate", out, Current().supported_rates, 16);
  };
  t.QueryWL_SupportChannel = [](AdapterHandle*, uint8_t*, int32_t*) {
    return Call("QueryWL_SupportChannel", "");
  };
  t.GetTxRxFrameCount = [](AdapterHandle*, uint32_t* sent, uint32_t* received) {
    int32_t result = Call("GetTxRxFrameCount", "");
    // The counts are written only when the result is not -1; otherwise the caller's values stay as
    // they were.
    if (result != -1) {
      *sent = Current().frames_sent;
      *received = Current().frames_received;
    }
    return result;
  };
  t.SetWL_SSID = [](AdapterHandle*, const uint8_t* ssid, int32_t length) {
    return Call("SetWL_SSID", Hex(ssid, static_cast<size_t>(length)) + "," + std::to_string(length));
  };
  t.SetWL_DesiredRate = [](AdapterHandle*, const uint8_t* rates) {
    return Call("SetWL_DesiredRate", Hex(rates, 16));
  };
  t.SetWL_WriteKey = [](AdapterHandle*, int32_t index, int32_t length_class, int32_t transmit,
                        const uint8_t* key) {
    // The key's byte count follows its length class: 1 gives 13 bytes, 2 gives 29, and anything
    // else gives 5. So SetWL_WriteKey(0,1,1,...) logs 13 hex bytes.
    size_t size = length_class == 1 ? 13 : length_class == 2 ? 29 : 5;
    return Call("SetWL_WriteKey", std::to_string(index) + "," + std::to_string(length_class) + "," +
                                      std::to_string(transmit) + "," + Hex(key, size));
  };
  t.SetWL_BSSID = [](AdapterHandle*, const uint8_t* bssid) { return Call("SetWL_BSSID", Hex(bssid, 6)); };
  t.SetWL_SupportChannel = [](AdapterHandle*, const uint8_t* channels, int32_t count) {
    return Call("SetWL_SupportChannel",
                Hex(channels, static_cast<size_t>(count)) + "," + std::to_string(count));
  };
  t.SetWLAP_FilterList = [](AdapterHandle*, const uint8_t* list, int32_t length) {
    return Call("SetWLAP_FilterList", Hex(list, static_cast<size_t>(length)));
  };
  t.WL_RetrieveSiteSurveyData = [](AdapterHandle*, uint8_t* buffer, int32_t length) {
    FakeAdapter& fake = Current();
    int32_t result = Call("WL_RetrieveSiteSurveyData", std::to_string(length));
    if (result != -1)
      std::copy_n(fake.survey_answer.begin(), std::min<size_t>(fake.survey_answer.size(), length), buffer);
    return result;
  };
  t.ReadOid = [](AdapterHandle*, uint32_t oid, uint8_t* buffer, int32_t length) {
    FakeAdapter& fake = Current();
    char id[16];
    // The OID is logged as eight uppercase hex digits, e.g. 0x1010101 as 01010101.
    std::snprintf(id, sizeof id, "%08X", oid);
    // The log shows the buffer as the caller passed it, before oid_answer overwrites it.
    int32_t result = Call("ReadOid", std::string(id) + "," + Hex(buffer, static_cast<size_t>(length)));
    // Unlike the other data queries, the answer is copied only on a result of exactly 0.
    if (result == 0)
      std::copy_n(fake.oid_answer.begin(), std::min<size_t>(fake.oid_answer.size(), length), buffer);
    return result;
  };
  t.WriteOid = [](AdapterHandle*, uint32_t oid, const uint8_t* buffer, int32_t length) {
    char id[16];
    std::snprintf(id, sizeof id, "%08X", oid);
    return Call("WriteOid", std::string(id) + "," + Hex(buffer, static_cast<size_t>(length)));
  };
}

// After this, Current throws, so an entry reached once the fake is gone raises std::logic_error.
FakeAdapter::~FakeAdapter() {
  g_current = nullptr;
}

// Appends to any results already queued for the name; each Result call consumes one.
void FakeAdapter::Queue(const std::string& name, std::initializer_list<int32_t> results) {
  std::lock_guard lock(mutex_);
  queued_[name].insert(queued_[name].end(), results);
}

// Takes the next queued value for the name, else its default, else 0. For example, after
// Queue("QueryWL_RSSI", {-1}) the first query returns -1 and the next returns 0.
int32_t FakeAdapter::Result(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto queued = queued_.find(name);
  if (queued != queued_.end() && !queued->second.empty()) {
    int32_t result = queued->second.front();
    queued->second.pop_front();
    return result;
  }
  auto found = defaults_.find(name);
  return found == defaults_.end() ? 0 : found->second;
}

std::vector<std::string> FakeAdapter::CallsOf(std::initializer_list<std::string> names) const {
  std::vector<std::string> selected;
  for (const std::string& call : calls) {
    // Every logged call contains '(', so the name is the text before it.
    std::string name = call.substr(0, call.find('('));
    if (std::find(names.begin(), names.end(), name) != names.end()) selected.push_back(call);
  }
  return selected;
}

std::vector<std::string> FakeAdapter::Names() const {
  std::vector<std::string> names;
  for (const std::string& call : calls) names.push_back(call.substr(0, call.find('(')));
  return names;
}

NICAdapterEntry MakeEntry(const std::string& first_name, const std::string& instance_key) {
  NICAdapterEntry entry{};
  std::strncpy(entry.first_name, first_name.c_str(), sizeof(entry.first_name) - 1);
  std::strncpy(entry.second_name, ("\\DEVICE\\" + first_name).c_str(), sizeof(entry.second_name) - 1);
  std::strncpy(entry.instance_key, instance_key.c_str(), sizeof(entry.instance_key) - 1);
  return entry;
}

}  // namespace wlan::test
