/*
 * Drives an Authenticator and a Supplicant against each other through the World fixture, which
 * builds matching configurations and passes frames back and forth. The tests cover complete
 * handshakes for five protocol and cipher combinations, plus failure paths: a wrong passphrase,
 * replays, tampering, element mismatches, truncation and out-of-turn frames. They also cover
 * retransmission, group rekeying, EAPOL-Start, PMKID and configuration checks, and finally
 * byte-exact reproduction of the captured frames. Installed keys are recorded through KeyLog
 * callbacks, and nonces come from deterministic sources. The machines are built lazily on first
 * use, so a test must change a configuration before its first call to Ap() or Sta().
 */
#include "wpa/handshake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "sim/wpa_frames.h"

namespace wlan::wpa {
namespace {

using test::FromHex;

// A snapshot of one InstalledKey taken inside the callback, kept in a form that can be compared
// after the handshake.
struct RecordedKey {
  KeyKind kind;
  int index;
  std::vector<uint8_t> key;
  std::array<uint8_t, 8> rsc;

  friend bool operator==(const RecordedKey&, const RecordedKey&) = default;
};

struct KeyLog {
  std::vector<RecordedKey> keys;

  // The callback captures this KeyLog by pointer, so the log must outlive any machine holding the
  // callback. In World, the logs are declared before the machines and so are destroyed after them.
  KeyInstaller Installer() {
    return [this](const InstalledKey& k) {
      // The key bytes are copied into an owned vector, so the record does not depend on the
      // storage k.key refers to.
      keys.push_back({k.kind, k.index, std::vector<uint8_t>(k.key.begin(), k.key.end()), k.rsc});
    };
  }
  // Number of recorded installs of one kind, used to detect a key installed twice.
  size_t Count(KeyKind kind) const {
    return static_cast<size_t>(
        std::count_if(keys.begin(), keys.end(), [kind](const RecordedKey& k) { return k.kind == kind; }));
  }
};

// Distinct, predictable nonces: the tag in every byte but the last, which counts.
NonceSource CountingNonces(uint8_t tag) {
  // The counter sits behind a shared_ptr, so every copy of the returned std::function advances the
  // same count. With tag 0xa0, the first nonce is 31 bytes of 0xa0 followed by 0x01, the next ends
  // in 0x02, and the last byte wraps after 255.
  auto count = std::make_shared<uint8_t>(0);
  return [tag, count] {
    Nonce n{};
    n.fill(tag);
    n[31] = ++*count;
    return n;
  };
}

// Nonces taken in order from a list; a test that asks for more than it gave fails.
NonceSource ListedNonces(std::vector<Nonce> nonces) {
  // The queue is shared by copies of the function, so the nonces are handed out once each, in list
  // order.
  auto queue = std::make_shared<std::deque<Nonce>>(nonces.begin(), nonces.end());
  return [queue] {
    if (queue->empty()) {
      // A zero nonce is returned after recording the failure, so the test runs on and reports its
      // other mismatches.
      ADD_FAILURE() << "more nonces asked for than the test provides";
      return Nonce{};
    }
    Nonce n = queue->front();
    queue->pop_front();
    return n;
  };
}

// The nonce starts at byte 17: the 4-byte EAPOL header, then 1 byte of descriptor type, 2 of key
// info, 2 of key length and 8 of replay counter.
Nonce NonceAt(std::string_view frame_hex) {
  const std::vector<uint8_t> bytes = FromHex(frame_hex);
  Nonce n{};
  std::copy_n(bytes.begin() + 17, n.size(), n.begin());
  return n;
}

// The hex must be exactly six bytes, since all of them are copied into the fixed-size address.
MacAddress Mac(std::string_view hex) {
  const std::vector<uint8_t> bytes = FromHex(hex);
  MacAddress mac{};
  std::copy(bytes.begin(), bytes.end(), mac.begin());
  return mac;
}

struct Combination {
  const char* name;
  Protocol protocol;
  Cipher pairwise;
  Cipher group;
};

// Both protocols with both ciphers, including a CCMP pairwise cipher under a TKIP group key, where
// pairwise and group key lengths differ.
const Combination kCombinations[] = {
    {"WPA TKIP", Protocol::kWpa, Cipher::kTkip, Cipher::kTkip},
    {"WPA CCMP with TKIP group", Protocol::kWpa, Cipher::kCcmp, Cipher::kTkip},
    {"RSN CCMP", Protocol::kRsn, Cipher::kCcmp, Cipher::kCcmp},
    {"RSN TKIP", Protocol::kRsn, Cipher::kTkip, Cipher::kTkip},
    {"RSN CCMP with TKIP group", Protocol::kRsn, Cipher::kCcmp, Cipher::kTkip},
};

constexpr std::string_view kSsid = "HomeNetwork";
constexpr std::string_view kPassphrase = "correct horse battery";

// The PSK is derived from the passphrase and the fixed SSID. The optional is dereferenced, since
// these passphrases are expected to be accepted.
Pmk PskFor(std::string_view passphrase) {
  return *PassphraseToPsk(passphrase,
                          std::span(reinterpret_cast<const uint8_t*>(kSsid.data()), kSsid.size()));
}

// A GTK of the group cipher's length, filled with one byte value so that keys are easy to tell
// apart.
std::vector<uint8_t> GtkFor(Cipher group, uint8_t fill) {
  return std::vector<uint8_t>(TemporalKeyLength(group), fill);
}

// An access point and a station that know each other's addresses and elements; the station's passphrase may
// differ from the access point's.
struct World {
  // Both sides are given the same security element as both the advertised and the associated one,
  // and each side's addresses mirror the other's. Only the station's PMK may differ. The access
  // point's GTK uses index 1 and a nonzero RSC, so a wrong index or RSC in the installed group key
  // would show.
  explicit World(const Combination& c, std::string_view station_passphrase = kPassphrase) : combination(c) {
    const std::vector<uint8_t> ie = BuildSecurityIe(c.protocol, c.group, c.pairwise, Akm::kPsk);
    ap_config.protocol = sta_config.protocol = c.protocol;
    ap_config.pairwise = sta_config.pairwise = c.pairwise;
    ap_config.group = sta_config.group = c.group;
    ap_config.pmk = PskFor(kPassphrase);
    sta_config.pmk = PskFor(station_passphrase);
    ap_config.own_address = sta_config.ap_address = Mac("00a0c5112233");
    ap_config.station_address = sta_config.own_address = Mac("0013469a0b0c");
    ap_config.ie = sta_config.ap_ie = ie;
    ap_config.station_ie = sta_config.ie = ie;
    ap_config.gtk = GtkFor(c.group, 0x6b);
    ap_config.gtk_index = 1;
    ap_config.gtk_rsc = {0x10, 0x20, 0, 0, 0, 0, 0, 0};
    ap_config.nonce = CountingNonces(0xa0);
    ap_config.installed = ap_keys.Installer();
    sta_config.nonce = CountingNonces(0x50);
    sta_config.install = sta_keys.Installer();
  }

