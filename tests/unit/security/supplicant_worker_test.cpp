/*
 * Exercises SupplicantWorker in virtual time against the adapter table of the fixture's fake_ and
 * a FakeDot1x library table. A test writes live station values, starts the worker, advances the
 * virtual clock so the worker thread runs, and stops it. It then inspects the adapter calls fake_
 * logged, the configuration and key contexts the library received, and what the hooks recorded.
 * AssociationInfo, RsnElement and WpaElement build the association-information buffer that fake_
 * returns as oid_answer for the worker to parse. SteppingClock wraps the virtual clock to give the
 * worker a coarse 16 ms tick and to record its sleeps.
 */
#include "security/supplicant_worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "store/hex_text.h"
#include "support/adapter_fixture.h"
#include "support/fake_dot1x.h"

namespace wlan {
namespace {

using Calls = std::vector<std::string>;

// Association information with the request elements at offset 40 and the response right after them.
std::vector<uint8_t> AssociationInfo(const std::vector<uint8_t>& request_elements) {
  // For a 22-byte RSN element, request is 40 and response is 62; both offsets are written least
  // significant byte first, at 20 and 36.
  std::vector<uint8_t> info(1000, 0);
  const uint32_t request = 40, response = 40 + static_cast<uint32_t>(request_elements.size());
  for (int i = 0; i < 4; ++i) {
    info[20 + i] = static_cast<uint8_t>(request >> (8 * i));
    info[36 + i] = static_cast<uint8_t>(response >> (8 * i));
  }
  std::copy(request_elements.begin(), request_elements.end(), info.begin() + request);
  return info;
}

// An RSN element with one pairwise suite and one PSK suite.
std::vector<uint8_t> RsnElement(uint8_t group, uint8_t pairwise) {
  // The length byte 20 counts everything after the two header bytes, 22 bytes in all; group and
  // pairwise are the suite-type bytes that follow their shared three-byte prefix.
  return {0x30, 20,   1,        0, 0x00, 0x0F, 0xAC, group, 1, 0, 0x00,
          0x0F, 0xAC, pairwise, 1, 0,    0x00, 0x0F, 0xAC,  2, 0, 0};
}

std::vector<uint8_t> WpaElement(uint8_t group, uint8_t pairwise) {
  // The same length rule applies: 24 bytes in all, 22 of them after the header.
  return {0xDD, 22, 0x00, 0x50, 0xF2, 1,        1, 0, 0x00, 0x50, 0xF2, group,
          1,    0,  0x00, 0x50, 0xF2, pairwise, 1, 0, 0x00, 0x50, 0xF2, 2};
}

// The clock the worker is timed by under Windows, the system's tick count, which moves in 16 ms steps. The
// worker's own sleeps are recorded; the library's go to the virtual clock beneath.
class SteppingClock final : public Clock {
 public:
  static constexpr uint32_t kStep = 16;
  explicit SteppingClock(VirtualClock& clock) : clock_(clock) {}
  // Rounds down to whole steps: a virtual 100 ms reads as 96, and anything under 16 reads as 0.
  uint64_t NowMs() override { return clock_.NowMs() / kStep * kStep; }
  uint32_t StepMs() override { return kStep; }
  // Recorded under the lock because the worker thread sleeps while the test may call Sleeps; the
  // sleep still goes to the virtual clock so that time passes.
  void SleepMs(uint32_t ms) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sleeps_.push_back(ms);
    }
    clock_.SleepMs(ms);
  }
  int64_t UtcSecond() override { return clock_.UtcSecond(); }
  uint32_t RandomSeed() override { return clock_.RandomSeed(); }
  std::thread StartThread(std::function<void()> fn) override { return clock_.StartThread(std::move(fn)); }
  void JoinThread(std::thread& thread) override { clock_.JoinThread(thread); }
  std::vector<uint32_t> Sleeps() {
    // Returns a copy so the caller can read it without holding the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
  }

