// The IEEE 802.11i 4-way and group key handshakes as two state machines over EAPOL frames: the access point's
// Authenticator and the station's Supplicant. No I/O, threads or clock: frames go in, replies come out, and
// nonces come from an injected source, so the same inputs always give the same frames. Neither class locks:
// each object belongs to one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "wpa/eapol_key.h"
#include "wpa/wpa_crypto.h"
#include "wpa/wpa_ie.h"

namespace wlan::wpa {

enum class KeyKind : uint8_t { kPairwise = 0, kGroup = 1 };

// A key to install: the pairwise temporal key (index 0, zero RSC) or a GTK with its index and the receive
// sequence counter the access point gave for it. key is valid during the callback only.
struct InstalledKey {
  KeyKind kind = KeyKind::kPairwise;
  int index = 0;
  std::span<const uint8_t> key;
  std::array<uint8_t, 8> rsc{};
};

using KeyInstaller = std::function<void(const InstalledKey&)>;
using NonceSource = std::function<Nonce()>;

// What a state machine made of a received frame.
enum class Outcome : uint8_t {
  kAccepted,
  kMalformed,      // not a usable EAPOL frame
  kUnsupported,    // well formed, but not an EAPOL-Key frame of a kind handled here
  kUnexpected,     // wrong descriptor, key version, direction or message for the current state
  kReplayed,       // replay counter not the expected one
  kBadMic,         // MIC check failed; on message 2 this is a wrong PMK (wrong passphrase)
  kNonceMismatch,  // message 3 with another ANonce than message 1
  kIeMismatch,     // the element in the frame differs from the one seen at association
  kBadKeyData,     // key data that does not decrypt or lacks the GTK
  kCryptoFailure,  // libgcrypt refused an operation
  kInvalidConfig,  // keys or lengths in the configuration do not fit the ciphers
};
std::string_view OutcomeName(Outcome outcome);

struct Step {
  Outcome outcome = Outcome::kUnexpected;
  std::vector<uint8_t> reply;  // EAPOL frame to send back; empty for none
};

struct AuthenticatorConfig {
  Protocol protocol = Protocol::kRsn;
  Cipher pairwise = Cipher::kCcmp;
  Cipher group = Cipher::kCcmp;
  Pmk pmk{};
  MacAddress own_address{};      // AA
  MacAddress station_address{};  // SPA
  std::vector<uint8_t> ie;       // the WPA or RSN element the access point advertises; goes into message 3
  // The station's element from its association request, compared with the one in message 2 by
  // SameSecurityIe; empty: not checked.
  std::vector<uint8_t> station_ie;
  std::vector<uint8_t> gtk;  // TemporalKeyLength(group) bytes
  int gtk_index = 1;         // 1 to 3
  std::array<uint8_t, 8> gtk_rsc{};
  bool send_pmkid = false;  // RSN: a PMKID encapsulation in message 1
  uint8_t eapol_version = 2;
  NonceSource nonce;       // ANonce and GNonce
  KeyInstaller installed;  // told the PTK after message 4 and the GTK once the station holds it
};

enum class AuthenticatorState : uint8_t {
  kIdle,
  kAwaitingMsg2,
  kAwaitingMsg4,
  kAwaitingGroup2,
  kEstablished,
  kFailed,  // the access point should drop the station; Start begins anew
};

class Authenticator {
 public:
  explicit Authenticator(AuthenticatorConfig config);

  // Message 1 of a new 4-way handshake (also from any state, as a rekey of the PTK). Empty when the
  // configuration does not fit; State() is then kFailed with Failure() kInvalidConfig.
  std::optional<std::vector<uint8_t>> Start();
  // An EAPOL-Start from the station also starts the handshake; replies go in Step::reply.
  Step Receive(std::span<const uint8_t> frame);
  // The pending message again with a new replay counter; empty when nothing is pending.
  std::optional<std::vector<uint8_t>> Retransmit();
  // Group key handshake message 1 with a new GTK; only when established.
  std::optional<std::vector<uint8_t>> RekeyGroup(std::span<const uint8_t> gtk, int index,
                                                 const std::array<uint8_t, 8>& rsc);

