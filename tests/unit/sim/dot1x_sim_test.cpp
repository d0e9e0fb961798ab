// The stand-in 802.1X library against the stand-in adapter library, both loaded through the program's own
// bindings and driven in virtual time, called the way the supplicant worker calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adapter/adapter_library.h"
#include "platform/little_endian.h"
#include "platform/virtual_clock.h"
#include "security/dot1x_library.h"
#include "sim_control.h"
#include "sim_control_util.h"
#include "support/sim_libraries.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

using Bytes = std::vector<uint8_t>;

test::SimLibraries& Libraries() {
  return test::LoadedSimLibraries();
}

Bytes Hex(std::string_view text) {
  return test::HexBytes(text);
}

// The program widens certificate names one character to one 16-bit unit, zero-ended.
std::vector<uint16_t> Widen(std::string_view text) {
  std::vector<uint16_t> wide(text.begin(), text.end());
  wide.push_back(0);
  return wide;
}

// Pieces of a certificate row half: zero-ended texts up to the empty one.
std::vector<std::string> PiecesAt(const uint8_t* at, size_t room) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < room && at[i] != 0) {
    size_t length = strnlen(reinterpret_cast<const char*>(at + i), room - i);
    pieces.emplace_back(reinterpret_cast<const char*>(at + i), length);
    i += length + 1;
  }
  return pieces;
}

template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  ASSERT_LT(text.size(), N);
  std::memcpy(field, text.data(), text.size());
}

// The configuration records of the supplicant worker's two EAP columns.
Dot1xConfig TlsConfig(std::string_view identity, std::string_view key_password, uint8_t validate) {
  Dot1xConfig config{};
  SetText(config.identity, identity);
  SetText(config.password, key_password);
  SetText(config.ca_file, "caroot.pem");
  SetText(config.client_cert_file, "Kavrin.pem");
  SetText(config.private_key_file, "Kavrin_key.pem");
  SetText(config.eap_type, "EAP");
  SetText(config.method, "TLS");
  config.fragment_size = 1398;
  SetText(config.random_file, ".rand");
  config.validate_server_cert = validate;
  return config;
}

Dot1xConfig PeapConfig(std::string_view identity, std::string_view password, uint8_t validate) {
  Dot1xConfig config{};
  SetText(config.identity, identity);
  SetText(config.password, password);
  SetText(config.ca_file, "caroot.pem");
  SetText(config.eap_type, "EAP");
  SetText(config.method, "PEAP");
  config.fragment_size = 1398;
  SetText(config.random_file, ".rand");
  SetText(config.inner_method, "MS-CHAPv2");
  SetText(config.inner_identity, identity);
  config.validate_server_cert = validate;
  return config;
}

constexpr std::string_view kWorld = R"(
[adapter]
instance = 0007
name = Dudivo0
mac = 02:0A:0B:0C:0D:0E

[network]
ssid = Home
bssid = 02:00:00:00:01:01
channel = 6
security = wpa2-psk
cipher = ccmp
passphrase = correct horse
traffic = 10 10

[network]
ssid = Tkip
bssid = 02:00:00:00:01:02
channel = 7
security = wpa-psk
cipher = tkip
passphrase = battery staple
traffic = 10 10

[network]
ssid = Corp
bssid = 02:00:00:00:01:03
channel = 8
security = wpa2
cipher = ccmp
eap = peap tls
identity = alice
password = wonderland
client-subject = alice
server-subject = radius.example
server-issuer = Example Root CA
eap-delay-ms = 250
traffic = 10 10

[network]
ssid = Campus
bssid = 02:00:00:00:01:04
channel = 9
security = wpa
cipher = tkip
eap = tls
client-subject = alice
traffic = 10 10

[network]
ssid = Lab
bssid = 02:00:00:00:01:05
channel = 10
security = wep-8021x
eap = peap
identity = alice
password = wonderland
traffic = 10 10

[certificate]
store = root
subject = Example Root CA
issuer = Example Root CA

[certificate]
store = root
subject = Other CA
issuer = Other CA

[certificate]
store = my
subject = alice | alice@example.com
issuer = Example Root CA
alt-name = alice@example.com
exportable = yes

[certificate]
store = my
subject = carol
issuer = Example Root CA
alt-name = carol@example.com | Carol
exportable = yes

[certificate]
store = my
subject = bob
issuer = Example Root CA
alt-name = bob@example.com
exportable = no
)";

// What the adapter's settings are for each kind of network, as the program applies them.
struct Join {
  const char* ssid;
  int auth;        // AuthenticationMode
  int wep_status;  // 0 WEP, 4 TKIP, 6 AES
};
constexpr Join kHome{"Home", 7, 6};
constexpr Join kTkip{"Tkip", 4, 4};
constexpr Join kCorp{"Corp", 6, 6};
constexpr Join kCampus{"Campus", 3, 4};
constexpr Join kLab{"Lab", 0, 0};

struct InstalledKey {
  Bytes rsc;  // empty when the library passed none
  Bytes key;
  int32_t index;
  int32_t kind;
};