 private:
  VirtualClock& clock_;
  std::mutex mutex_;
  std::vector<uint32_t> sleeps_;
};

class SupplicantWorkerTest : public test::AdapterFixture {
 protected:
  SupplicantWorkerTest() { SetLive("SSID", "Office"); }
  // The hooks only record. remove_file also notes how many do_eapol_init calls dot1x_ had seen, so
  // a test can tell whether the key file went before or after the library read it.
  WorkerHooks MakeHooks() {
    WorkerHooks hooks;
    hooks.show_message = [this](const std::string& text) { messages_.push_back(text); };
    hooks.enter_program_directory = [this] { ++directory_entered_; };
    hooks.restrict_file = [this](const std::string& name) { files_.push_back("restrict " + name); };
    hooks.remove_file = [this](const std::string& name) {
      files_.push_back("remove " + name + " after " + std::to_string(dot1x_.Count("do_eapol_init")) +
                       " init");
    };
    return hooks;
  }
  // Runs before the members are destroyed, so the worker thread has ended before dot1x_ and the
  // hook records go.
  ~SupplicantWorkerTest() override { worker_.StopSupplicantWorker(); }

  // Runs the worker for a stretch of virtual time and stops it.
  void RunFor(uint64_t ms) {
    worker_.StartSupplicantWorker();
    clock_.AdvanceBy(ms);
    worker_.StopSupplicantWorker();
  }

  // Declared before hooks_ and worker_, which use it; worker_ comes last so everything it refers
  // to already exists.
  test::FakeDot1x dot1x_{clock_};
  std::vector<std::string> messages_;
  std::vector<std::string> files_;
  int directory_entered_ = 0;
  WorkerHooks hooks_ = MakeHooks();
  SupplicantWorker worker_{access_, &dot1x_.Table(), hooks_};
};

TEST_F(SupplicantWorkerTest, SharedKeyAuthenticationEndsTheThreadAtOnce) {
  // With this mode the thread ends without any library call.
  SetLive("AuthenticationMode", "1");
  worker_.StartSupplicantWorker();
  clock_.AdvanceBy(1000);
  EXPECT_TRUE(worker_.Running()) << "the flag stays set when the thread ends by itself";
  EXPECT_TRUE(dot1x_.Calls().empty());
  worker_.StopSupplicantWorker();
  EXPECT_FALSE(worker_.Running());
}

// Each case gets its own FakeDot1x and worker so call counts start from zero, while the live
// record is shared and rewritten for each case.
TEST_F(SupplicantWorkerTest, PassphraseForms) {
  struct Case {
    const char* name;
    std::string passphrase;
    const char* format;
    std::vector<std::string> derived_from;
  };
  // 64 hex 'A's are taken as the key itself, 32 bytes of 0xAA, so pmk[0] is 0xAA and nothing is
  // derived. Every other case hands a passphrase to the library, whose derived key starts with
  // 0x5A, and lengths 7 and 65 are swapped for the fixed fallback.
  const std::string hex(64, 'A');
  const Case cases[] = {
      {"64 hex digits are the key", hex, "1", {}},
      {"too short takes the fallback", "1234567", "0", {"90817263"}},
      {"63 characters are still a passphrase", std::string(63, 'x'), "0", {std::string(63, 'x')}},
      {"too long takes the fallback", std::string(65, 'x'), "0", {"90817263"}},
      {"a usable passphrase", "correct horse", "0", {"correct horse"}},
  };
  for (const Case& c : cases) {
    test::FakeDot1x dot1x(clock_);
    SupplicantWorker worker(access_, &dot1x.Table(), hooks_);
    SetLive("AuthenticationMode", "7");
    SetLive("Dot1xPassphrase", c.passphrase);
    worker.StartSupplicantWorker();
    clock_.AdvanceBy(500);
    worker.StopSupplicantWorker();
    EXPECT_EQ(Live(kStationMode, "Dot1xPassphraseFormat"), c.format) << c.name;
    EXPECT_EQ(dot1x.psk_passphrases, c.derived_from) << c.name;
    ASSERT_FALSE(dot1x.contexts.empty()) << c.name;
    EXPECT_EQ(dot1x.contexts[0].pmk[0], c.derived_from.empty() ? 0xAA : 0x5A) << c.name;
    EXPECT_EQ(dot1x.Count("do_eapol_start"), 1u) << c.name;
  }
}