  // Built on first call from the configuration at that moment; later edits to ap_config do not
  // reach an existing Authenticator.
  Authenticator& Ap() {
    if (!ap) ap = std::make_unique<Authenticator>(ap_config);
    return *ap;
  }
  // Same lazy construction for the station from sta_config.
  Supplicant& Sta() {
    if (!sta) sta = std::make_unique<Supplicant>(sta_config);
    return *sta;
  }

  // Runs the exchange from message 1 until a side has nothing more to say; every frame sent, in order.
  std::vector<std::vector<uint8_t>> Run() {
    std::vector<std::vector<uint8_t>> frames;
    std::optional<std::vector<uint8_t>> msg1 = Ap().Start();
    if (!msg1) return frames;
    std::vector<uint8_t> to_station = *msg1;
    // At most eight rounds, or 16 frames, so a machine that keeps answering cannot loop forever.
    // The exchange stops at the first empty reply, and frames alternate, access point first.
    for (int turn = 0; turn < 8; ++turn) {
      frames.push_back(to_station);
      Step answer = Sta().Receive(to_station);
      if (answer.reply.empty()) break;
      frames.push_back(answer.reply);
      Step next = Ap().Receive(answer.reply);
      if (next.reply.empty()) break;
      to_station = next.reply;
    }
    return frames;
  }