class Dot1xSimTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Libraries().adapter && Libraries().dot1x) << Libraries().error;
    clock_.SetStallLimit(std::chrono::milliseconds(60000));
    sim_clock_ = sim::SimClockOf(clock_);
    Libraries().control.set_clock(&sim_clock_);
    previous_directory_ = std::filesystem::current_path();
    // The export calls write into the current directory, as the program's own.
    std::filesystem::current_path(folder_.path());
    active_ = this;
    Load(kWorld);
  }
  void TearDown() override {
    if (!Libraries().dot1x) return;
    dot1x().Shutdown_Dot1x_Module();
    Libraries().control.set_clock(nullptr);
    active_ = nullptr;
    std::filesystem::current_path(previous_directory_);
  }

  const AdapterLibrary& lib() { return Libraries().adapter->table; }
  const Dot1xLibrary& dot1x() { return Libraries().dot1x->table; }

  void Load(std::string_view text) {
    char error[512] = "";
    ASSERT_EQ(Libraries().control.load(std::string(text).c_str(), error, sizeof(error)), 0) << error;
  }
  void Command(std::string_view text) {
    char reply[256] = "";
    ASSERT_EQ(Libraries().control.command(std::string(text).c_str(), reply, sizeof(reply)), 0) << reply;
  }

  void Associate(const Join& join) {
    h_ = AdapterHandle{};
    h_.handle = -1;
    std::strcpy(h_.first_name, "Dudivo0");
    ASSERT_NE(lib().KvOpenAdapter(&h_), 0);
    ASSERT_EQ(lib().SetWL_NetworkType(&h_, 1), 0);
    Rejoin(join);
    ASSERT_EQ(lib().GetNICAdapterMAC(&h_, own_mac_.data()), 0);
    ASSERT_EQ(lib().QueryWL_BSSID(&h_, bssid_.data()), 0);
    dynamic_wep_ = join.auth == 0 || join.auth == 2;
  }
  // The worker's rejoin: authentication, encryption and SSID set again.
  void Rejoin(const Join& join) {
    ASSERT_EQ(lib().SetWL_AuthenticationMode(&h_, join.auth), 0);
    ASSERT_EQ(lib().SetWL_WEPStatus(&h_, join.wep_status), 0);
    ASSERT_EQ(lib().SetWL_SSID(&h_, reinterpret_cast<const uint8_t*>(join.ssid),
                               static_cast<int32_t>(std::strlen(join.ssid))),
              0);
    ASSERT_EQ(lib().QueryWL_ConnectState(&h_), 0) << join.ssid;
  }
  bool Associated() { return lib().QueryWL_ConnectState(&h_) == 0; }
  // Frames counted over a second of traffic.
  uint32_t FramesInASecond() {
    uint32_t sent_before = 0, received_before = 0, sent = 0, received = 0;
    EXPECT_EQ(lib().GetTxRxFrameCount(&h_, &sent_before, &received_before), 0);
    clock_.AdvanceBy(1000);
    EXPECT_EQ(lib().GetTxRxFrameCount(&h_, &sent, &received), 0);
    return (sent - sent_before) + (received - received_before);
  }

  Dot1xKeyContext Context(const std::array<uint8_t, 32>& pmk, uint32_t pairwise, uint32_t group) {
    Dot1xKeyContext context{};
    std::copy(own_mac_.begin(), own_mac_.end(), context.own_mac);
    std::copy(pmk.begin(), pmk.end(), context.pmk);
    context.pairwise_cipher = pairwise;
    context.group_cipher = group;
    context.install_key = &InstallKeyCallback;
    context.read_element = &ReadElementCallback;
    return context;
  }
  std::array<uint8_t, 32> Psk(std::string_view passphrase, std::string_view ssid) {
    std::array<uint8_t, 32> pmk{};
    EXPECT_EQ(dot1x().Get_PSK_Key_32byte(std::string(passphrase).c_str(),
                                         reinterpret_cast<const uint8_t*>(ssid.data()),
                                         static_cast<int32_t>(ssid.size()), 4096, pmk.data(), 32),
              0);
    return pmk;
  }

  // Times one library call in virtual time; every call must come back within its budget.
  template <class Call>
  auto Timed(Call call) {
    uint64_t before = clock_.NowMs();
    auto result = call();
    uint64_t took = clock_.NowMs() - before;
    EXPECT_LE(took, kCallBudgetMs);
    longest_call_ms_ = std::max(longest_call_ms_, took);
    return result;
  }

  // The worker's handshake loop: steps until both keys are in or the calls are used up.
  int RunKeyNegotiation(Dot1xKeyContext& context, bool pre_shared, int max_calls) {
    dot1x().do_key_negotiation_init(&h_, &context);
    if (pre_shared) dot1x().do_eapol_start(bssid_.data(), own_mac_.data());
    int calls = 0;
    while (calls < max_calls && !HasPairwiseAndGroupKeys()) {
      Timed([&] { return dot1x().do_key_negotiation_run(&context); });
      ++calls;
    }
    return calls;
  }

  struct EapRun {
    std::vector<int32_t> results;
    std::array<uint8_t, 128> key{};
  };
  // The worker's EAP loop: runs until a non-zero result or the calls are used up, then halts.
  EapRun RunEap(Dot1xConfig config, int max_calls) {
    EapRun run;
    EXPECT_EQ(dot1x().do_eapol_init(&h_, 0, own_mac_.data(), bssid_.data(), &config), 0);
    for (int i = 0; i < max_calls; ++i) {
      run.results.push_back(Timed([&] { return dot1x().do_eapol_run(); }));
      if (run.results.back() != 0) break;
    }
    dot1x().do_eapol_halt();
    dot1x().Get_EAP_Derived_Key(run.key.data());
    return run;
  }

  std::vector<InstalledKey> Installed() {
    std::lock_guard lock(mutex_);
    return installed_;
  }
  bool HasPairwiseAndGroupKeys() {
    std::lock_guard lock(mutex_);
    auto has = [&](int kind) {
      return std::any_of(installed_.begin(), installed_.end(),
                         [&](const InstalledKey& k) { return k.kind == kind; });
    };
    return has(0) && has(1);
  }
  std::vector<int32_t> AddKeyResults() {
    std::lock_guard lock(mutex_);
    return add_key_results_;
  }

  // The worker's install-key callback: an add-key message in WPA runs, an add-WEP-key message in dynamic WEP.
  static void WLAN_CDECL InstallKeyCallback(const uint8_t* rsc, const uint8_t* key, int32_t length,
                                            int32_t index, int32_t kind) {
    Dot1xSimTest& self = *active_;
    InstalledKey installed{rsc ? Bytes(rsc, rsc + 8) : Bytes(), Bytes(key, key + length), index, kind};
    int32_t result;
    if (self.dynamic_wep_) {
      Bytes message(static_cast<size_t>(length) + 15);
      PutLe32(message.data(), static_cast<uint32_t>(message.size()));
      PutLe32(message.data() + 4, static_cast<uint32_t>(index) | (kind == 0 ? 0x80000000u : 0));
      PutLe32(message.data() + 8, static_cast<uint32_t>(length));
      std::copy(key, key + length, message.begin() + 12);
      result = self.lib().WriteOid(&self.h_, WLAN_OID_ADD_WEP, message.data(),
                                   static_cast<int32_t>(message.size()));
    } else {
      Bytes message(static_cast<size_t>(length) + 39);
      PutLe32(message.data(), static_cast<uint32_t>(message.size()));
      PutLe32(message.data() + 4, kind == 0 ? 0xE0000000u : 0x20000000u | static_cast<uint32_t>(index));
      PutLe32(message.data() + 8, static_cast<uint32_t>(length));
      self.lib().QueryWL_BSSID(&self.h_, message.data() + 12);
      if (rsc) std::copy(rsc, rsc + 8, message.begin() + 24);
      std::copy(key, key + length, message.begin() + 32);
      result = self.lib().WriteOid(&self.h_, WLAN_OID_ADD_KEY, message.data(),
                                   static_cast<int32_t>(message.size()));
    }
    std::lock_guard lock(self.mutex_);
    self.installed_.push_back(std::move(installed));
    self.add_key_results_.push_back(result);
  }

  // The worker's read-element callback: the last element of that id in the association request.
  static int32_t WLAN_CDECL ReadElementCallback(int32_t element_id, uint8_t* out) {
    Dot1xSimTest& self = *active_;
    std::array<uint8_t, 1000> info{};
    int32_t result = self.lib().ReadOid(&self.h_, WLAN_OID_ASSOCIATION_INFORMATION, info.data(), 1000);
    if (result != 0) return result;
    uint32_t request = std::min<uint32_t>(GetLe32(info.data() + 20), 999);
    uint32_t response = std::min<uint32_t>(GetLe32(info.data() + 36), 999);
    int32_t left = static_cast<int32_t>(response) - static_cast<int32_t>(request) + 1;
    size_t at = request;
    while (left > 1 && at + 1 < info.size()) {
      size_t length = info[at + 1];
      if (info[at] == element_id && at + 2 + length <= info.size()) {
        std::copy_n(info.begin() + static_cast<std::ptrdiff_t>(at), 2 + length, out);
        out[2 + length] = 0;
      }
      at += length + 2;
      left -= static_cast<int32_t>(length) + 2;
    }
    return std::max(left, 0);
  }

  static constexpr uint64_t kCallBudgetMs = 100;
  static inline Dot1xSimTest* active_ = nullptr;

  VirtualClock clock_;
  WlanSimClock sim_clock_{};
  test::TempDir folder_;
  std::filesystem::path previous_directory_;
  AdapterHandle h_{};
  std::array<uint8_t, 6> own_mac_{};
  std::array<uint8_t, 6> bssid_{};
  bool dynamic_wep_ = false;
  uint64_t longest_call_ms_ = 0;
  std::mutex mutex_;
  std::vector<InstalledKey> installed_;
  std::vector<int32_t> add_key_results_;
};