  AuthenticatorState State() const { return state_; }
  Outcome Failure() const { return failure_; }
  // The PTK once message 4 confirmed that the station holds it.
  std::optional<Ptk> InstalledPtk() const { return ptk_installed_ ? ptk_ : std::nullopt; }
  uint64_t ReplayCounter() const { return replay_counter_; }

 private:
  std::optional<std::vector<uint8_t>> BuildMsg1();
  std::optional<std::vector<uint8_t>> BuildMsg3();
  std::optional<std::vector<uint8_t>> BuildGroup1();
  std::optional<std::vector<uint8_t>> Encrypt(std::vector<uint8_t> plain, const Bytes16& iv) const;
  EapolKeyFrame NewFrame(uint16_t key_info);
  Step OnMsg2(const EapolKeyFrame& key, std::span<const uint8_t> raw);
  Step OnMsg4(const EapolKeyFrame& key, std::span<const uint8_t> raw);
  Step OnGroup2(const EapolKeyFrame& key, std::span<const uint8_t> raw);
  Step Fail(Outcome outcome);
  void ReportGtk();

  AuthenticatorConfig config_;
  AuthenticatorState state_ = AuthenticatorState::kIdle;
  Outcome failure_ = Outcome::kAccepted;
  uint64_t replay_counter_ = 0;
  Nonce anonce_{};
  Nonce gnonce_{};
  std::optional<Ptk> ptk_;  // derived from message 2
  bool ptk_installed_ = false;
};

struct SupplicantConfig {
  Protocol protocol = Protocol::kRsn;
  Cipher pairwise = Cipher::kCcmp;
  Cipher group = Cipher::kCcmp;
  Pmk pmk{};
  MacAddress own_address{};  // SPA
  MacAddress ap_address{};   // AA
  std::vector<uint8_t> ie;   // the station's own WPA or RSN element (as in its association request)
  // The access point's element from its beacon, compared with the one in message 3 by SameSecurityIe;
  // empty: not checked.
  std::vector<uint8_t> ap_ie;
  NonceSource nonce;     // SNonce
  KeyInstaller install;  // PTK after message 3, GTK after message 3 (RSN) or group message 1
};

enum class SupplicantState : uint8_t {
  kAwaitingMsg1,
  kAwaitingMsg3,
  kAwaitingGroup1,  // WPA: PTK installed, GTK to come in the group key handshake
  kEstablished,
};

class Supplicant {
 public:
  explicit Supplicant(SupplicantConfig config);

  // Frames from the access point; a frame that is not accepted changes nothing.
  Step Receive(std::span<const uint8_t> frame);

  SupplicantState State() const { return state_; }
  const std::optional<Ptk>& InstalledPtk() const { return ptk_; }
  const std::optional<GtkKde>& InstalledGtk() const { return gtk_; }

 private:
  Step OnMsg1(const EapolKeyFrame& key);
  Step OnMsg3(const EapolKeyFrame& key, std::span<const uint8_t> raw);
  Step OnGroup1(const EapolKeyFrame& key, std::span<const uint8_t> raw);
  std::optional<std::vector<uint8_t>> DecryptKeyData(const EapolKeyFrame& key, const Ptk& ptk) const;
  std::optional<std::vector<uint8_t>> Reply(const EapolKeyFrame& to, uint16_t key_info, const Ptk& ptk,
                                            std::span<const uint8_t> nonce,
                                            std::span<const uint8_t> data) const;
  void InstallGtk(const GtkKde& gtk, const std::array<uint8_t, 8>& rsc);

  SupplicantConfig config_;
  SupplicantState state_ = SupplicantState::kAwaitingMsg1;
  std::optional<uint64_t> last_replay_;  // of the last frame whose MIC held
  Nonce anonce_{};
  Nonce snonce_{};
  std::optional<Ptk> pending_ptk_;  // derived for message 2, confirmed by message 3
  std::optional<Ptk> ptk_;
  std::optional<GtkKde> gtk_;
};

}  // namespace wlan::wpa