TEST_F(SupplicantWorkerTest, Wpa2SendsThePmkid) {
  SetLive("AuthenticationMode", "7");
  SetLive("Dot1xPassphrase", "correct horse");
  RunFor(300);
  // The first WriteOid after 300 ms carries sixteen 0xAB bytes just before its two closing zero
  // bytes. The run must also shut the library down once and enter the program directory once.
  auto pmkid = fake_.CallsOf({"WriteOid"});
  ASSERT_FALSE(pmkid.empty());
  EXPECT_EQ(pmkid[0], "WriteOid(FF12FF23,20 00 00 00 01 00 00 00 02 0B 0C 0D 0E 0F " +
                          BytesToHexText(std::vector<uint8_t>(16, 0xAB), true) + " 00 00)");
  EXPECT_EQ(dot1x_.Count("Shutdown_Dot1x_Module"), 1u);
  EXPECT_EQ(directory_entered_, 1);
}

TEST_F(SupplicantWorkerTest, CipherDetection) {
  struct Case {
    const char* name;
    int authentication_mode;
    std::vector<uint8_t> elements;
    uint32_t pairwise, group;
  };
  // Mode 7 reads the RSN element and mode 4 the WPA one, so a WPA run given only an RSN element
  // finds nothing and both ciphers stay 0. An unknown suite type still yields CCMP. The truncated
  // element, of length 6, ends after the group suite, so the group cipher comes from it and
  // pairwise stays 0.
  const Case cases[] = {
      {"RSN CCMP", 7, RsnElement(4, 4), kCipherCcmp, kCipherCcmp},
      {"RSN TKIP group, CCMP pairwise", 7, RsnElement(2, 4), kCipherCcmp, kCipherTkip},
      {"RSN use-group pairwise", 7, RsnElement(2, 0), kCipherTkip, kCipherTkip},
      {"RSN unknown suite type", 7, RsnElement(9, 3), kCipherCcmp, kCipherCcmp},
      {"WPA TKIP", 4, WpaElement(2, 2), kCipherTkip, kCipherTkip},
      {"WPA use-group pairwise", 4, WpaElement(2, 0), kCipherNone, kCipherTkip},
      {"WPA WEP-104 group", 4, WpaElement(5, 2), kCipherTkip, kCipherWep104},
      {"WPA run ignores an RSN element", 4, RsnElement(4, 4), 0, 0},
      {"truncated element", 7, {0x30, 6, 1, 0, 0x00, 0x0F, 0xAC, 4}, 0, kCipherCcmp},
  };
  for (const Case& c : cases) {
    test::FakeDot1x dot1x(clock_);
    SupplicantWorker worker(access_, &dot1x.Table(), hooks_);
    SetLive("AuthenticationMode", std::to_string(c.authentication_mode));
    SetLive("Dot1xPassphrase", "correct horse");
    // fake_ answers the association-information read with this buffer.
    fake_.oid_answer = AssociationInfo(c.elements);
    worker.StartSupplicantWorker();
    clock_.AdvanceBy(300);
    worker.StopSupplicantWorker();
    ASSERT_FALSE(dot1x.contexts.empty()) << c.name;
    EXPECT_EQ(dot1x.contexts[0].pairwise_cipher, c.pairwise) << c.name;
    EXPECT_EQ(dot1x.contexts[0].group_cipher, c.group) << c.name;
  }
}

