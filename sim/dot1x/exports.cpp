// The exports of the stand-in 802.1X library. State is process-wide, as the C interface has no handle: one
// EAP authentication and one key negotiation at a time, guarded by one mutex that is never held while this
// library waits or calls out (the adapter, the program's callbacks), so that a thread of the program calling
// in meanwhile is never stuck behind a sleeper.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "adapter_link.h"
#include "certificates.h"
#include "eap_offer.h"
#include "key_negotiation.h"
#include "security/dot1x_abi.h"
#include "wpa/eapol_key.h"
#include "wpa/wpa_crypto.h"
#include "wpa/wpa_ie.h"

#ifdef _WIN32
#define WLAN_DOT1X_API __declspec(dllexport)
#else
#define WLAN_DOT1X_API __attribute__((visibility("default")))
#endif

#define WLAN_DOT1X_FAULT(name) \
  if (std::optional<int32_t> failed = wlan::dot1x::Fault(name); failed) return *failed

extern "C" {
#define WLAN_DECLARE_EXPORT(ret, name, params) WLAN_DOT1X_API ret WLAN_CDECL name params;
WLAN_DOT1X_EXPORTS(WLAN_DECLARE_EXPORT)
#undef WLAN_DECLARE_EXPORT
}

namespace wlan::dot1x {
namespace {

// A fault the scenario or a script set on the export (`fail do_eapol_run`), through the adapter stand-in
// that holds the faults: the failure value is -1 unless the fault names one.
std::optional<int32_t> Fault(const char* name) {
  int32_t value = -1;
  if (DudivoSim_OtherCall(name, &value) == 0) return std::nullopt;
  return value;
}

// The longest a run or step call waits; the program checks its stop flag between calls.
constexpr uint32_t kStepBudgetMs = 100;
// Between two looks at the access point while nothing came.
constexpr uint32_t kPollMs = 20;
// Bounds a call even with a clock that does not move.
constexpr int kMaxLooksPerStep = 32;

constexpr size_t kMaxFrameBytes = 4096;
constexpr size_t kMaxStoreBytes = 1 << 20;
constexpr size_t kMaxVerdictBytes = 4096;
// An element, its length and the zero byte the read-element callback adds.
constexpr size_t kElementBufferSize = 2 + 255 + 1 + 64;

constexpr const char* kRootFile = "caroot.pem";
constexpr const char* kClientFile = "Kavrin.pem";
constexpr const char* kClientKeyFile = "Kavrin_key.pem";
constexpr const char* kRandomFile = ".rand";
constexpr size_t kRandomFileBytes = 1024;

// Results of the export calls.
constexpr int32_t kExportNotExportable = 1;
constexpr int32_t kExportNotFound = 2;
constexpr int32_t kExportWriteFailed = 3;

enum class EapPhase { kIdle, kOffer, kAwaitVerdict, kSucceeded, kFailed };

struct Library {
  std::mutex mutex;

  uint64_t eap_generation = 0;
  EapPhase eap_phase = EapPhase::kIdle;
  AdapterHandle eap_handle{};
  std::string offer;
  std::array<uint8_t, kEapKeyMaterialSize> derived{};

  std::optional<wpa::MacAddress> ap_address;  // from do_eapol_init or do_eapol_start

