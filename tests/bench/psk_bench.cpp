// Cost of the WPA key work the stand-in 802.1X library does on every connection: the passphrase hash
// dominates (4096 rounds of PBKDF2-HMAC-SHA1), the handshakes themselves are a few dozen HMACs.
#include <benchmark/benchmark.h>

#include <span>
#include <string_view>

#include "wpa/handshake.h"
#include "wpa/wpa_crypto.h"

namespace wlan::wpa {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void BM_PassphraseToPsk(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(PassphraseToPsk("correct horse battery", AsBytes("HomeNetwork")));
}
BENCHMARK(BM_PassphraseToPsk)->Unit(benchmark::kMillisecond);

NonceSource Counting(uint8_t tag) {
  return [tag, count = uint8_t{0}]() mutable {
    Nonce n{};
    n.fill(tag);
    n[31] = ++count;
    return n;
  };
}

// Message 1 to message 4 (and the WPA group handshake) between an access point and a station, PMK given.
void RunHandshake(benchmark::State& state, Protocol protocol, Cipher cipher) {
  const std::vector<uint8_t> ie = BuildSecurityIe(protocol, cipher, cipher, Akm::kPsk);
  AuthenticatorConfig a;
  a.protocol = protocol;
  a.pairwise = a.group = cipher;
  a.pmk.fill(0x11);
  a.own_address = {2, 0, 0, 0, 0, 1};
  a.station_address = {2, 0, 0, 0, 0, 2};
  a.ie = a.station_ie = ie;
  a.gtk.assign(TemporalKeyLength(cipher), 0x22);
  a.nonce = Counting(0xa0);
  SupplicantConfig s;
  s.protocol = protocol;
  s.pairwise = s.group = cipher;
  s.pmk = a.pmk;
  s.own_address = a.station_address;
  s.ap_address = a.own_address;
  s.ie = s.ap_ie = ie;
  s.nonce = Counting(0x50);
  for (auto _ : state) {
    Authenticator ap(a);
    Supplicant sta(s);
    std::vector<uint8_t> to_station = ap.Start().value_or(std::vector<uint8_t>{});
    while (!to_station.empty()) {
      Step answer = sta.Receive(to_station);
      if (answer.reply.empty()) break;
      to_station = ap.Receive(answer.reply).reply;
    }
    if (ap.State() != AuthenticatorState::kEstablished) state.SkipWithError("handshake did not complete");
  }
}

void BM_HandshakeRsnCcmp(benchmark::State& state) {
  RunHandshake(state, Protocol::kRsn, Cipher::kCcmp);
}
BENCHMARK(BM_HandshakeRsnCcmp)->Unit(benchmark::kMicrosecond);

void BM_HandshakeWpaTkip(benchmark::State& state) {
  RunHandshake(state, Protocol::kWpa, Cipher::kTkip);
}
BENCHMARK(BM_HandshakeWpaTkip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wlan::wpa