TEST_F(SupplicantWorkerTest, ExportFailureShowsTheMessageAndStops) {
  SetLive("AuthenticationMode", "3");
  SetLive("Dot1xProtocol", "0");
  SetLive("Dot1xCertSubject", "CN=alice");
  // An export result of 5 stops the run: one message, and no library call after genMyCertFile.
  dot1x_.gen_my_cert_result = 5;
  RunFor(1000);
  EXPECT_EQ(messages_, Calls{kExportKeyMessage});
  EXPECT_EQ(dot1x_.Calls(), Calls{"genMyCertFile(CN=alice)"});
}

TEST_F(SupplicantWorkerTest, TheExportedPrivateKeyLivesOnlyUntilTheLibraryHasReadIt) {
  SetLive("AuthenticationMode", "6");
  SetLive("Dot1xProtocol", "0");
  SetLive("Dot1xCertSubject", "CN=alice");
  dot1x_.derived_keys = {std::vector<uint8_t>(128, 7)};
  RunFor(300);
  // The private key file is restricted before use and removed only after one do_eapol_init.
  EXPECT_EQ(files_, (Calls{"restrict Kavrin_key.pem", "remove Kavrin_key.pem after 1 init"}));
  // A failed export leaves nothing to remove; PEAP exports no private key.
  files_.clear();
  dot1x_.gen_my_cert_result = 5;
  RunFor(300);
  EXPECT_TRUE(files_.empty());
  SetLive("Dot1xProtocol", "1");
  RunFor(300);
  EXPECT_TRUE(files_.empty());
}

TEST_F(SupplicantWorkerTest, ConfigurationRecords) {
  SetLive("AuthenticationMode", "6");
  SetLive("Dot1xProtocol", "1");
  SetLive("Dot1xUsername", "alice");
  SetLive("Dot1xPassword", "pw");
  // 128 derived bytes of 7 supply the key material; the checks below find 7 in its last byte and
  // in pmk byte 31.
  dot1x_.derived_keys = {std::vector<uint8_t>(128, 7)};
  RunFor(300);
  const Dot1xConfig& peap = dot1x_.last_config;
  EXPECT_STREQ(peap.identity, "alice");
  EXPECT_STREQ(peap.password, "pw");
  EXPECT_STREQ(peap.ca_file, "caroot.pem");
  EXPECT_STREQ(peap.client_cert_file, "");
  EXPECT_STREQ(peap.eap_type, "EAP");
  EXPECT_STREQ(peap.method, "PEAP");
  EXPECT_EQ(peap.fragment_size, 1398u);
  EXPECT_STREQ(peap.random_file, ".rand");
  EXPECT_STREQ(peap.inner_method, "MS-CHAPv2");
  EXPECT_STREQ(peap.inner_identity, "alice");
  EXPECT_EQ(peap.validate_server_cert, 255) << "an absent value reads -1";
  ASSERT_FALSE(dot1x_.contexts.empty());
  EXPECT_EQ(dot1x_.contexts[0].pmk[31], 7);
  EXPECT_EQ(dot1x_.contexts[0].eap_key_material[127], 7);

  // A second worker on a fresh library for the TLS record, with the same live values except
  // protocol and server-certificate validation.
  test::FakeDot1x tls(clock_);
  SupplicantWorker worker(access_, &tls.Table(), hooks_);
  SetLive("Dot1xProtocol", "0");
  SetLive("Dot1xValidateServerCertificate", "1");
  worker.StartSupplicantWorker();
  clock_.AdvanceBy(300);
  worker.StopSupplicantWorker();
  EXPECT_STREQ(tls.last_config.password, "Torqa");
  EXPECT_STREQ(tls.last_config.client_cert_file, "Kavrin.pem");
  EXPECT_STREQ(tls.last_config.private_key_file, "Kavrin_key.pem");
  EXPECT_STREQ(tls.last_config.method, "TLS");
  EXPECT_STREQ(tls.last_config.inner_method, "");
  EXPECT_EQ(tls.last_config.validate_server_cert, 1);
}