// ---------------------------------------------------------------- key derivation

TEST_F(Dot1xSimTest, PassphraseToPskGivesTheIeee80211iVectors) {
  // IEEE 802.11i-2004, annex H.4.
  struct Case {
    const char* passphrase;
    const char* ssid;
    const char* psk;
  };
  const Case cases[] = {
      {"password", "IEEE", "f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e"},
      {"ThisIsAPassword", "ThisIsASSID", "0dc0d6eb90555ed6419756b9a15ec3e3209b63df707dd508d14581f8982721af"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
       "becb93866bb8c3832cb777c2f559807c8c59afcb6eae734885001300a981cc62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passphrase);
    std::array<uint8_t, 32> psk = Psk(c.passphrase, c.ssid);
    EXPECT_EQ(Bytes(psk.begin(), psk.end()), Hex(c.psk));
  }
}

TEST_F(Dot1xSimTest, PassphraseToPskRefusesWhatIsNotAnIeee80211iDerivation) {
  struct Case {
    const char* name;
    const char* passphrase;
    std::string ssid;
    int32_t iterations;
    int32_t out_length;
  };
  const Case cases[] = {
      {"other iteration count", "password", "IEEE", 4095, 32},
      {"other output length", "password", "IEEE", 4096, 16},
      {"longer output", "password", "IEEE", 4096, 64},
      {"passphrase of 7", "passwor", "IEEE", 4096, 32},
      {"passphrase of 64", "0123456789012345678901234567890123456789012345678901234567890123", "IEEE", 4096,
       32},
      {"empty SSID", "password", "", 4096, 32},
      {"SSID of 33", "password", std::string(33, 'S'), 4096, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<uint8_t, 64> out;
    out.fill(0xA5);
    EXPECT_EQ(dot1x().Get_PSK_Key_32byte(c.passphrase, reinterpret_cast<const uint8_t*>(c.ssid.data()),
                                         static_cast<int32_t>(c.ssid.size()), c.iterations, out.data(),
                                         c.out_length),
              -1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xA5; }));
  }
  std::array<uint8_t, 32> out{};
  EXPECT_EQ(
      dot1x().Get_PSK_Key_32byte(nullptr, reinterpret_cast<const uint8_t*>("IEEE"), 4, 4096, out.data(), 32),
      -1);
  EXPECT_EQ(
      dot1x().Get_PSK_Key_32byte("password", reinterpret_cast<const uint8_t*>("IEEE"), 4, 4096, nullptr, 32),
      -1);
}

