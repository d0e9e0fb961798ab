/*
 * Builds the table of 802.1X entry points that FakeDot1x::Table hands to the worker under test.
 * Each entry is a captureless lambda that reaches the live fake through a file-level pointer set
 * by the constructor, logs where a test would look, and draws its result or output from the fake's
 * scripted fields. The run entries sleep on the given clock, so that clock decides how long
 * authentication and key negotiation take. Entries that change the fake's recorded fields do so
 * under its mutex, since the worker calls them from its own thread.
 */
#include "support/fake_dot1x.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace wlan::test {
namespace {

FakeDot1x* g_current = nullptr;

// Locks the fake's non-recursive mutex itself, so every entry logs before taking that lock;
// locking first and then logging would deadlock.
void Log(const std::string& call) {
  FakeDot1x& fake = FakeDot1x::Current();
  std::lock_guard lock(fake.mutex);
  fake.calls.push_back(call);
}

}  // namespace

FakeDot1x& FakeDot1x::Current() {
  if (!g_current) throw std::logic_error("no fake 802.1X library");
  return *g_current;
}

FakeDot1x::FakeDot1x(Clock& c) : clock(c) {
  g_current = this;
  Dot1xLibrary& t = table_;
  t.getMyCertList = [](uint8_t*) { return Log("getMyCertList"), 0; };
  t.getROOTCertList = [](uint8_t*) { return Log("getROOTCertList"), 0; };
  t.getMyCertSubjectAltName = [](const char*, const char*, char*) {
    return Log("getMyCertSubjectAltName"), 0;
  };
  t.genMyCertFile = [](const uint16_t* subject, const uint16_t*) {
    std::string narrow;
    // Narrows each 16-bit unit to one char up to the zero terminator, so units above 0xFF are cut.
    for (; *subject; ++subject) narrow.push_back(static_cast<char>(*subject));
    Log("genMyCertFile(" + narrow + ")");
    return Current().gen_my_cert_result;
  };
  t.genROOTCertFile = [](const uint16_t*, const uint16_t*) {
    Log("genROOTCertFile");
    return Current().gen_root_cert_result;
  };
  t.genMySSLFile = []() { return Log("genMySSLFile"), 0; };
  t.genROOTSSLFile = []() { return Log("genROOTSSLFile"), 0; };
  t.do_eapol_init = [](AdapterHandle*, int32_t, const uint8_t*, const uint8_t*, Dot1xConfig* config) {
    FakeDot1x& fake = Current();
    Log("do_eapol_init");
    std::lock_guard lock(fake.mutex);
    fake.last_config = *config;
    // Resets the run count so eapol_runs_until_success counts from each new authentication.
    fake.eapol_runs = 0;
    return 0;
  };
  t.do_eapol_run = []() {
    FakeDot1x& fake = Current();
    fake.clock.SleepMs(10);
    std::lock_guard lock(fake.mutex);
    ++fake.eapol_runs;
    // With the default of 3, runs one and two return 0 and run three and later return 1; a setting
    // of 0 never succeeds. These runs are not logged.
    return fake.eapol_runs_until_success > 0 && fake.eapol_runs >= fake.eapol_runs_until_success ? 1 : 0;
  };
  t.do_eapol_halt = []() { return Log("do_eapol_halt"), 0; };
  t.Get_EAP_Derived_Key = [](uint8_t* out) {
    FakeDot1x& fake = Current();
    Log("Get_EAP_Derived_Key");
    std::lock_guard lock(fake.mutex);
    // Zeroed first, so an empty derived_keys queue yields all-zero material and a short key leaves
    // its tail zero.
    std::memset(out, 0, kEapKeyMaterialSize);
    if (!fake.derived_keys.empty()) {
      const auto& key = fake.derived_keys.front();
      std::copy_n(key.begin(), std::min<size_t>(key.size(), kEapKeyMaterialSize), out);
      fake.derived_keys.pop_front();
    }
    return 0;
  };
  t.Get_PSK_Key_32byte = [](const char* passphrase, const uint8_t*, int32_t, int32_t iterations, uint8_t* out,
                            int32_t length) {
    FakeDot1x& fake = Current();
    Log("Get_PSK_Key_32byte(" + std::to_string(iterations) + "," + std::to_string(length) + ")");
    std::lock_guard lock(fake.mutex);
    fake.psk_passphrases.push_back(passphrase);
    // Fills the whole requested length with one fixed byte, so a test can recognise the key
    // without a real derivation.
    std::memset(out, 0x5A, static_cast<size_t>(length));
    return 0;
  };
  t.Get_PMKID = [](const uint8_t*, const uint8_t*, const uint8_t*, uint8_t* out) {
    Log("Get_PMKID");
    std::memset(out, 0xAB, kPmkidSize);
    return 0;
  };
  t.do_key_negotiation_init = [](AdapterHandle*, Dot1xKeyContext* context) {
    FakeDot1x& fake = Current();
    Log("do_key_negotiation_init");
    std::lock_guard lock(fake.mutex);
    fake.contexts.push_back(*context);
    return 0;
  };
  t.do_key_negotiation_run = [](Dot1xKeyContext* context) {
    FakeDot1x& fake = Current();
    // The hook runs before the wait and outside the mutex, so it may call Calls or Count without
    // deadlock.
    if (fake.on_negotiation_run) fake.on_negotiation_run(*context);
    fake.clock.SleepMs(fake.negotiation_run_ms);
    return 0;
  };
  t.do_eapol_start = [](const uint8_t*, const uint8_t*) { return Log("do_eapol_start"), 0; };
  t.Shutdown_Dot1x_Module = []() { return Log("Shutdown_Dot1x_Module"), 0; };
}

FakeDot1x::~FakeDot1x() {
  g_current = nullptr;
}

std::vector<std::string> FakeDot1x::Calls() {
  std::lock_guard lock(mutex);
  return calls;
}

// Matches by prefix, so "do_eapol" counts init, halt and start together, and "genMyCertFile"
// counts every logged subject.
size_t FakeDot1x::Count(const std::string& name) {
  std::lock_guard lock(mutex);
  return static_cast<size_t>(std::count_if(
      calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(name, 0) == 0; }));
}

}  // namespace wlan::test