  Combination combination;
  KeyLog ap_keys;
  KeyLog sta_keys;
  AuthenticatorConfig ap_config;
  SupplicantConfig sta_config;
  std::unique_ptr<Authenticator> ap;
  std::unique_ptr<Supplicant> sta;
};

// RSN ends after 4 frames and WPA after 6. Each side must install the pairwise key at index 0 with
// a zero RSC, then the GTK at index 1 with the configured RSC, in that order. Every frame's
// descriptor follows the protocol, and its key version follows the pairwise cipher, even in the
// group messages of a TKIP group.
TEST(WpaHandshakeTest, BothSidesEndWithTheSameKeys) {
  for (const Combination& c : kCombinations) {
    World w(c);
    const std::vector<std::vector<uint8_t>> frames = w.Run();
    // RSN hands the GTK over in message 3; WPA needs the group key handshake after it.
    EXPECT_EQ(frames.size(), c.protocol == Protocol::kRsn ? 4u : 6u) << c.name;
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kEstablished) << c.name;
    EXPECT_EQ(w.Sta().State(), SupplicantState::kEstablished) << c.name;
    ASSERT_TRUE(w.Ap().InstalledPtk()) << c.name;
    ASSERT_TRUE(w.Sta().InstalledPtk()) << c.name;
    EXPECT_EQ(*w.Ap().InstalledPtk(), *w.Sta().InstalledPtk()) << c.name;
    EXPECT_EQ(w.Sta().InstalledPtk()->tk.size(), TemporalKeyLength(c.pairwise)) << c.name;

    const RecordedKey pairwise{KeyKind::kPairwise, 0, w.Sta().InstalledPtk()->tk, {}};
    const RecordedKey group{KeyKind::kGroup, 1, w.ap_config.gtk, w.ap_config.gtk_rsc};
    EXPECT_EQ(w.sta_keys.keys, (std::vector<RecordedKey>{pairwise, group})) << c.name;
    EXPECT_EQ(w.ap_keys.keys, (std::vector<RecordedKey>{pairwise, group})) << c.name;
    for (const std::vector<uint8_t>& frame : frames) {
      EapolKeyFrame key;
      ASSERT_EQ(ParseEapolKey(frame, key), ParseStatus::kOk) << c.name;
      EXPECT_EQ(key.descriptor, c.protocol == Protocol::kWpa ? DescriptorType::kWpa : DescriptorType::kRsn)
          << c.name;
      EXPECT_EQ(key.Version(), static_cast<uint8_t>(KeyVersionFor(c.pairwise))) << c.name;
    }
  }
}

// The station's PMK differs, yet message 1 carries no MIC, so the station accepts it. Its message
// 2 fails the access point's MIC check. That failure is final: there is no reply, no key is
// installed on either side, later frames are kUnexpected and nothing is retransmitted.
TEST(WpaHandshakeTest, WrongPassphraseFailsAtMessage2) {
  for (const Combination& c : kCombinations) {
    World w(c, "not the passphrase");
    std::vector<uint8_t> msg1 = *w.Ap().Start();
    Step msg2 = w.Sta().Receive(msg1);
    ASSERT_EQ(msg2.outcome, Outcome::kAccepted) << c.name;
    Step verdict = w.Ap().Receive(msg2.reply);
    EXPECT_EQ(verdict.outcome, Outcome::kBadMic) << c.name;
    EXPECT_TRUE(verdict.reply.empty()) << c.name;
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kFailed) << c.name;
    EXPECT_EQ(w.Ap().Failure(), Outcome::kBadMic) << c.name;
    EXPECT_FALSE(w.Ap().InstalledPtk()) << c.name;
    EXPECT_FALSE(w.Sta().InstalledPtk()) << c.name;
    EXPECT_TRUE(w.ap_keys.keys.empty()) << c.name;
    EXPECT_TRUE(w.sta_keys.keys.empty()) << c.name;
    // A dropped station's frames get nowhere until a new handshake starts.
    EXPECT_EQ(w.Ap().Receive(msg2.reply).outcome, Outcome::kUnexpected) << c.name;
    EXPECT_FALSE(w.Ap().Retransmit()) << c.name;
  }
}

// After an established handshake, every frame is sent once more. The station sees the access
// point's frames as kReplayed because their replay counters are not newer, and the access point no
// longer expects any station frame. Neither key log grows, so no key is reinstalled.
TEST(WpaHandshakeTest, ReplayedFramesAreRejected) {
  for (const Combination& c : kCombinations) {
    World w(c);
    const std::vector<std::vector<uint8_t>> frames = w.Run();
    ASSERT_EQ(w.Sta().State(), SupplicantState::kEstablished) << c.name;
    for (size_t i = 0; i < frames.size(); ++i) {
      // Even frames came from the access point, odd ones from the station.
      if (i % 2 == 0) {
        EXPECT_EQ(w.Sta().Receive(frames[i]).outcome, Outcome::kReplayed) << c.name << " frame " << i;
      } else {
        EXPECT_EQ(w.Ap().Receive(frames[i]).outcome, Outcome::kUnexpected) << c.name << " frame " << i;
      }
    }
    EXPECT_EQ(w.sta_keys.keys.size(), 2u) << c.name;
    EXPECT_EQ(w.ap_keys.keys.size(), 2u) << c.name;
  }
}