TEST_F(Dot1xSimTest, PmkidIsTheTruncatedHmacOfThePmkName) {
  // HMAC-SHA1-128(PMK, "PMK Name" || AA || SPA) with the PMK of the first passphrase vector, computed
  // independently with Python's hmac module.
  std::array<uint8_t, 32> pmk = Psk("password", "IEEE");
  const uint8_t aa[6] = {0x02, 0x01, 0x02, 0x03, 0x04, 0x05};
  const uint8_t spa[6] = {0x12, 0x11, 0x12, 0x13, 0x14, 0x15};
  std::array<uint8_t, 16> pmkid{};
  ASSERT_EQ(dot1x().Get_PMKID(pmk.data(), aa, spa, pmkid.data()), 0);
  EXPECT_EQ(Bytes(pmkid.begin(), pmkid.end()), Hex("53eb41a5cc7021387b6a9452eefde9b5"));
  // The two addresses are not interchangeable.
  std::array<uint8_t, 16> swapped{};
  ASSERT_EQ(dot1x().Get_PMKID(pmk.data(), spa, aa, swapped.data()), 0);
  EXPECT_NE(swapped, pmkid);
  EXPECT_EQ(dot1x().Get_PMKID(nullptr, aa, spa, pmkid.data()), -1);
}

TEST_F(Dot1xSimTest, FaultsAndSlownessReachTheExportsAndLeaveTheirOutputsAlone) {
  std::array<uint8_t, 32> pmk{};
  const uint8_t aa[6] = {0x02, 0x01, 0x02, 0x03, 0x04, 0x05};
  const uint8_t spa[6] = {0x02, 0x11, 0x12, 0x13, 0x14, 0x15};
  struct Case {
    const char* name;
    const char* command;
    std::vector<int32_t> results;  // of Get_PMKID, one call after another
  };
  const Case cases[] = {
      {"once", "fail Get_PMKID 1", {-1, 0, 0}},
      {"always with a value", "fail Get_PMKID always returns 7", {7, 7, 7}},
      {"after one success", "fail Get_PMKID 1 after 1", {0, -1, 0}},
  };
  std::array<uint8_t, 16> untouched{};
  untouched.fill(0xEE);
  for (const Case& c : cases) {
    Load(kWorld);
    Command(c.command);
    std::vector<int32_t> results;
    for (size_t i = 0; i < c.results.size(); ++i) {
      std::array<uint8_t, 16> pmkid = untouched;
      int32_t result = dot1x().Get_PMKID(pmk.data(), aa, spa, pmkid.data());
      results.push_back(result);
      if (result != 0) {
        EXPECT_EQ(pmkid, untouched) << c.name;
      }
    }
    EXPECT_EQ(results, c.results) << c.name;
  }
  Load(kWorld);
  Command("slow Get_PMKID 300");
  Libraries().control.clear_call_log();
  std::array<uint8_t, 16> pmkid{};
  uint64_t before = clock_.NowMs();
  EXPECT_EQ(dot1x().Get_PMKID(pmk.data(), aa, spa, pmkid.data()), 0);
  EXPECT_EQ(clock_.NowMs() - before, 300u);
  // The adapter's call log keeps the adapter's calls only.
  char log[64] = "x";
  EXPECT_EQ(Libraries().control.call_log(log, sizeof log), 0);
  EXPECT_STREQ(log, "");
}

// ---------------------------------------------------------------- pre-shared key handshakes

TEST_F(Dot1xSimTest, PreSharedKeyHandshakesInstallKeysThatCarryTraffic) {
  struct Case {
    const char* name;
    Join join;
    const char* passphrase;
    uint32_t pairwise;
    uint32_t group;
    size_t key_length;  // pairwise and group alike
  };
  const Case cases[] = {
      {"WPA2 with AES", kHome, "correct horse", 16, 16, 16},
      {"WPA with TKIP", kTkip, "battery staple", 8, 8, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installed_.clear();
    add_key_results_.clear();
    Associate(c.join);
    EXPECT_EQ(FramesInASecond(), 0u);  // nothing flows before the keys
    Dot1xKeyContext context = Context(Psk(c.passphrase, c.join.ssid), c.pairwise, c.group);
    int calls = RunKeyNegotiation(context, true, 50);
    EXPECT_LT(calls, 10);
    std::vector<InstalledKey> keys = Installed();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].kind, 0);
    EXPECT_EQ(keys[0].index, 0);
    EXPECT_EQ(keys[0].key.size(), c.key_length);
    EXPECT_EQ(keys[1].kind, 1);
    EXPECT_EQ(keys[1].index, 1);
    EXPECT_EQ(keys[1].key.size(), c.key_length);
    // Only a group key comes with a receive sequence counter.
    EXPECT_TRUE(keys[0].rsc.empty());
    EXPECT_EQ(keys[1].rsc.size(), 8u);
    EXPECT_NE(keys[0].key, keys[1].key);
    EXPECT_EQ(AddKeyResults(), std::vector<int32_t>({0, 0}));
    // The access point only lets data through once it holds the same pairwise key.
    EXPECT_TRUE(Associated());
    EXPECT_GT(FramesInASecond(), 0u);
    // Established: further steps wait, keep the link and install nothing again, look for a frame once
    // rather than at every poll and wait once, the step's whole time: an idle connected program pays for
    // each wait.
    Libraries().control.clear_call_log();
    struct Waits {
      WlanSimClock inner;
      std::vector<uint32_t> ms;
    } waits{sim_clock_, {}};
    const WlanSimClock counting{
        &waits,
        [](void* c) { return static_cast<Waits*>(c)->inner.now_ms(static_cast<Waits*>(c)->inner.context); },
        [](void* c, uint32_t ms) {
          auto* w = static_cast<Waits*>(c);
          w->ms.push_back(ms);
          w->inner.sleep_ms(w->inner.context, ms);
        }};
    Libraries().control.set_clock(&counting);
    EXPECT_EQ(Timed([&] { return dot1x().do_key_negotiation_run(&context); }), 1);
    Libraries().control.set_clock(&sim_clock_);
    EXPECT_EQ(waits.ms, std::vector<uint32_t>({kCallBudgetMs}));
    std::string log(static_cast<size_t>(Libraries().control.call_log(nullptr, 0)) + 1, '\0');
    Libraries().control.call_log(log.data(), static_cast<int32_t>(log.size()));
    size_t looks = 0;
    for (size_t at = log.find("ReadOid"); at != std::string::npos; at = log.find("ReadOid", at + 1)) ++looks;
    EXPECT_EQ(looks, 1u) << log;
    EXPECT_EQ(Installed().size(), 2u);
    EXPECT_TRUE(Associated());
  }
}

