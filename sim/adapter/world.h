// The simulated radio environment behind the adapter-control exports: adapters, networks in range, the
// access points' side of WPA, faults and the call log. One mutex guards it all; it is never held while a call
// waits, and waits go through the clock that the control interface installs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/adapter_abi.h"
#include "elements.h"
#include "scenario.h"
#include "sim_control.h"

namespace wlan::sim {

class AccessPointSession;

// Values a setter stores and a query reads back.
enum class Setting {
  kNetworkType,
  kChannel,
  kAuthenticationMode,
  kWepStatus,
  kPowerSaveMode,
  kFragmentationThreshold,
  kRtsThreshold,
  kPreambleMode,
  kMultiDomainCapability,
  kOperationRegion,
  kWmmQosMode,
  kTxPowerLevel,
  kHideSsid,
  kFilterMode,
  kKvxOidMode,
};

class World {
 public:
  static World& Instance();
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Control interface.
  bool Load(std::string_view text, std::string& error);
  bool Command(std::string_view command, std::string& reply);
  void SetClock(const WlanSimClock* clock);
  uint64_t NowMs();
  void SleepMs(uint32_t ms);
  // One call a line: its name, and with with_args its arguments after a blank.
  std::string CallLog(bool with_args = false);
  void ClearCallLog();
  void KeepCallLog(bool keep);
  std::string DriverKeysReg();

  // Every export passes here first: the call is logged, and its fault, if any, decided.
  struct Gate {
    uint32_t delay_ms = 0;
    bool fail = false;
    std::optional<int32_t> value;  // the failure value the fault names, else the export's own
  };
  // args makes the call's arguments as the log shows them; it is called only while the log is kept, since
  // formatting them costs more than most calls themselves.
  template <class Args>
  Gate Enter(const char* name, Args&& args) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    if (keep_call_log_) LogCallLocked(name, args());
    return FaultOf(name);
  }
  // The same for an export of the 802.1X stand-in, which is not logged here.
  Gate EnterOther(const char* name);

  // The exports' behaviour.
  int32_t ListAdapters(NICAdapterEntry* entries, int32_t capacity);
  int32_t Open(AdapterHandle* h);
  void Close(AdapterHandle* h);
  int32_t SystemQuery(std::string_view name);
  int32_t ConnectState(const AdapterHandle* h);
  int32_t NetworkType(const AdapterHandle* h);
  int32_t Channel(const AdapterHandle* h);
  int32_t LinkSpeed(const AdapterHandle* h);
  int32_t Rssi(const AdapterHandle* h);
  int32_t Quality(const AdapterHandle* h);
  int32_t OperationMode(const AdapterHandle* h);
  int32_t DriverVersion(const AdapterHandle* h);
  int32_t Query(const AdapterHandle* h, Setting setting);
  int32_t Set(const AdapterHandle* h, Setting setting, int32_t value);
  int32_t Ssid(const AdapterHandle* h, uint8_t* out);
  int32_t Bssid(const AdapterHandle* h, uint8_t* out);
  int32_t Mac(const AdapterHandle* h, uint8_t* out);
  int32_t SupportedRates(const AdapterHandle* h, uint8_t* out);
  int32_t SupportedChannels(const AdapterHandle* h, uint8_t* out, int32_t* count);
  int32_t FrameCounts(const AdapterHandle* h, uint32_t* sent, uint32_t* received);
  int32_t SetSsid(const AdapterHandle* h, const uint8_t* ssid, int32_t length);
  int32_t SetDesiredRates(const AdapterHandle* h, const uint8_t* rates);
  int32_t WriteKey(const AdapterHandle* h, int32_t index, int32_t length_class, int32_t transmit,
                   const uint8_t* key);
  int32_t SetBssid(const AdapterHandle* h, const uint8_t* bssid);
  int32_t SetChannels(const AdapterHandle* h, const uint8_t* channels, int32_t count);
  int32_t SetFilterList(const AdapterHandle* h, const uint8_t* list, int32_t length);
  int32_t SetRegionAndChannels(const AdapterHandle* h, int32_t region);
  int32_t SetRadio(const AdapterHandle* h, int32_t on);
  int32_t WzcControl(const AdapterHandle* h);
  int32_t SetWzcControl(const AdapterHandle* h, int32_t owner);
  int32_t WzcService();
  int32_t SetWzcService(bool running);
  int32_t StartScan(const AdapterHandle* h);
  int32_t RetrieveScan(const AdapterHandle* h, uint8_t* buffer, int32_t length);
  int32_t ReadOid(const AdapterHandle* h, uint32_t oid, uint8_t* buffer, int32_t length);
  int32_t WriteOid(const AdapterHandle* h, uint32_t oid, const uint8_t* buffer, int32_t length);

