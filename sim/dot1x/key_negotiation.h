// The station's side of the key handshakes for one association: the 4-way and group handshakes of sim/wpa
// for WPA and WPA2, or the keys of dynamic WEP drawn from the EAP key material. No I/O: frames in, replies
// and keys to install out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "wpa/handshake.h"
#include "wpa/wpa_crypto.h"

namespace wlan::dot1x {

struct NegotiationSetup {
  wpa::MacAddress own_address{};
  wpa::MacAddress ap_address{};
  wpa::Pmk pmk{};
  uint32_t pairwise_code = 0;  // cipher codes of the key context; both 0 outside WPA
  uint32_t group_code = 0;
  std::vector<uint8_t> own_element;  // the station's WPA or RSN element as in its association request
  std::array<uint8_t, 128> key_material{};
  uint64_t nonce_seed = 0;
};

struct KeyToInstall {
  int kind = 0;  // 0 pairwise, 1 group
  int index = 0;
  std::vector<uint8_t> key;
  std::optional<std::array<uint8_t, 8>> rsc;
};

enum class NegotiationMode {
  kNone,        // nothing to negotiate with what the context gave
  kWpa,         // WPA or WPA2 handshakes
  kDynamicWep,  // WEP keys from the EAP key material
};

class KeyNegotiation {
 public:
  explicit KeyNegotiation(const NegotiationSetup& setup);
  KeyNegotiation(const KeyNegotiation&) = delete;
  KeyNegotiation& operator=(const KeyNegotiation&) = delete;

  NegotiationMode Mode() const { return mode_; }
  // Dynamic WEP: the unicast and broadcast keys, once.
  std::vector<KeyToInstall> TakeStartKeys();

  struct Result {
    wpa::Outcome outcome = wpa::Outcome::kUnexpected;
    std::vector<uint8_t> reply;
    std::vector<KeyToInstall> keys;
  };
  Result Receive(std::span<const uint8_t> frame);

  bool Established() const;

 private:
  wpa::Nonce NextNonce();

  NegotiationMode mode_ = NegotiationMode::kNone;
  NegotiationSetup setup_;
  std::unique_ptr<wpa::Supplicant> supplicant_;
  std::vector<KeyToInstall> installed_;  // filled by the supplicant during Receive
  uint64_t nonce_counter_ = 0;
  bool start_keys_taken_ = false;
};

// Cipher of a context code (8 TKIP, 16 CCMP); others are not negotiated here.
std::optional<wpa::Cipher> CipherOfCode(uint32_t code);

}  // namespace wlan::dot1x
