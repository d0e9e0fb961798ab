/*
 * Runs both sides of the 4-way and group key handshakes as state machines that take one EAPOL
 * frame and return a Step of outcome and reply bytes. The Authenticator sends message 1 on Start
 * or an EAPOL-Start and derives the PTK when message 2 arrives. For RSN it then sends message 3
 * carrying the encrypted GTK; for WPA message 3 is followed by a separate group message.
 * Retransmit rebuilds whichever message the current state waits on, under a new replay counter.
 * The Supplicant answers message 1 with an SNonce, checks message 3 against that exchange's ANonce
 * and the expected element, and hands keys to the install callback. Both sides pick the descriptor
 * type and key version from the protocol and pairwise cipher, and reject frames that carry others.
 */
#include "wpa/handshake.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace wlan::wpa {
namespace {

DescriptorType DescriptorFor(Protocol protocol) {
  return protocol == Protocol::kWpa ? DescriptorType::kWpa : DescriptorType::kRsn;
}

// The pairwise cipher decides the key descriptor version bits written into every key_info and
// checked on every frame received.
uint16_t VersionBits(Cipher pairwise) {
  return static_cast<uint16_t>(KeyVersionFor(pairwise));
}

// Called only for a status other than kOk, so anything that is not unsupported counts as
// malformed.
Outcome FromParse(ParseStatus status) {
  return status == ParseStatus::kUnsupported ? Outcome::kUnsupported : Outcome::kMalformed;
}

// The RC4 key IV of a message: the low half of the nonce plus one, so that it differs from message to message
// with the nonce (as the access points in the field derive it from their key counter).
Bytes16 IvAfter(const Nonce& nonce) {
  Nonce next = nonce;
  // Adds one to the nonce as a big-endian number with carry: a nonce ending 00 FF becomes 01 00;
  // the IV is the last 16 bytes of the result.
  for (size_t i = next.size(); i-- > 0;) {
    if (++next[i] != 0) break;
  }
  Bytes16 iv{};
  std::copy(next.end() - static_cast<std::ptrdiff_t>(iv.size()), next.end(), iv.begin());
  return iv;
}

bool ValidGtk(std::span<const uint8_t> gtk, int index, Cipher group) {
  // The GTK must have exactly the group cipher's temporal key length and an index from 1 to 3.
  return gtk.size() == TemporalKeyLength(group) && index >= 1 && index <= 3;
}

// The element a station or access point put into key data, whole; empty when there is none of that kind.
std::span<const uint8_t> ElementOf(const KeyDataElements& elements, Protocol protocol) {
  // The span points into elements, which must outlive it.
  return protocol == Protocol::kWpa ? elements.wpa_ie : elements.rsn_ie;
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kAccepted:
      return "accepted";
    case Outcome::kMalformed:
      return "malformed";
    case Outcome::kUnsupported:
      return "unsupported";
    case Outcome::kUnexpected:
      return "unexpected";
    case Outcome::kReplayed:
      return "replayed";
    case Outcome::kBadMic:
      return "bad MIC";
    case Outcome::kNonceMismatch:
      return "nonce mismatch";
    case Outcome::kIeMismatch:
      return "element mismatch";
    case Outcome::kBadKeyData:
      return "bad key data";
    case Outcome::kCryptoFailure:
      return "crypto failure";
    case Outcome::kInvalidConfig:
      return "invalid configuration";
  }
  // Reached only for a value outside the enumerators.
  return "unknown";
}

// ---- Authenticator ----

Authenticator::Authenticator(AuthenticatorConfig config) : config_(std::move(config)) {}

