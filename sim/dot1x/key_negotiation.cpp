/*
 * Turns EAPOL frames from the access point into keys for the program to install, in a mode chosen
 * at construction. With both cipher codes zero, nonzero EAP key material selects dynamic WEP,
 * whose RC4 key descriptors are verified and decrypted here. Otherwise the codes and the station's
 * own security element pick the ciphers, and a wpa::Supplicant runs the handshake; its install
 * callback collects keys into installed_. Receive handles one frame and returns its outcome, reply
 * and keys. Established reports when both WEP keys have arrived or the supplicant is established.
 */
#include "key_negotiation.h"

#include <gcrypt.h>

#include <algorithm>

#include "platform/gcrypt_init.h"
#include "wpa/eapol_key.h"
#include "wpa/wpa_ie.h"

namespace wlan::dot1x {
namespace {

// The MSK: its first half keys the RC4 encryption of WEP keys, its second half their signature.
constexpr size_t kMskHalf = 32;
// This is the top bit of the descriptor's index byte, set for a unicast key and clear for a
// broadcast one; the remaining bits are the key slot.
constexpr uint8_t kUnicastFlag = 0x80;
constexpr size_t kMaxWepKeyLength = 32;

// RC4 of 802.1X-2001 keys straight from the start of the key stream (WPA's RC4 skips 256 bytes).
std::optional<std::vector<uint8_t>> Rc4(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  // Libgcrypt must be initialised before a cipher handle is opened.
  EnsureGcrypt();
  gcry_cipher_hd_t cipher = nullptr;
  // Stream mode with no IV starts the key stream at its first byte. RC4 is symmetric, so decrypt
  // serves as the single transform.
  if (gcry_cipher_open(&cipher, GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, 0) != 0) return std::nullopt;
  std::vector<uint8_t> out(data.begin(), data.end());
  bool ok = gcry_cipher_setkey(cipher, key.data(), key.size()) == 0 &&
            gcry_cipher_decrypt(cipher, out.data(), out.size(), nullptr, 0) == 0;
  // Closed on every path once opened, including after a failed setkey.
  gcry_cipher_close(cipher);
  if (!ok) return std::nullopt;
  return out;
}

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

// Maps the program's codes: 8 is TKIP and 16 is CCMP. Any other code, including 0 and 1, names no
// cipher, which lets the caller fall back.
std::optional<wpa::Cipher> CipherOfCode(uint32_t code) {
  if (code == 8) return wpa::Cipher::kTkip;
  if (code == 16) return wpa::Cipher::kCcmp;
  return std::nullopt;
}

KeyNegotiation::KeyNegotiation(const NegotiationSetup& setup) : setup_(setup) {
  if (setup_.pairwise_code == 0 && setup_.group_code == 0) {
    // Outside WPA the keys can only come from an EAP authentication.
    if (!AllZero(setup_.key_material)) mode_ = NegotiationMode::kDynamicWep;
    return;
  }
  wpa::SecurityIe element;
  // If the station element fails to parse, no supplicant is made, so Receive returns empty results
  // and Established stays false.
  if (wpa::ParseSecurityIe(setup_.own_element, element) != wpa::ParseStatus::kOk) return;
  // The program's codes come first; where they name no cipher of WPA, the station's own element decides.
  std::optional<wpa::Cipher> group = CipherOfCode(setup_.group_code);
  if (!group) group = wpa::CipherOfSuite(element.group_suite);
  std::optional<wpa::Cipher> pairwise =
      setup_.pairwise_code == 1 ? group : CipherOfCode(setup_.pairwise_code);
  if (!pairwise && !element.pairwise_suites.empty()) {
    uint8_t suite = element.pairwise_suites.front();
    // Only the element's first pairwise suite is considered; a use-group suite follows the group
    // cipher.
    pairwise = suite == wpa::kSuiteUseGroup ? group : wpa::CipherOfSuite(suite);
  }
  if (!group || !pairwise) return;

  wpa::SupplicantConfig config;
  config.protocol = element.protocol;
  config.pairwise = *pairwise;
  config.group = *group;
  config.pmk = setup_.pmk;
  config.own_address = setup_.own_address;
  config.ap_address = setup_.ap_address;
  config.ie = setup_.own_element;
  // Both callbacks capture this. The supplicant is owned by supplicant_, so it does not outlive
  // the object.
  config.nonce = [this] { return NextNonce(); };
  // Keys are buffered in installed_ until Receive hands them out. Kind 0 is pairwise and 1 is
  // group, and only group keys carry a receive sequence counter.
  config.install = [this](const wpa::InstalledKey& key) {
    KeyToInstall out;
    out.kind = key.kind == wpa::KeyKind::kPairwise ? 0 : 1;
    out.index = key.index;
    out.key.assign(key.key.begin(), key.key.end());
    if (key.kind == wpa::KeyKind::kGroup) out.rsc = key.rsc;
    installed_.push_back(std::move(out));
  };
  supplicant_ = std::make_unique<wpa::Supplicant>(std::move(config));
  mode_ = NegotiationMode::kWpa;
}

wpa::Nonce KeyNegotiation::NextNonce() {
  // A counter under a key of the association, as 802.11i suggests; the same run gives the same nonces.
  std::vector<uint8_t> key(setup_.own_address.begin(), setup_.own_address.end());
  // The PRF key is the own address followed by the 8 seed bytes, least significant byte first.
  for (int i = 0; i < 8; ++i) key.push_back(static_cast<uint8_t>(setup_.nonce_seed >> (8 * i)));
  std::array<uint8_t, 8> counter{};
  // Each call advances the counter, so consecutive nonces of one negotiation differ.
  ++nonce_counter_;
  for (int i = 0; i < 8; ++i) counter[i] = static_cast<uint8_t>(nonce_counter_ >> (8 * i));
  wpa::Nonce nonce{};
  // If the PRF fails, the nonce stays all zero.
  if (auto bytes = wpa::Prf(key, "Init Counter", counter, nonce.size())) {
    std::copy(bytes->begin(), bytes->end(), nonce.begin());
  }
  return nonce;
}

wpa::ParseStatus ParseRc4KeyDescriptor(std::span<const uint8_t> frame, Rc4KeyDescriptor& out) {
  wpa::EapolHeader header;
  if (wpa::ParseEapolHeader(frame, header) != wpa::ParseStatus::kOk) return wpa::ParseStatus::kMalformed;
  if (header.packet_type != wpa::kEapolPacketKey) return wpa::ParseStatus::kUnsupported;
  // The reader covers only the body length the header declares, so any bytes after it are ignored.
  ByteReader r(frame.subspan(wpa::kEapolHeaderLength, header.body_length));
  // A failed read means an empty body, which is malformed. A readable but different type is some
  // other descriptor, which is unsupported.
  if (r.U8() != kRc4DescriptorType)
    return r.ok() ? wpa::ParseStatus::kUnsupported : wpa::ParseStatus::kMalformed;
  Rc4KeyDescriptor descriptor;
  descriptor.key_length = r.U16Be();
  descriptor.replay_counter = r.U64Be();
  r.Copy(std::span(descriptor.iv));
  descriptor.index = r.U8();
  r.Copy(std::span(descriptor.signature));
  if (!r.ok()) return wpa::ParseStatus::kMalformed;
  // Whatever follows the signature is the encrypted key, and it may be empty.
  std::span<const uint8_t> key = r.Bytes(r.remaining());
  descriptor.key.assign(key.begin(), key.end());
  out = std::move(descriptor);
  return wpa::ParseStatus::kOk;
}

KeyNegotiation::Result KeyNegotiation::ReceiveWepKey(std::span<const uint8_t> frame) {
  Result result;
  Rc4KeyDescriptor descriptor;
  wpa::ParseStatus status = ParseRc4KeyDescriptor(frame, descriptor);
  if (status != wpa::ParseStatus::kOk) {
    result.outcome =
        status == wpa::ParseStatus::kMalformed ? wpa::Outcome::kMalformed : wpa::Outcome::kUnsupported;
    return result;
  }
  std::span<const uint8_t> msk(setup_.key_material.data(), 2 * kMskHalf);
  // The signature covers the frame up to its body's end with its own field zero.
  const size_t length = wpa::kEapolHeaderLength + static_cast<size_t>(frame[2] << 8 | frame[3]);
  std::vector<uint8_t> signed_part(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
  std::fill_n(signed_part.begin() + kRc4SignatureOffset, descriptor.signature.size(), uint8_t{0});
  // HMAC-MD5 keyed with the MSK's second half.
  auto signature = wpa::EapolKeyMic(wpa::KeyVersion::kHmacMd5Rc4, msk.subspan(kMskHalf), signed_part);
  if (!signature || !wpa::EqualInConstantTime(*signature, descriptor.signature)) {
    result.outcome = wpa::Outcome::kBadMic;
    return result;
  }
  // Counters must strictly increase: an equal or lower counter is refused. The counter is stored
  // only once a key is accepted, so a rejected frame does not move the baseline.
  if (last_wep_replay_ && descriptor.replay_counter <= *last_wep_replay_) {
    result.outcome = wpa::Outcome::kReplayed;
    return result;
  }
  KeyToInstall key;
  const bool unicast = (descriptor.index & kUnicastFlag) != 0;
  key.kind = unicast ? 0 : 1;
  key.index = descriptor.index & ~kUnicastFlag;
  // Slots 0 to 3 only. Because key_length is at most 32 bytes, the copy below always stays within
  // the MSK's first half.
  if (key.index > 3 || descriptor.key_length == 0 || descriptor.key_length > kMaxWepKeyLength) {
    result.outcome = wpa::Outcome::kBadKeyData;
    return result;
  }
  if (descriptor.key.empty()) {
    // No key in the frame: the key is the start of the MSK's first half.
    key.key.assign(msk.begin(), msk.begin() + descriptor.key_length);
  } else {
    // The RC4 key is the descriptor's IV followed by the MSK's first half.
    std::vector<uint8_t> rc4_key(descriptor.iv.begin(), descriptor.iv.end());
    rc4_key.insert(rc4_key.end(), msk.begin(), msk.begin() + kMskHalf);
    auto plain = Rc4(rc4_key, descriptor.key);
    // A decrypted key shorter than key_length is refused; a longer one is cut to key_length.
    if (!plain || plain->size() < descriptor.key_length) {
      result.outcome = wpa::Outcome::kBadKeyData;
      return result;
    }
    key.key.assign(plain->begin(), plain->begin() + descriptor.key_length);
  }
  last_wep_replay_ = descriptor.replay_counter;
  (unicast ? unicast_wep_key_ : broadcast_wep_key_) = true;
  result.outcome = wpa::Outcome::kAccepted;
  result.keys.push_back(std::move(key));
  return result;
}

KeyNegotiation::Result KeyNegotiation::Receive(std::span<const uint8_t> frame) {
  // WEP mode bypasses the supplicant entirely.
  if (mode_ == NegotiationMode::kDynamicWep) return ReceiveWepKey(frame);
  Result result;
  if (!supplicant_) return result;
  // Cleared before and after the step, so each call returns only the keys installed for this
  // frame.
  installed_.clear();
  wpa::Step step = supplicant_->Receive(frame);
  result.outcome = step.outcome;
  result.reply = std::move(step.reply);
  result.keys = std::move(installed_);
  installed_.clear();
  return result;
}

bool KeyNegotiation::Established() const {
  if (mode_ == NegotiationMode::kDynamicWep) return unicast_wep_key_ && broadcast_wep_key_;
  // Outside WEP mode, this is true only when a supplicant exists and reports the established
  // state.
  return supplicant_ && supplicant_->State() == wpa::SupplicantState::kEstablished;
}

}  // namespace wlan::dot1x
