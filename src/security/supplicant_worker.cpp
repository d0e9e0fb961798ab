/*
 * Runs 802.1X authentication and WPA/WPA2 key negotiation on one worker thread. Start stops the
 * service through KVStopWZCService unless its status reads 2, then launches ThreadProc. Stop
 * clears running_, joins the thread and restarts the service if Start stopped it. ThreadProc reads
 * the live settings once, picks a run from the authentication mode and calls RunLoop. Each RunLoop
 * pass runs EAP for the EAP runs, fills a Dot1xKeyContext and steps the library's key negotiation
 * until the link drops or running_ clears. The library reaches the worker only through two plain
 * callbacks that find it via g_active_worker, so InstallKey and ReadElement run on the worker
 * thread.
 */
#include "security/supplicant_worker.h"

#include <algorithm>
#include <cstring>

#include "adapter/apply.h"
#include "platform/little_endian.h"
#include "store/hex_text.h"

namespace wlan {
namespace {

// The library calls back through plain C functions without a context argument; at most one worker thread
// runs at a time, and this names it while it does.
std::atomic<SupplicantWorker*> g_active_worker{nullptr};

// Routes the library's key installs to the active worker; with no worker set, the key is dropped.
void WLAN_CDECL InstallKeyCallback(const uint8_t* rsc, const uint8_t* key, int32_t length, int32_t index,
                                   int32_t kind) {
  if (SupplicantWorker* worker = g_active_worker.load()) worker->InstallKey(rsc, key, length, index, kind);
}

int32_t WLAN_CDECL ReadElementCallback(int32_t element_id, uint8_t* out) {
  SupplicantWorker* worker = g_active_worker.load();
  // Returns -1 when no worker is active, the same value ReadElement gives without ReadOid.
  return worker ? worker->ReadElement(element_id, out) : -1;
}

// Same on every run; the library only needs it to be constant.
constexpr uint8_t kFixedContextValue[16] = {'W', 'l', 'a', 'n', 'U', 't', 'i', 'l',
                                            'i', 't', 'y', 'K', 'e', 'y', 'C', 'x'};

// Copies at most N - 1 characters and always ends with a zero byte, so longer text is cut:
// password[255] keeps at most 254 characters.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// Widened one character to one 16-bit unit, at most 127 characters, zero-ended.
std::vector<uint16_t> Widen(std::string_view text) {
  std::vector<uint16_t> wide;
  // Each byte becomes one unit by its unsigned value, so byte 0xE9 gives 0x00E9 and a multi-byte
  // character gives several units; a 200-character text gives 127 units plus the zero.
  for (size_t i = 0; i < text.size() && i < 127; ++i) wide.push_back(static_cast<unsigned char>(text[i]));
  wide.push_back(0);
  return wide;
}

// Maps a suite type byte from the RSN or WPA element to the key context's cipher code. Type 4
// gives kCipherCcmp (16) in either element, and type 3 gives CCMP for RSN and TKIP for WPA. A 0
// return, for an RSN pairwise type 0, tells DetectCiphers to reuse the group cipher.
uint32_t CipherCode(int suite_type, bool rsn, bool group) {
  switch (suite_type) {
    case 0:
      return group || !rsn ? kCipherNone : 0;  // an RSN pairwise "use group" takes the group code
    case 1:
      return kCipherWep40;
    case 2:
      return kCipherTkip;
    case 4:
      return kCipherCcmp;
    case 5:
      return kCipherWep104;
    default:  // 3 and anything newer
      return rsn ? kCipherCcmp : kCipherTkip;
  }
}

}  // namespace

SupplicantWorker::SupplicantWorker(AdapterAccess& access, const Dot1xLibrary* dot1x, WorkerHooks hooks,
                                   WorkerSettings settings)
    : a_(access), dot1x_(dot1x), hooks_(std::move(hooks)), settings_(std::move(settings)) {}

// Stops and joins the thread before the members it uses are destroyed.
SupplicantWorker::~SupplicantWorker() {
  StopSupplicantWorker();
}

void SupplicantWorker::StartSupplicantWorker() {
  // A worker that is still running has its thread joined first, since assigning to a joinable
  // std::thread terminates the program.
  if (running_.exchange(false)) {
    if (thread_.joinable()) a_.clock.JoinThread(thread_);
  }
  running_ = true;
  // The service is stopped unless the status query returns 2, and also when the query is missing;
  // the flag makes Stop start it again.
  if (!a_.lib.QueryWL_CheckWZCStatus || a_.lib.QueryWL_CheckWZCStatus(&a_.handle) != 2) {
    zero_config_stopped_ = true;
    if (a_.lib.KVStopWZCService) a_.lib.KVStopWZCService();
  }
  thread_ = a_.clock.StartThread([this] { ThreadProc(); });
}

void SupplicantWorker::StopSupplicantWorker() {
  // The exchange lets only one caller go on, so a second Stop, or the destructor after Stop, does
  // nothing.
  if (!running_.exchange(false)) return;
  if (thread_.joinable()) a_.clock.JoinThread(thread_);
  if (zero_config_stopped_) {
    zero_config_stopped_ = false;
    if (a_.lib.KVStartWZCService) a_.lib.KVStartWZCService();
  }
}

bool SupplicantWorker::Associated() {
  return a_.lib.QueryWL_ConnectState && a_.lib.QueryWL_ConnectState(&a_.handle) == 0;
}

// Example with kMinStepMs 100 and a 16 ms clock step: a step started at 1000 and back at 1040
// sleeps 60 ms; one back at 1090 leaves 10 ms, which is under the step, so no sleep.
void SupplicantWorker::PaceStep(uint64_t started) {
  const uint64_t elapsed = a_.clock.NowMs() - started;
  if (elapsed >= kMinStepMs) return;
  // A library call that waited the step out itself reads as a few milliseconds short on a clock that moves
  // in steps; waking up again for that remainder would only add a wake-up a step.
  const auto rest = static_cast<uint32_t>(kMinStepMs - elapsed);
  if (rest >= a_.clock.StepMs()) a_.clock.SleepMs(rest);
}

// Re-applies the stored authentication mode, WEP status and SSID, cut to kMaxSSIDLength, to the
// adapter in that order, with the SSID last.
void SupplicantWorker::Rejoin() {
  const int mode = a_.Mode();
  std::string ssid = a_.store.ReadLive(mode, stored::kSSID).substr(0, kMaxSSIDLength);
  ApplyAuthenticationMode(a_, a_.store.ReadLive(stored::kAuthenticationMode));
  ApplyWEPStatus(a_, a_.store.ReadLive(stored::kWEPStatus));
  ApplySSID(a_, {reinterpret_cast<const uint8_t*>(ssid.data()), ssid.size()});
}

void SupplicantWorker::ThreadProc() {
  // Set before the first library call so the callbacks reach this worker; it is cleared again on
  // the way out.
  g_active_worker = this;
  if (!Associated()) Rejoin();
  // The certificate export writes its files into the program's folder, so that folder becomes
  // current before PrepareCertificates runs.
  if (hooks_.enter_program_directory) hooks_.enter_program_directory();

  const int mode = a_.Mode();
  // The live values are read once per thread; a change in the store takes effect only after the
  // worker is started again.
  LiveValues live;
  live.ssid = a_.store.ReadLive(mode, stored::kSSID).substr(0, kMaxSSIDLength);
  live.authentication_mode = a_.store.ReadLive(stored::kAuthenticationMode);
  live.protocol = a_.store.ReadLive(stored::kDot1xProtocol);
  live.cert_subject = a_.store.ReadLive(mode, stored::kDot1xCertSubject);
  live.cert_issuer = a_.store.ReadLive(mode, stored::kDot1xCertIssuer);
  live.username = a_.store.ReadLive(mode, stored::kDot1xUsername);
  live.password = a_.store.ReadLive(mode, stored::kDot1xPassword);
  live.passphrase = a_.store.ReadLive(mode, stored::kDot1xPassphrase);
  live.validate_server_certificate = a_.store.ReadLive(stored::kDot1xValidateServerCertificate);

  std::optional<Run> run;
  // Modes 0 and 2 give dynamic WEP, 3 WPA-EAP, 4 and 5 WPA-PSK, 6 WPA2-EAP and 7 WPA2-PSK. Any
  // other mode leaves run empty and the thread ends at once.
  switch (live.authentication_mode) {
    case 0:
    case 2:
      run = Run::kDynamicWep;
      break;
    case 3:
      run = Run::kWpaEap;
      break;
    case 4:
    case 5:
      run = Run::kWpaPsk;
      break;
    case 6:
      run = Run::kWpa2Eap;
      break;
    case 7:
      run = Run::kWpa2Psk;
      break;
    default:
      break;
  }
  // Without the 802.1X library there is nothing to run.
  if (run && dot1x_) {
    const bool eap = *run == Run::kDynamicWep || *run == Run::kWpaEap || *run == Run::kWpa2Eap;
    if (eap) {
      // Protocol 0 is EAP-TLS and 1 is PEAP, matching FillConfig's method texts; any other
      // protocol, or a failed certificate export, runs nothing.
      if ((live.protocol == 0 || live.protocol == 1) && PrepareCertificates(live, live.protocol == 0))
        RunLoop(*run, live, live.protocol == 0, {}, 0, {});
      // A run stopped before the library read the key leaves no key behind either.
      DiscardPrivateKey();
    } else {
      std::string passphrase = live.passphrase;
      std::array<uint8_t, 32> psk{};
      int format = 0;
      // A 64-character passphrase is read as 32 hex-coded bytes and used as the PMK itself (format
      // 1). A length outside 8 to 63 swaps in the configured fallback. Otherwise the passphrase is
      // kept for the library to derive the PMK (format 0).
      if (passphrase.size() == 64) {
        HexTextToBytes(passphrase, psk);
        format = 1;
      } else if (passphrase.size() < 8 || passphrase.size() > 63) {
        passphrase = settings_.fallback_passphrase;
      }
      a_.store.WriteLive(mode, stored::kDot1xPassphraseFormat, format);
      RunLoop(*run, live, false, passphrase, format, psk);
      // The local copies of passphrase and PSK are wiped once the run ends.
      std::fill(passphrase.begin(), passphrase.end(), '\0');
      std::fill(psk.begin(), psk.end(), uint8_t{0});
    }
  }
  g_active_worker = nullptr;
}

bool SupplicantWorker::PrepareCertificates(const LiveValues& live, bool tls) {
  std::vector<uint16_t> subject = Widen(live.cert_subject);
  std::vector<uint16_t> issuer = Widen(live.cert_issuer);
  if (tls) {
    if (dot1x_->genMyCertFile(subject.data(), issuer.data()) != 0) {
      if (hooks_.show_message) hooks_.show_message(kExportKeyMessage);
      return false;
    }
    // Set only after a successful export, so DiscardPrivateKey removes the file even when
    // genMySSLFile then fails.
    private_key_exported_ = true;
    if (hooks_.restrict_file) hooks_.restrict_file(kPrivateKeyFile);
    return dot1x_->genMySSLFile() == 0;
  }
  // PEAP needs only the root certificate files, and both calls must return 0.
  return dot1x_->genROOTCertFile(subject.data(), issuer.data()) == 0 && dot1x_->genROOTSSLFile() == 0;
}

void SupplicantWorker::DiscardPrivateKey() {
  if (!private_key_exported_) return;
  private_key_exported_ = false;
  if (hooks_.remove_file) hooks_.remove_file(kPrivateKeyFile);
}

void SupplicantWorker::FillConfig(Dot1xConfig& c, const LiveValues& live, bool tls) const {
  // Zeroed first, since the record must hold zeros in every byte the texts leave unused.
  std::memset(&c, 0, sizeof(c));
  CopyText(c.identity, live.username);
  // EAP-TLS passes the private-key file's password from the settings; PEAP passes the user's own
  // password and repeats the user name as inner identity.
  CopyText(c.password, tls ? settings_.private_key_password : live.password);
  CopyText(c.ca_file, "caroot.pem");
  if (tls) {
    CopyText(c.client_cert_file, "Kavrin.pem");
    CopyText(c.private_key_file, "Kavrin_key.pem");
  }
  CopyText(c.eap_type, "EAP");
  CopyText(c.method, tls ? "TLS" : "PEAP");
  c.fragment_size = 1398;
  CopyText(c.random_file, ".rand");
  if (!tls) {
    CopyText(c.inner_method, "MS-CHAPv2");
    CopyText(c.inner_identity, live.username);
  }
  // Only the low byte is kept: 1 stays 1, and 257 would also become 1.
  c.validate_server_cert = static_cast<uint8_t>(live.validate_server_certificate & 0xFF);
}

void SupplicantWorker::RunLoop(Run run, const LiveValues& live, bool tls, const std::string& passphrase,
                               int format, const std::array<uint8_t, 32>& psk) {
  const bool eap = run == Run::kDynamicWep || run == Run::kWpaEap || run == Run::kWpa2Eap;
  const bool wpa2 = run == Run::kWpa2Eap || run == Run::kWpa2Psk;
  // Fixed for the whole run; InstallKey reads it to choose between the WEP and the general key
  // message.
  dynamic_wep_ = run == Run::kDynamicWep;
  pmk_cache_.clear();
  bool library_used = false;
  Dot1xKeyContext context{};
  Dot1xConfig config{};

  // Each pass waits for the link, authenticates if the run is EAP, fills a fresh key context and
  // negotiates keys until the link drops. Only running_ clearing, or a failed key export, ends the
  // loop.
  while (running_) {
    int waits = 0;
    bool associated = Associated();
    // Waits up to kLinkWaits * kLinkWaitMs = 50 * 100 ms = 5 s for association, checking running_
    // every 100 ms. If still unassociated, the settings are applied again and the wait starts
    // over.
    while (running_ && !associated && waits < kLinkWaits) {
      a_.clock.SleepMs(kLinkWaitMs);
      ++waits;
      associated = Associated();
    }
    if (!running_) break;
    if (!associated) {
      Rejoin();
      continue;
    }

    Bssid own_mac{};
    Bssid bssid{};
    if (a_.lib.GetNICAdapterMAC) a_.lib.GetNICAdapterMAC(&a_.handle, own_mac.data());
    // Set once a pass gets past the link wait, so Shutdown_Dot1x_Module runs only when some pass
    // got this far.
    library_used = true;
    if (a_.lib.QueryWL_BSSID) a_.lib.QueryWL_BSSID(&a_.handle, bssid.data());

    KeyMaterial key{};
    if (eap) {
      // The key file is exported again for each start over: it never outlives the call that reads it.
      if (tls && !private_key_exported_ && !PrepareCertificates(live, tls)) break;
      FillConfig(config, live, tls);
      // do_eapol_init is handed the config naming the exported key file, and the file is removed
      // right after.
      dot1x_->do_eapol_init(&a_.handle, 0, own_mac.data(), bssid.data(), &config);
      DiscardPrivateKey();
      bool authenticated = false;
      // Up to kEapRunCalls (402) run calls, each paced to kMinStepMs, so one attempt lasts roughly
      // 40 s before giving up; a nonzero return means authenticated.
      for (int calls = 0; running_ && calls < kEapRunCalls && !authenticated; ++calls) {
        const uint64_t started = a_.clock.NowMs();
        authenticated = dot1x_->do_eapol_run() != 0;
        if (!authenticated) PaceStep(started);
      }
      // Halted whether or not authentication succeeded.
      dot1x_->do_eapol_halt();
      if (!running_) break;
      if (!authenticated) {
        // A WPA2 run that lost the link waits for it again instead.
        if (!wpa2 || Associated()) Rejoin();
        continue;
      }
      // The 128 bytes of derived key material; its first 32 become the PMK below.
      dot1x_->Get_EAP_Derived_Key(key.data());
    }

    // Zeroed each pass, so ciphers DetectCiphers cannot read stay 0, as do all ciphers in the
    // dynamic WEP run.
    std::memset(&context, 0, sizeof(context));
    if (!dynamic_wep_) DetectCiphers(context, wpa2);
    // For WPA2-EAP, an all-zero derived key is replaced by the one cached for this BSSID, and the
    // cache is updated.
    if (run == Run::kWpa2Eap) PmkCacheStep(bssid, key);
    std::memcpy(context.own_mac, own_mac.data(), 6);
    context.install_key = InstallKeyCallback;
    // The PEAP run with dynamic WEP keys has no element to read.
    context.read_element = dynamic_wep_ && !tls ? nullptr : ReadElementCallback;
    std::memcpy(context.fixed_value, kFixedContextValue, sizeof(kFixedContextValue));
    if (eap) {
      std::memcpy(context.eap_key_material, key.data(), key.size());
      std::memcpy(context.pmk, key.data(), sizeof(context.pmk));
    } else if (format == 1) {
      std::memcpy(context.pmk, psk.data(), sizeof(context.pmk));
    } else {
      // The library derives the PMK from the passphrase and SSID with 4096 iterations.
      dot1x_->Get_PSK_Key_32byte(passphrase.c_str(), reinterpret_cast<const uint8_t*>(live.ssid.data()),
                                 static_cast<int32_t>(live.ssid.size()), 4096, context.pmk,
                                 sizeof(context.pmk));
    }
    // The derived key is wiped once it has been copied into the context.
    std::fill(key.begin(), key.end(), uint8_t{0});

    if (wpa2) {
      std::array<uint8_t, kPmkidSize> pmkid{};
      dot1x_->Get_PMKID(context.pmk, bssid.data(), own_mac.data(), pmkid.data());
      // The PMKID message is 32 bytes: length 32 at byte 0, count 1 at byte 4, BSSID at bytes 8 to
      // 13, PMKID at bytes 14 to 29 and two zero bytes.
      std::array<uint8_t, 32> message{};
      PutLe32(&message[0], 32);
      PutLe32(&message[4], 1);
      std::memcpy(&message[8], bssid.data(), 6);
      std::memcpy(&message[14], pmkid.data(), pmkid.size());
      if (a_.lib.WriteOid) a_.lib.WriteOid(&a_.handle, WLAN_OID_PMKID, message.data(), 32);
    }

    dot1x_->do_key_negotiation_init(&a_.handle, &context);
    // Only the PSK runs call do_eapol_start here; the EAP runs already went through do_eapol_init
    // and do_eapol_run.
    if (!eap) dot1x_->do_eapol_start(bssid.data(), own_mac.data());
    // Negotiation steps repeat, each paced to kMinStepMs, until running_ clears or the link drops.
    // A dropped link re-applies the settings, and the outer loop then waits for the link again.
    while (running_) {
      const uint64_t started = a_.clock.NowMs();
      dot1x_->do_key_negotiation_run(&context);
      if (!Associated()) {
        Rejoin();
        break;
      }
      PaceStep(started);
    }
  }
  // Called once per run, after the last pass, and only if some pass reached the library.
  if (library_used) dot1x_->Shutdown_Dot1x_Module();
  // Key material does not outlive the run.
  std::memset(&context, 0, sizeof(context));
  std::memset(&config, 0, sizeof(config));
  pmk_cache_.clear();
}

void SupplicantWorker::DetectCiphers(Dot1xKeyContext& context, bool rsn) {
  std::array<uint8_t, kElementOutSize> element{};
  const int32_t id = rsn ? 0x30 : 0xDD;
  ReadElement(id, element.data());
  // A missing element leaves the buffer's first byte zero, so the ciphers stay as zeroed.
  if (element[0] != id) return;
  const size_t size = 2 + element[1];
  // In the RSN element, the group suite's type is at byte 7, the pairwise count at bytes 8 and 9
  // and the first pairwise type at byte 13. The WPA vendor element has OUI, type and version in
  // front, which moves these to 11, 12 and 13, and 17. Each read is checked against size, the
  // element's 2 + length bytes.
  const size_t group_at = rsn ? 7 : 11, count_at = rsn ? 8 : 12, pairwise_at = rsn ? 13 : 17;
  if (group_at >= size) return;
  context.group_cipher = CipherCode(element[group_at], rsn, true);
  if (count_at + 1 >= size) return;
  // The count is little-endian, so bytes 01 00 give 1; with zero pairwise suites only the group
  // cipher is set.
  const int count = element[count_at] | element[count_at + 1] << 8;
  if (count == 0 || pairwise_at >= size) return;
  const uint32_t pairwise = CipherCode(element[pairwise_at], rsn, false);
  // An RSN pairwise type 0, for which CipherCode returns 0, reuses the group cipher.
  context.pairwise_cipher = pairwise == 0 ? context.group_cipher : pairwise;
}

void SupplicantWorker::PmkCacheStep(const Bssid& bssid, KeyMaterial& key) {
  auto cached =
      std::find_if(pmk_cache_.begin(), pmk_cache_.end(), [&](const auto& e) { return e.first == bssid; });
  const bool all_zero = std::all_of(key.begin(), key.end(), [](uint8_t b) { return b == 0; });
  // An all-zero key from the library is replaced with the one cached for this BSSID, if there is
  // one.
  if (all_zero && cached != pmk_cache_.end()) key = cached->second;
  // The key is stored under its BSSID. When the cache already holds 16 entries, a new BSSID clears
  // the whole cache instead of being added, and it is added on its next pass.
  if (cached != pmk_cache_.end()) {
    cached->second = key;
  } else if (pmk_cache_.size() < kPmkCacheEntries) {
    pmk_cache_.emplace_back(bssid, key);
  } else {
    pmk_cache_.clear();
  }
}

void SupplicantWorker::InstallKey(const uint8_t* rsc, const uint8_t* key, int32_t length, int32_t index,
                                  int32_t kind) {
  // No key is longer than a 256-bit WEP key's 29 bytes or a TKIP key's 32.
  if (!key || length < 0 || length > 64 || !a_.lib.WriteOid) return;
  const size_t k = static_cast<size_t>(length);
  // The dynamic WEP message is k + 15 bytes: total length, key index with bit 31 set for a
  // pairwise key, key length, then the key at byte 12. A 13-byte key gives 28 bytes.
  if (dynamic_wep_) {
    std::vector<uint8_t> message(k + 15, 0);
    PutLe32(&message[0], static_cast<uint32_t>(k + 15));
    PutLe32(&message[4], static_cast<uint32_t>(index) | (kind == kKeyKindPairwise ? 0x80000000u : 0));
    PutLe32(&message[8], static_cast<uint32_t>(k));
    std::memcpy(&message[12], key, k);
    a_.lib.WriteOid(&a_.handle, WLAN_OID_ADD_WEP, message.data(), static_cast<int32_t>(message.size()));
    std::fill(message.begin(), message.end(), uint8_t{0});
    return;
  }
  // The general key message is k + 39 bytes: total length, index word, key length, the current
  // BSSID at byte 12, the 8-byte RSC at byte 24 and the key at byte 32. A 32-byte key gives 71
  // bytes.
  std::vector<uint8_t> message(k + 39, 0);
  PutLe32(&message[0], static_cast<uint32_t>(k + 39));
  // Pairwise keys get 0xE0000000, group keys 0x20000000 plus their index, and any other kind
  // 0x20000000.
  uint32_t index_word = 0x20000000u;
  if (kind == kKeyKindPairwise) index_word = 0xE0000000u;
  if (kind == kKeyKindGroup) index_word = 0x20000000u + static_cast<uint32_t>(index);
  PutLe32(&message[4], index_word);
  PutLe32(&message[8], static_cast<uint32_t>(k));
  if (a_.lib.QueryWL_BSSID) a_.lib.QueryWL_BSSID(&a_.handle, &message[12]);
  if (rsc) std::memcpy(&message[24], rsc, 8);
  std::memcpy(&message[32], key, k);
  a_.lib.WriteOid(&a_.handle, WLAN_OID_ADD_KEY, message.data(), static_cast<int32_t>(message.size()));
  // The buffer held key bytes, so it is wiped before it is freed.
  std::fill(message.begin(), message.end(), uint8_t{0});
}

int32_t SupplicantWorker::ReadElement(int32_t element_id, uint8_t* out) {
  std::array<uint8_t, kAssociationInfoSize> info{};
  if (!a_.lib.ReadOid) return -1;
  const int32_t result = a_.lib.ReadOid(&a_.handle, WLAN_OID_ASSOCIATION_INFORMATION, info.data(),
                                        static_cast<int32_t>(info.size()));
  if (result != 0) return result;
  // The offsets come from the driver: the walk stays inside the buffer whatever they say.
  const uint32_t request = GetLe32(&info[20]);
  const uint32_t response = GetLe32(&info[36]);
  if (request >= info.size() || response < request) return 0;
  size_t position = request;
  // end is one past response, capped at the buffer size; with request 40 and response 60, the walk
  // covers bytes 40 to 60.
  const size_t end = std::min<size_t>(static_cast<size_t>(response) + 1, info.size());
  while (end - position > 1) {
    const size_t body = info[position + 1];
    // A match is copied with its id, length and body plus a zero byte, but only when the body fits
    // inside info. The walk goes on after a match, so a later element with the same id overwrites
    // an earlier one.
    if (info[position] == static_cast<uint8_t>(element_id) && position + 2 + body <= info.size()) {
      std::memcpy(out, &info[position], 2 + body);
      out[2 + body] = 0;
    }
    position += 2 + body;
    if (position >= end) return 0;
  }
  // Returns 0 when an element reaches end or the offsets are out of range, 1 when a single byte is
  // left before end, ReadOid's result when it fails and -1 without ReadOid.
  return static_cast<int32_t>(end - position);
}

}  // namespace wlan