TEST_F(SupplicantWorkerTest, LosingTheLinkRejoinsAndStartsOver) {
  SetLive("AuthenticationMode", "7");
  SetLive("WEPStatus", "6");
  SetLive("Dot1xPassphrase", "correct horse");
  int runs = 0;
  // The second negotiation run queues a connect state of 1, which the worker takes as a lost link.
  // It rejoins by writing authentication mode, WEP status and SSID in that order, then negotiates
  // again, for two inits in all.
  dot1x_.on_negotiation_run = [&](Dot1xKeyContext&) {
    if (++runs == 2) test::FakeAdapter::Current().Queue("QueryWL_ConnectState", {1});
  };
  RunFor(1000);
  EXPECT_EQ(dot1x_.Count("do_key_negotiation_init"), 2u);
  auto rejoin = fake_.CallsOf({"SetWL_AuthenticationMode", "SetWL_WEPStatus", "SetWL_SSID"});
  EXPECT_EQ(rejoin,
            (Calls{"SetWL_AuthenticationMode(7)", "SetWL_WEPStatus(6)", "SetWL_SSID(4F 66 66 69 63 65,6)"}));
}

TEST_F(SupplicantWorkerTest, NoLinkWithinFiftyWaitsRejoins) {
  SetLive("AuthenticationMode", "4");
  SetLive("Dot1xPassphrase", "correct horse");
  // With every connect state reading 1, the worker never gets a link. 5050 ms leaves room for 50
  // waits of 100 ms after the first SSID write, and no negotiation starts.
  fake_.SetDefault("QueryWL_ConnectState", 1);
  worker_.StartSupplicantWorker();
  clock_.AdvanceBy(5000 + 50);
  worker_.StopSupplicantWorker();
  // Once at the start (not associated), once after 50 waits of 100 ms.
  EXPECT_EQ(fake_.CallsOf({"SetWL_SSID"}).size(), 2u);
  EXPECT_EQ(dot1x_.Count("do_key_negotiation_init"), 0u);
}

TEST_F(SupplicantWorkerTest, PmkCacheServesAReturningAccessPoint) {
  // Starting at the first access point (bssid[5] 0), run i roams to access point i up to run
  // distinct-1, then back to 0. Every run up to distinct queues a lost link so the worker rejoins.
  // Keys 1 to distinct come from fresh derivations, after which only a zero key is left.
  auto run_with_bssids = [&](int distinct) {
    test::FakeDot1x dot1x(clock_);
    SupplicantWorker worker(access_, &dot1x.Table(), hooks_);
    SetLive("AuthenticationMode", "6");
    SetLive("Dot1xProtocol", "1");
    for (int i = 1; i <= distinct; ++i)
      dot1x.derived_keys.push_back(std::vector<uint8_t>(128, static_cast<uint8_t>(i)));
    dot1x.derived_keys.push_back(std::vector<uint8_t>(128, 0));  // a returning access point gives no new key
    int runs = 0;
    dot1x.on_negotiation_run = [&](Dot1xKeyContext&) {
      test::FakeAdapter& fake = test::FakeAdapter::Current();
      ++runs;
      // Roam to the next access point, then back to the first.
      fake.bssid[5] = static_cast<uint8_t>(runs < distinct ? runs : 0);
      if (runs <= distinct) fake.Queue("QueryWL_ConnectState", {1});
    };
    fake_.bssid[5] = 0;
    worker.StartSupplicantWorker();
    // Each roam is at least one paced key negotiation step and one EAP run.
    clock_.AdvanceBy(static_cast<uint64_t>(distinct + 2) * 400);
    worker.StopSupplicantWorker();
    return dot1x.contexts;
  };
  // With 16, access points 0 to 15 take keys 1 to 16, and the seventeenth run, back at 0, is
  // served key 1 from the cache.
  auto sixteen = run_with_bssids(16);
  ASSERT_GE(sixteen.size(), 17u);
  EXPECT_EQ(sixteen[16].pmk[0], 1) << "the cached key of the first access point";
  // With 17, access point 16 takes key 17 and the first entry is gone, so the eighteenth run
  // derives again and gets the zero key: the cache holds sixteen access points.
  auto seventeen = run_with_bssids(17);
  ASSERT_GE(seventeen.size(), 18u);
  EXPECT_EQ(seventeen[17].pmk[0], 0) << "the seventeenth access point emptied the cache";
}