  uint64_t key_generation = 0;
  bool keys_active = false;
  AdapterHandle key_handle{};
  NegotiationSetup setup;
  std::unique_ptr<KeyNegotiation> negotiation;
};

// Never destroyed: the program may still call in while the process ends.
Library& State() {
  static Library* library = new Library;
  return *library;
}

uint64_t NowMs() {
  return DudivoSim_NowMs();
}
void SleepMs(uint32_t ms) {
  if (ms > 0) DudivoSim_SleepMs(ms);
}

// Sleeps what is left of a step's budget.
void SleepRest(uint64_t start) {
  uint64_t elapsed = NowMs() - start;
  if (elapsed < kStepBudgetMs) SleepMs(static_cast<uint32_t>(kStepBudgetMs - elapsed));
}

wpa::MacAddress MacOf(const uint8_t* bytes) {
  wpa::MacAddress mac{};
  std::copy_n(bytes, mac.size(), mac.begin());
  return mac;
}

std::vector<Certificate> ReadStores() {
  std::vector<uint8_t> payload;
  if (ReadPayload(nullptr, WLAN_SIM_OID_CERTIFICATES, payload, 16384, kMaxStoreBytes, true) != 0) return {};
  return ParseStoreText(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

int32_t FillCertificateRows(uint8_t* rows, bool personal) {
  if (!rows) return 0;
  int32_t count = 0;
  for (const Certificate& certificate : ReadStores()) {
    if (certificate.personal != personal) continue;
    if (count == kCertRows) break;
    WriteRow(std::span(rows + static_cast<size_t>(count) * kCertRowSize, kCertRowSize), certificate);
    ++count;
  }
  return count;
}

bool WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int32_t WriteCertificateFile(const char* name, const Certificate& certificate) {
  ExportedFile file;
  file.subject = certificate.subject;
  file.issuer = certificate.issuer;
  return WriteFile(name, FormatExportedFile(file)) ? 0 : kExportWriteFailed;
}

int32_t WriteRandomFile() {
  std::array<uint8_t, 8> now{};
  uint64_t ms = NowMs();
  for (size_t i = 0; i < now.size(); ++i) now[i] = static_cast<uint8_t>(ms >> (8 * i));
  const std::string_view seed = "simulated random seed";
  auto bytes = wpa::Prf(std::span(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), "Random file",
                        now, kRandomFileBytes);
  if (!bytes) return kExportWriteFailed;
  return WriteFile(kRandomFile, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
             ? 0
             : kExportWriteFailed;
}

// The station's own WPA or RSN element, as the program reads it from the association request.
std::vector<uint8_t> ReadOwnElement(Dot1xReadElementFn read_element) {
  if (!read_element) return {};
  for (uint8_t id : {wpa::kRsnElementId, wpa::kWpaElementId}) {
    std::array<uint8_t, kElementBufferSize> out{};
    read_element(id, out.data());
    if (out[0] != id || out[1] == 0) continue;
    std::vector<uint8_t> element(out.begin(), out.begin() + 2 + out[1]);
    wpa::SecurityIe parsed;
    // Another vendor's element under 0xDD is no WPA element.
    if (wpa::ParseSecurityIe(element, parsed) == wpa::ParseStatus::kOk) return element;
  }
  return {};
}

void Install(const Dot1xKeyContext* context, const std::vector<KeyToInstall>& keys) {
  if (!context->install_key) return;
  for (const KeyToInstall& key : keys) {
    context->install_key(key.rsc ? key.rsc->data() : nullptr, key.key.data(),
                         static_cast<int32_t>(key.key.size()), key.index, key.kind);
  }
}

// Waits up to a step's budget for the access point's verdict; 1 once it accepted the station.
int32_t AwaitVerdict(Library& state, uint64_t generation, AdapterHandle handle) {
  uint64_t start = NowMs();
  for (int look = 0; look < kMaxLooksPerStep; ++look) {
    std::vector<uint8_t> payload;
    int32_t result = ReadPayload(&handle, WLAN_SIM_OID_EAP_RESULT, payload, 1024, kMaxVerdictBytes, true);
    if (result < 0) {
      // The access point forgot the station (link lost, adapter gone): offer again once it is back.
      {
        std::lock_guard lock(state.mutex);
        if (state.eap_generation == generation) state.eap_phase = EapPhase::kOffer;
      }
      SleepRest(start);
      return 0;
    }
    std::optional<EapVerdict> verdict = result == 0 ? ParseEapVerdict(payload) : std::nullopt;
    if (verdict && verdict->status != EapStatus::kPending) {
      const bool success = verdict->status == EapStatus::kSuccess;
      std::lock_guard lock(state.mutex);
      if (state.eap_generation != generation) return 0;
      state.eap_phase = success ? EapPhase::kSucceeded : EapPhase::kFailed;
      state.derived.fill(0);
      if (success) {
        std::copy_n(verdict->key_material.begin(),
                    std::min(verdict->key_material.size(), state.derived.size()), state.derived.begin());
      }
      return success ? 1 : 0;
    }
    uint64_t elapsed = NowMs() - start;
    if (elapsed >= kStepBudgetMs) break;
    SleepMs(static_cast<uint32_t>(std::min<uint64_t>(kPollMs, kStepBudgetMs - elapsed)));
  }
  return 0;
}

}  // namespace
}  // namespace wlan::dot1x

using namespace wlan::dot1x;
namespace wpa = wlan::wpa;

int32_t WLAN_CDECL getMyCertList(uint8_t* rows) {
  WLAN_DOT1X_FAULT("getMyCertList");
  return FillCertificateRows(rows, true);
}

int32_t WLAN_CDECL getROOTCertList(uint8_t* rows) {
  WLAN_DOT1X_FAULT("getROOTCertList");
  return FillCertificateRows(rows, false);
}

int32_t WLAN_CDECL getMyCertSubjectAltName(const char* subject, const char* issuer, char* out) {
  WLAN_DOT1X_FAULT("getMyCertSubjectAltName");
  if (!subject || !issuer || !out) return -1;
  auto out_bytes = std::span(reinterpret_cast<uint8_t*>(out), kSubjectAltNameSize);
  Pieces wanted_subject = ReadPieces(std::span(reinterpret_cast<const uint8_t*>(subject), kCertTextSize));
  Pieces wanted_issuer = ReadPieces(std::span(reinterpret_cast<const uint8_t*>(issuer), kCertTextSize));
  for (const Certificate& certificate : ReadStores()) {
    if (!certificate.personal) continue;
    // Compare as the program holds them: the first bytes of a row.
    std::array<uint8_t, kCertRowSize> row{};
    WriteRow(row, certificate);
    if (ReadPieces(std::span(row).first(kCertTextSize)) == wanted_subject &&
        ReadPieces(std::span(row).subspan(kCertIssuerOffset, kCertTextSize)) == wanted_issuer) {
      WritePieces(out_bytes, certificate.alt_name);
      return 0;
    }
  }
  WritePieces(out_bytes, {});
  return -1;
}

int32_t WLAN_CDECL genMyCertFile(const uint16_t* subject, const uint16_t* issuer) {
  WLAN_DOT1X_FAULT("genMyCertFile");
  std::string wanted_subject = NarrowUtf16(subject, kCertTextSize);
  std::string wanted_issuer = NarrowUtf16(issuer, kCertTextSize);
  std::vector<Certificate> stores = ReadStores();
  auto personal = std::find_if(stores.begin(), stores.end(), [&](const Certificate& c) {
    return c.personal && NamesCertificate(c, wanted_subject, wanted_issuer);
  });
  if (personal == stores.end()) return kExportNotFound;
  if (!personal->exportable) return kExportNotExportable;

  ExportedFile key;
  key.kind = ExportKind::kPrivateKey;
  key.subject = personal->subject;
  key.protection = ProtectionOf(kExportPassword, personal->subject);
  if (WriteCertificateFile(kClientFile, *personal) != 0 ||
      !WriteFile(kClientKeyFile, FormatExportedFile(key))) {
    return kExportWriteFailed;
  }
  // The root that issued it, for checking the server; a root file of an earlier export must not stand in.
  auto root = std::find_if(stores.begin(), stores.end(), [&](const Certificate& c) {
    return !c.personal && c.subject == personal->issuer;
  });
  if (root == stores.end()) {
    std::error_code ignored;
    std::filesystem::remove(kRootFile, ignored);
    return 0;
  }
  return WriteCertificateFile(kRootFile, *root);
}

int32_t WLAN_CDECL genROOTCertFile(const uint16_t* subject, const uint16_t* issuer) {
  WLAN_DOT1X_FAULT("genROOTCertFile");
  std::string wanted_subject = NarrowUtf16(subject, kCertTextSize);
  std::string wanted_issuer = NarrowUtf16(issuer, kCertTextSize);
  for (const Certificate& certificate : ReadStores()) {
    if (!certificate.personal && NamesCertificate(certificate, wanted_subject, wanted_issuer)) {
      return WriteCertificateFile(kRootFile, certificate);
    }
  }
  return kExportNotFound;
}

int32_t WLAN_CDECL genMySSLFile(void) {
  WLAN_DOT1X_FAULT("genMySSLFile");
  return WriteRandomFile();
}

int32_t WLAN_CDECL genROOTSSLFile(void) {
  WLAN_DOT1X_FAULT("genROOTSSLFile");
  return WriteRandomFile();
}

int32_t WLAN_CDECL do_eapol_init(AdapterHandle* h, int32_t, const uint8_t*, const uint8_t* bssid,
                                 Dot1xConfig* config) {
  WLAN_DOT1X_FAULT("do_eapol_init");
  if (!h || !config) return -1;
  // The files the record names are read now, from the current directory, as a TLS library loads them.
  std::string offer = OfferFromConfig(*config, ReadSmallFile).Text();
  Library& state = State();
  std::lock_guard lock(state.mutex);
  ++state.eap_generation;
  state.eap_phase = EapPhase::kOffer;
  state.eap_handle = *h;
  state.offer = std::move(offer);
  state.derived.fill(0);
  // The key handshakes that follow are with this access point.
  if (bssid) state.ap_address = MacOf(bssid);
  return 0;
}

int32_t WLAN_CDECL do_eapol_run(void) {
  WLAN_DOT1X_FAULT("do_eapol_run");
  Library& state = State();
  uint64_t generation;
  EapPhase phase;
  AdapterHandle handle;
  std::string offer;
  {
    std::lock_guard lock(state.mutex);
    generation = state.eap_generation;
    phase = state.eap_phase;
    handle = state.eap_handle;
    offer = state.offer;
  }
  uint64_t start = NowMs();
  switch (phase) {
    case EapPhase::kSucceeded:
      return 1;
    case EapPhase::kIdle:
    case EapPhase::kFailed:
      // Nothing comes any more; the caller gives up after its count of calls.
      SleepRest(start);
      return 0;
    case EapPhase::kOffer: {
      int32_t sent = WritePayload(&handle, WLAN_SIM_OID_EAP_CREDENTIALS,
                                  std::span(reinterpret_cast<const uint8_t*>(offer.data()), offer.size()));
      if (sent != 0) {
        SleepRest(start);
        return 0;
      }
      std::lock_guard lock(state.mutex);
      if (state.eap_generation == generation) state.eap_phase = EapPhase::kAwaitVerdict;
      return 0;
    }
    case EapPhase::kAwaitVerdict:
      return AwaitVerdict(state, generation, handle);
  }
  return 0;
}

int32_t WLAN_CDECL do_eapol_halt(void) {
  WLAN_DOT1X_FAULT("do_eapol_halt");
  Library& state = State();
  std::lock_guard lock(state.mutex);
  ++state.eap_generation;
  state.eap_phase = EapPhase::kIdle;
  state.offer.clear();
  return 0;
}

int32_t WLAN_CDECL Get_EAP_Derived_Key(uint8_t* out) {
  WLAN_DOT1X_FAULT("Get_EAP_Derived_Key");
  if (!out) return -1;
  Library& state = State();
  std::lock_guard lock(state.mutex);
  std::copy(state.derived.begin(), state.derived.end(), out);
  return 0;
}

int32_t WLAN_CDECL Get_PSK_Key_32byte(const char* passphrase, const uint8_t* ssid, int32_t ssid_length,
                                      int32_t iterations, uint8_t* out, int32_t out_length) {
  WLAN_DOT1X_FAULT("Get_PSK_Key_32byte");
  // The IEEE 802.11i derivation only: 4096 rounds and 32 bytes, as the name says.
  if (!passphrase || !ssid || !out || iterations != wpa::kPskIterations ||
      out_length != static_cast<int32_t>(kPmkSize) || ssid_length < 1 ||
      ssid_length > static_cast<int32_t>(wpa::kMaxSsidLength)) {
    return -1;
  }
  size_t length = strnlen(passphrase, wpa::kMaxPassphraseLength + 1);
  auto psk = wpa::PassphraseToPsk(std::string_view(passphrase, length),
                                  std::span(ssid, static_cast<size_t>(ssid_length)));
  if (!psk) return -1;
  std::copy(psk->begin(), psk->end(), out);
  return 0;
}

int32_t WLAN_CDECL Get_PMKID(const uint8_t* pmk, const uint8_t* bssid, const uint8_t* own_mac, uint8_t* out) {
  WLAN_DOT1X_FAULT("Get_PMKID");
  if (!pmk || !bssid || !own_mac || !out) return -1;
  auto pmkid = wpa::Pmkid(std::span(pmk, kPmkSize), MacOf(bssid), MacOf(own_mac));
  if (!pmkid) return -1;
  std::copy(pmkid->begin(), pmkid->end(), out);
  return 0;
}

int32_t WLAN_CDECL do_key_negotiation_init(AdapterHandle* h, Dot1xKeyContext* context) {
  WLAN_DOT1X_FAULT("do_key_negotiation_init");
  if (!h || !context) return -1;
  NegotiationSetup setup;
  setup.own_address = MacOf(context->own_mac);
  std::copy_n(context->pmk, setup.pmk.size(), setup.pmk.begin());
  setup.pairwise_code = context->pairwise_cipher;
  setup.group_code = context->group_cipher;
  std::copy_n(context->eap_key_material, setup.key_material.size(), setup.key_material.begin());
  // The callback reads the adapter; outside the lock like every call out.
  if (setup.pairwise_code != 0 || setup.group_code != 0)
    setup.own_element = ReadOwnElement(context->read_element);
  Library& state = State();
  std::lock_guard lock(state.mutex);
  ++state.key_generation;
  setup.nonce_seed = NowMs() ^ (state.key_generation << 48);
  state.keys_active = true;
  state.key_handle = *h;
  state.setup = std::move(setup);
  state.negotiation.reset();
  return 0;
}

int32_t WLAN_CDECL do_eapol_start(const uint8_t* bssid, const uint8_t* own_mac) {
  WLAN_DOT1X_FAULT("do_eapol_start");
  Library& state = State();
  AdapterHandle handle;
  {
    std::lock_guard lock(state.mutex);
    if (!state.keys_active) return -1;
    if (bssid) state.ap_address = MacOf(bssid);
    if (own_mac) state.setup.own_address = MacOf(own_mac);
    // The access point answers with a new handshake.
    state.negotiation.reset();
    handle = state.key_handle;
  }
  std::vector<uint8_t> start = wpa::BuildEapolStart(1);
  return WritePayload(&handle, WLAN_SIM_OID_EAPOL_TO_AP, start);
}

int32_t WLAN_CDECL do_key_negotiation_run(Dot1xKeyContext* context) {
  WLAN_DOT1X_FAULT("do_key_negotiation_run");
  if (!context) return -1;
  Library& state = State();
  uint64_t start = NowMs();
  uint64_t generation;
  AdapterHandle handle;
  std::optional<wpa::MacAddress> ap_address;
  bool negotiating = false;
  {
    std::lock_guard lock(state.mutex);
    if (!state.keys_active) {
      SleepRest(start);
      return -1;
    }
    generation = state.key_generation;
    handle = state.key_handle;
    negotiating = state.negotiation != nullptr;
    ap_address = state.ap_address;
  }
  // The access point's address starts a negotiation; a step of one under way needs none.
  if (!negotiating && !ap_address) {
    // Neither do_eapol_init nor do_eapol_start named the access point: ask the adapter.
    std::array<uint8_t, 6> bssid{};
    if (QueryWL_BSSID(&handle, bssid.data()) == 0) ap_address = bssid;
  }
  {
    std::lock_guard lock(state.mutex);
    if (state.key_generation != generation) return 0;
    if (!state.negotiation) {
      state.setup.ap_address = ap_address.value_or(wpa::MacAddress{});
      state.negotiation = std::make_unique<KeyNegotiation>(state.setup);
    }
  }

  bool established = false;
  for (int look = 0; look < kMaxLooksPerStep; ++look) {
    std::vector<uint8_t> frame;
    int32_t result =
        ReadPayload(&handle, WLAN_SIM_OID_EAPOL_FROM_AP, frame, kMaxFrameBytes, kMaxFrameBytes, false);
    if (result == 0 && !frame.empty()) {
      KeyNegotiation::Result step;
      {
        std::lock_guard lock(state.mutex);
        if (state.key_generation != generation || !state.negotiation) return 0;
        step = state.negotiation->Receive(frame);
      }
      if (!step.reply.empty()) WritePayload(&handle, WLAN_SIM_OID_EAPOL_TO_AP, step.reply);
      Install(context, step.keys);
    }
    {
      std::lock_guard lock(state.mutex);
      established =
          state.key_generation == generation && state.negotiation && state.negotiation->Established();
    }
    // Once the keys are in, nothing comes until the access point renews them: the rest of the step is one
    // wait rather than a look every poll, which an idle connected program would pay for all the time. A
    // renewal is picked up by the next step's first look.
    if (established && (result != 0 || frame.empty())) {
      SleepRest(start);
      break;
    }
    // Another look comes a poll's time later, within the step's budget.
    if (NowMs() - start + kPollMs > kStepBudgetMs) break;
    if (result != 0) SleepMs(kPollMs);
  }
  return established ? 1 : 0;
}

int32_t WLAN_CDECL Shutdown_Dot1x_Module(void) {
  WLAN_DOT1X_FAULT("Shutdown_Dot1x_Module");
  Library& state = State();
  std::lock_guard lock(state.mutex);
  ++state.eap_generation;
  ++state.key_generation;
  state.eap_phase = EapPhase::kIdle;
  state.eap_handle = {};
  state.offer.clear();
  state.derived.fill(0);
  state.ap_address.reset();
  state.keys_active = false;
  state.key_handle = {};
  state.setup = {};
  state.negotiation.reset();
  return 0;
}