// Message 4 is dropped, and the access point resends message 3 with a higher replay counter. The
// station answers it but must not install the pairwise key a second time. Under WPA no group key
// exists yet, because the group handshake follows message 4. The stale message 4 is then refused
// and only the fresh one completes the handshake.
TEST(WpaHandshakeTest, LostMessage4IsRepairedWithoutInstallingTwice) {
  for (const Combination& c : kCombinations) {
    World w(c);
    Step msg2 = w.Sta().Receive(*w.Ap().Start());
    Step msg3 = w.Ap().Receive(msg2.reply);
    Step lost_msg4 = w.Sta().Receive(msg3.reply);
    ASSERT_EQ(lost_msg4.outcome, Outcome::kAccepted) << c.name;
    std::optional<std::vector<uint8_t>> again = w.Ap().Retransmit();
    ASSERT_TRUE(again) << c.name;
    Step msg4 = w.Sta().Receive(*again);
    EXPECT_EQ(msg4.outcome, Outcome::kAccepted) << c.name;
    EXPECT_EQ(w.sta_keys.Count(KeyKind::kPairwise), 1u) << c.name;
    EXPECT_EQ(w.sta_keys.Count(KeyKind::kGroup), c.protocol == Protocol::kRsn ? 1u : 0u) << c.name;
    // The first message 4 answers a superseded message 3.
    EXPECT_EQ(w.Ap().Receive(lost_msg4.reply).outcome, Outcome::kReplayed) << c.name;
    EXPECT_EQ(w.Ap().Receive(msg4.reply).outcome, Outcome::kAccepted) << c.name;
    EXPECT_EQ(w.Ap().InstalledPtk(), w.Sta().InstalledPtk()) << c.name;
  }
}

// A resent message 1 must get the same SNonce back, in a reply echoing the new replay counter, one
// higher than before. The answer to the first copy is then refused, and the access point keeps
// waiting for message 2 until the current answer arrives.
TEST(WpaHandshakeTest, RepeatedMessage1GetsTheSameSnonce) {
  World w(kCombinations[2]);
  Step first = w.Sta().Receive(*w.Ap().Start());
  std::optional<std::vector<uint8_t>> msg1_again = w.Ap().Retransmit();
  ASSERT_TRUE(msg1_again);
  Step second = w.Sta().Receive(*msg1_again);
  EapolKeyFrame a, b;
  ASSERT_EQ(ParseEapolKey(first.reply, a), ParseStatus::kOk);
  ASSERT_EQ(ParseEapolKey(second.reply, b), ParseStatus::kOk);
  EXPECT_EQ(a.nonce, b.nonce);
  EXPECT_EQ(b.replay_counter, a.replay_counter + 1);
  EXPECT_EQ(w.Ap().Receive(first.reply).outcome, Outcome::kReplayed);
  EXPECT_EQ(w.Ap().State(), AuthenticatorState::kAwaitingMsg2);
  EXPECT_EQ(w.Ap().Receive(second.reply).outcome, Outcome::kAccepted);
}

// A single-bit XOR at offset in message 3, and the outcome the station should report.
struct Tamper {
  const char* name;
  size_t offset;
  uint8_t flip;
  Outcome expected;
};

// The expected outcomes show which check catches each change. A changed descriptor type is
// reported as kUnsupported, and a cleared install bit no longer reads as message 3. A changed
// ANonce no longer matches message 1's and gives kNonceMismatch. Every other flip, including a
// raised replay counter, fails the MIC.
TEST(WpaHandshakeTest, TamperedMessage3IsRejected) {
  const Tamper cases[] = {
      {"descriptor type", 4, 0x01, Outcome::kUnsupported},
      {"secure bit", 5, 0x02, Outcome::kBadMic},
      {"install bit", 6, 0x40, Outcome::kUnexpected},
      {"key length", 8, 0x01, Outcome::kBadMic},
      {"replay counter raised", 16, 0x10, Outcome::kBadMic},
      {"ANonce", 20, 0x01, Outcome::kNonceMismatch},
      {"key IV", 50, 0x01, Outcome::kBadMic},
      {"key RSC", 66, 0x01, Outcome::kBadMic},
      {"MIC", 90, 0x80, Outcome::kBadMic},
      {"key data", 110, 0x01, Outcome::kBadMic},
  };
  for (const Combination& c : kCombinations) {
    World w(c);
    Step msg2 = w.Sta().Receive(*w.Ap().Start());
    const std::vector<uint8_t> msg3 = w.Ap().Receive(msg2.reply).reply;
    // Ensures that offset 110, the last tampered one, falls inside the frame, in the key data.
    ASSERT_GT(msg3.size(), 110u) << c.name;
    for (const Tamper& t : cases) {
      std::vector<uint8_t> bytes = msg3;
      bytes[t.offset] ^= t.flip;
      Step step = w.Sta().Receive(bytes);
      EXPECT_EQ(step.outcome, t.expected) << c.name << ": " << t.name;
      EXPECT_TRUE(step.reply.empty()) << c.name << ": " << t.name;
    }
    // No tampered copy may install a key, move the station on, or advance its replay counter, or
    // the genuine frame below would be refused.
    EXPECT_TRUE(w.sta_keys.keys.empty()) << c.name;
    EXPECT_EQ(w.Sta().State(), SupplicantState::kAwaitingMsg3) << c.name;
    // None of them spoiled the genuine frame.
    EXPECT_EQ(w.Sta().Receive(msg3).outcome, Outcome::kAccepted) << c.name;
  }
}

