// EAPOL frames come from the air: any bytes must parse within their bounds, and neither side of the handshake
// may accept a MIC-protected frame whose MIC it could not have checked, or answer a frame it rejected.
//
// Input: one control byte, then the frame. Control bits 0-1 pick the protocol and ciphers, bits 2-3 how far
// the handshake between a real access point and station got before the frame arrives, bit 4 whether the
// frame is signed with the PTK of that exchange first (so that the checks behind the MIC are reached).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "wpa/eapol_key.h"
#include "wpa/handshake.h"
#include "wpa/wpa_ie.h"

namespace {

using namespace wlan::wpa;

struct Combination {
  Protocol protocol;
  Cipher pairwise;
  Cipher group;
};

constexpr Combination kCombinations[] = {
    {Protocol::kWpa, Cipher::kTkip, Cipher::kTkip},
    {Protocol::kWpa, Cipher::kCcmp, Cipher::kTkip},
    {Protocol::kRsn, Cipher::kCcmp, Cipher::kCcmp},
    {Protocol::kRsn, Cipher::kTkip, Cipher::kTkip},
};

void Check(bool condition) {
  if (!condition) std::abort();
}

NonceSource Counting(uint8_t tag) {
  return [tag, count = uint8_t{0}]() mutable {
    Nonce n{};
    n.fill(tag);
    n[31] = ++count;
    return n;
  };
}

void CheckParsers(std::span<const uint8_t> bytes) {
  EapolHeader header;
  if (ParseEapolHeader(bytes, header) == ParseStatus::kOk) {
    Check(header.body_length + kEapolHeaderLength <= bytes.size());
  }
  EapolKeyFrame frame;
  if (ParseEapolKey(bytes, frame) == ParseStatus::kOk) {
    // Fields written back give the frame again whenever the key data fills the body.
    if (frame.key_data.size() + kKeyDescriptorLength == header.body_length) {
      const std::vector<uint8_t> again = SerializeEapolKey(frame);
      Check(again.size() == kEapolHeaderLength + header.body_length);
      Check(std::equal(again.begin(), again.end(), bytes.begin()));
    }
    KeyDataElements elements;
    if (ParseKeyData(frame.key_data, elements) == ParseStatus::kOk && elements.gtk) {
      Check(!elements.gtk->key.empty() && elements.gtk->key.size() <= 32);
    }
  }
  KeyDataElements elements;
  ParseKeyData(bytes, elements);
  SecurityIe ie;
  if (ParseSecurityIe(bytes, ie) == ParseStatus::kOk) Check(bytes.size() >= 2u + bytes[1]);
}

// An access point and a station with the same PMK, run up to a stage of their handshake.
struct Exchange {
  explicit Exchange(const Combination& c) {
    const std::vector<uint8_t> ie = BuildSecurityIe(c.protocol, c.group, c.pairwise, Akm::kPsk);
    AuthenticatorConfig a;
    a.protocol = c.protocol;
    a.pairwise = c.pairwise;
    a.group = c.group;
    a.pmk.fill(0x5c);
    a.own_address = {0x02, 0, 0, 0, 0, 1};
    a.station_address = {0x02, 0, 0, 0, 0, 2};
    a.ie = a.station_ie = ie;
    a.gtk.assign(TemporalKeyLength(c.group), 0x47);
    a.nonce = Counting(0xa5);
    SupplicantConfig s;
    s.protocol = c.protocol;
    s.pairwise = c.pairwise;
    s.group = c.group;
    s.pmk = a.pmk;
    s.own_address = a.station_address;
    s.ap_address = a.own_address;
    s.ie = s.ap_ie = ie;
    s.nonce = Counting(0x3c);
    ap.emplace(a);
    sta.emplace(s);
    pmk = a.pmk;
    aa = a.own_address;
    spa = a.station_address;
    tk_length = TemporalKeyLength(c.pairwise);
  }

  // Each round delivers the access point's last frame to the station and the answer back; the access
  // point's next frame stays undelivered. 0: message 1 sent; 1: message 3 sent; 2: message 4 received (WPA:
  // group message 1 sent); 3: WPA group handshake done.
  void RunTo(int rounds) {
    std::vector<uint8_t> to_station = ap->Start().value_or(std::vector<uint8_t>{});
    for (int round = 0; round < rounds && !to_station.empty(); ++round) {
      Step answer = sta->Receive(to_station);
      EapolKeyFrame m1, m2;
      if (round == 0 && ParseEapolKey(to_station, m1) == ParseStatus::kOk &&
          ParseEapolKey(answer.reply, m2) == ParseStatus::kOk) {
        ptk = DerivePtk(pmk, aa, spa, m1.nonce, m2.nonce, tk_length);
      }
      to_station = ap->Receive(answer.reply).reply;
    }
  }

  std::optional<Authenticator> ap;
  std::optional<Supplicant> sta;
  std::optional<Ptk> ptk;
  Pmk pmk{};
  MacAddress aa{};
  MacAddress spa{};
  size_t tk_length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  std::vector<uint8_t> frame(data + 1, data + size);
  CheckParsers(frame);

  const Combination& combination = kCombinations[control & 0x03];
  Exchange exchange(combination);
  exchange.RunTo((control >> 2) & 0x03);
  const bool signed_frame = (control & 0x10) != 0 && exchange.ptk &&
                            SignEapolKey(frame, KeyVersionFor(combination.pairwise), exchange.ptk->kck);

  EapolKeyFrame key;
  const bool has_mic = ParseEapolKey(frame, key) == ParseStatus::kOk && key.Has(kKeyInfoMic);
  for (const Step& step : {exchange.sta->Receive(frame), exchange.ap->Receive(frame)}) {
    if (step.outcome != Outcome::kAccepted) Check(step.reply.empty());
    if (step.outcome == Outcome::kAccepted && has_mic) Check(signed_frame);
    if (!step.reply.empty()) {
      EapolKeyFrame reply;
      Check(ParseEapolKey(step.reply, reply) == ParseStatus::kOk);
    }
  }
  return 0;
}