std::optional<std::vector<uint8_t>> Authenticator::Start() {
  // A nonce source, the access point's own element and a valid GTK are required; otherwise the
  // authenticator ends in kFailed with kInvalidConfig.
  if (!config_.nonce || config_.ie.empty() || !ValidGtk(config_.gtk, config_.gtk_index, config_.group)) {
    Fail(Outcome::kInvalidConfig);
    return std::nullopt;
  }
  // Clearing these lets an EAPOL-Start restart a finished or failed exchange; replay_counter_ is
  // not reset, so counters keep rising across restarts.
  failure_ = Outcome::kAccepted;
  ptk_.reset();
  ptk_installed_ = false;
  // A new ANonce for each start; retransmissions of message 1 and message 3 reuse it.
  anonce_ = config_.nonce();
  std::optional<std::vector<uint8_t>> msg1 = BuildMsg1();
  if (!msg1) Fail(Outcome::kCryptoFailure);
  return msg1;
}

EapolKeyFrame Authenticator::NewFrame(uint16_t key_info) {
  EapolKeyFrame frame;
  frame.protocol_version = config_.eapol_version;
  frame.descriptor = DescriptorFor(config_.protocol);
  frame.key_info = static_cast<uint16_t>(key_info | VersionBits(config_.pairwise));
  // Every frame built, retransmissions included, takes the next counter, and the answer handlers
  // accept only the latest one, so an answer to an older copy is kReplayed.
  frame.replay_counter = ++replay_counter_;
  return frame;
}

std::optional<std::vector<uint8_t>> Authenticator::BuildMsg1() {
  EapolKeyFrame frame = NewFrame(kKeyInfoPairwise | kKeyInfoAck);
  frame.key_length = static_cast<uint16_t>(TemporalKeyLength(config_.pairwise));
  frame.nonce = anonce_;
  // Only RSN with send_pmkid puts the PMKID encapsulation into message 1, unencrypted and without
  // a MIC.
  if (config_.protocol == Protocol::kRsn && config_.send_pmkid) {
    std::optional<Bytes16> pmkid = Pmkid(config_.pmk, config_.own_address, config_.station_address);
    if (!pmkid) return std::nullopt;
    frame.key_data = PmkidKdeBytes(*pmkid);
  }
  // The state is set here so that Retransmit rebuilds this message.
  state_ = AuthenticatorState::kAwaitingMsg2;
  return SerializeEapolKey(frame);
}

std::optional<std::vector<uint8_t>> Authenticator::Encrypt(std::vector<uint8_t> plain,
                                                           const Bytes16& iv) const {
  // RC4 encrypts the data as it is under the frame's IV; AES key wrap needs the data padded first.
  // This is reached only once ptk_ has been set by message 2.
  if (KeyVersionFor(config_.pairwise) == KeyVersion::kHmacMd5Rc4) return Rc4KeyData(iv, ptk_->kek, plain);
  PadKeyData(plain);
  return AesKeyWrap(ptk_->kek, plain);
}

std::optional<std::vector<uint8_t>> Authenticator::BuildMsg3() {
  const bool rsn = config_.protocol == Protocol::kRsn;
  uint16_t key_info = kKeyInfoPairwise | kKeyInfoInstall | kKeyInfoAck | kKeyInfoMic;
  // WPA has no encrypted key data in message 3: the GTK follows in the group key handshake.
  if (rsn) key_info |= kKeyInfoSecure | kKeyInfoEncryptedData;
  EapolKeyFrame frame = NewFrame(key_info);
  frame.key_length = static_cast<uint16_t>(TemporalKeyLength(config_.pairwise));
  frame.nonce = anonce_;
  if (rsn) {
    // The plaintext is the access point's own element followed by the GTK encapsulation, with the
    // transmit flag clear.
    std::vector<uint8_t> plain = config_.ie;
    std::vector<uint8_t> gtk = GtkKdeBytes(config_.gtk_index, false, config_.gtk);
    plain.insert(plain.end(), gtk.begin(), gtk.end());
    // Only RC4 uses an IV; with AES it stays all zero.
    if (KeyVersionFor(config_.pairwise) == KeyVersion::kHmacMd5Rc4) frame.iv = IvAfter(anonce_);
    std::optional<std::vector<uint8_t>> data = Encrypt(std::move(plain), frame.iv);
    if (!data) return std::nullopt;
    frame.key_data = std::move(*data);
    // The RSC of the group key goes only into RSN message 3, which installs the GTK.
    frame.rsc = config_.gtk_rsc;
  } else {
    // WPA message 3 carries the element in the clear under the MIC.
    frame.key_data = config_.ie;
  }
  std::vector<uint8_t> bytes = SerializeEapolKey(frame);
  // The MIC needs the serialized bytes, so signing comes after serialization.
  if (!SignEapolKey(bytes, KeyVersionFor(config_.pairwise), ptk_->kck)) return std::nullopt;
  state_ = AuthenticatorState::kAwaitingMsg4;
  return bytes;
}

