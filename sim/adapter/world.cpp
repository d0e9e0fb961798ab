/*
 * Simulates the wireless world behind the adapter library's exports. One shared World holds the
 * installed scenario's system settings, adapters, networks and certificates, plus a fault table,
 * all under one mutex. Most exports go through OnAdapter, which takes that lock, reads the clock,
 * turns a handle into an adapter and drops a stale link before the export's body runs. Setting an
 * SSID or a deciding setting runs Join, which picks a network and, for WPA and dynamic WEP, starts
 * an access point session that the EAPOL and key OIDs drive until frames count. Text commands
 * change adapters, networks, wzc state and faults; the scenario loads once, lazily from a file or
 * through Load.
 */
#include "world.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "access_point.h"
#include "driver_keys.h"
#include "module_path.h"
#include "platform/ascii_text.h"
#include "platform/little_endian.h"
#include "platform/machine_time.h"
#include "security/dot1x_abi.h"
#include "wpa/wpa_crypto.h"

namespace wlan::sim {

namespace {

// Faults may name the 802.1X stand-in's exports too: it asks this library before each call.
constexpr const char* kExportNames[] = {
#define WLAN_EXPORT_NAME(ret, name, params) #name,
    WLAN_ADAPTER_EXPORTS(WLAN_EXPORT_NAME) WLAN_DOT1X_EXPORTS(WLAN_EXPORT_NAME)
#undef WLAN_EXPORT_NAME
};

// Linear search over the adapter and 802.1X export names; fault commands use it to refuse a call
// name that neither list has.
bool IsExportName(std::string_view name) {
  return std::any_of(std::begin(kExportNames), std::end(kExportNames),
                     [&](const char* n) { return name == n; });
}

// Milliseconds since the first call, used when no clock has been set; the start is captured once
// on first use, so the first reading is 0.
uint64_t RealNowMs() {
  static const uint64_t start = MachineNowMs();
  return MachineNowMs() - start;
}

// Writes a message that starts with its 32-bit payload length. When the buffer is too small only the length
// is written, so the caller can ask again with room enough.
int32_t WritePayload(uint8_t* buffer, int32_t length, std::span<const uint8_t> payload) {
  // A null buffer or one under 4 bytes gets nothing written and -1.
  if (!buffer || length < 4) return -1;
  PutLe32(buffer, static_cast<uint32_t>(payload.size()));
  // The length is already written at this point, so a short buffer still learns the size it needs:
  // a 10-byte payload into an 8-byte buffer writes 10 and returns -1.
  if (payload.size() > static_cast<size_t>(length) - 4) return -1;
  std::copy(payload.begin(), payload.end(), buffer + 4);
  return 0;
}

// Reads the layout WritePayload writes; the returned span points into the caller's buffer, so it
// is only usable while that buffer lives.
std::optional<std::span<const uint8_t>> ReadPayload(const uint8_t* buffer, int32_t length) {
  if (!buffer || length < 4) return std::nullopt;
  uint32_t size = GetLe32(buffer);
  // Refuses a declared size larger than the bytes after the prefix; length is at least 4 here, so
  // the subtraction cannot wrap.
  if (size > static_cast<uint32_t>(length) - 4) return std::nullopt;
  return std::span<const uint8_t>(buffer + 4, size);
}

// Strips bit 7, the basic-rate mark, leaving the rate in 500 kbit/s units: 0x96 gives 22, that is
// 11 Mbit/s.
int RateValue(uint8_t rate) {
  return rate & 0x7F;
}

struct SettingInfo {
  int32_t low;
  int32_t high;
};

// The inclusive bounds Set accepts for each setting; Set answers -1 for a value outside them.
SettingInfo Range(Setting setting) {
  switch (setting) {
    case Setting::kNetworkType:
      return {0, 4};
    case Setting::kChannel:
      return {1, 200};
    case Setting::kAuthenticationMode:
      return {0, 7};
    case Setting::kWepStatus:
      return {0, 7};
    case Setting::kPowerSaveMode:
      return {0, 2};
    case Setting::kFragmentationThreshold:
      return {256, 2346};
    case Setting::kRtsThreshold:
      return {0, 2347};
    case Setting::kPreambleMode:
      return {0, 2};
    case Setting::kMultiDomainCapability:
      return {0, 1};
    case Setting::kOperationRegion:
      return {0, 255};
    case Setting::kWmmQosMode:
      return {0, 1};
    case Setting::kTxPowerLevel:
      return {0, 3};
    case Setting::kHideSsid:
      return {0, 1};
    case Setting::kFilterMode:
      return {0, 2};
    // This setting takes any 32-bit value.
    case Setting::kKvxOidMode:
      return {INT32_MIN, INT32_MAX};
  }
  // Reached only for a value outside the enumerators; {0, 0} then admits just 0.
  return {0, 0};
}

// Adapter settings are indexed by the enumerator's value, so this size assumes kKvxOidMode is the
// highest one; a setting added after it would index past the array.
constexpr size_t kSettingCount = static_cast<size_t>(Setting::kKvxOidMode) + 1;

// EAP_RESULT writes EapStatus values straight into its payload, so they have to equal the ABI's
// numbers; the build stops if they drift apart.
static_assert(static_cast<uint32_t>(EapStatus::kPending) == WLAN_SIM_EAP_PENDING &&
              static_cast<uint32_t>(EapStatus::kSuccess) == WLAN_SIM_EAP_SUCCESS &&
              static_cast<uint32_t>(EapStatus::kFailure) == WLAN_SIM_EAP_FAILURE);

}  // namespace

// One network of the world; setup is the live copy that the rssi and network commands edit in
// place.
struct World::NetworkState {
  NetworkSetup setup;
  std::optional<std::array<uint8_t, 32>> psk;  // derived once: PBKDF2 is slow
};

// An adapter's association with one network: the BSSID, the kind and ciphers Join agreed on, the
// exchange reported through WLAN_OID_ASSOCIATION_INFORMATION, and for WPA and dynamic WEP the
// access point session that runs the key exchange.
struct Link {
  MacAddress bssid{};
  Security kind = Security::kOpen;
  Cipher pairwise = Cipher::kCcmp;
  Cipher group = Cipher::kCcmp;
  AssociationExchange exchange;
  // The pairwise key the station installed through WLAN_OID_ADD_KEY; UpdateKeyed compares it with
  // the session's key before frames may flow.
  std::vector<uint8_t> station_pairwise_key;
  std::unique_ptr<AccessPointSession> ap;
};

// A scan result as it stood when the scan started: copies of the heard networks and their RSSI,
// paired by index.
struct ScanSnapshot {
  // Until this time RetrieveScan keeps answering with the previous scan.
  uint64_t ready_ms = 0;
  std::vector<NetworkSetup> networks;
  std::vector<int> rssi;
  // The start time in microseconds, given to every sighting as its timestamp.
  uint64_t timestamp_us = 0;
};

// One adapter's driver state; ResetAdapter sets it back to the setup's defaults.
struct World::Adapter {
  AdapterSetup setup;
  bool present = true;
  // Carried in each handle; bumping it in ResetAdapter makes every older handle fail Resolve.
  uint32_t generation = 0;

  bool radio_on = true;
  std::array<int32_t, kSettingCount> settings{};
  std::array<std::vector<uint8_t>, 4> keys;
  // Index into keys of the transmit key; static WEP joins compare only the key at this index.
  int tx_key = 0;
  std::vector<uint8_t> desired_ssid;
  // Set by SetSsid even for an empty SSID, so it tells "told an empty SSID" from "told nothing";
  // Set's rejoin and an access point being up both depend on it.
  bool ssid_set = false;
  std::vector<uint8_t> desired_rates;
  // A preferred BSSID; Join picks a matching network over stronger ones.
  std::optional<MacAddress> desired_bssid;
  // The channels the radio hears; an empty list restricts nothing in Heard or in Set.
  std::vector<uint8_t> channels;
  std::vector<uint8_t> filter_list;
  bool high_speed_usb = true;
  uint32_t tx_power_command = 0;

  std::optional<Link> link;
  // Frames move while data flows: folded totals of earlier periods, and the current period.
  uint64_t tx_frames = 0;
  // tx_frames and rx_frames hold only finished flowing periods; Counters adds the running one.
  uint64_t rx_frames = 0;
  bool flowing = false;
  uint64_t flowing_since_ms = 0;
  // Frames per second while flowing, taken from the network, or from the access point setup, at
  // Join.
  uint32_t tx_rate = 0;
  uint32_t rx_rate = 0;

  std::optional<ScanSnapshot> scan;     // the last finished scan
  std::optional<ScanSnapshot> pending;  // a scan still running

