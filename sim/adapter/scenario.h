// The simulated world as a scenario text describes it: the system, the adapters, the networks in range, the
// certificate stores and the faults. Parsing is a pure function; docs/scenario.md is the format's contract.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wlan::sim {

using MacAddress = std::array<uint8_t, 6>;

inline constexpr size_t kMaxSsidBytes = 32;
inline constexpr size_t kMaxRates = 16;
inline constexpr size_t kMaxChannels = 100;
inline constexpr size_t kMaxAdapters = 100;
inline constexpr size_t kMaxNetworks = 512;
inline constexpr size_t kMaxCertificates = 250;
inline constexpr size_t kMaxExtraElementBytes = 2048;
inline constexpr size_t kMaxScenarioBytes = 1 << 20;

// How a network protects itself. The WPA kinds may be combined (a network offering WPA and WPA2).
enum class Security { kOpen, kWep, kDynamicWep, kWpaPsk, kWpa2Psk, kWpa, kWpa2 };

// Cipher suites by their suite type number in the WPA and RSN elements.
enum class Cipher : uint8_t { kWep40 = 1, kTkip = 2, kCcmp = 4, kWep104 = 5 };

enum class WepAuth { kOpen, kShared, kBoth };

struct Certificate {
  bool personal = true;  // "my" store, else trusted roots
  std::vector<std::string> subject;
  std::vector<std::string> issuer;
  std::vector<std::string> alt_name;
  bool exportable = true;
};

struct NetworkSetup {
  MacAddress bssid{};
  std::vector<uint8_t> ssid;
  uint32_t frequency_khz = 0;
  int rssi_dbm = -60;
  int drift_db = 0;  // triangle wave around rssi_dbm
  uint32_t drift_period_ms = 0;
  bool adhoc = false;
  bool hidden = false;          // beacons carry an empty SSID; joining still needs the real one
  std::optional<bool> privacy;  // derived from the security when not given
  std::vector<uint8_t> rates;   // 500 kbit/s units, bit 7 marks a basic rate
  std::vector<uint8_t> extra_elements;
  uint16_t beacon_interval = 100;

  std::vector<Security> security{Security::kOpen};
  std::vector<Cipher> pairwise;  // WPA kinds
  std::optional<Cipher> group;
  WepAuth wep_auth = WepAuth::kOpen;
  std::array<std::vector<uint8_t>, 4> wep_keys;
  std::string passphrase;
  std::optional<std::array<uint8_t, 32>> psk;
  std::vector<std::string> eap_methods;  // "tls", "peap"
  std::string identity;
  std::string password;
  std::string client_subject;
  std::string server_subject;
  std::string server_issuer;
  uint32_t eap_delay_ms = 0;

  uint32_t tx_frames_per_s = 20;
  uint32_t rx_frames_per_s = 30;
  std::optional<int32_t> link_speed_kbps;
  std::optional<int32_t> quality;

  bool Has(Security kind) const;
  bool IsWpaFamily() const;  // any of the four WPA kinds
  bool Private() const;
  int Channel() const;
  Cipher GroupCipher() const;
};

struct AdapterSetup {
  std::string instance;  // driver key instance, four characters
  std::string first_name;
  std::string second_name;
  std::optional<std::string> matching_device_id;
  MacAddress mac{};
  uint32_t driver_version = 0x01000000;
  bool high_speed_usb = true;
  bool access_point = false;
  int region = 0x30;
  std::vector<uint8_t> rates;
  std::vector<uint8_t> channels;
  bool present = true;
  int channel = 1;
  int network_type = 1;
  int sensitivity_dbm = -95;
  uint32_t scan_ms = 50;
  bool empty_ssid_joins_any = true;
  uint32_t ap_tx_frames_per_s = 10;
  uint32_t ap_rx_frames_per_s = 10;
};

struct SystemSetup {
  int os_version = 7;
  bool windows95 = false;
  bool windows2000 = false;
  bool pcmcia_delay = false;
  int wzc_control = 0;  // 0 the program, 1 Windows Zero Configuration, 2 the third state
  bool wzc_running = true;
  uint32_t wzc_switch_ms = 0;
  uint32_t seed = 1;
};

struct Scenario {
  SystemSetup system;
  std::vector<AdapterSetup> adapters;
  std::vector<NetworkSetup> networks;
  std::vector<Certificate> certificates;
  struct FaultLine {
    size_t line = 0;
    std::string command;
  };
  std::vector<FaultLine> faults;  // control commands applied after loading
};

struct ParseError {
  size_t line = 0;  // 1-based; 0 when the error is not tied to a line
  std::string message;
  std::string Text() const;
};

// Fills out only when the whole text is valid.
bool ParseScenario(std::string_view text, Scenario& out, ParseError& error);

// One network from "key=value key=value ..." (the keys of a [network] section), as "network add" takes it.
bool ParseNetworkLine(std::string_view line, NetworkSetup& out, std::string& error);

// Shared with the control commands.
std::optional<MacAddress> ParseMac(std::string_view text);
std::optional<int64_t> ParseInteger(std::string_view text);
// A text value: "quoted with \\ \" \xHH escapes", hex:41 42, or the bytes as written.
std::optional<std::vector<uint8_t>> ParseTextValue(std::string_view text, std::string& error);
// Splits at blanks; a double-quoted part stays one token, quotes and escapes included.
std::vector<std::string> SplitTokens(std::string_view text);

// The region table of the driver: region code to its channels.
std::optional<std::vector<uint8_t>> RegionChannels(int region);

int ChannelOfFrequency(uint32_t khz);
uint32_t FrequencyOfChannel(int channel);

}  // namespace wlan::sim