std::optional<std::vector<uint8_t>> Authenticator::BuildGroup1() {
  const bool rsn = config_.protocol == Protocol::kRsn;
  uint16_t key_info = kKeyInfoAck | kKeyInfoMic | kKeyInfoSecure;
  if (rsn) {
    key_info |= kKeyInfoEncryptedData;
  } else {
    // WPA puts the group index into key_info bits 4-5: index 2 gives 0x0020.
    key_info |= static_cast<uint16_t>((config_.gtk_index << kKeyInfoIndexShift) & kKeyInfoIndexMask);
  }
  EapolKeyFrame frame = NewFrame(key_info);
  // key_length is the GTK length for both protocols; the WPA supplicant uses it to cut the GTK out
  // of the decrypted data.
  frame.key_length = static_cast<uint16_t>(config_.gtk.size());
  // gnonce_ comes from the nonce source in OnMsg4 or RekeyGroup before this is called.
  frame.nonce = gnonce_;
  frame.rsc = config_.gtk_rsc;
  if (KeyVersionFor(config_.pairwise) == KeyVersion::kHmacMd5Rc4) frame.iv = IvAfter(gnonce_);
  std::vector<uint8_t> plain = rsn ? GtkKdeBytes(config_.gtk_index, false, config_.gtk) : config_.gtk;
  std::optional<std::vector<uint8_t>> data = Encrypt(std::move(plain), frame.iv);
  if (!data) return std::nullopt;
  frame.key_data = std::move(*data);
  std::vector<uint8_t> bytes = SerializeEapolKey(frame);
  if (!SignEapolKey(bytes, KeyVersionFor(config_.pairwise), ptk_->kck)) return std::nullopt;
  state_ = AuthenticatorState::kAwaitingGroup2;
  return bytes;
}