  int32_t& At(Setting setting) { return settings[static_cast<size_t>(setting)]; }
  int32_t At(Setting setting) const { return settings[static_cast<size_t>(setting)]; }
};

World& World::Instance() {
  static World* world = new World();  // never destroyed: other threads may still call in at exit
  return *world;
}

World::World() = default;
World::~World() = default;

// ---------------------------------------------------------------- control

void World::SetClock(const WlanSimClock* clock) {
  // A clock missing either callback counts as none, so NowMs and SleepMs fall back to the machine
  // clock.
  std::lock_guard lock(clock_mutex_);
  if (clock && clock->now_ms && clock->sleep_ms) {
    clock_ = *clock;
  } else {
    clock_.reset();
  }
}

uint64_t World::NowMs() {
  std::optional<WlanSimClock> clock;
  {
    std::lock_guard lock(clock_mutex_);
    // The clock is copied and called after the lock is released, so a slow callback does not hold
    // clock_mutex_ and SetClock can run meanwhile.
    clock = clock_;
  }
  return clock ? clock->now_ms(clock->context) : RealNowMs();
}

void World::SleepMs(uint32_t ms) {
  std::optional<WlanSimClock> clock;
  {
    std::lock_guard lock(clock_mutex_);
    clock = clock_;
  }
  if (clock) {
    clock->sleep_ms(clock->context, ms);
  } else {
    ThreadSleepMs(ms);
  }
}

// Oldest call first, one per line, with the arguments only when asked for and present.
std::string World::CallLog(bool with_args) {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const LoggedCall& call : call_log_) {
    text += call.name;
    if (with_args && !call.args.empty()) text += " " + call.args;
    text += "\n";
  }
  return text;
}

void World::ClearCallLog() {
  std::lock_guard lock(mutex_);
  call_log_.clear();
}

void World::KeepCallLog(bool keep) {
  std::lock_guard lock(mutex_);
  keep_call_log_ = keep;
  // Turning the log off also empties it.
  if (!keep) call_log_.clear();
}

// Loads the scenario first when needed and lists present adapters only, the same selection
// sim-driver-keys makes from a parsed file.
std::string World::DriverKeysReg() {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  std::vector<AdapterSetup> present;
  for (const auto& adapter : adapters_) {
    if (adapter->present) present.push_back(adapter->setup);
  }
  return DriverKeysText(system_, present);
}

void World::EnsureLoadedLocked() {
  if (loaded_) return;
  // loaded_ is set before reading, so a missing file or a parse error is not retried on every
  // call; the world then stays empty until Load.
  loaded_ = true;
  // A program that loads the library by itself (the real Windows program) finds its world beside the library
  // or where DUDIVO_SCENARIO points.
  std::string path;
  if (const char* env = std::getenv("DUDIVO_SCENARIO"); env && *env) {
    path = env;
  } else if (std::string dir = ModuleDirectory(); !dir.empty()) {
    path = dir + "/DUDIVO.scenario";
  }
  // With neither the variable nor a module directory there is nothing to read.
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Scenario scenario;
  ParseError error;
  // A bad scenario is only reported on stderr; the calling export carries on against the empty
  // world.
  if (!ParseScenario(text, scenario, error)) {
    std::fprintf(stderr, "DUDIVO: %s: %s\n", path.c_str(), error.Text().c_str());
    return;
  }
  Install(std::move(scenario));
}

bool World::Load(std::string_view text, std::string& error) {
  Scenario scenario;
  ParseError parse_error;
  // Parsing happens before the lock is taken, and a text that does not parse leaves the world
  // untouched.
  if (!ParseScenario(text, scenario, parse_error)) {
    error = parse_error.Text();
    return false;
  }
  std::lock_guard lock(mutex_);
  // The fault lines run against an empty table first, so a bad one leaves the old world as it was.
  Faults old_faults = std::move(faults_);
  faults_.clear();
  for (const auto& line : scenario.faults) {
    std::vector<std::string> words = SplitTokens(line.command);
    // Only fail and slow may appear in a scenario's faults; RunCommand gets time 0 since neither
    // handler reads the time.
    std::string command = words.empty() ? "" : Lower(words[0]);
    auto message = command == "fail" || command == "slow"
                       ? RunCommand(words, 0)
                       : std::optional<std::string>("[faults] takes fail and slow commands");
    if (message) {
      faults_ = std::move(old_faults);
      error = "line " + std::to_string(line.line) + ": " + *message;
      return false;
    }
  }
  // Install clears faults_, so the new table is set aside here and put back after it.
  Faults faults = std::move(faults_);
  // Marking the world loaded stops EnsureLoadedLocked from later replacing this world with the
  // file's.
  loaded_ = true;
  Install(std::move(scenario));
  faults_ = std::move(faults);
  return true;
}

// Replaces everything: old links, scans and handles are gone, and each new adapter starts with a
// fresh generation through ResetAdapter.
void World::Install(Scenario scenario) {
  system_ = scenario.system;
  certificates_ = std::move(scenario.certificates);
  // A lazily loaded scenario therefore starts with no faults; Load restores its own afterwards.
  faults_.clear();
  networks_.clear();
  for (NetworkSetup& setup : scenario.networks) {
    networks_.push_back(std::make_unique<NetworkState>());
    networks_.back()->setup = std::move(setup);
  }
  adapters_.clear();
  for (AdapterSetup& setup : scenario.adapters) {
    adapters_.push_back(std::make_unique<Adapter>());
    adapters_.back()->setup = std::move(setup);
    // present is kept apart from setup.present so plug and unplug can change it without touching
    // the setup.
    adapters_.back()->present = adapters_.back()->setup.present;
    ResetAdapter(*adapters_.back());
  }
  wzc_control_ = system_.wzc_control;
  // wzc starts settled: the previous answer equals the current state and no switch is in progress.
  wzc_previous_ = wzc_control_;
  wzc_running_ = system_.wzc_running;
  wzc_switch_until_ms_ = 0;
}

// A driver that starts (load, plug-in) has its defaults again; handles of before are dead.
void World::ResetAdapter(Adapter& adapter) {
  const AdapterSetup& setup = adapter.setup;
  // Masked to 23 bits so that generation << 8 plus the index still fits a positive int32 handle.
  adapter.generation = next_generation_++ & 0x7FFFFF;
  // Zero is never used as a generation.
  if (adapter.generation == 0) adapter.generation = next_generation_++;
  adapter.radio_on = true;
  // Every setting not set below starts at 0.
  adapter.settings.fill(0);
  adapter.At(Setting::kNetworkType) = setup.network_type;
  adapter.At(Setting::kChannel) = setup.channel;
  adapter.At(Setting::kWepStatus) = 1;
  adapter.At(Setting::kFragmentationThreshold) = 2346;
  adapter.At(Setting::kRtsThreshold) = 2347;
  adapter.At(Setting::kPreambleMode) = 2;
  adapter.At(Setting::kOperationRegion) = setup.region;
  adapter.keys = {};
  adapter.tx_key = 0;
  adapter.desired_ssid.clear();
  adapter.ssid_set = false;
  adapter.desired_rates.clear();
  adapter.desired_bssid.reset();
  adapter.channels = setup.channels;
  adapter.filter_list.clear();
  adapter.high_speed_usb = setup.high_speed_usb;
  adapter.link.reset();
  adapter.tx_frames = adapter.rx_frames = 0;
  adapter.flowing = false;
  adapter.scan.reset();
  adapter.pending.reset();
}

// ---------------------------------------------------------------- gate

void World::LogCallLocked(const char* name, std::string args) {
  // The log keeps at most kMaxCallLog entries, dropping the oldest first.
  if (call_log_.size() == kMaxCallLog) call_log_.pop_front();
  call_log_.push_back({name, std::move(args)});
}

// For exports that do not go through OnAdapter: loads the world when needed and consumes the
// name's fault under the lock.
World::Gate World::EnterOther(const char* name) {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  return FaultOf(name);
}

// Decides how a call named name behaves: a delay, and whether it fails and with which value.
// Asking uses up counts, so one call should ask once.
World::Gate World::FaultOf(const char* name) {
  Gate gate;
  if (faults_.empty()) return gate;
  // A slow "*" entry delays every call; the name's own entry replaces that delay only when its
  // slow_ms is nonzero.
  if (auto all = faults_.find("*"); all != faults_.end()) gate.delay_ms = all->second.slow_ms;
  auto found = faults_.find(name);
  if (found == faults_.end()) return gate;
  Fault& fault = found->second;
  if (fault.slow_ms) gate.delay_ms = fault.slow_ms;
  // The "after M" successes come first, each counting one down and passing.
  if (fault.succeed_first > 0) {
    --fault.succeed_first;
    return gate;
  }
  // remaining -1 fails forever, a positive count fails that many more calls, 0 passes. With "fail
  // X 2 after 1": call 1 passes, calls 2 and 3 fail, call 4 passes.
  if (fault.remaining != 0) {
    gate.fail = true;
    gate.value = fault.value;
    if (fault.remaining > 0) --fault.remaining;
  }
  return gate;
}

// ---------------------------------------------------------------- world helpers

