// Dynamic WEP key frames come from the air: any bytes must parse within their bounds, and a key is installed
// only from a frame that carries the right signature, once.
//
// Input: one control byte, then the frame. Control bit 0: sign the frame with the session's key material
// first, so that the checks behind the signature are reached. The rest of the input is also read as the
// access point's EAP verdict.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "dot1x/eap_offer.h"
#include "dot1x/key_negotiation.h"
#include "wpa/eapol_key.h"

namespace {

using namespace wlan::dot1x;
namespace wpa = wlan::wpa;

void Check(bool condition) {
  if (!condition) std::abort();
}

void Sign(std::vector<uint8_t>& frame, std::span<const uint8_t> key_material) {
  wpa::EapolHeader header;
  if (wpa::ParseEapolHeader(frame, header) != wpa::ParseStatus::kOk) return;
  size_t length = wpa::kEapolHeaderLength + header.body_length;
  if (length < kRc4SignatureOffset + 16) return;
  std::vector<uint8_t> body(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
  std::fill_n(body.begin() + kRc4SignatureOffset, 16, uint8_t{0});
  auto signature = wpa::EapolKeyMic(wpa::KeyVersion::kHmacMd5Rc4, key_material.subspan(32, 32), body);
  if (signature) std::copy(signature->begin(), signature->end(), frame.begin() + kRc4SignatureOffset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool sign = (data[0] & 1) != 0;
  std::vector<uint8_t> frame(data + 1, data + size);

  NegotiationSetup setup;
  for (size_t i = 0; i < setup.key_material.size(); ++i)
    setup.key_material[i] = static_cast<uint8_t>(i * 7 + 1);
  KeyNegotiation negotiation(setup);
  Check(negotiation.Mode() == NegotiationMode::kDynamicWep);
  if (sign) Sign(frame, setup.key_material);

  KeyNegotiation::Result result = negotiation.Receive(frame);
  Check(result.reply.empty());
  if (result.outcome == wpa::Outcome::kAccepted) {
    // Only a frame signed under the session's key material.
    std::vector<uint8_t> resigned = frame;
    Sign(resigned, setup.key_material);
    Check(resigned == frame);
    Check(result.keys.size() == 1);
    const KeyToInstall& key = result.keys.front();
    Check(!key.key.empty() && key.key.size() <= 32 && key.index >= 0 && key.index <= 3);
    Check(key.kind == 0 || key.kind == 1);
    // The same frame again is a replay.
    Check(negotiation.Receive(frame).outcome == wpa::Outcome::kReplayed);
  } else {
    Check(result.keys.empty());
  }

  if (auto verdict = ParseEapVerdict(std::span(data + 1, size - 1))) {
    Check(verdict->key_material.size() + 8 <= size - 1);
    Check(verdict->reason.size() + verdict->key_material.size() + 8 <= size - 1);
  }
  return 0;
}