// Each copy gets a new replay counter through NewFrame; in any other state there is nothing to
// resend.
std::optional<std::vector<uint8_t>> Authenticator::Retransmit() {
  switch (state_) {
    case AuthenticatorState::kAwaitingMsg2:
      return BuildMsg1();
    case AuthenticatorState::kAwaitingMsg4:
      return BuildMsg3();
    case AuthenticatorState::kAwaitingGroup2:
      return BuildGroup1();
    default:
      return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> Authenticator::RekeyGroup(std::span<const uint8_t> gtk, int index,
                                                              const std::array<uint8_t, 8>& rsc) {
  // A rekey is refused before the exchange is established or for a GTK that fails ValidGtk;
  // nothing is changed then.
  if (state_ != AuthenticatorState::kEstablished || !ValidGtk(gtk, index, config_.group)) return std::nullopt;
  config_.gtk.assign(gtk.begin(), gtk.end());
  config_.gtk_index = index;
  config_.gtk_rsc = rsc;
  gnonce_ = config_.nonce();
  return BuildGroup1();
}

// failure_ keeps the reason so that Receive can report why Start failed.
Step Authenticator::Fail(Outcome outcome) {
  state_ = AuthenticatorState::kFailed;
  failure_ = outcome;
  return {outcome, {}};
}

void Authenticator::ReportGtk() {
  // The GTK is reported with the RSC sent alongside it.
  if (config_.installed)
    config_.installed({KeyKind::kGroup, config_.gtk_index, config_.gtk, config_.gtk_rsc});
}

Step Authenticator::Receive(std::span<const uint8_t> frame) {
  EapolHeader header;
  if (ParseEapolHeader(frame, header) != ParseStatus::kOk) return {Outcome::kMalformed, {}};
  // An EAPOL-Start restarts the exchange in any state.
  if (header.packet_type == kEapolPacketStart) {
    std::optional<std::vector<uint8_t>> msg1 = Start();
    // failure_ holds kInvalidConfig or kCryptoFailure, whichever Start recorded.
    if (!msg1) return {failure_, {}};
    return {Outcome::kAccepted, std::move(*msg1)};
  }
  EapolKeyFrame key;
  ParseStatus status = ParseEapolKey(frame, key);
  if (status != ParseStatus::kOk) return {FromParse(status), {}};
  // The frame must use this configuration's descriptor type and key version.
  if (key.descriptor != DescriptorFor(config_.protocol) || key.Version() != VersionBits(config_.pairwise)) {
    return {Outcome::kUnexpected, {}};
  }
  // Only the station's answers: MIC set, no Ack; its requests (MIC failure reports, rekey asks) are not
  // served.
  if (!key.Has(kKeyInfoMic) || key.Has(kKeyInfoAck) || key.Has(kKeyInfoRequest))
    return {Outcome::kUnexpected, {}};
  // Station answers to pairwise messages carry the pairwise bit and group answers do not, so the
  // bit together with the state picks the handler.
  const bool pairwise = key.Has(kKeyInfoPairwise);
  if (pairwise && state_ == AuthenticatorState::kAwaitingMsg2) return OnMsg2(key, frame);
  if (pairwise && state_ == AuthenticatorState::kAwaitingMsg4) return OnMsg4(key, frame);
  if (!pairwise && state_ == AuthenticatorState::kAwaitingGroup2) return OnGroup2(key, frame);
  return {Outcome::kUnexpected, {}};
}

Step Authenticator::OnMsg2(const EapolKeyFrame& key, std::span<const uint8_t> raw) {
  // A counter mismatch is reported without failing, so a late answer to an older copy leaves the
  // exchange waiting.
  if (key.replay_counter != replay_counter_) return {Outcome::kReplayed, {}};
  // Derived from this message's SNonce; the MIC can only be checked after this.
  std::optional<Ptk> ptk = DerivePtk(config_.pmk, config_.own_address, config_.station_address, anonce_,
                                     key.nonce, TemporalKeyLength(config_.pairwise));
  if (!ptk) return Fail(Outcome::kCryptoFailure);
  // With a pre-shared key a failing MIC here almost always means the station has another passphrase.
  if (!VerifyEapolKeyMic(raw, KeyVersionFor(config_.pairwise), ptk->kck)) return Fail(Outcome::kBadMic);
  // An empty station_ie skips the element check.
  if (!config_.station_ie.empty()) {
    KeyDataElements elements;
    if (ParseKeyData(key.key_data, elements) != ParseStatus::kOk ||
        !SameSecurityIe(ElementOf(elements, config_.protocol), config_.station_ie)) {
      return Fail(Outcome::kIeMismatch);
    }
  }
  // ptk_ is set only after every check, and BuildMsg3 depends on it.
  ptk_ = std::move(ptk);
  std::optional<std::vector<uint8_t>> msg3 = BuildMsg3();
  if (!msg3) return Fail(Outcome::kCryptoFailure);
  return {Outcome::kAccepted, std::move(*msg3)};
}

Step Authenticator::OnMsg4(const EapolKeyFrame& key, std::span<const uint8_t> raw) {
  if (key.replay_counter != replay_counter_) return {Outcome::kReplayed, {}};
  // Unlike message 2, a bad MIC here is reported without failing, so the state still waits for
  // message 4.
  if (!VerifyEapolKeyMic(raw, KeyVersionFor(config_.pairwise), ptk_->kck)) return {Outcome::kBadMic, {}};
  ptk_installed_ = true;
  if (config_.installed) config_.installed({KeyKind::kPairwise, 0, ptk_->tk, {}});
  // RSN delivered the GTK in message 3, so message 4 completes the exchange; WPA goes on to the
  // group handshake.
  if (config_.protocol == Protocol::kRsn) {
    ReportGtk();
    state_ = AuthenticatorState::kEstablished;
    return {Outcome::kAccepted, {}};
  }
  // A new GNonce for the group message.
  gnonce_ = config_.nonce();
  std::optional<std::vector<uint8_t>> group1 = BuildGroup1();
  if (!group1) return Fail(Outcome::kCryptoFailure);
  return {Outcome::kAccepted, std::move(*group1)};
}

Step Authenticator::OnGroup2(const EapolKeyFrame& key, std::span<const uint8_t> raw) {
  if (key.replay_counter != replay_counter_) return {Outcome::kReplayed, {}};
  if (!VerifyEapolKeyMic(raw, KeyVersionFor(config_.pairwise), ptk_->kck)) return {Outcome::kBadMic, {}};
  // The GTK counts as installed once the station has acknowledged it.
  ReportGtk();
  state_ = AuthenticatorState::kEstablished;
  return {Outcome::kAccepted, {}};
}

// ---- Supplicant ----

Supplicant::Supplicant(SupplicantConfig config) : config_(std::move(config)) {}

// Replies are built only for frames the access point sends: Ack set, Request clear, and a replay
// counter above the last accepted one.
Step Supplicant::Receive(std::span<const uint8_t> frame) {
  EapolKeyFrame key;
  ParseStatus status = ParseEapolKey(frame, key);
  if (status != ParseStatus::kOk) return {FromParse(status), {}};
  if (key.descriptor != DescriptorFor(config_.protocol) || key.Version() != VersionBits(config_.pairwise)) {
    return {Outcome::kUnexpected, {}};
  }
  if (!key.Has(kKeyInfoAck) || key.Has(kKeyInfoRequest)) return {Outcome::kUnexpected, {}};
  // last_replay_ advances only on accepted message 3 and group messages; after message 3 with
  // counter 2, a frame with counter 2 is kReplayed and one with counter 3 goes through.
  if (last_replay_ && key.replay_counter <= *last_replay_) return {Outcome::kReplayed, {}};
  if (key.Has(kKeyInfoPairwise)) {
    // Pairwise without a MIC is message 1; with a MIC it must also carry Install to count as
    // message 3.
    if (!key.Has(kKeyInfoMic)) return OnMsg1(key);
    if (!key.Has(kKeyInfoInstall)) return {Outcome::kUnexpected, {}};
    return OnMsg3(key, frame);
  }
  // A group message must carry a MIC.
  if (!key.Has(kKeyInfoMic)) return {Outcome::kUnexpected, {}};
  return OnGroup1(key, frame);
}

std::optional<std::vector<uint8_t>> Supplicant::Reply(const EapolKeyFrame& to, uint16_t key_info,
                                                      const Ptk& ptk, std::span<const uint8_t> nonce,
                                                      std::span<const uint8_t> data) const {
  EapolKeyFrame frame;
  frame.protocol_version = to.protocol_version;
  frame.descriptor = to.descriptor;
  frame.key_info = static_cast<uint16_t>(key_info | VersionBits(config_.pairwise));
  // The reply echoes the counter of the message it answers, which the authenticator compares with
  // its own.
  frame.replay_counter = to.replay_counter;
  // At most 32 nonce bytes are copied; an empty nonce leaves the field zero, as in message 4 and
  // group 2.
  std::copy_n(nonce.begin(), std::min(nonce.size(), frame.nonce.size()), frame.nonce.begin());
  frame.key_data.assign(data.begin(), data.end());
  std::vector<uint8_t> bytes = SerializeEapolKey(frame);
  if (!SignEapolKey(bytes, KeyVersionFor(config_.pairwise), ptk.kck)) return std::nullopt;
  return bytes;
}

Step Supplicant::OnMsg1(const EapolKeyFrame& key) {
  // A nonce source and the station's own element, sent in message 2, are required.
  if (!config_.nonce || config_.ie.empty()) return {Outcome::kInvalidConfig, {}};
  // A repeated message 1 of the same exchange gets the same SNonce, so that either message 2 matches.
  if (!(state_ == SupplicantState::kAwaitingMsg3 && key.nonce == anonce_)) snonce_ = config_.nonce();
  // Arguments go in access point then station order with ANonce before SNonce, the same order the
  // authenticator uses, so both sides derive the same PTK.
  std::optional<Ptk> ptk = DerivePtk(config_.pmk, config_.ap_address, config_.own_address, key.nonce, snonce_,
                                     TemporalKeyLength(config_.pairwise));
  if (!ptk) return {Outcome::kCryptoFailure, {}};
  std::optional<std::vector<uint8_t>> msg2 =
      Reply(key, kKeyInfoPairwise | kKeyInfoMic, *ptk, snonce_, config_.ie);
  if (!msg2) return {Outcome::kCryptoFailure, {}};
  // The ANonce is kept only after message 2 is built, so a failure leaves the previous exchange
  // state as it was.
  anonce_ = key.nonce;
  // The new PTK waits until message 3 proves it; ptk_ keeps the key in use until then.
  pending_ptk_ = std::move(ptk);
  state_ = SupplicantState::kAwaitingMsg3;
  return {Outcome::kAccepted, std::move(*msg2)};
}

std::optional<std::vector<uint8_t>> Supplicant::DecryptKeyData(const EapolKeyFrame& key,
                                                               const Ptk& ptk) const {
  // RC4 decrypts under the IV carried in the frame.
  if (KeyVersionFor(config_.pairwise) == KeyVersion::kHmacMd5Rc4)
    return Rc4KeyData(key.iv, ptk.kek, key.key_data);
  return AesKeyUnwrap(ptk.kek, key.key_data);
}

Step Supplicant::OnMsg3(const EapolKeyFrame& key, std::span<const uint8_t> raw) {
  // A message 3 before any message 1 has no PTK to check against.
  if (!pending_ptk_) return {Outcome::kUnexpected, {}};
  // The ANonce must be the one of the message 1 that was answered.
  if (key.nonce != anonce_) return {Outcome::kNonceMismatch, {}};
  const KeyVersion version = KeyVersionFor(config_.pairwise);
  if (!VerifyEapolKeyMic(raw, version, pending_ptk_->kck)) return {Outcome::kBadMic, {}};

  const bool rsn = config_.protocol == Protocol::kRsn;
  KeyDataElements elements;
  if (rsn) {
    // RSN message 3 must mark its key data as encrypted.
    if (!key.Has(kKeyInfoEncryptedData)) return {Outcome::kBadKeyData, {}};
    std::optional<std::vector<uint8_t>> plain = DecryptKeyData(key, *pending_ptk_);
    if (!plain || ParseKeyData(*plain, elements) != ParseStatus::kOk) return {Outcome::kBadKeyData, {}};
    // RSN message 3 must carry a GTK of the group cipher's length.
    if (!elements.gtk || elements.gtk->key.size() != TemporalKeyLength(config_.group)) {
      return {Outcome::kBadKeyData, {}};
    }
  } else if (ParseKeyData(key.key_data, elements) != ParseStatus::kOk) {
    return {Outcome::kBadKeyData, {}};
  }
  // The element repeated here under the MIC must be the one the beacon showed, or someone downgraded it.
  std::span<const uint8_t> ap_ie = ElementOf(elements, config_.protocol);
  // The access point's element is required; an empty ap_ie in the configuration skips the
  // comparison but not this check.
  if (ap_ie.empty()) return {Outcome::kBadKeyData, {}};
  if (!config_.ap_ie.empty() && !SameSecurityIe(ap_ie, config_.ap_ie)) return {Outcome::kIeMismatch, {}};

  uint16_t key_info = kKeyInfoPairwise | kKeyInfoMic;
  if (rsn) key_info |= kKeyInfoSecure;
  std::optional<std::vector<uint8_t>> msg4 = Reply(key, key_info, *pending_ptk_, {}, {});
  if (!msg4) return {Outcome::kCryptoFailure, {}};

  // The counter is recorded only once the reply exists.
  last_replay_ = key.replay_counter;
  // A repeated message 3 is answered but never installs the same key again (it would reset its counters).
  const bool fresh = !(ptk_ && *ptk_ == *pending_ptk_);
  if (fresh) {
    ptk_ = pending_ptk_;
    if (config_.install) config_.install({KeyKind::kPairwise, 0, ptk_->tk, {}});
  }
  if (rsn) {
    InstallGtk(*elements.gtk, key.rsc);
    state_ = SupplicantState::kEstablished;
  } else if (fresh) {
    state_ = SupplicantState::kAwaitingGroup1;
  }
  return {Outcome::kAccepted, std::move(*msg4)};
}

Step Supplicant::OnGroup1(const EapolKeyFrame& key, std::span<const uint8_t> raw) {
  // Group messages need an installed PTK for their MIC and decryption.
  if (!ptk_) return {Outcome::kUnexpected, {}};
  if (!VerifyEapolKeyMic(raw, KeyVersionFor(config_.pairwise), ptk_->kck)) return {Outcome::kBadMic, {}};
  const bool rsn = config_.protocol == Protocol::kRsn;
  if (rsn && !key.Has(kKeyInfoEncryptedData)) return {Outcome::kBadKeyData, {}};
  std::optional<std::vector<uint8_t>> plain = DecryptKeyData(key, *ptk_);
  if (!plain) return {Outcome::kBadKeyData, {}};
  GtkKde gtk;
  if (rsn) {
    KeyDataElements elements;
    if (ParseKeyData(*plain, elements) != ParseStatus::kOk || !elements.gtk)
      return {Outcome::kBadKeyData, {}};
    gtk = std::move(*elements.gtk);
  } else {
    // WPA carries the bare GTK, its length in the key length field and its index in the key information.
    if (key.key_length > plain->size()) return {Outcome::kBadKeyData, {}};
    gtk.key_index = key.WpaKeyIndex();
    gtk.key.assign(plain->begin(), plain->begin() + key.key_length);
  }
  if (gtk.key.size() != TemporalKeyLength(config_.group)) return {Outcome::kBadKeyData, {}};

  uint16_t key_info = kKeyInfoMic | kKeyInfoSecure;
  // The WPA group answer echoes the index bits of the message it answers.
  if (!rsn) key_info |= static_cast<uint16_t>(key.key_info & kKeyInfoIndexMask);
  std::optional<std::vector<uint8_t>> group2 = Reply(key, key_info, *ptk_, {}, {});
  if (!group2) return {Outcome::kCryptoFailure, {}};
  last_replay_ = key.replay_counter;
  InstallGtk(gtk, key.rsc);
  // Only the first WPA group message completes the exchange; later group rekeys leave an
  // established state as it is.
  if (state_ == SupplicantState::kAwaitingGroup1) state_ = SupplicantState::kEstablished;
  return {Outcome::kAccepted, std::move(*group2)};
}

void Supplicant::InstallGtk(const GtkKde& gtk, const std::array<uint8_t, 8>& rsc) {
  // A repeat of the installed index and key is not installed again; the RSC is not compared.
  if (gtk_ && gtk_->key_index == gtk.key_index && gtk_->key == gtk.key) return;
  gtk_ = gtk;
  if (config_.install) config_.install({KeyKind::kGroup, gtk_->key_index, gtk_->key, rsc});
}

}  // namespace wlan::wpa