World::Adapter* World::Resolve(const AdapterHandle* h, uint64_t now) {
  // Returns the adapter a handle names, or null. The low 8 bits are index plus one and the rest
  // the generation: 770 decodes to index 2, the second adapter, at generation 3.
  if (!h) return nullptr;
  int32_t handle = h->handle;
  if (handle <= 0) return nullptr;
  size_t index = static_cast<size_t>(handle & 0xFF);
  uint32_t generation = static_cast<uint32_t>(handle) >> 8;
  // Index 0 never names an adapter because Open stores index plus one.
  if (index == 0 || index > adapters_.size()) return nullptr;
  Adapter& adapter = *adapters_[index - 1];
  // An unplugged adapter, or one reset since the handle was issued, refuses the handle.
  if (!adapter.present || adapter.generation != generation) return nullptr;
  // Each resolved call first drops a link whose network is gone or out of hearing, so the export
  // sees the link as it now stands.
  Refresh(adapter, now);
  return &adapter;
}

template <class Body>
int32_t World::OnAdapter(const AdapterHandle* h, Body body) {
  std::lock_guard lock(mutex_);
  // NowMs takes clock_mutex_ while mutex_ is held, so the order here is mutex_ then clock_mutex_.
  uint64_t now = NowMs();
  Adapter* adapter = Resolve(h, now);
  if (!adapter) return -1;
  return body(*adapter, now);
}

// Linear search returning the first network with that BSSID, or null once it has been removed.
World::NetworkState* World::FindNetwork(const MacAddress& bssid) {
  for (auto& net : networks_) {
    if (net->setup.bssid == bssid) return net.get();
  }
  return nullptr;
}

// The signal at time now, clamped to -120..-10 dBm; without both a drift and a period it is just
// rssi_dbm.
int World::RssiAt(const NetworkSetup& net, uint64_t now) const {
  int rssi = net.rssi_dbm;
  if (net.drift_db > 0 && net.drift_period_ms > 0) {
    // A triangle wave: up to +drift, down to -drift and back within one period.
    int64_t drift = net.drift_db;
    int64_t x = static_cast<int64_t>(now % net.drift_period_ms) * 4 * drift / net.drift_period_ms;
    // With drift 4 and a 1000 ms period: at 0 ms x is 0, offset 0; at 250 ms x is 4, offset +4; at
    // 500 ms x is 8, offset 0; at 750 ms x is 12, offset -4; then it climbs back.
    int64_t offset = x < drift ? x : x < 3 * drift ? 2 * drift - x : x - 4 * drift;
    rssi += static_cast<int>(offset);
  }
  return std::clamp(rssi, -120, -10);
}

// Heard means the radio is on, the signal now reaches the adapter's sensitivity, and the network's
// channel is in the adapter's list.
bool World::Heard(const Adapter& adapter, const NetworkSetup& net, uint64_t now) const {
  if (!adapter.radio_on || RssiAt(net, now) < adapter.setup.sensitivity_dbm) return false;
  // An empty channel list (region 0) does not silence the radio.
  if (adapter.channels.empty()) return true;
  int channel = net.Channel();
  return std::find(adapter.channels.begin(), adapter.channels.end(), channel) != adapter.channels.end();
}

// Frame totals without changing any state: the folded totals plus rate times the running period.
// 100 sent before and 2500 ms at 20 frames/s give 150.
std::pair<uint64_t, uint64_t> World::Counters(const Adapter& adapter, uint64_t now) const {
  uint64_t tx = adapter.tx_frames;
  uint64_t rx = adapter.rx_frames;
  if (adapter.flowing && now > adapter.flowing_since_ms) {
    uint64_t elapsed = now - adapter.flowing_since_ms;
    // Integer division truncates: 1999 ms at 1 frame/s counts 1.
    tx += elapsed * adapter.tx_rate / 1000;
    rx += elapsed * adapter.rx_rate / 1000;
  }
  return {tx, rx};
}

// Starts or stops frames; stopping folds the running period into the totals, and a call that
// changes nothing returns early so flowing_since_ms is not restarted mid-flow.
void World::SetKeyed(Adapter& adapter, bool keyed, uint64_t now) {
  if (keyed == adapter.flowing) return;
  if (!keyed) {
    auto [tx, rx] = Counters(adapter, now);
    adapter.tx_frames = tx;
    adapter.rx_frames = rx;
  }
  adapter.flowing = keyed;
  adapter.flowing_since_ms = now;
}

// Ends the link: frames stop counting and the session and installed keys go with it.
void World::Drop(Adapter& adapter, uint64_t now) {
  SetKeyed(adapter, false, now);
  adapter.link.reset();
}

// Only a linked adapter is checked; the link drops when its network was removed or is no longer
// heard (radio off, too weak, channel not listed).
void World::Refresh(Adapter& adapter, uint64_t now) {
  if (!adapter.link) return;
  NetworkState* net = FindNetwork(adapter.link->bssid);
  if (!net || !Heard(adapter, net->setup, now)) Drop(adapter, now);
}

// A WPA or 802.1X link starts frames only once its session is established and the station's
// pairwise key matches; called after each frame to the access point and each ADD_KEY.
void World::UpdateKeyed(Adapter& adapter, uint64_t now) {
  if (!adapter.link || adapter.flowing) return;
  Link& link = *adapter.link;
  if (link.ap && link.ap->Established() && link.ap->PairwiseKeyMatches(link.station_pairwise_key)) {
    SetKeyed(adapter, true, now);
  }
}

// Computes the network's key once and keeps it in NetworkState: a PSK given by the scenario is
// used as is, otherwise one is derived from passphrase and SSID.
const std::array<uint8_t, 32>& World::PreSharedKey(NetworkState& net) {
  if (!net.psk) {
    if (net.setup.psk) {
      net.psk = *net.setup.psk;
    } else {
      auto derived = wpa::PassphraseToPsk(net.setup.passphrase, net.setup.ssid);
      net.psk = derived ? *derived : std::array<uint8_t, 32>{};
    }
  }
  return *net.psk;
}

namespace {

// What Join agreed to for one network; for open and static WEP only the kind matters.
struct JoinPlan {
  Security kind = Security::kOpen;
  Cipher pairwise = Cipher::kCcmp;
  Cipher group = Cipher::kCcmp;
};

bool Offers(const std::vector<Cipher>& ciphers, Cipher cipher) {
  return std::find(ciphers.begin(), ciphers.end(), cipher) != ciphers.end();
}

}  // namespace