TEST_F(Dot1xSimTest, WrongPassphraseInstallsNothingAndTheAccessPointDropsTheStation) {
  Associate(kHome);
  Dot1xKeyContext context = Context(Psk("wrong horse", "Home"), 16, 16);
  RunKeyNegotiation(context, true, 20);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(Associated());
  // Without a link each step still comes back in its time.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Timed([&] { return dot1x().do_key_negotiation_run(&context); }), 0);
  EXPECT_GT(longest_call_ms_, 0u);  // it waited rather than spun
}

TEST_F(Dot1xSimTest, HandshakeStartsOverWhenTheLinkComesBack) {
  Associate(kHome);
  Dot1xKeyContext context = Context(Psk("correct horse", "Home"), 16, 16);
  RunKeyNegotiation(context, true, 20);
  ASSERT_TRUE(HasPairwiseAndGroupKeys());
  // The worker's rejoin after a lost link: associate again, then a new init and EAPOL-Start.
  Command("drop");
  EXPECT_FALSE(Associated());
  Timed([&] { return dot1x().do_key_negotiation_run(&context); });
  installed_.clear();
  Rejoin(kHome);
  EXPECT_EQ(FramesInASecond(), 0u);
  RunKeyNegotiation(context, true, 20);
  EXPECT_TRUE(HasPairwiseAndGroupKeys());
  EXPECT_GT(FramesInASecond(), 0u);
}

TEST_F(Dot1xSimTest, StepsWithoutAnInitOrAfterShutdownWaitAndDoNothing) {
  Associate(kHome);
  Dot1xKeyContext context = Context(Psk("correct horse", "Home"), 16, 16);
  EXPECT_EQ(Timed([&] { return dot1x().do_key_negotiation_run(&context); }), -1);
  EXPECT_EQ(dot1x().do_eapol_start(bssid_.data(), own_mac_.data()), -1);
  dot1x().do_key_negotiation_init(&h_, &context);
  dot1x().Shutdown_Dot1x_Module();
  EXPECT_EQ(Timed([&] { return dot1x().do_key_negotiation_run(&context); }), -1);
  EXPECT_TRUE(Installed().empty());
  EXPECT_EQ(longest_call_ms_, kCallBudgetMs);
}

// ---------------------------------------------------------------- EAP

struct EapCase {
  const char* name;
  Join join;
  bool tls;
  const char* identity;
  const char* secret;  // PEAP password, TLS private-key file password
  uint8_t validate;
  const char* root;  // PEAP: the trusted root the worker exports
  bool accepted;
};

TEST_F(Dot1xSimTest, EapIsDecidedByTheScenarioAndItsKeyDrivesTheHandshake) {
  const EapCase cases[] = {
      {"PEAP", kCorp, false, "alice", "wonderland", 255, "Example Root CA", true},
      {"PEAP without validation", kCorp, false, "alice", "wonderland", 0, "Other CA", true},
      {"TLS", kCorp, true, "alice@example.com", "Torqa", 255, nullptr, true},
      {"TLS over WPA with TKIP", kCampus, true, "alice@example.com", "Torqa", 1, nullptr, true},
      {"PEAP wrong password", kCorp, false, "alice", "looking-glass", 255, "Example Root CA", false},
      {"PEAP unknown identity", kCorp, false, "mallory", "wonderland", 255, "Example Root CA", false},
      {"PEAP untrusted server", kCorp, false, "alice", "wonderland", 1, "Other CA", false},
      {"TLS private key not opened", kCorp, true, "alice@example.com", "Tarqo", 255, nullptr, false},
      {"PEAP where only TLS is offered", kCampus, false, "alice", "wonderland", 255, "Example Root CA",
       false},
  };
  for (const EapCase& c : cases) {
    SCOPED_TRACE(c.name);
    installed_.clear();
    Associate(c.join);
    if (c.tls) {
      ASSERT_EQ(
          dot1x().genMyCertFile(Widen("alicealice@example.com").data(), Widen("Example Root CA").data()), 0);
      ASSERT_EQ(dot1x().genMySSLFile(), 0);
    } else {
      ASSERT_EQ(dot1x().genROOTCertFile(Widen(c.root).data(), Widen(c.root).data()), 0);
      ASSERT_EQ(dot1x().genROOTSSLFile(), 0);
    }
    Dot1xConfig config =
        c.tls ? TlsConfig(c.identity, c.secret, c.validate) : PeapConfig(c.identity, c.secret, c.validate);
    EapRun run = RunEap(config, c.accepted ? 402 : 30);
    const bool all_zero = std::all_of(run.key.begin(), run.key.end(), [](uint8_t b) { return b == 0; });
    if (!c.accepted) {
      EXPECT_EQ(run.results, std::vector<int32_t>(30, 0));
      EXPECT_TRUE(all_zero);
      continue;
    }
    ASSERT_NE(run.results.back(), 0);
    // An exchange in progress first; Corp's server takes 250 ms and no call waits more than 100.
    size_t in_progress = run.results.size() - 1;
    EXPECT_GE(in_progress, c.join.ssid == std::string_view("Corp") ? 3u : 1u);
    EXPECT_FALSE(all_zero);
    // The worker's context: the key material, and its first 32 bytes as the pairwise master key.
    std::array<uint8_t, 32> pmk{};
    std::copy_n(run.key.begin(), 32, pmk.begin());
    const bool wpa2 = c.join.auth == 6;
    Dot1xKeyContext context = Context(pmk, wpa2 ? 16 : 8, wpa2 ? 16 : 8);
    std::copy(run.key.begin(), run.key.end(), context.eap_key_material);
    RunKeyNegotiation(context, false, 20);
    EXPECT_TRUE(HasPairwiseAndGroupKeys());
    EXPECT_GT(FramesInASecond(), 0u);
  }
}