TEST_F(SupplicantWorkerTest, KeyNegotiationIsPacedToWithinTheClocksStep) {
  for (const uint32_t library_wait_ms : {100u, 0u}) {
    SteppingClock clock(clock_);
    // The worker is timed by the stepping clock, while dot1x waits on clock_ directly, so only the
    // worker's own sleeps are recorded.
    AdapterAccess access{fake_.Table(), handle_, store_, mode_, clock, &supplicant_};
    test::FakeDot1x dot1x(clock_);
    dot1x.negotiation_run_ms = library_wait_ms;
    int steps = 0;
    dot1x.on_negotiation_run = [&](Dot1xKeyContext&) { ++steps; };
    SupplicantWorker worker(access, &dot1x.Table(), hooks_);
    SetLive("AuthenticationMode", "7");
    SetLive("Dot1xPassphrase", "correct horse");
    worker.StartSupplicantWorker();
    clock_.AdvanceBy(2000);
    worker.StopSupplicantWorker();
    const std::vector<uint32_t> sleeps = clock.Sleeps();
    SCOPED_TRACE("the library waits " + std::to_string(library_wait_ms) + " ms a step");
    // Steps of 100 ms, or of 84 ms at the least where the clock's reading is a step late.
    EXPECT_GE(steps, 19);
    EXPECT_LE(steps, 24);
    // A remainder under the clock's step is not slept: the clock cannot tell it from none.
    for (uint32_t ms : sleeps) EXPECT_GE(ms, SteppingClock::kStep);
    if (library_wait_ms == 0) {
      // With a library that does not wait, the pacing comes from the worker, which sleeps between
      // consecutive steps.
      EXPECT_GE(sleeps.size(), static_cast<size_t>(steps - 1)) << "the worker waits";
    }
  }
}

TEST_F(SupplicantWorkerTest, ZeroConfigurationServiceIsStoppedAndRestarted) {
  SetLive("AuthenticationMode", "1");
  worker_.StartSupplicantWorker();
  // The second start stops the service again, but the single stop restarts it only once.
  worker_.StartSupplicantWorker();
  worker_.StopSupplicantWorker();
  EXPECT_EQ(fake_.CallsOf({"KVStopWZCService", "KVStartWZCService"}),
            (Calls{"KVStopWZCService()", "KVStopWZCService()", "KVStartWZCService()"}));
  fake_.calls.clear();
  // With the status query answering 2, the worker leaves the service alone on both start and stop.
  fake_.SetDefault("QueryWL_CheckWZCStatus", 2);
  worker_.StartSupplicantWorker();
  worker_.StopSupplicantWorker();
  EXPECT_TRUE(fake_.CallsOf({"KVStopWZCService", "KVStartWZCService"}).empty());
}