// Rebuilds the adapter's link from its current settings; the old link is dropped first, so a join
// that finds nothing leaves the adapter unlinked.
void World::Join(Adapter& adapter, uint64_t now) {
  Drop(adapter, now);
  if (!adapter.radio_on) return;
  if (adapter.setup.access_point) {
    // The adapter is the access point: it is up once it has an SSID.
    if (adapter.ssid_set) {
      adapter.tx_rate = adapter.setup.ap_tx_frames_per_s;
      adapter.rx_rate = adapter.setup.ap_rx_frames_per_s;
      SetKeyed(adapter, true, now);
    }
    return;
  }
  int type = adapter.At(Setting::kNetworkType);
  int auth = adapter.At(Setting::kAuthenticationMode);
  int status = adapter.At(Setting::kWepStatus);

  // How the adapter could join net with these settings, or nothing. The first of open, WEP and
  // dynamic WEP the network lists decides alone; only a network listing none of them is judged by
  // the WPA kinds.
  auto plan_for = [&](const NetworkSetup& net) -> std::optional<JoinPlan> {
    if (!Heard(adapter, net, now)) return std::nullopt;
    // Network type 1 joins only networks that are not ad hoc, type 0 only ad hoc ones; other types
    // join nothing.
    if (!((type == 1 && !net.adhoc) || (type == 0 && net.adhoc))) return std::nullopt;
    if (net.Has(Security::kOpen)) {
      // Open needs WEP status 1 and authentication mode 0 or 2.
      if (status == 1 && (auth == 0 || auth == 2)) return JoinPlan{Security::kOpen};
      return std::nullopt;
    }
    if (net.Has(Security::kWep)) {
      // Mode 0 needs a network that allows open authentication, mode 1 one that allows shared, and
      // mode 2 takes either.
      bool auth_ok = (auth == 0 && net.wep_auth != WepAuth::kShared) ||
                     (auth == 1 && net.wep_auth != WepAuth::kOpen) || auth == 2;
      // Only the transmit key slot is compared: it has to be set and equal the network's key at
      // the same index.
      const auto& mine = adapter.keys[static_cast<size_t>(adapter.tx_key)];
      const auto& theirs = net.wep_keys[static_cast<size_t>(adapter.tx_key)];
      if (status == 0 && auth_ok && !mine.empty() && mine == theirs) return JoinPlan{Security::kWep};
      return std::nullopt;
    }
    if (net.Has(Security::kDynamicWep)) {
      // Dynamic WEP keys come later through the session, so only status 0 and mode 0 or 2 are
      // checked here.
      if (status == 0 && (auth == 0 || auth == 2)) return JoinPlan{Security::kDynamicWep};
      return std::nullopt;
    }
    // The authentication mode picks the single WPA kind tried, and the network has to list that
    // kind.
    Security kind;
    switch (auth) {
      case 3:
        kind = Security::kWpa;
        break;
      case 4:
        kind = Security::kWpaPsk;
        break;
      case 6:
        kind = Security::kWpa2;
        break;
      case 7:
        kind = Security::kWpa2Psk;
        break;
      default:
        return std::nullopt;
    }
    if (!net.Has(kind)) return std::nullopt;
    // TKIP enabled allows TKIP; AES enabled allows AES and TKIP.
    bool aes = status == 6;
    // Status 6 is taken as AES and 4 as TKIP; any other status joins no WPA network.
    if (status != 4 && !aes) return std::nullopt;
    JoinPlan plan{kind};
    // CCMP is chosen when AES is on and offered, else TKIP: status 4 with a CCMP-only network
    // fails, status 6 with TKIP and CCMP gives CCMP.
    if (aes && Offers(net.pairwise, Cipher::kCcmp)) {
      plan.pairwise = Cipher::kCcmp;
    } else if (Offers(net.pairwise, Cipher::kTkip)) {
      plan.pairwise = Cipher::kTkip;
    } else {
      return std::nullopt;
    }
    plan.group = net.GroupCipher();
    // A CCMP group cipher needs AES even when the pairwise cipher is TKIP.
    if (plan.group == Cipher::kCcmp && !aes) return std::nullopt;
    return plan;
  };

  // With an empty SSID and joins-any, any named network that is not hidden qualifies; otherwise
  // the SSID must be equal, so an empty desired SSID without joins-any matches only networks whose
  // SSID is empty.
  bool any = adapter.desired_ssid.empty() && adapter.setup.empty_ssid_joins_any;
  NetworkState* chosen = nullptr;
  JoinPlan chosen_plan;
  int chosen_rssi = 0;
  bool chosen_preferred = false;
  for (auto& net : networks_) {
    const NetworkSetup& setup = net->setup;
    if (any ? (setup.hidden || setup.ssid.empty()) : setup.ssid != adapter.desired_ssid) continue;
    auto plan = plan_for(setup);
    if (!plan) continue;
    int rssi = RssiAt(setup, now);
    bool preferred = adapter.desired_bssid && *adapter.desired_bssid == setup.bssid;
    // A preferred BSSID beats any signal; between networks of equal preference the stronger wins,
    // and on a tie the one earlier in the list stays.
    if (!chosen || (preferred && !chosen_preferred) ||
        (preferred == chosen_preferred && rssi > chosen_rssi)) {
      chosen = net.get();
      chosen_plan = *plan;
      chosen_rssi = rssi;
      chosen_preferred = preferred;
    }
  }
  if (!chosen) return;

  const NetworkSetup& net = chosen->setup;
  Link link;
  link.bssid = net.bssid;
  link.kind = chosen_plan.kind;
  link.pairwise = chosen_plan.pairwise;
  link.group = chosen_plan.group;
  // The request keeps only the 0x0033 bits of the network's capabilities; the response carries the
  // full value.
  link.exchange.request_capabilities = static_cast<uint16_t>(Capabilities(net) & 0x0033);
  link.exchange.response_capabilities = Capabilities(net);
  // IDs cycle through 1..2007 with the top two bits set: associations_ 0 gives 0xC001, and 2007
  // gives 0xC001 again.
  link.exchange.association_id = static_cast<uint16_t>(0xC000 | ((associations_ % 2007) + 1));
  std::vector<uint8_t>& request = link.exchange.request_elements;
  // The request's elements: the SSID element (id 0, length, bytes), then the adapter's rate
  // elements; the response carries the network's rate elements.
  request.push_back(0);
  request.push_back(static_cast<uint8_t>(net.ssid.size()));
  request.insert(request.end(), net.ssid.begin(), net.ssid.end());
  std::vector<uint8_t> rates = RateElements(adapter.setup.rates);
  request.insert(request.end(), rates.begin(), rates.end());
  link.exchange.response_elements = RateElements(net.rates);

  // RSN elements for the two WPA2 kinds, WPA elements for the others.
  bool rsn = chosen_plan.kind == Security::kWpa2 || chosen_plan.kind == Security::kWpa2Psk;
  if (net.IsWpaFamily()) {
    bool psk = chosen_plan.kind == Security::kWpaPsk || chosen_plan.kind == Security::kWpa2Psk;
    const Cipher pairwise[] = {chosen_plan.pairwise};
    // The station's element names only the chosen pairwise cipher and one AKM, the PSK one for the
    // two PSK kinds.
    const uint8_t akm[] = {psk ? kAkmPsk : kAkm8021x};
    std::vector<uint8_t> element = SecurityElement(rsn, chosen_plan.group, pairwise, akm);
    request.insert(request.end(), element.begin(), element.end());

    AccessPointSession::Config config;
    config.net = net;
    config.kind = chosen_plan.kind;
    config.pairwise = chosen_plan.pairwise;
    config.group = chosen_plan.group;
    config.station = adapter.setup.mac;
    // The session is given both the element the network advertises and the one the station sent.
    config.ap_element = AdvertisedElement(net, rsn);
    config.station_element = element;
    if (psk) config.psk = PreSharedKey(*chosen);
    // The seed mixes the scenario seed with a fresh association count, so two joins in one run get
    // different seeds while the same seed and join order repeat them.
    config.seed = (static_cast<uint64_t>(system_.seed) << 32) ^ ++associations_;
    link.ap = std::make_unique<AccessPointSession>(std::move(config));
    link.ap->Associated();
  } else if (chosen_plan.kind == Security::kDynamicWep) {
    AccessPointSession::Config config;
    config.net = net;
    config.kind = chosen_plan.kind;
    config.station = adapter.setup.mac;
    config.seed = (static_cast<uint64_t>(system_.seed) << 32) ^ ++associations_;
    link.ap = std::make_unique<AccessPointSession>(std::move(config));
  } else {
    // Counted even without a session, so association IDs advance on every join.
    ++associations_;
  }
  // Open and static WEP start frames at once; the others wait for UpdateKeyed or a matching
  // dynamic WEP key.
  adapter.link = std::move(link);
  adapter.tx_rate = net.tx_frames_per_s;
  adapter.rx_rate = net.rx_frames_per_s;
  // Open and static WEP links carry data at once; the others once their keys are in place.
  if (chosen_plan.kind == Security::kOpen || chosen_plan.kind == Security::kWep) SetKeyed(adapter, true, now);
}

// ---------------------------------------------------------------- exports

int32_t World::ListAdapters(NICAdapterEntry* entries, int32_t capacity) {
  // Fills up to capacity entries with present adapters in scenario order and returns how many;
  // present adapters beyond capacity are left out. Names are cut to the field size minus one, and
  // the memset leaves each terminator.
  std::lock_guard lock(mutex_);
  if (!entries || capacity < 0) return -1;
  int32_t count = 0;
  for (const auto& adapter : adapters_) {
    if (!adapter->present) continue;
    if (count == capacity) break;
    NICAdapterEntry& entry = entries[count++];
    std::memset(&entry, 0, sizeof(entry));
    const AdapterSetup& setup = adapter->setup;
    std::memcpy(entry.first_name, setup.first_name.data(),
                std::min(setup.first_name.size(), sizeof(entry.first_name) - 1));
    std::memcpy(entry.second_name, setup.second_name.data(),
                std::min(setup.second_name.size(), sizeof(entry.second_name) - 1));
    std::memcpy(entry.instance_key, setup.instance.data(),
                std::min(setup.instance.size(), sizeof(entry.instance_key) - 1));
  }
  return count;
}

// Returns 1 and stores a handle for the first present adapter whose first name matches, 0 when
// there is none.
int32_t World::Open(AdapterHandle* h) {
  std::lock_guard lock(mutex_);
  if (!h) return 0;
  uint64_t now = NowMs();
  std::string name(h->first_name, strnlen(h->first_name, sizeof(h->first_name)));
  // A handle that still resolves to an adapter of the same name is kept unchanged.
  if (Adapter* open = Resolve(h, now); open && open->setup.first_name == name) return 1;
  for (size_t i = 0; i < adapters_.size(); ++i) {
    Adapter& adapter = *adapters_[i];
    if (!adapter.present || adapter.setup.first_name != name) continue;
    // The second adapter at generation 3 gets 3 << 8 | 2, that is 770.
    h->handle = static_cast<int32_t>(adapter.generation << 8 | static_cast<uint32_t>(i + 1));
    return 1;
  }
  return 0;
}

void World::Close(AdapterHandle* h) {
  std::lock_guard lock(mutex_);
  // -1 fails Resolve's positive-handle check, so later calls with it answer -1.
  if (h) h->handle = -1;
}

// Answers by export name; an unknown name gives -1.
int32_t World::SystemQuery(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (name == "QueryWL_IsWindows95") return system_.windows95 ? 1 : 0;
  if (name == "QueryWL_IsWindows2000") return system_.windows2000 ? 1 : 0;
  if (name == "Query_FixWindisPnPBug") return system_.pcmcia_delay ? 1 : 0;
  if (name == "KV_GetOSVersion") return system_.os_version;
  return -1;
}

// 0 when connected, 1 otherwise; an access point counts as connected once it has an SSID and its
// radio is on.
int32_t World::ConnectState(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!adapter.radio_on) return 1;
    if (adapter.setup.access_point) return adapter.ssid_set ? 0 : 1;
    return adapter.link ? 0 : 1;
  });
}