TEST_F(Dot1xSimTest, EapRunKeepsSayingAuthenticatedUntilHalted) {
  Associate(kCorp);
  ASSERT_EQ(dot1x().genROOTCertFile(Widen("Example Root CA").data(), Widen("Example Root CA").data()), 0);
  Dot1xConfig config = PeapConfig("alice", "wonderland", 1);
  ASSERT_EQ(dot1x().do_eapol_init(&h_, 0, own_mac_.data(), bssid_.data(), &config), 0);
  int32_t result = 0;
  for (int i = 0; i < 20 && result == 0; ++i) result = Timed([&] { return dot1x().do_eapol_run(); });
  ASSERT_NE(result, 0);
  EXPECT_NE(dot1x().do_eapol_run(), 0);
  std::array<uint8_t, 128> first{};
  dot1x().Get_EAP_Derived_Key(first.data());
  // The access point's key is 64 bytes; the rest of the 128 stays zero.
  EXPECT_TRUE(std::all_of(first.begin() + 64, first.end(), [](uint8_t b) { return b == 0; }));
  dot1x().do_eapol_halt();
  EXPECT_EQ(Timed([&] { return dot1x().do_eapol_run(); }), 0);
  std::array<uint8_t, 128> after_halt{};
  dot1x().Get_EAP_Derived_Key(after_halt.data());
  EXPECT_EQ(after_halt, first);
  // The same credentials give the same key material again; a shut-down library has none.
  EapRun again = RunEap(config, 20);
  EXPECT_EQ(again.key, first);
  dot1x().Shutdown_Dot1x_Module();
  std::array<uint8_t, 128> after_shutdown;
  after_shutdown.fill(0xFF);
  dot1x().Get_EAP_Derived_Key(after_shutdown.data());
  EXPECT_EQ(after_shutdown, (std::array<uint8_t, 128>{}));
}

TEST_F(Dot1xSimTest, EapFailureLeavesNoKeyMaterialOfAnEarlierSuccess) {
  Associate(kCorp);
  ASSERT_EQ(dot1x().genROOTCertFile(Widen("Example Root CA").data(), Widen("Example Root CA").data()), 0);
  EapRun good = RunEap(PeapConfig("alice", "wonderland", 1), 20);
  ASSERT_NE(good.results.back(), 0);
  EapRun bad = RunEap(PeapConfig("alice", "looking-glass", 1), 10);
  EXPECT_EQ(bad.results, std::vector<int32_t>(10, 0));
  EXPECT_EQ(bad.key, (std::array<uint8_t, 128>{}));
}

TEST_F(Dot1xSimTest, EapStartsAgainAfterTheLinkCameBack) {
  Associate(kCorp);
  ASSERT_EQ(dot1x().genROOTCertFile(Widen("Example Root CA").data(), Widen("Example Root CA").data()), 0);
  Dot1xConfig config = PeapConfig("alice", "wonderland", 1);
  ASSERT_EQ(dot1x().do_eapol_init(&h_, 0, own_mac_.data(), bssid_.data(), &config), 0);
  EXPECT_EQ(Timed([&] { return dot1x().do_eapol_run(); }), 0);  // offered
  Command("drop");
  EXPECT_EQ(Timed([&] { return dot1x().do_eapol_run(); }), 0);
  // The access point of the new association knows nothing of the earlier offer.
  Rejoin(kCorp);
  int32_t result = 0;
  for (int i = 0; i < 20 && result == 0; ++i) result = Timed([&] { return dot1x().do_eapol_run(); });
  EXPECT_NE(result, 0);
}

TEST_F(Dot1xSimTest, DynamicWepKeysComeFromTheAccessPointsKeyFrames) {
  dynamic_wep_ = true;
  Associate(kLab);
  EXPECT_EQ(FramesInASecond(), 0u);
  ASSERT_EQ(dot1x().genROOTCertFile(Widen("Example Root CA").data(), Widen("Example Root CA").data()), 0);
  EapRun run = RunEap(PeapConfig("alice", "wonderland", 0), 20);
  ASSERT_NE(run.results.back(), 0);
  // The PEAP run with dynamic WEP keys leaves the read-element callback and the ciphers empty.
  Dot1xKeyContext context{};
  std::copy(own_mac_.begin(), own_mac_.end(), context.own_mac);
  std::copy_n(run.key.begin(), 32, context.pmk);
  std::copy(run.key.begin(), run.key.end(), context.eap_key_material);
  context.install_key = &InstallKeyCallback;
  RunKeyNegotiation(context, false, 5);
  std::vector<InstalledKey> keys = Installed();
  // The access point sends the broadcast key first, then the unicast key the station transmits with.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].kind, 1);
  EXPECT_EQ(keys[0].index, 1);
  EXPECT_EQ(keys[0].key.size(), 13u);
  EXPECT_EQ(keys[1].kind, 0);
  EXPECT_EQ(keys[1].index, 0);
  EXPECT_EQ(keys[1].key.size(), 13u);
  EXPECT_NE(keys[0].key, keys[1].key);
  EXPECT_EQ(AddKeyResults(), std::vector<int32_t>({0, 0}));
  EXPECT_GT(FramesInASecond(), 0u);
  // Installed once per negotiation.
  Timed([&] { return dot1x().do_key_negotiation_run(&context); });
  EXPECT_EQ(Installed().size(), 2u);
}

TEST_F(Dot1xSimTest, DynamicWepWithoutKeyMaterialInstallsNothing) {
  dynamic_wep_ = true;
  Associate(kLab);
  Dot1xKeyContext context{};
  std::copy(own_mac_.begin(), own_mac_.end(), context.own_mac);
  context.install_key = &InstallKeyCallback;
  RunKeyNegotiation(context, false, 3);
  EXPECT_TRUE(Installed().empty());
}

