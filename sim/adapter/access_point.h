// The access point's side of one station's WPA association: EAP decided by the scenario's credentials, then
// the 4-way and group key handshakes run by the Authenticator of sim/wpa over queued EAPOL frames.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario.h"

namespace wlan::wpa {
class Authenticator;
}

namespace wlan::sim {

// Status word of the EAP result message.
enum class EapStatus : uint32_t { kPending = 0, kSuccess = 1, kFailure = 2 };

struct EapResult {
  EapStatus status = EapStatus::kPending;
  std::vector<uint8_t> msk;
  std::string reason;
};

class AccessPointSession {
 public:
  struct Config {
    NetworkSetup net;
    Security kind = Security::kWpa2Psk;
    Cipher pairwise = Cipher::kCcmp;
    Cipher group = Cipher::kCcmp;
    MacAddress station{};
    std::vector<uint8_t> ap_element;       // the WPA or RSN element of the beacon
    std::vector<uint8_t> station_element;  // the one in the association request
    std::array<uint8_t, 32> psk{};         // pre-shared key kinds
    uint64_t seed = 0;
  };

  static constexpr size_t kMaxQueuedFrames = 16;
  static constexpr size_t kMskLength = 64;

  explicit AccessPointSession(Config config);
  ~AccessPointSession();
  AccessPointSession(const AccessPointSession&) = delete;
  AccessPointSession& operator=(const AccessPointSession&) = delete;

  // On association: a pre-shared key network starts the 4-way handshake at once.
  void Associated();

  enum class Verdict { kKeep, kDrop };
  // An EAPOL frame from the station. A MIC failure drops the station.
  Verdict FromStation(std::span<const uint8_t> frame);
  // The EAP method and credentials the station offers ("name=value" lines); decided at once, told after the
  // network's EAP delay.
  void Credentials(std::string_view text, uint64_t now_ms);
  // What the station may learn about EAP by now; on success the 4-way handshake starts with the MSK.
  EapResult Result(uint64_t now_ms);

  std::optional<std::vector<uint8_t>> TakeFrame();
  bool HasFrame() const { return !frames_.empty(); }

  // Data flows once the handshake is done and the station installed this pairwise key.
  bool PairwiseKeyMatches(std::span<const uint8_t> key) const;
  bool Established() const;
  // Dynamic WEP: the unicast key the access point sent after EAP.
  bool UnicastWepKeyMatches(std::span<const uint8_t> key) const;

  static constexpr size_t kDynamicWepKeyLength = 13;

  // Deterministic MSK of an EAP success: PRF over the credentials, the BSSID and the method.
  static std::vector<uint8_t> DeriveMsk(std::string_view method, std::string_view who,
                                        std::string_view secret, const MacAddress& bssid);

 private:
  void StartHandshake(const std::array<uint8_t, 32>& pmk);
  void SendWepKeys();
  std::vector<uint8_t> Rc4KeyFrame(bool unicast, int index, std::span<const uint8_t> key);
  void Queue(std::vector<uint8_t> frame);
  std::array<uint8_t, 32> NextNonce();

  Config config_;
  std::unique_ptr<wpa::Authenticator> authenticator_;
  std::deque<std::vector<uint8_t>> frames_;
  bool message1_waiting_ = false;  // a message 1 not yet read by the station
  std::optional<std::array<uint8_t, 32>> pmk_;
  EapResult decided_;
  uint64_t told_at_ms_ = 0;
  bool eap_started_handshake_ = false;
  std::vector<uint8_t> unicast_wep_key_;
  uint64_t rc4_replay_counter_ = 0;
  uint64_t nonce_state_;
};

}  // namespace wlan::sim