int32_t World::NetworkType(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    // While linked the answer is the network's kind, 0 for ad hoc and 1 otherwise, not the
    // setting.
    if (adapter.link) {
      NetworkState* net = FindNetwork(adapter.link->bssid);
      return net && net->setup.adhoc ? 0 : 1;
    }
    return adapter.At(Setting::kNetworkType);
  });
}

int32_t World::Channel(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (adapter.link) {
      if (NetworkState* net = FindNetwork(adapter.link->bssid)) return net->setup.Channel();
    }
    return adapter.At(Setting::kChannel);
  });
}

// Speed in kbit/s. An access point reports its best own rate while up; a station reports its
// network's fixed speed when given, else the best rate both share, narrowed to the desired rates
// when any of those are shared.
int32_t World::LinkSpeed(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    const std::vector<uint8_t>& own = adapter.setup.rates;
    // The tick asks for the speed every second: the best rates are kept as they are found, without lists.
    if (adapter.setup.access_point) {
      int best = 0;
      for (uint8_t rate : own) best = std::max(best, RateValue(rate));
      return adapter.ssid_set && adapter.radio_on ? best * 500 : 0;
    }
    if (!adapter.link) return 0;
    NetworkState* net = FindNetwork(adapter.link->bssid);
    if (!net) return 0;
    if (net->setup.link_speed_kbps) return *net->setup.link_speed_kbps;
    int common = -1;  // -1: none yet
    int restricted = -1;
    for (uint8_t rate : net->setup.rates) {
      int value = RateValue(rate);
      bool mine = std::any_of(own.begin(), own.end(), [&](uint8_t r) { return RateValue(r) == value; });
      if (!mine) continue;
      common = std::max(common, value);
      bool desired = std::any_of(adapter.desired_rates.begin(), adapter.desired_rates.end(),
                                 [&](uint8_t r) { return r != 0 && RateValue(r) == value; });
      if (desired) restricted = std::max(restricted, value);
    }
    // Network and adapter rates 2, 4, 11, 22 with only 11 desired give 11 and 5500; no shared rate
    // at all gives 2, that is 1000.
    int best = restricted >= 0 ? restricted : common >= 0 ? common : 2;
    return best * 500;
  });
}

int32_t World::Rssi(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    // -1 when not linked or the network is gone.
    if (!adapter.link) return -1;
    NetworkState* net = FindNetwork(adapter.link->bssid);
    return net ? RssiAt(net->setup, now) : -1;
  });
}

int32_t World::Quality(const AdapterHandle* h) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    if (!adapter.link) return 0;
    NetworkState* net = FindNetwork(adapter.link->bssid);
    if (!net) return 0;
    if (net->setup.quality) return *net->setup.quality;
    // Without a fixed quality, RSSI -95..-40 maps linearly onto 0..100: -60 gives 35 * 100 / 55 =
    // 63.
    return std::clamp((RssiAt(net->setup, now) + 95) * 100 / 55, 0, 100);
  });
}

int32_t World::OperationMode(const AdapterHandle* h) {
  return OnAdapter(h, [](Adapter& adapter, uint64_t) { return adapter.setup.access_point ? 1 : 0; });
}

int32_t World::DriverVersion(const AdapterHandle* h) {
  return OnAdapter(
      h, [](Adapter& adapter, uint64_t) { return static_cast<int32_t>(adapter.setup.driver_version); });
}

int32_t World::Query(const AdapterHandle* h, Setting setting) {
  // Returns the stored setting even while linked; NetworkType and Channel answer from the link
  // instead.
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) { return adapter.At(setting); });
}

int32_t World::Set(const AdapterHandle* h, Setting setting, int32_t value) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    SettingInfo range = Range(setting);
    if (value < range.low || value > range.high) return -1;
    // With a channel list, only a listed channel is accepted.
    if (setting == Setting::kChannel && !adapter.channels.empty() &&
        std::find(adapter.channels.begin(), adapter.channels.end(), value) == adapter.channels.end()) {
      return -1;
    }
    // Writing the same value again does not rejoin.
    const bool changed = adapter.At(setting) != value;
    adapter.At(setting) = value;
    // A driver associates again with the network it was asked for when the settings that decide the
    // association change (the program sets the SSID before the security settings).
    if (changed && adapter.ssid_set && !adapter.setup.access_point &&
        (setting == Setting::kNetworkType || setting == Setting::kAuthenticationMode ||
         setting == Setting::kWepStatus))
      Join(adapter, now);
    return 0;
  });
}

int32_t World::Ssid(const AdapterHandle* h, uint8_t* out) {
  // Writes the linked network's SSID, else the desired one, then a zero byte, and returns the
  // length; out needs room for the length plus one.
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!out) return -1;
    std::vector<uint8_t> ssid = adapter.desired_ssid;
    if (adapter.link) {
      if (NetworkState* net = FindNetwork(adapter.link->bssid)) ssid = net->setup.ssid;
    }
    std::copy(ssid.begin(), ssid.end(), out);
    out[ssid.size()] = 0;
    return static_cast<int32_t>(ssid.size());
  });
}

int32_t World::Bssid(const AdapterHandle* h, uint8_t* out) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!out) return -1;
    if (adapter.setup.access_point && adapter.ssid_set && adapter.radio_on) {
      std::copy(adapter.setup.mac.begin(), adapter.setup.mac.end(), out);
      return 0;
    }
    if (!adapter.link) return -1;
    std::copy(adapter.link->bssid.begin(), adapter.link->bssid.end(), out);
    return 0;
  });
}

int32_t World::Mac(const AdapterHandle* h, uint8_t* out) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!out) return -1;
    std::copy(adapter.setup.mac.begin(), adapter.setup.mac.end(), out);
    return 0;
  });
}

int32_t World::SupportedRates(const AdapterHandle* h, uint8_t* out) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!out) return -1;
    // Zero-fills kSupportedRateBytes and copies at most that many of the adapter's rates.
    std::memset(out, 0, kSupportedRateBytes);
    std::copy_n(adapter.setup.rates.begin(),
                std::min<size_t>(adapter.setup.rates.size(), kSupportedRateBytes), out);
    return 0;
  });
}

int32_t World::SupportedChannels(const AdapterHandle* h, uint8_t* out, int32_t* count) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    // count goes both ways: the room on entry, the channels written on return, capped by the list
    // and kSupportChannelBufferSize.
    if (!out || !count || *count < 0) return -1;
    size_t n =
        std::min({static_cast<size_t>(*count), adapter.channels.size(), size_t{kSupportChannelBufferSize}});
    std::copy_n(adapter.channels.begin(), n, out);
    *count = static_cast<int32_t>(n);
    return 0;
  });
}

int32_t World::FrameCounts(const AdapterHandle* h, uint32_t* sent, uint32_t* received) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    if (!sent || !received) return -1;
    auto [tx, rx] = Counters(adapter, now);
    *sent = static_cast<uint32_t>(tx);
    *received = static_cast<uint32_t>(rx);
    return 0;
  });
}

int32_t World::SetSsid(const AdapterHandle* h, const uint8_t* ssid, int32_t length) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    // An empty SSID may come with a null pointer; more than kMaxSsidBytes fails.
    if (length < 0 || length > static_cast<int32_t>(kMaxSsidBytes) || (length > 0 && !ssid)) return -1;
    adapter.desired_ssid.assign(ssid, ssid + length);
    adapter.ssid_set = true;
    // Setting an SSID always rejoins, even when it is unchanged.
    Join(adapter, now);
    return 0;
  });
}

int32_t World::SetDesiredRates(const AdapterHandle* h, const uint8_t* rates) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!rates) return -1;
    // Always copies exactly kSupportedRateBytes; zero entries are skipped when LinkSpeed compares
    // them.
    adapter.desired_rates.assign(rates, rates + kSupportedRateBytes);
    return 0;
  });
}

int32_t World::WriteKey(const AdapterHandle* h, int32_t index, int32_t length_class, int32_t transmit,
                        const uint8_t* key) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!key || index < 0 || index > 3 || length_class < 0 || length_class > 2) return -1;
    // Length classes 0, 1 and 2 store 5, 13 or 29 bytes; a transmit flag makes this the slot Join
    // compares. Writing a key does not rejoin.
    static constexpr size_t kSizes[] = {5, 13, 29};
    adapter.keys[static_cast<size_t>(index)].assign(key, key + kSizes[length_class]);
    if (transmit) adapter.tx_key = index;
    return 0;
  });
}

int32_t World::SetBssid(const AdapterHandle* h, const uint8_t* bssid) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (!bssid) return -1;
    MacAddress mac;
    std::copy_n(bssid, mac.size(), mac.begin());
    // An all-zero or all-0xFF BSSID clears the preference rather than naming a network.
    bool wildcard = std::all_of(mac.begin(), mac.end(), [](uint8_t b) { return b == 0; }) ||
                    std::all_of(mac.begin(), mac.end(), [](uint8_t b) { return b == 0xFF; });
    if (wildcard) {
      adapter.desired_bssid.reset();
    } else {
      adapter.desired_bssid = mac;
    }
    return 0;
  });
}