// ---------------------------------------------------------------- certificates

TEST_F(Dot1xSimTest, CertificateListsFillRowsOfSubjectAndIssuerPieces) {
  struct Row {
    std::vector<std::string> subject;
    std::vector<std::string> issuer;
  };
  // Exactly 250 rows, so that a write past them is caught.
  std::vector<uint8_t> rows(kCertRows * kCertRowSize, 0xEE);
  auto row_at = [&](int k) {
    const uint8_t* row = rows.data() + static_cast<size_t>(k) * kCertRowSize;
    return Row{PiecesAt(row, kCertIssuerOffset), PiecesAt(row + kCertIssuerOffset, kCertIssuerOffset)};
  };
  ASSERT_EQ(dot1x().getMyCertList(rows.data()), 3);
  EXPECT_EQ(row_at(0).subject, (std::vector<std::string>{"alice", "alice@example.com"}));
  EXPECT_EQ(row_at(0).issuer, std::vector<std::string>{"Example Root CA"});
  EXPECT_EQ(row_at(1).subject, std::vector<std::string>{"carol"});
  EXPECT_EQ(row_at(2).subject, std::vector<std::string>{"bob"});
  // Each list is closed by an empty piece and the rest of the row is zero.
  const uint8_t* first = rows.data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first)), "alice");
  EXPECT_EQ(first[6 + 17], 0);
  EXPECT_EQ(first[6 + 18], 0);
  EXPECT_TRUE(std::all_of(first + 6 + 18, first + kCertIssuerOffset, [](uint8_t b) { return b == 0; }));
  // Rows past the count are left alone.
  EXPECT_EQ(rows[3 * kCertRowSize], 0xEE);

  std::fill(rows.begin(), rows.end(), 0xEE);
  ASSERT_EQ(dot1x().getROOTCertList(rows.data()), 2);
  EXPECT_EQ(row_at(0).subject, std::vector<std::string>{"Example Root CA"});
  EXPECT_EQ(row_at(1).subject, std::vector<std::string>{"Other CA"});
  EXPECT_EQ(row_at(1).issuer, std::vector<std::string>{"Other CA"});
  EXPECT_EQ(dot1x().getMyCertList(nullptr), 0);
}

TEST_F(Dot1xSimTest, CertificateListsFillAllTheirRowsWithTheLongestNames) {
  std::string world = "[adapter]\ninstance = 0007\nname = Dudivo0\nmac = 02:0A:0B:0C:0D:0E\n";
  // The longest name a scenario takes: pieces of 500 bytes in all.
  std::string long_piece(248, 'x');
  for (int i = 0; i < 250; ++i) {
    world += "[certificate]\nstore = my\nsubject = " + std::to_string(i) + long_piece.substr(0, 240) + " | " +
             long_piece + "\nissuer = " + long_piece + " | " + long_piece + "\nalt-name = alt" +
             std::to_string(i) + "\n";
  }
  Load(world);
  std::vector<uint8_t> rows(kCertRows * kCertRowSize, 0xEE);
  ASSERT_EQ(dot1x().getMyCertList(rows.data()), 250);
  const uint8_t* last = rows.data() + 249 * kCertRowSize;
  EXPECT_EQ(PiecesAt(last, kCertIssuerOffset),
            (std::vector<std::string>{"249" + long_piece.substr(0, 240), long_piece}));
  EXPECT_EQ(PiecesAt(last + kCertIssuerOffset, kCertIssuerOffset),
            (std::vector<std::string>{long_piece, long_piece}));
  EXPECT_EQ(dot1x().getROOTCertList(rows.data()), 0);
  // Names longer than the 256 bytes the alternative name lookup gets still tell the certificates apart.
  for (int k : {0, 248, 249}) {
    const uint8_t* row = rows.data() + static_cast<size_t>(k) * kCertRowSize;
    std::array<char, kSubjectAltNameSize> out{};
    EXPECT_EQ(
        dot1x().getMyCertSubjectAltName(reinterpret_cast<const char*>(row),
                                        reinterpret_cast<const char*>(row + kCertIssuerOffset), out.data()),
        0);
    EXPECT_EQ(std::string(out.data()), "alt" + std::to_string(k));
  }
}