  static constexpr size_t kMaxCallLog = 65536;

 private:
  struct NetworkState;
  struct Adapter;
  struct Fault {
    int64_t remaining = 0;      // -1: always
    int64_t succeed_first = 0;  // calls that still succeed before the failures begin
    std::optional<int32_t> value;
    uint32_t slow_ms = 0;
  };

  // One control command as its handler sees it.
  struct CommandCall {
    const std::vector<std::string>& words;
    uint64_t now;
    std::string_view usage;  // the reply to words that do not fit
  };
  // nullopt when the command is done, else the reason it is not.
  using CommandError = std::optional<std::string>;
  struct CommandEntry {
    std::string_view name;
    std::string_view usage;
    CommandError (World::*run)(const CommandCall& call);
  };
  static const CommandEntry kCommands[];

  void EnsureLoadedLocked();
  Gate FaultOf(const char* name);
  void Install(Scenario scenario);
  void ResetAdapter(Adapter& adapter);
  Adapter* Resolve(const AdapterHandle* h, uint64_t now);
  // How an export on a handle starts: the lock, the handle resolved at the current time, -1 for a handle of
  // no present adapter; else body(adapter, now) answers.
  template <class Body>
  int32_t OnAdapter(const AdapterHandle* h, Body body);
  NetworkState* FindNetwork(const MacAddress& bssid);
  int RssiAt(const NetworkSetup& net, uint64_t now) const;
  bool Heard(const Adapter& adapter, const NetworkSetup& net, uint64_t now) const;
  void Refresh(Adapter& adapter, uint64_t now);
  void Drop(Adapter& adapter, uint64_t now);
  void Join(Adapter& adapter, uint64_t now);
  void UpdateKeyed(Adapter& adapter, uint64_t now);
  void SetKeyed(Adapter& adapter, bool keyed, uint64_t now);
  std::pair<uint64_t, uint64_t> Counters(const Adapter& adapter, uint64_t now) const;
  const std::array<uint8_t, 32>& PreSharedKey(NetworkState& net);
  CommandError RunCommand(const std::vector<std::string>& words, uint64_t now);
  CommandError UnplugCommand(const CommandCall& call);
  CommandError PlugCommand(const CommandCall& call);
  CommandError DropCommand(const CommandCall& call);
  CommandError RssiCommand(const CommandCall& call);
  CommandError FailCommand(const CommandCall& call);
  CommandError SlowCommand(const CommandCall& call);
  CommandError OkCommand(const CommandCall& call);
  CommandError WzcCommand(const CommandCall& call);
  CommandError WzcServiceCommand(const CommandCall& call);
  CommandError UsbCommand(const CommandCall& call);
  CommandError RegionCommand(const CommandCall& call);
  CommandError NetworkCommand(const CommandCall& call);
  // "query WHAT [ADAPTER]": the answer, or nullopt with the reason in error.
  std::optional<std::string> Query(const std::vector<std::string>& words, uint64_t now, std::string& error);
  std::vector<Adapter*> Select(const std::vector<std::string>& words, size_t from, std::string& error);
  // change(adapter) for each adapter the words name from word `from` on (every one when none is named).
  template <class Change>
  CommandError ForEachAdapter(const std::vector<std::string>& words, size_t from, Change change);
  int32_t TakeFrame(Adapter& adapter, uint8_t* buffer, int32_t length);
  std::string CertificateText() const;

  std::mutex mutex_;
  SystemSetup system_;
  std::vector<std::unique_ptr<Adapter>> adapters_;
  std::vector<std::unique_ptr<NetworkState>> networks_;
  std::vector<Certificate> certificates_;
  // By export name; found by the name each export passes, without a string made for it.
  using Faults = std::map<std::string, Fault, std::less<>>;
  Faults faults_;
  struct LoggedCall {
    const char* name;
    std::string args;
  };
  void LogCallLocked(const char* name, std::string args);
  bool keep_call_log_ = false;
  std::deque<LoggedCall> call_log_;
  bool loaded_ = false;
  uint32_t next_generation_ = 1;
  uint64_t associations_ = 0;
  // Windows Zero Configuration: who controls the adapter, and the answer of the service while it switches.
  int wzc_control_ = 0;
  bool wzc_running_ = true;
  int wzc_previous_ = 0;
  uint64_t wzc_switch_until_ms_ = 0;

  std::mutex clock_mutex_;
  std::optional<WlanSimClock> clock_;
};

// Bytes as one quoted word of the automation scripts' language (`\"`, `\\`, `\xHH` for the rest).
std::string QuotedWord(std::span<const uint8_t> bytes);

}  // namespace wlan::sim
