/*
 * Runs the access point's half of one station's security exchange. Credentials decides EAP at once
 * from name=value text, and Result releases that decision after the network's delay. On success it
 * starts either the WPA 4-way handshake with the MSK as PMK or, for dynamic WEP, two RC4-wrapped
 * key frames. Pre-shared key networks skip EAP: Associated starts the handshake with the
 * configured PSK. Outgoing EAPOL frames wait in a bounded queue drained by TakeFrame, and
 * FromStation feeds station frames to the wpa Authenticator, restarting it on EAPOL-Start and
 * tearing it down on a MIC or element failure. Nonces, GTKs and WEP keys all come from one seeded
 * generator, so a given seed replays the same bytes.
 */
#include "access_point.h"

#include <gcrypt.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/ascii_text.h"
#include "wpa/eapol_key.h"
#include "wpa/handshake.h"
#include "wpa/wpa_crypto.h"

namespace wlan::sim {
namespace {

// Any cipher other than TKIP maps to CCMP, so a Cipher value not handled here falls to CCMP.
wpa::Cipher ToWpa(Cipher cipher) {
  return cipher == Cipher::kTkip ? wpa::Cipher::kTkip : wpa::Cipher::kCcmp;
}

// One step of a SplitMix-style generator: the state advances by a fixed increment on every call
// and the returned word mixes it, so equal seeds give equal sequences.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Splits text into lines at '\n' and drops a trailing '\r'. Each line's value is keyed by its
// name, lowered; the value is everything after the first '=', kept as written. Lines without '='
// are skipped, and a later duplicate name overwrites an earlier one. Example:
// "Method=PEAP\r\npassword=a=b" gives method "PEAP" and password "a=b".
std::map<std::string, std::string> ParseFields(std::string_view text) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A last line without '\n' still counts; start then jumps to the end so the loop stops.
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    fields[Lower(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return fields;
}

// Initializes libgcrypt once per process: a later call sees initialization finished and returns.
// Secure memory is turned off before initialization is marked finished.
void EnsureGcrypt() {
  if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;
  gcry_check_version(nullptr);
  gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
}

// Encrypts data in place with RC4 keyed by key. Returns false if the cipher cannot be opened,
// keyed or run; once opened, the handle is closed on both paths.
bool Rc4(std::span<const uint8_t> key, std::vector<uint8_t>& data) {
  EnsureGcrypt();
  gcry_cipher_hd_t cipher = nullptr;
  if (gcry_cipher_open(&cipher, GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, 0) != 0) return false;
  bool ok = gcry_cipher_setkey(cipher, key.data(), key.size()) == 0 &&
            gcry_cipher_encrypt(cipher, data.data(), data.size(), nullptr, 0) == 0;
  gcry_cipher_close(cipher);
  return ok;
}

bool IsEapolStart(std::span<const uint8_t> frame) {
  // Needs at least a full EAPOL header; byte 1 is the packet type.
  return frame.size() >= wpa::kEapolHeaderLength && frame[1] == wpa::kEapolPacketStart;
}

}  // namespace

// nonce_state_ is declared after config_, so config_.seed here reads the config that was already
// moved in.
AccessPointSession::AccessPointSession(Config config)
    : config_(std::move(config)), nonce_state_(config_.seed) {}

AccessPointSession::~AccessPointSession() = default;

std::array<uint8_t, 32> AccessPointSession::NextNonce() {
  std::array<uint8_t, 32> nonce{};
  // Four 64-bit words fill the 32 bytes, each stored low byte first: a word whose low byte is 0xAB
  // puts 0xAB at nonce[i].
  for (size_t i = 0; i < nonce.size(); i += 8) {
    uint64_t word = SplitMix(nonce_state_);
    for (size_t j = 0; j < 8; ++j) nonce[i + j] = static_cast<uint8_t>(word >> (8 * j));
  }
  return nonce;
}

void AccessPointSession::Associated() {
  // 802.1X kinds wait for Credentials and Result instead; other kinds start nothing here.
  if (config_.kind == Security::kWpaPsk || config_.kind == Security::kWpa2Psk) StartHandshake(config_.psk);
}

// Replaces any running handshake with a fresh Authenticator, an empty queue and a new message 1.
// pmk_ is kept so an EAPOL-Start can repeat the handshake with the same PMK.
void AccessPointSession::StartHandshake(const std::array<uint8_t, 32>& pmk) {
  pmk_ = pmk;
  wpa::AuthenticatorConfig auth;
  // Both WPA2 kinds use the RSN protocol; every other kind uses WPA.
  bool rsn = config_.kind == Security::kWpa2 || config_.kind == Security::kWpa2Psk;
  auth.protocol = rsn ? wpa::Protocol::kRsn : wpa::Protocol::kWpa;
  auth.pairwise = ToWpa(config_.pairwise);
  auth.group = ToWpa(config_.group);
  std::copy(pmk.begin(), pmk.end(), auth.pmk.begin());
  auth.own_address = config_.net.bssid;
  auth.station_address = config_.station;
  auth.ie = config_.ap_element;
  auth.station_ie = config_.station_element;
  // The GTK takes the first bytes of a fresh 32-byte nonce, as many as the group cipher's temporal
  // key length.
  std::array<uint8_t, 32> gtk_source = NextNonce();
  auth.gtk.assign(gtk_source.begin(), gtk_source.begin() + wpa::TemporalKeyLength(auth.group));
  auth.gtk_index = 1;
  // The Authenticator draws its nonces from this session's generator. The lambda holds this, and
  // the session owns the Authenticator through authenticator_.
  auth.nonce = [this] { return NextNonce(); };
  authenticator_ = std::make_unique<wpa::Authenticator>(std::move(auth));
  // Old frames are dropped before message 1, so the station never reads a stale frame ahead of it.
  frames_.clear();
  auto message1 = authenticator_->Start();
  if (message1) {
    Queue(std::move(*message1));
    // Set only when Start produced a frame.
    message1_waiting_ = true;
  }
}

void AccessPointSession::Queue(std::vector<uint8_t> frame) {
  // At most kMaxQueuedFrames wait; a full queue loses its oldest frame to make room.
  if (frames_.size() == kMaxQueuedFrames) frames_.pop_front();
  frames_.push_back(std::move(frame));
}

std::optional<std::vector<uint8_t>> AccessPointSession::TakeFrame() {
  if (frames_.empty()) return std::nullopt;
  std::vector<uint8_t> frame = std::move(frames_.front());
  frames_.pop_front();
  // Once the station has read every queued frame, no message 1 counts as waiting any more.
  if (frames_.empty()) message1_waiting_ = false;
  return frame;
}

AccessPointSession::Verdict AccessPointSession::FromStation(std::span<const uint8_t> frame) {
  if (IsEapolStart(frame)) {
    // A station that asks while message 1 still waits for it gets that one; otherwise the handshake
    // starts anew, as after a restart of the station's supplicant.
    if (pmk_ && !message1_waiting_) StartHandshake(*pmk_);
    return Verdict::kKeep;
  }
  // Without a running handshake, frames other than EAPOL-Start are ignored.
  if (!authenticator_) return Verdict::kKeep;
  wpa::Step step = authenticator_->Receive(frame);
  // A bad MIC, an element mismatch or a failed Authenticator ends the session's keys. With pmk_
  // gone, a later EAPOL-Start cannot restart the handshake.
  if (step.outcome == wpa::Outcome::kBadMic || step.outcome == wpa::Outcome::kIeMismatch ||
      authenticator_->State() == wpa::AuthenticatorState::kFailed) {
    frames_.clear();
    authenticator_.reset();
    pmk_.reset();
    return Verdict::kDrop;
  }
  // Only an accepted frame clears the message 1 wait and may queue a reply; other outcomes change
  // nothing.
  if (step.outcome == wpa::Outcome::kAccepted) {
    message1_waiting_ = false;
    if (!step.reply.empty()) Queue(std::move(step.reply));
  }
  return Verdict::kKeep;
}

std::vector<uint8_t> AccessPointSession::DeriveMsk(std::string_view method, std::string_view who,
                                                   std::string_view secret, const MacAddress& bssid) {
  // The key is who, a zero byte, then secret, so "ab"+"c" and "a"+"bc" give different keys. The
  // data is the BSSID bytes followed by the method name.
  std::vector<uint8_t> key(who.begin(), who.end());
  key.push_back(0);
  key.insert(key.end(), secret.begin(), secret.end());
  std::vector<uint8_t> data(bssid.begin(), bssid.end());
  data.insert(data.end(), method.begin(), method.end());
  auto msk = wpa::Prf(key, "DUDIVO simulated EAP key", data, kMskLength);
  // If the PRF fails, the MSK is kMskLength zero bytes, so callers always get that many bytes.
  return msk ? *msk : std::vector<uint8_t>(kMskLength, 0);
}

void AccessPointSession::Credentials(std::string_view text, uint64_t now_ms) {
  // fields[...] below inserts an empty value for a missing name, so an absent password equals only
  // an empty configured one.
  auto fields = ParseFields(text);
  std::string method = Lower(fields["method"]);
  const NetworkSetup& net = config_.net;
  EapResult result;
  result.status = EapStatus::kFailure;
  std::string who;
  std::string secret;
  // Checks run in order, and the first that fails gives the reason: method allowed, TLS
  // certificate, PEAP identity and password, then server validation. An empty configured client
  // subject or identity accepts any offered one.
  if (std::find(net.eap_methods.begin(), net.eap_methods.end(), method) == net.eap_methods.end()) {
    result.reason = "the network does not accept EAP method '" + method + "'";
  } else if (method == "tls" && fields["client-subject"].empty()) {
    result.reason = "no client certificate";
  } else if (method == "tls" && !net.client_subject.empty() &&
             fields["client-subject"] != net.client_subject) {
    result.reason = "client certificate not accepted";
  } else if (method == "peap" && !net.identity.empty() && fields["identity"] != net.identity) {
    result.reason = "unknown identity";
  } else if (method == "peap" && fields["password"] != net.password) {
    result.reason = "wrong password";
  } else if (fields["validate"] == "1" && !net.server_issuer.empty() &&
             fields["ca-subject"] != net.server_issuer) {
    result.reason = "server certificate not trusted";
  } else {
    result.status = EapStatus::kSuccess;
    result.reason = "accepted";
    // TLS derives the MSK from the client subject with an empty secret; PEAP derives it from
    // identity and password.
    who = method == "tls" ? fields["client-subject"] : fields["identity"];
    secret = method == "tls" ? std::string() : fields["password"];
    result.msk = DeriveMsk(method, who, secret, net.bssid);
  }
  // Every new decision discards the previous handshake, WEP key and queue. The result only becomes
  // visible at now_ms plus the network's EAP delay.
  decided_ = std::move(result);
  told_at_ms_ = now_ms + net.eap_delay_ms;
  eap_started_handshake_ = false;
  unicast_wep_key_.clear();
  authenticator_.reset();
  pmk_.reset();
  frames_.clear();
  message1_waiting_ = false;
}

EapResult AccessPointSession::Result(uint64_t now_ms) {
  // A default EapResult with status pending is returned until a decision exists and its time has
  // come.
  if (decided_.status == EapStatus::kPending || now_ms < told_at_ms_) return {};
  // The first successful read starts key delivery; later reads just return the decision, and a
  // failure never starts anything.
  if (decided_.status == EapStatus::kSuccess && !eap_started_handshake_) {
    eap_started_handshake_ = true;
    if (config_.kind == Security::kDynamicWep) {
      SendWepKeys();
    } else {
      std::array<uint8_t, 32> pmk{};
      // The PMK is the first 32 of the MSK's bytes.
      std::copy_n(decided_.msk.begin(), pmk.size(), pmk.begin());
      StartHandshake(pmk);
    }
  }
  return decided_;
}

// The IEEE 802.1X-2001 RC4 key descriptor: the key encrypted with RC4 keyed by the IV and the first half of
// the MSK, the frame signed with HMAC-MD5 keyed by the second half.
std::vector<uint8_t> AccessPointSession::Rc4KeyFrame(bool unicast, int index, std::span<const uint8_t> key) {
  // The IV is the first 16 bytes of a fresh nonce. The MSK must hold at least 64 bytes, which
  // SendWepKeys checks before calling.
  std::array<uint8_t, 32> random = NextNonce();
  std::span<const uint8_t> iv(random.data(), 16);
  std::span<const uint8_t> msk = decided_.msk;
  std::vector<uint8_t> rc4_key(iv.begin(), iv.end());
  rc4_key.insert(rc4_key.end(), msk.begin(), msk.begin() + 32);
  std::vector<uint8_t> encrypted(key.begin(), key.end());
  if (!Rc4(rc4_key, encrypted)) return {};

  // Layout: version 1, key packet type, a two-byte body length filled in below, descriptor type 1,
  // a big-endian key length, an 8-byte replay counter, the 16-byte IV, an index byte, a 16-byte
  // signature and the encrypted key. A 13-byte key gives 5+2+8+16+1+16+13 = 61 bytes.
  std::vector<uint8_t> frame = {1, wpa::kEapolPacketKey, 0, 0, 1};
  frame.push_back(static_cast<uint8_t>(key.size() >> 8));
  frame.push_back(static_cast<uint8_t>(key.size()));
  // Incremented before use, so the first frame carries 1 and each later frame a larger value.
  uint64_t replay = ++rc4_replay_counter_;
  for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<uint8_t>(replay >> shift));
  frame.insert(frame.end(), iv.begin(), iv.end());
  // The top bit marks a unicast key; the low bits carry the index.
  frame.push_back(static_cast<uint8_t>((unicast ? 0x80 : 0) | index));
  size_t signature_at = frame.size();
  frame.resize(frame.size() + 16, 0);
  frame.insert(frame.end(), encrypted.begin(), encrypted.end());
  size_t body = frame.size() - wpa::kEapolHeaderLength;
  frame[2] = static_cast<uint8_t>(body >> 8);
  frame[3] = static_cast<uint8_t>(body);
  // The signature is computed over the whole frame while its field is still zero, then written
  // into that field.
  auto signature = wpa::EapolKeyMic(wpa::KeyVersion::kHmacMd5Rc4, msk.subspan(32, 32), frame);
  if (!signature) return {};
  std::copy(signature->begin(), signature->end(), frame.begin() + static_cast<std::ptrdiff_t>(signature_at));
  return frame;
}

void AccessPointSession::SendWepKeys() {
  // Both halves of the MSK are used, so a shorter MSK sends nothing.
  if (decided_.msk.size() < 64) return;
  std::array<uint8_t, 32> broadcast = NextNonce();
  std::array<uint8_t, 32> unicast = NextNonce();
  auto broadcast_frame = Rc4KeyFrame(false, 1, std::span(broadcast.data(), kDynamicWepKeyLength));
  auto unicast_frame = Rc4KeyFrame(true, 0, std::span(unicast.data(), kDynamicWepKeyLength));
  // The unicast key is recorded only when both frames were built, and the broadcast frame is
  // queued first.
  if (broadcast_frame.empty() || unicast_frame.empty()) return;
  unicast_wep_key_.assign(unicast.begin(), unicast.begin() + kDynamicWepKeyLength);
  Queue(std::move(broadcast_frame));
  Queue(std::move(unicast_frame));
}

bool AccessPointSession::UnicastWepKeyMatches(std::span<const uint8_t> key) const {
  // Both the length and the bytes must match.
  return !unicast_wep_key_.empty() &&
         std::equal(key.begin(), key.end(), unicast_wep_key_.begin(), unicast_wep_key_.end());
}

bool AccessPointSession::Established() const {
  // True once the Authenticator reports an installed PTK.
  return authenticator_ && authenticator_->InstalledPtk().has_value();
}

bool AccessPointSession::PairwiseKeyMatches(std::span<const uint8_t> key) const {
  if (!authenticator_) return false;
  auto ptk = authenticator_->InstalledPtk();
  // Both keys need at least 16 bytes, and only the first 16 of each are compared, so trailing
  // bytes of key are ignored.
  if (!ptk || key.size() < 16 || ptk->tk.size() < 16) return false;
  // Only the temporal key itself: drivers differ in the order of the two TKIP Michael keys.
  return std::equal(ptk->tk.begin(), ptk->tk.begin() + 16, key.begin());
}

}  // namespace wlan::sim