TEST_F(SupplicantWorkerTest, InstallKeyMessages) {
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const uint8_t rsc[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  worker_.InstallKey(nullptr, key, 16, 0, kKeyKindPairwise);
  worker_.InstallKey(rsc, key, 16, 2, kKeyKindGroup);
  // The 1000-byte key is refused, so only the first two calls write.
  worker_.InstallKey(rsc, key, 1000, 2, kKeyKindGroup);  // no key is that long
  auto writes = fake_.CallsOf({"WriteOid"});
  ASSERT_EQ(writes.size(), 2u);
  const std::string bssid = "02 0B 0C 0D 0E 0F 00 00 00 00 00 00";
  const std::string key_hex = BytesToHexText(key, true);
  // The two writes differ where key index, key kind and receive sequence counter enter: a null RSC
  // writes eight zero bytes, and the group key writes its eight 9s.
  EXPECT_EQ(writes[0], "WriteOid(FF12FF1D,37 00 00 00 00 00 00 E0 10 00 00 00 " + bssid +
                           " 00 00 00 00 00 00 00 00 " + key_hex + " 00 00 00 00 00 00 00)");
  EXPECT_EQ(writes[1], "WriteOid(FF12FF1D,37 00 00 00 02 00 00 20 10 00 00 00 " + bssid +
                           " 09 09 09 09 09 09 09 09 " + key_hex + " 00 00 00 00 00 00 00)");
}

TEST_F(SupplicantWorkerTest, DynamicWepInstallsWepKeys) {
  SetLive("AuthenticationMode", "2");
  SetLive("Dot1xProtocol", "1");
  const uint8_t key[5] = {1, 2, 3, 4, 5};
  bool had_reader = true;
  // The run installs a 5-byte key through the context's callback, and the worker must turn it into
  // a WEP key write.
  dot1x_.on_negotiation_run = [&](Dot1xKeyContext& context) {
    had_reader = context.read_element != nullptr;
    context.install_key(nullptr, key, 5, 1, kKeyKindPairwise);
  };
  RunFor(1000);
  EXPECT_FALSE(had_reader) << "the PEAP run with dynamic WEP keys reads no element";
  auto writes = fake_.CallsOf({"WriteOid"});
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes[0], "WriteOid(FF12FF13,14 00 00 00 01 00 00 80 05 00 00 00 01 02 03 04 05 00 00 00)");
}

TEST_F(SupplicantWorkerTest, ReadElementStaysInsideTheBuffer) {
  std::array<uint8_t, kElementOutSize> out{};
  // A later matching element replaces an earlier one; the walk covers one byte past the request elements, so
  // it ends with that byte left over.
  fake_.oid_answer = AssociationInfo({0xDD, 1, 0xAA, 0x30, 2, 1, 2, 0xDD, 2, 0xBB, 0xCC});
  EXPECT_EQ(worker_.ReadElement(0xDD, out.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5),
            (std::vector<uint8_t>{0xDD, 2, 0xBB, 0xCC, 0}));

  struct Case {
    const char* name;
    uint32_t request, response;
  };
  const Case cases[] = {{"request beyond the buffer", 5000, 5001},
                        {"response before the request", 60, 50},
                        {"response beyond the buffer", 990, 0xFFFFFFF0u}};
  for (const Case& c : cases) {
    // Filled with 0xDD so that any byte copied from a bad offset would show in out[0].
    std::vector<uint8_t> info(1000, 0xDD);
    for (int i = 0; i < 4; ++i) {
      info[20 + i] = static_cast<uint8_t>(c.request >> (8 * i));
      info[36 + i] = static_cast<uint8_t>(c.response >> (8 * i));
    }
    fake_.oid_answer = info;
    out.fill(0);
    worker_.ReadElement(0xDD, out.data());
    EXPECT_EQ(out[0], 0) << c.name << ": nothing copied";
  }
  // A queued ReadOid result of 7 comes back from ReadElement unchanged.
  fake_.Queue("ReadOid", {7});
  EXPECT_EQ(worker_.ReadElement(0x30, out.data()), 7);
}

TEST_F(SupplicantWorkerTest, WithoutTheLibraryNothingRuns) {
  // Without a library table the worker does nothing, not even read the adapter's MAC address.
  SupplicantWorker worker(access_, nullptr, hooks_);
  SetLive("AuthenticationMode", "7");
  worker.StartSupplicantWorker();
  clock_.AdvanceBy(500);
  worker.StopSupplicantWorker();
  EXPECT_TRUE(fake_.CallsOf({"GetNICAdapterMAC"}).empty());
}

}  // namespace
}  // namespace wlan