// Unlike a bad message 2, which fails the handshake, a bad MIC on message 4 only discards that
// frame. The access point keeps waiting, and the genuine message 4 still completes the handshake.
TEST(WpaHandshakeTest, TamperedMessage4IsIgnoredNotFatal) {
  World w(kCombinations[2]);
  Step msg2 = w.Sta().Receive(*w.Ap().Start());
  Step msg4 = w.Sta().Receive(w.Ap().Receive(msg2.reply).reply);
  std::vector<uint8_t> tampered = msg4.reply;
  tampered[kEapolKeyMicOffset] ^= 0x01;
  EXPECT_EQ(w.Ap().Receive(tampered).outcome, Outcome::kBadMic);
  EXPECT_EQ(w.Ap().State(), AuthenticatorState::kAwaitingMsg4);
  EXPECT_TRUE(w.ap_keys.keys.empty());
  EXPECT_EQ(w.Ap().Receive(msg4.reply).outcome, Outcome::kAccepted);
  EXPECT_EQ(w.Ap().State(), AuthenticatorState::kEstablished);
}

// The station compares the access point's element in message 3 with the one it saw before
// association, sta_config.ap_ie. The access point compares the element in message 2 with what the
// station associated with, ap_config.station_ie, and any difference ends its handshake. The last
// case gives the access point an element with capabilities set in message 3, while the advertised
// element omits them.
TEST(WpaHandshakeTest, ElementsMustMatchWhatAssociationShowed) {
  for (const Combination& c : kCombinations) {
    const Cipher other = c.pairwise == Cipher::kTkip ? Cipher::kCcmp : Cipher::kTkip;
    // A beacon that offered more than message 3 now claims: a downgrade.
    World downgraded(c);
    downgraded.sta_config.ap_ie = BuildSecurityIe(c.protocol, c.group, other, Akm::kPsk);
    Step msg2 = downgraded.Sta().Receive(*downgraded.Ap().Start());
    Step msg3 = downgraded.Ap().Receive(msg2.reply);
    EXPECT_EQ(downgraded.Sta().Receive(msg3.reply).outcome, Outcome::kIeMismatch) << c.name;
    EXPECT_TRUE(downgraded.sta_keys.keys.empty()) << c.name;

    // A station that associated with one element and names another in message 2 is dropped.
    World station_changed(c);
    station_changed.ap_config.station_ie = BuildSecurityIe(c.protocol, c.group, other, Akm::kPsk);
    Step changed_msg2 = station_changed.Sta().Receive(*station_changed.Ap().Start());
    EXPECT_EQ(station_changed.Ap().Receive(changed_msg2.reply).outcome, Outcome::kIeMismatch) << c.name;
    EXPECT_EQ(station_changed.Ap().State(), AuthenticatorState::kFailed) << c.name;
  }
  // RSN capabilities count: a beacon without them means zero, not "any".
  World capabilities(kCombinations[2]);
  capabilities.ap_config.ie = FromHex("30140100000fac040100000fac040100000fac020c00");
  Step msg2 = capabilities.Sta().Receive(*capabilities.Ap().Start());
  Step msg3 = capabilities.Ap().Receive(msg2.reply);
  EXPECT_EQ(capabilities.Sta().Receive(msg3.reply).outcome, Outcome::kIeMismatch);
}

// After a full handshake, RekeyGroup sends group message 1 and waits for message 2. Both sides
// then record the new GTK with index 2 and the given RSC, and the station reports it as installed.
// Sending the same group message again is refused as replayed and adds no third group install.
TEST(WpaHandshakeTest, GroupRekey) {
  for (const Combination& c : kCombinations) {
    World w(c);
    w.Run();
    ASSERT_EQ(w.Ap().State(), AuthenticatorState::kEstablished) << c.name;
    const std::vector<uint8_t> new_gtk = GtkFor(c.group, 0x3c);
    const std::array<uint8_t, 8> rsc = {7, 0, 0, 0, 0, 0, 0, 0};
    std::optional<std::vector<uint8_t>> group1 = w.Ap().RekeyGroup(new_gtk, 2, rsc);
    ASSERT_TRUE(group1) << c.name;
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kAwaitingGroup2) << c.name;
    Step group2 = w.Sta().Receive(*group1);
    ASSERT_EQ(group2.outcome, Outcome::kAccepted) << c.name;
    EXPECT_EQ(w.Ap().Receive(group2.reply).outcome, Outcome::kAccepted) << c.name;
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kEstablished) << c.name;
    const RecordedKey expected{KeyKind::kGroup, 2, new_gtk, rsc};
    EXPECT_EQ(w.sta_keys.keys.back(), expected) << c.name;
    EXPECT_EQ(w.ap_keys.keys.back(), expected) << c.name;
    ASSERT_TRUE(w.Sta().InstalledGtk()) << c.name;
    EXPECT_EQ(w.Sta().InstalledGtk()->key_index, 2) << c.name;
    EXPECT_EQ(w.Sta().Receive(*group1).outcome, Outcome::kReplayed) << c.name;
    EXPECT_EQ(w.sta_keys.Count(KeyKind::kGroup), 2u) << c.name;
  }
}

