#include "key_negotiation.h"

#include <algorithm>

#include "wpa/wpa_ie.h"

namespace wlan::dot1x {
namespace {

constexpr size_t kWepKeyLength = 13;
constexpr size_t kMskLength = 64;

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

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
  if (wpa::ParseSecurityIe(setup_.own_element, element) != wpa::ParseStatus::kOk) return;
  // The program's codes come first; where they name no cipher of WPA, the station's own element decides.
  std::optional<wpa::Cipher> group = CipherOfCode(setup_.group_code);
  if (!group) group = wpa::CipherOfSuite(element.group_suite);
  std::optional<wpa::Cipher> pairwise =
      setup_.pairwise_code == 1 ? group : CipherOfCode(setup_.pairwise_code);
  if (!pairwise && !element.pairwise_suites.empty()) {
    uint8_t suite = element.pairwise_suites.front();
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
  config.nonce = [this] { return NextNonce(); };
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
  for (int i = 0; i < 8; ++i) key.push_back(static_cast<uint8_t>(setup_.nonce_seed >> (8 * i)));
  std::array<uint8_t, 8> counter{};
  ++nonce_counter_;
  for (int i = 0; i < 8; ++i) counter[i] = static_cast<uint8_t>(nonce_counter_ >> (8 * i));
  wpa::Nonce nonce{};
  if (auto bytes = wpa::Prf(key, "Init Counter", counter, nonce.size())) {
    std::copy(bytes->begin(), bytes->end(), nonce.begin());
  }
  return nonce;
}

std::vector<KeyToInstall> KeyNegotiation::TakeStartKeys() {
  if (mode_ != NegotiationMode::kDynamicWep || start_keys_taken_) return {};
  start_keys_taken_ = true;
  std::vector<uint8_t> data(setup_.own_address.begin(), setup_.own_address.end());
  data.insert(data.end(), setup_.ap_address.begin(), setup_.ap_address.end());
  auto bytes = wpa::Prf(std::span(setup_.key_material).first(kMskLength), "Simulated dynamic WEP keys", data,
                        2 * kWepKeyLength);
  if (!bytes) return {};
  std::vector<KeyToInstall> keys(2);
  keys[0].kind = 0;
  keys[0].index = 0;
  keys[0].key.assign(bytes->begin(), bytes->begin() + kWepKeyLength);
  keys[1].kind = 1;
  keys[1].index = 1;
  keys[1].key.assign(bytes->begin() + kWepKeyLength, bytes->end());
  return keys;
}

KeyNegotiation::Result KeyNegotiation::Receive(std::span<const uint8_t> frame) {
  Result result;
  if (!supplicant_) return result;
  installed_.clear();
  wpa::Step step = supplicant_->Receive(frame);
  result.outcome = step.outcome;
  result.reply = std::move(step.reply);
  result.keys = std::move(installed_);
  installed_.clear();
  return result;
}

bool KeyNegotiation::Established() const {
  if (mode_ == NegotiationMode::kDynamicWep) return start_keys_taken_;
  return supplicant_ && supplicant_->State() == wpa::SupplicantState::kEstablished;
}

}  // namespace wlan::dot1x