int32_t World::SetChannels(const AdapterHandle* h, const uint8_t* channels, int32_t count) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (count < 0 || count > static_cast<int32_t>(kSupportChannelBufferSize) || (count > 0 && !channels))
      return -1;
    // The current link is not checked here; Refresh on the next call drops it if its channel is no
    // longer listed.
    adapter.channels.assign(channels, channels + count);
    return 0;
  });
}

int32_t World::SetFilterList(const AdapterHandle* h, const uint8_t* list, int32_t length) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    if (length < 0 || length > static_cast<int32_t>(kMacFilterListSize) || (length > 0 && !list)) return -1;
    adapter.filter_list.assign(list, list + length);
    return 0;
  });
}

int32_t World::SetRegionAndChannels(const AdapterHandle* h, int32_t region) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t) {
    // Region and channels change together; a code the table does not know fails and leaves both as
    // they were.
    auto channels = RegionChannels(region);
    if (!channels) return -1;
    adapter.At(Setting::kOperationRegion) = region;
    adapter.channels = *channels;
    return 0;
  });
}

int32_t World::SetRadio(const AdapterHandle* h, int32_t on) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    if (on < 0 || on > 1) return -1;
    // Dropping before clearing radio_on stops the counters at this moment; turning a station back
    // on does not rejoin.
    if (!on) Drop(adapter, now);
    adapter.radio_on = on == 1;
    // An access point comes back on the air with its SSID; a station waits to be told one.
    if (on && adapter.setup.access_point) Join(adapter, now);
    return 0;
  });
}

int32_t World::WzcControl(const AdapterHandle* h) {
  // The handle only has to resolve; the answer is the same for every adapter.
  return OnAdapter(h, [&](Adapter&, uint64_t) { return wzc_control_; });
}

int32_t World::SetWzcControl(const AdapterHandle* h, int32_t owner) {
  return OnAdapter(h, [&](Adapter&, uint64_t now) {
    if (owner < 0 || owner > 1) return -1;
    // A third-state owner (2) is remembered as 0 for the switching answer.
    wzc_previous_ = wzc_control_ == 1 ? 1 : 0;
    wzc_control_ = owner;
    // Set to 1 at 1000 ms with wzc_switch_ms 500, WzcService answers 0 until 1500 and 1 from then
    // on.
    wzc_switch_until_ms_ = now + system_.wzc_switch_ms;
    return 0;
  });
}

int32_t World::WzcService() {
  // 0 when the service is not running; state 2 is answered as 0 too.
  std::lock_guard lock(mutex_);
  if (!wzc_running_) return 0;
  // While it switches the service still answers as before.
  if (NowMs() < wzc_switch_until_ms_) return wzc_previous_;
  return wzc_control_ == 1 ? 1 : 0;
}

int32_t World::SetWzcService(bool running) {
  std::lock_guard lock(mutex_);
  // Needs no handle; it changes only whether WzcService reports a running service.
  wzc_running_ = running;
  return 0;
}

int32_t World::StartScan(const AdapterHandle* h) {
  // A scan takes its picture now but shows it only after scan_ms; starting another replaces one
  // still running.
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    // A pending scan that has already finished is kept first, so a restart right after it ends
    // does not lose its result.
    if (adapter.pending && adapter.pending->ready_ms <= now) adapter.scan = std::move(adapter.pending);
    ScanSnapshot snapshot;
    snapshot.ready_ms = now + adapter.setup.scan_ms;
    snapshot.timestamp_us = now * 1000;
    for (const auto& net : networks_) {
      if (!Heard(adapter, net->setup, now)) continue;
      snapshot.networks.push_back(net->setup);
      // Hidden networks appear in results with an empty SSID.
      if (net->setup.hidden) snapshot.networks.back().ssid.clear();
      // The RSSI is the value at scan start and stays fixed in the snapshot.
      snapshot.rssi.push_back(RssiAt(net->setup, now));
    }
    adapter.pending = std::move(snapshot);
    return 0;
  });
}

int32_t World::RetrieveScan(const AdapterHandle* h, uint8_t* buffer, int32_t length) {
  // Shows the last finished scan, or an empty list before any scan has finished.
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    if (!buffer || length < 4) return -1;
    if (adapter.pending && adapter.pending->ready_ms <= now) {
      adapter.scan = std::move(adapter.pending);
      adapter.pending.reset();
    }
    std::vector<Sighting> sightings;
    if (adapter.scan) {
      for (size_t i = 0; i < adapter.scan->networks.size(); ++i) {
        sightings.push_back({&adapter.scan->networks[i], adapter.scan->rssi[i], adapter.scan->timestamp_us});
      }
    }
    return WriteScanBuffer(std::span<uint8_t>(buffer, static_cast<size_t>(length)), sightings);
  });
}

std::string World::CertificateText() const {
  // One line per certificate: store, exportable flag, then subject, issuer and alternative names,
  // separated by tabs, each list's pieces joined by '|'.
  auto join = [](const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : "|") + piece;
    return text;
  };
  std::string text;
  for (const Certificate& cert : certificates_) {
    text += std::string(cert.personal ? "my" : "root") + "\t" + (cert.exportable ? "1" : "0") + "\t" +
            join(cert.subject) + "\t" + join(cert.issuer) + "\t" + join(cert.alt_name) + "\n";
  }
  return text;
}

int32_t World::TakeFrame(Adapter& adapter, uint8_t* buffer, int32_t length) {
  // Called only for a link with a session. With no frame waiting it writes a zero length when
  // there is room and returns 1; otherwise a frame is taken and written behind its length.
  AccessPointSession& ap = *adapter.link->ap;
  if (!ap.HasFrame()) {
    if (buffer && length >= 4) PutLe32(buffer, 0);
    return 1;
  }
  auto frame = ap.TakeFrame();
  int32_t result = WritePayload(buffer, length, *frame);
  return result;
}

int32_t World::ReadOid(const AdapterHandle* h, uint32_t oid, uint8_t* buffer, int32_t length) {
  // Certificates belong to the world, not to an adapter, so this OID is answered under the lock
  // without resolving a handle.
  if (oid == WLAN_SIM_OID_CERTIFICATES) {
    std::lock_guard lock(mutex_);
    std::string text = CertificateText();
    return WritePayload(buffer, length,
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) -> int32_t {
    if (oid == WLAN_SIM_OID_EAPOL_FROM_AP) {
      // Never waits: the 802.1X library paces its own looks, and one that expects nothing (keys in place)
      // makes one wait of a whole step rather than one here and another there.
      if (!adapter.link || !adapter.link->ap) return -1;
      return TakeFrame(adapter, buffer, length);
    }
    // Checked after the EAPOL read because TakeFrame handles a missing or short buffer itself.
    if (!buffer || length < 0) return -1;
    switch (oid) {
      case WLAN_OID_VENDOR_COMMAND: {
        // The vendor buffer is three 32-bit words: 12, the command, and a value slot the answer is
        // written into.
        if (length < 12 || GetLe32(buffer) != 12) return -1;
        uint32_t command = GetLe32(buffer + 4);
        if (command == 0x73) {
          PutLe32(buffer + 8, adapter.high_speed_usb ? 1 : 0);
          return 0;
        }
        if (command == 0x74) {
          PutLe32(buffer + 8, static_cast<uint32_t>(adapter.At(Setting::kTxPowerLevel)));
          return 0;
        }
        return -1;
      }
      case WLAN_OID_ASSOCIATION_INFORMATION: {
        if (!adapter.link) return -1;
        size_t written = 0;
        return WriteAssociationInformation(std::span<uint8_t>(buffer, static_cast<size_t>(length)),
                                           adapter.link->exchange, written)
                   ? 0
                   : -1;
      }
      case WLAN_SIM_OID_EAP_RESULT: {
        if (!adapter.link || !adapter.link->ap) return -1;
        EapResult result = adapter.link->ap->Result(now);
        // Payload: status, MSK length, the MSK, the reason text and a zero byte, all behind
        // WritePayload's length prefix.
        std::vector<uint8_t> payload(8);
        PutLe32(payload.data(), static_cast<uint32_t>(result.status));
        PutLe32(payload.data() + 4, static_cast<uint32_t>(result.msk.size()));
        payload.insert(payload.end(), result.msk.begin(), result.msk.end());
        payload.insert(payload.end(), result.reason.begin(), result.reason.end());
        payload.push_back(0);
        if (WritePayload(buffer, length, payload) != 0) return -1;
        // 1 while the exchange is pending, 0 once it is decided; -1 above when the payload does
        // not fit.
        return result.status == EapStatus::kPending ? 1 : 0;
      }
      default:
        return -1;
    }
  });
}