// Rekeying is refused before the pairwise handshake, for a GTK whose length does not fit the group
// cipher (32 bytes against CCMP's 16), and for indexes outside 1 to 3. A refusal leaves the
// established state intact.
TEST(WpaHandshakeTest, GroupRekeyRefusals) {
  World w(kCombinations[2]);
  EXPECT_FALSE(w.Ap().RekeyGroup(GtkFor(Cipher::kCcmp, 1), 1, {})) << "before the 4-way handshake";
  w.Run();
  EXPECT_FALSE(w.Ap().RekeyGroup(GtkFor(Cipher::kTkip, 1), 1, {})) << "GTK of another cipher";
  EXPECT_FALSE(w.Ap().RekeyGroup(GtkFor(Cipher::kCcmp, 1), 0, {})) << "index 0";
  EXPECT_FALSE(w.Ap().RekeyGroup(GtkFor(Cipher::kCcmp, 1), 4, {})) << "index 4";
  EXPECT_EQ(w.Ap().State(), AuthenticatorState::kEstablished);
}

// Frames in the wrong direction or order are kUnexpected rather than errors that change state.
TEST(WpaHandshakeTest, OutOfTurnFramesAreUnexpected) {
  World w(kCombinations[2]);
  std::vector<uint8_t> msg1 = *w.Ap().Start();
  // The access point does not take its own frames back.
  EXPECT_EQ(w.Ap().Receive(msg1).outcome, Outcome::kUnexpected);

  World other(kCombinations[2]);
  Step msg2 = other.Sta().Receive(*other.Ap().Start());
  std::vector<uint8_t> msg3 = other.Ap().Receive(msg2.reply).reply;
  // Message 3 without message 1, and a station's frame sent to a station.
  EXPECT_EQ(w.Sta().Receive(msg3).outcome, Outcome::kUnexpected);
  EXPECT_EQ(w.Sta().Receive(msg2.reply).outcome, Outcome::kUnexpected);

  // A WPA station does not take RSN frames.
  World wpa(kCombinations[0]);
  // The station takes only the descriptor of its own protocol, and the refused frame leaves it
  // waiting for message 1.
  EXPECT_EQ(wpa.Sta().Receive(msg1).outcome, Outcome::kUnexpected);
  EXPECT_EQ(wpa.Sta().State(), SupplicantState::kAwaitingMsg1);
}

// Every strict prefix of every handshake frame is fed to both sides of an established World and of
// a fresh one whose access point has just sent message 1. Each must report kMalformed and change
// neither state nor keys, as the checks afterwards show.
TEST(WpaHandshakeTest, TruncatedFramesChangeNothing) {
  for (const Combination& c : kCombinations) {
    World w(c);
    const std::vector<std::vector<uint8_t>> frames = w.Run();
    World fresh(c);
    std::vector<uint8_t> fresh_msg1 = *fresh.Ap().Start();
    for (const std::vector<uint8_t>& frame : frames) {
      for (size_t length = 0; length < frame.size(); ++length) {
        const std::vector<uint8_t> prefix(frame.begin(), frame.begin() + length);
        EXPECT_EQ(w.Sta().Receive(prefix).outcome, Outcome::kMalformed) << c.name << " " << length;
        EXPECT_EQ(w.Ap().Receive(prefix).outcome, Outcome::kMalformed) << c.name << " " << length;
        EXPECT_EQ(fresh.Sta().Receive(prefix).outcome, Outcome::kMalformed) << c.name << " " << length;
        EXPECT_EQ(fresh.Ap().Receive(prefix).outcome, Outcome::kMalformed) << c.name << " " << length;
      }
    }
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kEstablished) << c.name;
    EXPECT_EQ(w.Sta().State(), SupplicantState::kEstablished) << c.name;
    EXPECT_EQ(fresh.Ap().State(), AuthenticatorState::kAwaitingMsg2) << c.name;
    EXPECT_EQ(fresh.Sta().State(), SupplicantState::kAwaitingMsg1) << c.name;
    EXPECT_EQ(w.sta_keys.keys.size(), 2u) << c.name;
    // The untouched exchange still completes.
    EXPECT_EQ(fresh.Sta().Receive(fresh_msg1).outcome, Outcome::kAccepted) << c.name;
  }
}