TEST_F(Dot1xSimTest, SubjectAltNameIsFoundFromTheFirstBytesOfARow) {
  std::vector<uint8_t> rows(kCertRows * kCertRowSize, 0);
  ASSERT_EQ(dot1x().getMyCertList(rows.data()), 3);
  struct Case {
    const char* name;
    int row;
    std::vector<std::string> alt_name;
  };
  const Case cases[] = {
      {"one piece", 0, {"alice@example.com"}},
      {"two pieces", 1, {"carol@example.com", "Carol"}},
      {"not exportable, still listed", 2, {"bob@example.com"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t* row = rows.data() + static_cast<size_t>(c.row) * kCertRowSize;
    std::array<char, kSubjectAltNameSize> out{};
    EXPECT_EQ(
        dot1x().getMyCertSubjectAltName(reinterpret_cast<const char*>(row),
                                        reinterpret_cast<const char*>(row + kCertIssuerOffset), out.data()),
        0);
    EXPECT_EQ(PiecesAt(reinterpret_cast<const uint8_t*>(out.data()), out.size()), c.alt_name);
  }
  // A root's row, or a subject no personal certificate has.
  std::vector<uint8_t> roots(kCertRows * kCertRowSize, 0);
  ASSERT_EQ(dot1x().getROOTCertList(roots.data()), 2);
  std::array<char, kSubjectAltNameSize> out;
  out.fill('?');
  EXPECT_EQ(dot1x().getMyCertSubjectAltName(reinterpret_cast<const char*>(roots.data()),
                                            reinterpret_cast<const char*>(roots.data() + kCertIssuerOffset),
                                            out.data()),
            -1);
  EXPECT_EQ(out[0], 0);
}

TEST_F(Dot1xSimTest, ExportWritesTheNamedFilesOrFailsForAKeyThatCannotLeave) {
  struct Case {
    const char* name;
    bool personal;
    std::string subject;
    std::string issuer;
    bool exported;
    std::vector<const char*> files;
  };
  const Case cases[] = {
      {"personal",
       true,
       "alicealice@example.com",
       "Example Root CA",
       true,
       {"Kavrin.pem", "Kavrin_key.pem", "caroot.pem"}},
      {"personal, key not exportable", true, "bob", "Example Root CA", false, {}},
      {"personal, unknown", true, "mallory", "Example Root CA", false, {}},
      {"personal, other issuer", true, "carol", "Other CA", false, {}},
      {"personal by its root's name", true, "Example Root CA", "Example Root CA", false, {}},
      {"root", false, "Other CA", "Other CA", true, {"caroot.pem"}},
      {"root by a personal name", false, "carol", "Example Root CA", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"Kavrin.pem", "Kavrin_key.pem", "caroot.pem"}) std::filesystem::remove(file);
    std::vector<uint16_t> subject = Widen(c.subject);
    std::vector<uint16_t> issuer = Widen(c.issuer);
    int32_t result = c.personal ? dot1x().genMyCertFile(subject.data(), issuer.data())
                                : dot1x().genROOTCertFile(subject.data(), issuer.data());
    EXPECT_EQ(result == 0, c.exported) << result;
    for (const char* file : {"Kavrin.pem", "Kavrin_key.pem", "caroot.pem"}) {
      bool expected = std::find_if(c.files.begin(), c.files.end(), [&](const char* f) {
                        return std::string_view(f) == file;
                      }) != c.files.end();
      EXPECT_EQ(std::filesystem::exists(file), expected) << file;
    }
  }
  EXPECT_EQ(dot1x().genMySSLFile(), 0);
  EXPECT_EQ(std::filesystem::file_size(".rand"), 1024u);
  std::filesystem::remove(".rand");
  EXPECT_EQ(dot1x().genROOTSSLFile(), 0);
  EXPECT_TRUE(std::filesystem::exists(".rand"));
}

TEST_F(Dot1xSimTest, ExportFindsACertificateByTheProgramsCutOfItsName) {
  std::string subject = "a very long subject " + std::string(200, 'n');
  Load(
      "[adapter]\ninstance = 0007\nname = Dudivo0\nmac = 02:0A:0B:0C:0D:0E\n"
      "[certificate]\nstore = my\nsubject = " +
      subject + "\nissuer = Example Root CA\n");
  // The worker keeps 127 characters of each name.
  EXPECT_EQ(dot1x().genMyCertFile(Widen(subject.substr(0, 127)).data(), Widen("Example Root CA").data()), 0);
  EXPECT_NE(dot1x().genMyCertFile(Widen(subject.substr(0, 100)).data(), Widen("Example Root CA").data()), 0);
  // A character outside Latin-1 matches none.
  std::vector<uint16_t> wide = Widen(subject);
  wide[0] = 0x0161;
  EXPECT_NE(dot1x().genMyCertFile(wide.data(), Widen("Example Root CA").data()), 0);
}

TEST_F(Dot1xSimTest, HandEditedExportFilesGiveNoClientCertificate) {
  // The worker's TLS run reads the files the export wrote; corrupt ones must not crash or authenticate.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {"empty certificate", "Kavrin.pem", ""},
      {"garbage key", "Kavrin_key.pem", std::string("\0\xFF\x01-----", 8)},
      {"key of another subject", "Kavrin_key.pem",
       "-----BEGIN SIMULATED PRIVATE KEY-----\nsubject: carol\nprotection: 00\n"},
      {"certificate without end or subject", "Kavrin.pem",
       "-----BEGIN SIMULATED CERTIFICATE-----\nissuer: x\n"},
      {"huge file", "Kavrin.pem", std::string(1 << 20, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Associate(kCorp);
    ASSERT_EQ(dot1x().genMyCertFile(Widen("alicealice@example.com").data(), Widen("Example Root CA").data()),
              0);
    std::ofstream(c.file, std::ios::binary | std::ios::trunc) << c.text;
    EapRun run = RunEap(TlsConfig("alice@example.com", "Torqa", 1), 10);
    EXPECT_EQ(run.results, std::vector<int32_t>(10, 0));
  }
}

// ---------------------------------------------------------------- threads

TEST_F(Dot1xSimTest, WorkerThreadNegotiatesWhileTheUserInterfaceThreadUsesBothLibraries) {
  Associate(kHome);
  Dot1xKeyContext context = Context(Psk("correct horse", "Home"), 16, 16);
  std::atomic<bool> running{true};
  std::atomic<int> steps{0};
  std::thread worker = clock_.Spawn([&] {
    dot1x().do_key_negotiation_init(&h_, &context);
    dot1x().do_eapol_start(bssid_.data(), own_mac_.data());
    while (running) {
      dot1x().do_key_negotiation_run(&context);
      ++steps;
      if (lib().QueryWL_ConnectState(&h_) != 0) break;
    }
  });
  // The user interface thread polls the status and lists certificates meanwhile.
  std::vector<uint8_t> rows(kCertRows * kCertRowSize);
  for (int i = 0; i < 20; ++i) {
    clock_.AdvanceBy(50);
    EXPECT_EQ(lib().QueryWL_ConnectState(&h_), 0);
    uint32_t sent = 0, received = 0;
    lib().GetTxRxFrameCount(&h_, &sent, &received);
    EXPECT_EQ(dot1x().getMyCertList(rows.data()), 3);
  }
  running = false;
  clock_.AdvanceBy(200);
  worker.join();
  EXPECT_GE(steps.load(), 5);
  EXPECT_TRUE(HasPairwiseAndGroupKeys());
  EXPECT_GT(FramesInASecond(), 0u);
}

}  // namespace
}  // namespace wlan