int32_t World::WriteOid(const AdapterHandle* h, uint32_t oid, const uint8_t* buffer, int32_t length) {
  return OnAdapter(h, [&](Adapter& adapter, uint64_t now) {
    if (!buffer || length < 0) return -1;
    switch (oid) {
      case WLAN_OID_VENDOR_COMMAND: {
        // Same three-word layout as the read; 0x74 stores a power level of 0..3 and 0x80 is
        // accepted without effect.
        if (length < 12 || GetLe32(buffer) != 12) return -1;
        uint32_t command = GetLe32(buffer + 4);
        uint32_t value = GetLe32(buffer + 8);
        if (command == 0x74) {
          if (value > 3) return -1;
          adapter.At(Setting::kTxPowerLevel) = static_cast<int32_t>(value);
          return 0;
        }
        return command == 0x80 ? 0 : -1;
      }
      case WLAN_OID_ADD_KEY: {
        // NDIS_802_11_KEY: length, key index word, key length, BSSID, padding, receive sequence counter, key.
        if (length < 32 || !adapter.link) return -1;
        uint32_t key_length = GetLe32(buffer + 8);
        if (key_length == 0 || key_length > 64 || key_length > static_cast<uint32_t>(length) - 32) return -1;
        uint32_t index_word = GetLe32(buffer + 4);
        // Only a key whose index word has bit 30 set is kept, as the station's pairwise key, and
        // may start frames; other keys are accepted and ignored.
        if (index_word & 0x40000000u) {
          adapter.link->station_pairwise_key.assign(buffer + 32, buffer + 32 + key_length);
          UpdateKeyed(adapter, now);
        }
        return 0;
      }
      case WLAN_OID_ADD_WEP: {
        // NDIS_802_11_WEP: length, key index word (bit 31 transmit), key length, key.
        if (length < 12) return -1;
        uint32_t key_length = GetLe32(buffer + 8);
        if ((key_length != 5 && key_length != 13 && key_length != 29) ||
            key_length > static_cast<uint32_t>(length) - 12) {
          return -1;
        }
        uint32_t index_word = GetLe32(buffer + 4);
        // The low two bits pick the slot, so every index word names one of the four keys.
        size_t index = index_word & 0x3;
        adapter.keys[index].assign(buffer + 12, buffer + 12 + key_length);
        bool transmit = (index_word & 0x80000000u) != 0;
        if (transmit) adapter.tx_key = static_cast<int>(index);
        // On a dynamic WEP link, a transmit key equal to the session's unicast key starts frames.
        if (transmit && adapter.link && adapter.link->ap && adapter.link->kind == Security::kDynamicWep &&
            adapter.link->ap->UnicastWepKeyMatches(adapter.keys[index])) {
          SetKeyed(adapter, true, now);
        }
        return 0;
      }
      case WLAN_OID_PMKID:
        // A PMKID list of at least 8 bytes is accepted and not stored.
        return length >= 8 ? 0 : -1;
      case WLAN_SIM_OID_EAPOL_TO_AP: {
        auto frame = ReadPayload(buffer, length);
        if (!frame || !adapter.link || !adapter.link->ap) return -1;
        // A frame the session refuses ends the link, yet the write still reports success.
        if (adapter.link->ap->FromStation(*frame) == AccessPointSession::Verdict::kDrop) {
          Drop(adapter, now);
          return 0;
        }
        // Otherwise the frame may have completed the handshake, so frames may start now.
        UpdateKeyed(adapter, now);
        return 0;
      }
      case WLAN_SIM_OID_EAP_CREDENTIALS: {
        auto payload = ReadPayload(buffer, length);
        if (!payload || !adapter.link || !adapter.link->ap) return -1;
        // Credentials go only to 802.1X links; PSK links refuse them.
        if (adapter.link->kind == Security::kWpaPsk || adapter.link->kind == Security::kWpa2Psk) return -1;
        // Frames stop while the new credentials run through the session; a later matching key
        // starts them again.
        SetKeyed(adapter, false, now);
        adapter.link->ap->Credentials(
            std::string_view(reinterpret_cast<const char*>(payload->data()), payload->size()), now);
        return 0;
      }
      default:
        return -1;
    }
  });
}

// ---------------------------------------------------------------- commands

std::vector<World::Adapter*> World::Select(const std::vector<std::string>& words, size_t from,
                                           std::string& error) {
  // With no adapter word every adapter is chosen, unplugged ones included; otherwise the word,
  // plain or as a text value, must equal an instance or first name, and all matches are taken.
  std::vector<Adapter*> chosen;
  if (words.size() <= from) {
    for (auto& adapter : adapters_) chosen.push_back(adapter.get());
    return chosen;
  }
  std::string ignored;
  auto name = ParseTextValue(words[from], ignored);
  std::string wanted = name ? std::string(name->begin(), name->end()) : words[from];
  for (auto& adapter : adapters_) {
    if (adapter->setup.instance == wanted || adapter->setup.first_name == wanted)
      chosen.push_back(adapter.get());
  }
  if (chosen.empty()) error = "no adapter '" + wanted + "'";
  return chosen;
}

template <class Change>
World::CommandError World::ForEachAdapter(const std::vector<std::string>& words, size_t from, Change change) {
  // Applies change to each chosen adapter, or to none and returns the error when the name matches
  // nothing.
  std::string error;
  std::vector<Adapter*> chosen = Select(words, from, error);
  if (!error.empty()) return error;
  for (Adapter* adapter : chosen) change(*adapter);
  return std::nullopt;
}

bool World::Command(std::string_view command, std::string& reply) {
  std::vector<std::string> words = SplitTokens(command);
  std::lock_guard lock(mutex_);
  // Commands run under the world's lock with the scenario loaded first; query only reads, the
  // others reply "ok" or their error.
  EnsureLoadedLocked();
  if (!words.empty() && Lower(words[0]) == "query") {
    // reply doubles as Query's error text and is replaced by the answer on success.
    std::optional<std::string> answer = Query(words, NowMs(), reply);
    if (answer) reply = *answer;
    return answer.has_value();
  }
  auto error = RunCommand(words, NowMs());
  reply = error ? *error : "ok";
  return !error;
}

std::optional<std::string> World::Query(const std::vector<std::string>& words, uint64_t now,
                                        std::string& error) {
  constexpr const char* kUsage = "query radio|link|channel|present [ADAPTER]";
  // The adapter word is optional; without one the first adapter in the scenario answers.
  std::string what = words.size() >= 2 && words.size() <= 3 ? Lower(words[1]) : "";
  if (what != "radio" && what != "link" && what != "channel" && what != "present") {
    error = kUsage;
    return std::nullopt;
  }
  std::vector<Adapter*> chosen = Select(words, 2, error);
  if (!error.empty()) return std::nullopt;
  if (chosen.empty()) {
    error = "no adapter";
    return std::nullopt;
  }
  // When a name matches several adapters, the first one answers.
  Adapter& adapter = *chosen.front();
  if (what == "present") return adapter.present ? "yes" : "no";
  if (what == "radio") return adapter.radio_on ? "on" : "off";
  if (what == "channel") {
    // As QueryWL_Channel answers: the network's while linked, else the setting.
    const NetworkState* linked = adapter.link ? FindNetwork(adapter.link->bssid) : nullptr;
    return std::to_string(linked ? linked->setup.Channel() : adapter.At(Setting::kChannel));
  }
  // A look changes nothing: a link the next call would find dropped counts as none already.
  const NetworkState* net =
      adapter.present && adapter.radio_on && adapter.link ? FindNetwork(adapter.link->bssid) : nullptr;
  // An absent adapter, radio off, no link, a removed network or one no longer heard all answer
  // "none"; otherwise the SSID comes back as a quoted word.
  if (!net || !Heard(adapter, net->setup, now)) return "none";
  return QuotedWord(net->setup.ssid);
}

// Each entry has a name, its usage text and the member to run; RunCommand matches names against
// the lowercased first word.
const World::CommandEntry World::kCommands[] = {
    {"unplug", "unplug takes at most an adapter", &World::UnplugCommand},
    {"plug", "plug takes at most an adapter", &World::PlugCommand},
    {"drop", "drop takes at most an adapter", &World::DropCommand},
    {"rssi", "rssi SSID|BSSID DBM, DBM from -120 to -10", &World::RssiCommand},
    {"fail", "fail CALL [N|always] [after M] [returns VALUE]", &World::FailCommand},
    {"slow", "slow CALL|* MS, MS from 0 to 600000", &World::SlowCommand},
    {"ok", "ok [CALL]", &World::OkCommand},
    {"wzc", "wzc program|service|third (0, 1, 2)", &World::WzcCommand},
    {"wzc-service", "wzc-service running|stopped", &World::WzcServiceCommand},
    {"usb", "usb 0|1 [ADAPTER]: 1 for a high-speed port", &World::UsbCommand},
    {"region", "region CODE [ADAPTER]", &World::RegionCommand},
    {"network", "network add KEY=VALUE... | network remove SSID|BSSID", &World::NetworkCommand},
};

World::CommandError World::RunCommand(const std::vector<std::string>& words, uint64_t now) {
  if (words.empty()) return "an empty command";
  std::string name = Lower(words[0]);
  for (const CommandEntry& entry : kCommands) {
    // A handler gets the words, the time and its own usage text to return on bad arguments.
    if (entry.name == name) return (this->*entry.run)({words, now, entry.usage});
  }
  return "unknown command '" + words[0] + "'";
}