// An EAPOL-Start on the access point side starts the handshake, and the reply is a message 1:
// pairwise and ack set, no MIC. A station given an EAPOL-Start reports it as kUnsupported.
TEST(WpaHandshakeTest, EapolStartBeginsTheHandshake) {
  World w(kCombinations[2]);
  Step step = w.Ap().Receive(BuildEapolStart(1));
  ASSERT_EQ(step.outcome, Outcome::kAccepted);
  EXPECT_EQ(w.Ap().State(), AuthenticatorState::kAwaitingMsg2);
  EapolKeyFrame msg1;
  ASSERT_EQ(ParseEapolKey(step.reply, msg1), ParseStatus::kOk);
  EXPECT_TRUE(msg1.Has(kKeyInfoPairwise | kKeyInfoAck));
  EXPECT_FALSE(msg1.Has(kKeyInfoMic));
  EXPECT_EQ(w.Sta().Receive(step.reply).outcome, Outcome::kAccepted);
  // Only the access point answers an EAPOL-Start.
  EXPECT_EQ(w.Sta().Receive(BuildEapolStart(1)).outcome, Outcome::kUnsupported);
}

// send_pmkid is set before the lazy construction in Ap(), otherwise it would not take effect.
// Message 1's key data must then carry the PMKID computed from the PMK and the access point and
// station addresses, in that order.
TEST(WpaHandshakeTest, PmkidInMessage1) {
  World w(kCombinations[2]);
  w.ap_config.send_pmkid = true;
  EapolKeyFrame msg1;
  ASSERT_EQ(ParseEapolKey(*w.Ap().Start(), msg1), ParseStatus::kOk);
  KeyDataElements elements;
  ASSERT_EQ(ParseKeyData(msg1.key_data, elements), ParseStatus::kOk);
  EXPECT_EQ(elements.pmkid, Pmkid(w.ap_config.pmk, w.ap_config.own_address, w.ap_config.station_address));
}

// Each spoiled configuration must be caught by Start, which returns nothing and leaves the
// Authenticator failed with kInvalidConfig. Resizing the GTK to 32 bytes breaks the 16 bytes that
// CCMP needs. A station without a nonce source fails only when message 1 arrives.
TEST(WpaHandshakeTest, ConfigurationsThatDoNotFit) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it.
    void (*spoil)(AuthenticatorConfig&);
  };
  const Case cases[] = {
      {"GTK of the wrong length", [](AuthenticatorConfig& c) { c.gtk.resize(32); }},
      {"GTK index 0", [](AuthenticatorConfig& c) { c.gtk_index = 0; }},
      {"no element", [](AuthenticatorConfig& c) { c.ie.clear(); }},
      {"no nonce source", [](AuthenticatorConfig& c) { c.nonce = nullptr; }},
  };
  for (const Case& c : cases) {
    World w(kCombinations[2]);
    c.spoil(w.ap_config);
    EXPECT_FALSE(w.Ap().Start()) << c.name;
    EXPECT_EQ(w.Ap().State(), AuthenticatorState::kFailed) << c.name;
    EXPECT_EQ(w.Ap().Failure(), Outcome::kInvalidConfig) << c.name;
  }
  World no_nonce(kCombinations[2]);
  no_nonce.sta_config.nonce = nullptr;
  EXPECT_EQ(no_nonce.Sta().Receive(*no_nonce.Ap().Start()).outcome, Outcome::kInvalidConfig);
}

// The captured frames: given the same nonces and keys, both machines must produce the bytes hostapd and iwd
// sent, which also proves the MICs, the key wrap and the RC4 IV agree with theirs.
struct Capture {
  const char* name;
  Protocol protocol;
  Cipher cipher;
  std::string_view msg1, msg2, msg3, msg4, group1, group2;
  std::string_view ie;          // beacon and station
  std::string_view ie_in_msg3;  // the access point's element in message 3
};

const Capture kCaptures[] = {
    {"RSN", Protocol::kRsn, Cipher::kCcmp, test::kRsnMsg1, test::kRsnMsg2, test::kRsnMsg3, test::kRsnMsg4,
     test::kRsnGroup1, test::kRsnGroup2, test::kCaptureRsnIe, test::kCaptureRsnIeInMsg3},
    {"WPA", Protocol::kWpa, Cipher::kTkip, test::kWpaMsg1, test::kWpaMsg2, test::kWpaMsg3, test::kWpaMsg4,
     test::kWpaGroup1, test::kWpaGroup2, test::kCaptureWpaIe, test::kCaptureWpaIe},
};

