// The station's side of the key handshakes for one association: the 4-way and group handshakes of sim/wpa
// for WPA and WPA2, or the RC4 key descriptors of IEEE 802.1X-2001 that bring dynamic WEP keys. No I/O:
// frames in, replies and keys to install out.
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
  kDynamicWep,  // WEP keys sent by the access point under the EAP key material
};

class KeyNegotiation {
 public:
  explicit KeyNegotiation(const NegotiationSetup& setup);
  KeyNegotiation(const KeyNegotiation&) = delete;
  KeyNegotiation& operator=(const KeyNegotiation&) = delete;

  NegotiationMode Mode() const { return mode_; }

  struct Result {
    wpa::Outcome outcome = wpa::Outcome::kUnexpected;
    std::vector<uint8_t> reply;
    std::vector<KeyToInstall> keys;
  };
  Result Receive(std::span<const uint8_t> frame);

  bool Established() const;

 private:
  wpa::Nonce NextNonce();
  Result ReceiveWepKey(std::span<const uint8_t> frame);

  NegotiationMode mode_ = NegotiationMode::kNone;
  NegotiationSetup setup_;
  std::unique_ptr<wpa::Supplicant> supplicant_;
  std::vector<KeyToInstall> installed_;  // filled by the supplicant during Receive
  uint64_t nonce_counter_ = 0;
  std::optional<uint64_t> last_wep_replay_;
  bool unicast_wep_key_ = false;
  bool broadcast_wep_key_ = false;
};

// An EAPOL-Key frame with the RC4 key descriptor (type 1): key length, replay counter, IV, index (bit 7 set
// for the unicast key), HMAC-MD5 signature and the RC4-encrypted key; numbers big-endian.
struct Rc4KeyDescriptor {
  uint16_t key_length = 0;
  uint64_t replay_counter = 0;
  wpa::Bytes16 iv{};
  uint8_t index = 0;
  wpa::Bytes16 signature{};
  std::vector<uint8_t> key;  // as sent, still encrypted; empty when the key is to be taken from the MSK
};
inline constexpr uint8_t kRc4DescriptorType = 1;
// The header, then type, key length, replay counter, IV and index.
inline constexpr size_t kRc4SignatureOffset = 4 + 1 + 2 + 8 + 16 + 1;
inline constexpr size_t kRc4DescriptorLength = kRc4SignatureOffset + 16 - 4;

// Malformed when the frame or its descriptor is cut short; unsupported for another packet or descriptor type.
// out is written only on kOk.
wpa::ParseStatus ParseRc4KeyDescriptor(std::span<const uint8_t> frame, Rc4KeyDescriptor& out);

// Cipher of a context code (8 TKIP, 16 CCMP); others are not negotiated here.
std::optional<wpa::Cipher> CipherOfCode(uint32_t code);

}  // namespace wlan::dot1x