namespace {

// Whether a command's target, an SSID (a text value) or a BSSID, names this network.
bool Names(const NetworkSetup& net, std::string_view target) {
  std::string ignored;
  // The target is tried as an SSID first, then as a BSSID; either match counts.
  auto ssid = ParseTextValue(target, ignored);
  if (ssid && *ssid == net.ssid) return true;
  auto bssid = ParseMac(target);
  return bssid && *bssid == net.bssid;
}

// The export a fault command names ("*", every one, when it names none), or nullopt with the reason in error.
std::optional<std::string> FaultTarget(const std::vector<std::string>& words, std::string& error) {
  // Checks only the name against the export list; "*" passes, and each handler accepts or refuses
  // it.
  std::string call = words.size() > 1 ? words[1] : "*";
  if (call != "*" && !IsExportName(call)) {
    error = "no export named '" + call + "'";
    return std::nullopt;
  }
  return call;
}

}  // namespace

World::CommandError World::UnplugCommand(const CommandCall& call) {
  if (call.words.size() > 2) return std::string(call.usage);
  // Unplugging drops the link and hides the adapter from listing and from handles; its other state
  // stays until it is plugged again.
  return ForEachAdapter(call.words, 1, [&](Adapter& adapter) {
    Drop(adapter, call.now);
    adapter.present = false;
  });
}

World::CommandError World::PlugCommand(const CommandCall& call) {
  if (call.words.size() > 2) return std::string(call.usage);
  return ForEachAdapter(call.words, 1, [&](Adapter& adapter) {
    // Plugging an adapter already present changes nothing; otherwise it returns with defaults and
    // a new generation, so handles from before the unplug stay dead.
    if (adapter.present) return;
    adapter.present = true;
    ResetAdapter(adapter);
  });
}

World::CommandError World::DropCommand(const CommandCall& call) {
  if (call.words.size() > 2) return std::string(call.usage);
  // Drops links without touching presence or settings; the next SSID or deciding setting joins
  // again.
  return ForEachAdapter(call.words, 1, [&](Adapter& adapter) { Drop(adapter, call.now); });
}

World::CommandError World::RssiCommand(const CommandCall& call) {
  const std::vector<std::string>& words = call.words;
  auto dbm = words.size() == 3 ? ParseInteger(words[2]) : std::nullopt;
  // Sets the base RSSI of every network named; drift still swings around the new value, and links
  // that no longer hear their network drop.
  if (!dbm || *dbm < -120 || *dbm > -10) return std::string(call.usage);
  bool any = false;
  for (auto& net : networks_) {
    if (!Names(net->setup, words[1])) continue;
    net->setup.rssi_dbm = static_cast<int>(*dbm);
    any = true;
  }
  if (!any) return "no network " + words[1];
  for (auto& adapter : adapters_) Refresh(*adapter, call.now);
  return std::nullopt;
}

World::CommandError World::FailCommand(const CommandCall& call) {
  const std::vector<std::string>& words = call.words;
  std::string error;
  auto target = FaultTarget(words, error);
  if (!target) return error;
  if (*target == "*") return std::string(call.usage);
  // Starts from the existing entry so its delay survives, then resets to failing always, at once,
  // with no set value.
  Fault fault = faults_[*target];
  fault.remaining = -1;
  fault.succeed_first = 0;
  fault.value.reset();
  size_t next = 2;
  // The count word is optional: a word that is neither "returns" nor "after" is read as N or
  // "always".
  if (next < words.size() && Lower(words[next]) != "returns" && Lower(words[next]) != "after") {
    if (Lower(words[next]) != "always") {
      auto count = ParseInteger(words[next]);
      if (!count || *count < 1 || *count > 1000000000) return "fail CALL [N|always]: N is a count from 1";
      fault.remaining = *count;
    }
    ++next;
  }
  if (next < words.size() && Lower(words[next]) == "after") {
    auto successes = next + 1 < words.size() ? ParseInteger(words[next + 1]) : std::nullopt;
    if (!successes || *successes < 0 || *successes > 1000000000)
      return "fail CALL ... after M: M is a count of successes from 0";
    fault.succeed_first = *successes;
    next += 2;
  }
  // Anything left has to be exactly "returns VALUE" with a value in int32.
  if (next < words.size()) {
    auto number = next + 2 == words.size() && Lower(words[next]) == "returns" ? ParseInteger(words[next + 1])
                                                                              : std::nullopt;
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::string(call.usage);
    fault.value = static_cast<int32_t>(*number);
  }
  faults_[*target] = fault;
  return std::nullopt;
}

World::CommandError World::SlowCommand(const CommandCall& call) {
  std::string error;
  auto target = FaultTarget(call.words, error);
  if (!target) return error;
  auto ms = call.words.size() == 3 ? ParseInteger(call.words[2]) : std::nullopt;
  if (!ms || *ms < 0 || *ms > 600000) return std::string(call.usage);
  // Creates the entry when missing, with its fail fields at their defaults; only the delay
  // changes.
  faults_[*target].slow_ms = static_cast<uint32_t>(*ms);
  return std::nullopt;
}

World::CommandError World::OkCommand(const CommandCall& call) {
  std::string error;
  auto target = FaultTarget(call.words, error);
  if (!target) return error;
  if (call.words.size() > 2) return std::string(call.usage);
  // ok without a call removes every fault and delay; with one it removes that call's entry.
  if (*target == "*") {
    faults_.clear();
  } else {
    faults_.erase(*target);
  }
  return std::nullopt;
}

World::CommandError World::WzcCommand(const CommandCall& call) {
  std::string state = call.words.size() == 2 ? Lower(call.words[1]) : "";
  // Sets the owner at once, with no switching delay, unlike SetWzcControl.
  int control = state == "0" || state == "program"   ? 0
                : state == "1" || state == "service" ? 1
                : state == "2" || state == "third"   ? 2
                                                     : -1;
  if (control < 0) return std::string(call.usage);
  wzc_control_ = control;
  // The previous answer matches the new state, so WzcService gives it right away.
  wzc_previous_ = control == 1 ? 1 : 0;
  wzc_switch_until_ms_ = 0;
  return std::nullopt;
}

World::CommandError World::WzcServiceCommand(const CommandCall& call) {
  std::string state = call.words.size() == 2 ? Lower(call.words[1]) : "";
  if (state != "running" && state != "stopped") return std::string(call.usage);
  wzc_running_ = state == "running";
  return std::nullopt;
}

World::CommandError World::UsbCommand(const CommandCall& call) {
  std::string mode = call.words.size() >= 2 ? Lower(call.words[1]) : "";
  // The mode word comes first, then an optional adapter.
  if ((mode != "0" && mode != "1") || call.words.size() > 3) return std::string(call.usage);
  return ForEachAdapter(call.words, 2, [&](Adapter& adapter) { adapter.high_speed_usb = mode == "1"; });
}

World::CommandError World::RegionCommand(const CommandCall& call) {
  const std::vector<std::string>& words = call.words;
  auto code = words.size() >= 2 && words.size() <= 3 ? ParseInteger(words[1]) : std::nullopt;
  if (!code || *code < 0 || *code > 255) return std::string(call.usage);
  return ForEachAdapter(words, 2, [&](Adapter& adapter) {
    adapter.At(Setting::kOperationRegion) = static_cast<int32_t>(*code);
    // An unknown code still sets the region setting but keeps the channel list; links now out of
    // hearing drop.
    if (auto channels = RegionChannels(static_cast<int>(*code))) adapter.channels = *channels;
    Refresh(adapter, call.now);
  });
}

World::CommandError World::NetworkCommand(const CommandCall& call) {
  const std::vector<std::string>& words = call.words;
  // add parses the rest as one network line; remove deletes every network named and drops links to
  // them.
  std::string action = words.size() >= 2 ? Lower(words[1]) : "";
  if (action == "add") {
    std::string line;
    // Words are joined back with spaces; quoted tokens kept their quotes, so ParseNetworkLine
    // reads them as written.
    for (size_t i = 2; i < words.size(); ++i) line += words[i] + " ";
    NetworkSetup net;
    std::string error;
    if (!ParseNetworkLine(line, net, error)) return error;
    // A duplicate BSSID is refused; an added network is only joined on some later Join.
    if (FindNetwork(net.bssid)) return "a network with that bssid is there already";
    if (networks_.size() == kMaxNetworks) return "at most " + std::to_string(kMaxNetworks) + " networks";
    networks_.push_back(std::make_unique<NetworkState>());
    networks_.back()->setup = std::move(net);
    return std::nullopt;
  }
  if (action == "remove" && words.size() == 3) {
    size_t before = networks_.size();
    std::erase_if(networks_, [&](const auto& net) { return Names(net->setup, words[2]); });
    if (networks_.size() == before) return "no network " + words[2];
    for (auto& adapter : adapters_) Refresh(*adapter, call.now);
    return std::nullopt;
  }
  return std::string(call.usage);
}

std::string QuotedWord(std::span<const uint8_t> bytes) {
  // Escapes a quote or backslash with a backslash, keeps other printable ASCII, and writes every
  // other byte as \xHH in upper case: 'a' then a newline gives "a\x0A".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (uint8_t c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out + "\"";
}

}  // namespace wlan::sim