// The station runs first, fed the captured access point frames with its SNonce taken from captured
// message 2, and must answer with the captured bytes. The keys it installs then configure the
// access point, whose ANonce and group nonce come from the captured frames in the order it draws
// them. Under RSN, message 4 gets no reply and the captured group message comes from RekeyGroup.
// Under WPA it is the direct answer to message 4.
TEST(WpaHandshakeTest, CapturedHandshakesAreReproduced) {
  for (const Capture& c : kCaptures) {
    const Pmk pmk = *PassphraseToPsk(
        test::kCapturePassphrase,
        std::span(reinterpret_cast<const uint8_t*>(test::kCaptureSsid.data()), test::kCaptureSsid.size()));
    KeyLog sta_keys;
    SupplicantConfig s;
    s.protocol = c.protocol;
    s.pairwise = s.group = c.cipher;
    s.pmk = pmk;
    s.own_address = Mac(test::kCaptureSpa);
    s.ap_address = Mac(test::kCaptureAa);
    s.ie = s.ap_ie = FromHex(c.ie);
    // The station draws exactly one nonce: a second request would fail the test through
    // ListedNonces.
    s.nonce = ListedNonces({NonceAt(c.msg2)});
    s.install = sta_keys.Installer();
    Supplicant sta(s);
    EXPECT_EQ(sta.Receive(FromHex(c.msg1)).reply, FromHex(c.msg2)) << c.name;
    EXPECT_EQ(sta.Receive(FromHex(c.msg3)).reply, FromHex(c.msg4)) << c.name;
    EXPECT_EQ(sta.Receive(FromHex(c.group1)).reply, FromHex(c.group2)) << c.name;
    EXPECT_EQ(sta.State(), SupplicantState::kEstablished) << c.name;
    ASSERT_GE(sta_keys.keys.size(), 2u) << c.name;
    EXPECT_EQ(sta_keys.keys[0].key.size(), TemporalKeyLength(c.cipher)) << c.name;
    // The GTK of the last group message: WPA delivers it there first, RSN there renews it.
    const RecordedKey last_gtk = sta_keys.keys.back();
    ASSERT_EQ(last_gtk.kind, KeyKind::kGroup) << c.name;

    KeyLog ap_keys;
    AuthenticatorConfig a;
    a.protocol = c.protocol;
    a.pairwise = a.group = c.cipher;
    a.pmk = pmk;
    a.own_address = Mac(test::kCaptureAa);
    a.station_address = Mac(test::kCaptureSpa);
    a.ie = FromHex(c.ie_in_msg3);
    a.station_ie = FromHex(c.ie);
    // RSN sends the GTK of message 3 and renews it later; WPA sends one GTK in its group message.
    const RecordedKey first_gtk = sta_keys.keys[1];
    a.gtk = first_gtk.key;
    a.gtk_index = first_gtk.index;
    a.gtk_rsc = first_gtk.rsc;
    // Order matters: the first nonce goes into message 1 and the second into the group message.
    a.nonce = ListedNonces({NonceAt(c.msg1), NonceAt(c.group1)});
    a.installed = ap_keys.Installer();
    Authenticator ap(a);
    EXPECT_EQ(ap.Start(), FromHex(c.msg1)) << c.name;
    EXPECT_EQ(ap.Receive(FromHex(c.msg2)).reply, FromHex(c.msg3)) << c.name;
    Step after_msg4 = ap.Receive(FromHex(c.msg4));
    EXPECT_EQ(after_msg4.outcome, Outcome::kAccepted) << c.name;
    if (c.protocol == Protocol::kRsn) {
      EXPECT_TRUE(after_msg4.reply.empty()) << c.name;
      EXPECT_EQ(ap.RekeyGroup(last_gtk.key, last_gtk.index, last_gtk.rsc), FromHex(c.group1)) << c.name;
    } else {
      EXPECT_EQ(after_msg4.reply, FromHex(c.group1)) << c.name;
    }
    EXPECT_EQ(ap.Receive(FromHex(c.group2)).outcome, Outcome::kAccepted) << c.name;
    EXPECT_EQ(ap.State(), AuthenticatorState::kEstablished) << c.name;
    // Comparing the optional results directly also requires both sides to have a PTK or both to
    // lack one.
    EXPECT_EQ(ap.InstalledPtk(), sta.InstalledPtk()) << c.name;
  }
}

}  // namespace
}  // namespace wlan::wpa
