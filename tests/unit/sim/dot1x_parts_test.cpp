// The pieces of the stand-in 802.1X library that need no adapter: certificate rows and files, the EAP offer,
// the access point's verdict, and the key negotiation's choices and dynamic WEP key frames.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dot1x/certificates.h"
#include "dot1x/eap_offer.h"
#include "dot1x/key_negotiation.h"
#include "platform/gcrypt_init.h"
#include "wpa/wpa_ie.h"

namespace wlan::dot1x {
namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------- pieces and rows

TEST(Dot1xPiecesTest, WritingCutsToTheRoomAndAlwaysCloses) {
  struct Case {
    const char* name;
    size_t room;
    Pieces pieces;
    Pieces read_back;
  };
  const Case cases[] = {
      {"fits", 16, {"ab", "cd"}, {"ab", "cd"}},
      {"exactly fits", 7, {"ab", "cd"}, {"ab", "cd"}},
      {"second piece cut", 6, {"ab", "cd"}, {"ab", "c"}},
      {"no room for the second", 4, {"ab", "cd"}, {"ab"}},
      {"first piece cut", 4, {"abcdef"}, {"ab"}},
      {"room for the closing piece only", 2, {"ab"}, {}},
      {"one byte", 1, {"ab"}, {}},
      {"empty pieces skipped", 16, {"", "ab", "", "cd"}, {"ab", "cd"}},
      {"a zero ends a piece", 16, {std::string("ab\0cd", 5)}, {"ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A guard after the room catches a write past it.
    Bytes buffer(c.room + 4, 0xEE);
    WritePieces(std::span(buffer).first(c.room), c.pieces);
    EXPECT_EQ(ReadPieces(std::span(buffer).first(c.room)), c.read_back);
    EXPECT_EQ(Bytes(buffer.end() - 4, buffer.end()), Bytes(4, 0xEE));
    // The list is closed inside the room.
    size_t used = 0;
    for (const std::string& piece : c.read_back) used += piece.size() + 1;
    ASSERT_LT(used, c.room);
    EXPECT_EQ(buffer[used], 0);
  }
  Bytes nothing;
  WritePieces(nothing, {"ab"});  // no room at all: nothing written, nothing broken
}

TEST(Dot1xPiecesTest, ReadingStopsAtTheEndOfTheBytes) {
  const uint8_t unterminated[] = {'a', 'b', 0, 'c', 'd'};
  EXPECT_EQ(ReadPieces(unterminated), (Pieces{"ab", "cd"}));
  const uint8_t closed[] = {'a', 0, 0, 'z', 0};
  EXPECT_EQ(ReadPieces(closed), Pieces{"a"});
  EXPECT_EQ(ReadPieces({}), Pieces{});
}

TEST(Dot1xPiecesTest, RowPutsTheIssuerAtItsHalf) {
  Certificate certificate;
  certificate.subject = {"alice", "alice@example.com"};
  certificate.issuer = {std::string(600, 'i')};
  Bytes row(kRowSize, 0xEE);
  WriteRow(row, certificate);
  EXPECT_EQ(ReadPieces(std::span(row).first(kIssuerOffset)), certificate.subject);
  // An issuer longer than its half is cut inside it.
  EXPECT_EQ(ReadPieces(std::span(row).subspan(kIssuerOffset)), Pieces{std::string(510, 'i')});
  EXPECT_EQ(row[kRowSize - 1], 0);
}

// ---------------------------------------------------------------- the stores

TEST(Dot1xStoreTest, ParsesTheStoreTextAndSkipsWhatIsNotACertificate) {
  const std::string text =
      "my\t1\talice|alice@example.com\tExample Root CA\talice@example.com\r\n"
      "root\t0\tExample Root CA\tExample Root CA\n"
      "\n"
      "other\t1\tx\ty\tz\n"
      "my\tyes\tx\ty\tz\n"
      "my\t1\t\ty\tz\n"
      "my\t1\tonly three\n"
      "my\t1\ta\tb\tc\td\n"
      "MY\t0\tbob\t||Example Root CA||\t\n";
  std::vector<Certificate> certificates = ParseStoreText(text);
  ASSERT_EQ(certificates.size(), 3u);
  EXPECT_EQ(
      certificates[0],
      (Certificate{true, true, {"alice", "alice@example.com"}, {"Example Root CA"}, {"alice@example.com"}}));
  EXPECT_EQ(certificates[1], (Certificate{false, false, {"Example Root CA"}, {"Example Root CA"}, {}}));
  EXPECT_EQ(certificates[2], (Certificate{true, false, {"bob"}, {"Example Root CA"}, {}}));
}

TEST(Dot1xStoreTest, KeepsNoMoreCertificatesThanTheListHasRows) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "my\t1\tc" + std::to_string(i) + "\tissuer\t\n";
  std::vector<Certificate> certificates = ParseStoreText(text);
  ASSERT_EQ(certificates.size(), kMaxStoreCertificates);
  EXPECT_EQ(certificates.back().subject, Pieces{"c249"});
}

TEST(Dot1xStoreTest, TheProgramsCutOfANameStillNamesTheCertificate) {
  Certificate certificate;
  certificate.subject = {std::string(100, 's'), std::string(100, 't')};
  certificate.issuer = {"Example Root CA"};
  const std::string joined = std::string(100, 's') + std::string(100, 't');
  struct Case {
    const char* name;
    std::string subject;
    std::string issuer;
    bool names;
  };
  const Case cases[] = {
      {"whole", joined, "Example Root CA", true},
      {"cut to 127", joined.substr(0, 127), "Example Root CA", true},
      {"cut to 255", joined.substr(0, 199), "Example Root CA", true},
      {"cut shorter than the program cuts", joined.substr(0, 126), "Example Root CA", false},
      {"issuer cut short", joined, "Example", false},
      {"empty", "", "", false},
      {"longer", joined + "x", "Example Root CA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NamesCertificate(certificate, c.subject, c.issuer), c.names);
  }
}

TEST(Dot1xStoreTest, NarrowsTheProgramsWideNames) {
  const uint16_t wide[] = {'A', 0xE9, 0x0161, 'z', 0, 'x'};
  EXPECT_EQ(NarrowUtf16(wide, 16), "A\xE9?z");
  EXPECT_EQ(NarrowUtf16(wide, 2), "A\xE9");
  EXPECT_EQ(NarrowUtf16(nullptr, 16), "");
}

// ---------------------------------------------------------------- exported files

TEST(Dot1xExportedFileTest, RoundTripsAndReadsHandEditedFilesSafely) {
  ExportedFile key;
  key.kind = ExportKind::kPrivateKey;
  key.subject = {"alice", "alice@example.com"};
  key.protection = ProtectionOf(kExportPassword, key.subject);
  std::optional<ExportedFile> back = ParseExportedFile(FormatExportedFile(key));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, ExportKind::kPrivateKey);
  EXPECT_EQ(back->subject, key.subject);
  EXPECT_EQ(back->protection, key.protection);

  struct Case {
    const char* name;
    std::string text;
    std::optional<Pieces> subject;
  };
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"no begin line", "subject: alice\n", std::nullopt},
      {"begin only", "-----BEGIN SIMULATED CERTIFICATE-----\n", std::nullopt},
      {"no end line", "-----BEGIN SIMULATED CERTIFICATE-----\nsubject: alice\n", Pieces{"alice"}},
      {"blank lines and CRLF", "\r\n\r\n-----BEGIN SIMULATED CERTIFICATE-----\r\nSubject :  a|b \r\n",
       Pieces{"a", "b"}},
      {"blanks around pieces", "-----BEGIN SIMULATED CERTIFICATE-----\nsubject: alice | alice@example.com\n",
       Pieces{"alice", "alice@example.com"}},
      {"after the end ignored",
       "-----BEGIN SIMULATED CERTIFICATE-----\n-----END SIMULATED CERTIFICATE-----\nsubject: x\n",
       std::nullopt},
      {"binary", std::string("\0\x01\x02", 3), std::nullopt},
      {"long value cut", "-----BEGIN SIMULATED CERTIFICATE-----\nsubject: " + std::string(5000, 'q') + "\n",
       Pieces{std::string(1024, 'q')}},
      {"file too large",
       "-----BEGIN SIMULATED CERTIFICATE-----\n" + std::string(20000, '\n') + "subject: late\n",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ExportedFile> file = ParseExportedFile(c.text);
    ASSERT_EQ(file.has_value(), c.subject.has_value());
    if (file) {
      EXPECT_EQ(file->subject, *c.subject);
    }
  }
}

TEST(Dot1xExportedFileTest, ProtectionDependsOnPasswordAndSubject) {
  std::string base = ProtectionOf("Torqa", {"alice"});
  EXPECT_EQ(base.size(), 32u);
  EXPECT_EQ(ProtectionOf("Torqa", {"alice"}), base);
  EXPECT_NE(ProtectionOf("torqa", {"alice"}), base);
  EXPECT_NE(ProtectionOf("Torqa", {"alic", "e"}), base);
  EXPECT_NE(ProtectionOf("", {"alice"}), "");
}

// ---------------------------------------------------------------- EAP offer and verdict

template <size_t N>
void Put(char (&field)[N], std::string_view text) {
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

class Dot1xOfferTest : public testing::Test {
 protected:
  FileReader Reader() {
    return [this](const std::string& path) -> std::optional<std::string> {
      auto found = files_.find(path);
      if (found == files_.end()) return std::nullopt;
      return found->second;
    };
  }
  void ExportAlice() {
    ExportedFile certificate;
    certificate.subject = {"alice", "alice@example.com"};
    certificate.issuer = {"Example Root CA"};
    ExportedFile key = certificate;
    key.kind = ExportKind::kPrivateKey;
    key.protection = ProtectionOf(kExportPassword, key.subject);
    ExportedFile root;
    root.subject = {"Example Root CA"};
    files_["Kavrin.pem"] = FormatExportedFile(certificate);
    files_["Kavrin_key.pem"] = FormatExportedFile(key);
    files_["caroot.pem"] = FormatExportedFile(root);
  }
  Dot1xConfig Tls(std::string_view password) {
    Dot1xConfig config{};
    Put(config.identity, "alice@example.com");
    Put(config.password, password);
    Put(config.ca_file, "caroot.pem");
    Put(config.client_cert_file, "Kavrin.pem");
    Put(config.private_key_file, "Kavrin_key.pem");
    Put(config.method, "TLS");
    config.validate_server_cert = 255;
    return config;
  }

  std::map<std::string, std::string> files_;
};

TEST_F(Dot1xOfferTest, TlsOffersTheCertificateWhoseKeyOpensWithTheRecordsPassword) {
  ExportAlice();
  EXPECT_EQ(OfferFromConfig(Tls("Torqa"), Reader()).Text(),
            "method=TLS\nidentity=alice@example.com\nclient-subject=alice\nca-subject=Example Root "
            "CA\nvalidate=1\n");
  EXPECT_EQ(OfferFromConfig(Tls("torqa"), Reader()).client_subject, "");
  // A key file of another certificate does not open this one.
  ExportedFile other;
  other.kind = ExportKind::kPrivateKey;
  other.subject = {"carol"};
  other.protection = ProtectionOf(kExportPassword, other.subject);
  files_["Kavrin_key.pem"] = FormatExportedFile(other);
  EXPECT_EQ(OfferFromConfig(Tls("Torqa"), Reader()).client_subject, "");
  // Files missing altogether.
  files_.clear();
  EapOffer offer = OfferFromConfig(Tls("Torqa"), Reader());
  EXPECT_EQ(offer.client_subject, "");
  EXPECT_EQ(offer.ca_subject, "");
}

TEST_F(Dot1xOfferTest, PeapOffersTheInnerIdentityAndPassword) {
  ExportAlice();
  struct Case {
    const char* name;
    const char* identity;
    const char* inner_identity;
    uint8_t validate;
    const char* text;
  };
  const Case cases[] = {
      {"as the worker fills it", "alice", "alice", 255,
       "method=PEAP\nidentity=alice\npassword=wonderland\nca-subject=Example Root CA\nvalidate=1\n"},
      {"inner identity wins", "anonymous", "alice", 0,
       "method=PEAP\nidentity=alice\npassword=wonderland\nca-subject=Example Root CA\nvalidate=0\n"},
      {"outer identity when no inner", "alice", "", 1,
       "method=PEAP\nidentity=alice\npassword=wonderland\nca-subject=Example Root CA\nvalidate=1\n"},
      {"a line break cannot add a field", "alice\nmethod=TLS", "", 1,
       "method=PEAP\nidentity=alice\npassword=wonderland\nca-subject=Example Root CA\nvalidate=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dot1xConfig config{};
    Put(config.identity, c.identity);
    Put(config.password, "wonderland");
    Put(config.ca_file, "caroot.pem");
    Put(config.method, "PEAP");
    Put(config.inner_method, "MS-CHAPv2");
    Put(config.inner_identity, c.inner_identity);
    config.validate_server_cert = c.validate;
    EXPECT_EQ(OfferFromConfig(config, Reader()).Text(), c.text);
  }
}

TEST_F(Dot1xOfferTest, TextsFillingTheirWholeFieldAreReadWithinIt) {
  ExportAlice();
  Dot1xConfig config;
  std::memset(&config, 'x', sizeof(config));
  // No terminator anywhere: every text is its whole field and no file name resolves.
  EapOffer offer = OfferFromConfig(config, Reader());
  EXPECT_EQ(offer.method, std::string(sizeof(config.method), 'x'));
  EXPECT_EQ(offer.identity, std::string(sizeof(config.inner_identity), 'x'));
  EXPECT_EQ(offer.password, std::string(sizeof(config.password), 'x'));
  EXPECT_EQ(offer.ca_subject, "");
}

TEST(Dot1xVerdictTest, ParsesStatusKeyAndReason) {
  Bytes payload = {1, 0, 0, 0, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC, 'o', 'k', 0, 'x'};
  std::optional<EapVerdict> verdict = ParseEapVerdict(payload);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->status, EapStatus::kSuccess);
  EXPECT_EQ(verdict->key_material, (Bytes{0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(verdict->reason, "ok");

  struct Case {
    const char* name;
    Bytes payload;
  };
  const Case malformed[] = {
      {"short", {1, 0, 0, 0, 0, 0, 0}},
      {"key longer than the payload", {1, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3}},
      {"huge key length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"unknown status", {3, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseEapVerdict(c.payload));
  }
  // A reason without its terminator stops at the payload's end.
  std::optional<EapVerdict> unterminated = ParseEapVerdict(Bytes{2, 0, 0, 0, 0, 0, 0, 0, 'n', 'o'});
  ASSERT_TRUE(unterminated);
  EXPECT_EQ(unterminated->reason, "no");
}

// ---------------------------------------------------------------- key negotiation

TEST(Dot1xNegotiationTest, ModeFollowsTheContextsCiphersAndTheStationsElement) {
  const Bytes rsn =
      wpa::BuildSecurityIe(wpa::Protocol::kRsn, wpa::Cipher::kCcmp, wpa::Cipher::kCcmp, wpa::Akm::kPsk);
  const Bytes wpa =
      wpa::BuildSecurityIe(wpa::Protocol::kWpa, wpa::Cipher::kTkip, wpa::Cipher::kTkip, wpa::Akm::kPsk);
  const Bytes wmm = {0xDD, 0x07, 0x00, 0x50, 0xF2, 0x02, 0x00, 0x01, 0x00};
  struct Case {
    const char* name;
    uint32_t pairwise;
    uint32_t group;
    Bytes element;
    bool key_material;
    NegotiationMode mode;
  };
  const Case cases[] = {
      {"WPA2", 16, 16, rsn, false, NegotiationMode::kWpa},
      {"WPA", 8, 8, wpa, false, NegotiationMode::kWpa},
      {"pairwise from the group", 1, 8, wpa, false, NegotiationMode::kWpa},
      {"ciphers from the element", 2, 2, rsn, false, NegotiationMode::kWpa},
      {"no element", 16, 16, {}, true, NegotiationMode::kNone},
      {"another vendor's element", 8, 8, wmm, false, NegotiationMode::kNone},
      {"dynamic WEP", 0, 0, {}, true, NegotiationMode::kDynamicWep},
      {"dynamic WEP without EAP", 0, 0, {}, false, NegotiationMode::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NegotiationSetup setup;
    setup.pairwise_code = c.pairwise;
    setup.group_code = c.group;
    setup.own_element = c.element;
    if (c.key_material) setup.key_material[5] = 1;
    KeyNegotiation negotiation(setup);
    EXPECT_EQ(negotiation.Mode(), c.mode);
    EXPECT_FALSE(negotiation.Established());
  }
}

// Builds dynamic WEP key frames the way an 802.1X-2001 authenticator does, with libgcrypt directly.
class Dot1xWepKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGcrypt();
    for (size_t i = 0; i < setup_.key_material.size(); ++i)
      setup_.key_material[i] = static_cast<uint8_t>(i * 7 + 1);
  }
  Bytes Frame(uint64_t replay, uint8_t index, const Bytes& key, bool encrypt = true) {
    Bytes frame = {1, 3, 0, 0, kRc4DescriptorType, 0, static_cast<uint8_t>(key.size())};
    for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<uint8_t>(replay >> shift));
    Bytes iv(16);
    for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(0xA0 + i + replay);
    frame.insert(frame.end(), iv.begin(), iv.end());
    frame.push_back(index);
    frame.resize(frame.size() + 16, 0);
    if (encrypt) {
      Bytes rc4_key = iv;
      rc4_key.insert(rc4_key.end(), setup_.key_material.begin(), setup_.key_material.begin() + 32);
      Bytes encrypted = key;
      gcry_cipher_hd_t cipher = nullptr;
      EXPECT_EQ(gcry_cipher_open(&cipher, GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, 0), 0);
      EXPECT_EQ(gcry_cipher_setkey(cipher, rc4_key.data(), rc4_key.size()), 0);
      EXPECT_EQ(gcry_cipher_encrypt(cipher, encrypted.data(), encrypted.size(), nullptr, 0), 0);
      gcry_cipher_close(cipher);
      frame.insert(frame.end(), encrypted.begin(), encrypted.end());
    }
    size_t body = frame.size() - 4;
    frame[2] = static_cast<uint8_t>(body >> 8);
    frame[3] = static_cast<uint8_t>(body);
    Sign(frame);
    return frame;
  }
  void Sign(Bytes& frame) {
    std::fill_n(frame.begin() + kRc4SignatureOffset, 16, 0);
    std::array<uint8_t, 16> mac{};
    size_t length = mac.size();
    gcry_mac_hd_t hd = nullptr;
    ASSERT_EQ(gcry_mac_open(&hd, GCRY_MAC_HMAC_MD5, 0, nullptr), 0);
    gcry_mac_setkey(hd, setup_.key_material.data() + 32, 32);
    gcry_mac_write(hd, frame.data(), frame.size());
    gcry_mac_read(hd, mac.data(), &length);
    gcry_mac_close(hd);
    std::copy(mac.begin(), mac.end(), frame.begin() + kRc4SignatureOffset);
  }

  NegotiationSetup setup_;
};

TEST_F(Dot1xWepKeyTest, InstallsTheBroadcastAndUnicastKeysTheAccessPointSent) {
  KeyNegotiation negotiation(setup_);
  ASSERT_EQ(negotiation.Mode(), NegotiationMode::kDynamicWep);
  const Bytes broadcast = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const Bytes unicast = {0xF1, 0xF2, 0xF3, 0xF4, 0xF5};
  KeyNegotiation::Result first = negotiation.Receive(Frame(1, 0x01, broadcast));
  EXPECT_EQ(first.outcome, wpa::Outcome::kAccepted);
  EXPECT_TRUE(first.reply.empty());
  ASSERT_EQ(first.keys.size(), 1u);
  EXPECT_EQ(first.keys[0].kind, 1);
  EXPECT_EQ(first.keys[0].index, 1);
  EXPECT_EQ(first.keys[0].key, broadcast);
  EXPECT_FALSE(negotiation.Established());
  KeyNegotiation::Result second = negotiation.Receive(Frame(2, 0x80, unicast));
  ASSERT_EQ(second.keys.size(), 1u);
  EXPECT_EQ(second.keys[0].kind, 0);
  EXPECT_EQ(second.keys[0].index, 0);
  EXPECT_EQ(second.keys[0].key, unicast);
  EXPECT_FALSE(second.keys[0].rsc);
  EXPECT_TRUE(negotiation.Established());
}

TEST_F(Dot1xWepKeyTest, RefusesFramesThatAreForgedReplayedOrBroken) {
  const Bytes key(13, 0x5A);
  struct Case {
    const char* name;
    Bytes frame;
    wpa::Outcome outcome;
  };
  Bytes tampered = Frame(5, 0x80, key);
  tampered.back() ^= 1;
  Bytes wrong_signature = Frame(5, 0x80, key);
  wrong_signature[kRc4SignatureOffset] ^= 1;
  Bytes truncated = Frame(5, 0x80, key);
  truncated.resize(kRc4SignatureOffset + 3);
  Bytes wpa_descriptor = Frame(5, 0x80, key);
  wpa_descriptor[4] = 2;
  Bytes key_too_long = Frame(5, 0x80, key);
  key_too_long[6] = 14;
  Sign(key_too_long);
  Bytes not_a_key = Frame(5, 0x80, key);
  not_a_key[1] = 0;
  const Case cases[] = {
      {"tampered key", tampered, wpa::Outcome::kBadMic},
      {"wrong signature", wrong_signature, wpa::Outcome::kBadMic},
      {"replayed", Frame(3, 0x80, key), wpa::Outcome::kReplayed},
      {"cut short", truncated, wpa::Outcome::kMalformed},
      {"header only", Bytes{1, 3, 0, 0}, wpa::Outcome::kMalformed},
      {"WPA descriptor", wpa_descriptor, wpa::Outcome::kUnsupported},
      {"EAP packet", not_a_key, wpa::Outcome::kUnsupported},
      {"key longer than sent", key_too_long, wpa::Outcome::kBadKeyData},
      {"index past 3", Frame(5, 0x84, key), wpa::Outcome::kBadKeyData},
      {"zero key length", Frame(5, 0x80, {}, false), wpa::Outcome::kBadKeyData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyNegotiation negotiation(setup_);
    ASSERT_EQ(negotiation.Receive(Frame(4, 0x01, key)).outcome, wpa::Outcome::kAccepted);
    KeyNegotiation::Result result = negotiation.Receive(c.frame);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_TRUE(result.keys.empty());
    EXPECT_FALSE(negotiation.Established());
  }
}

TEST_F(Dot1xWepKeyTest, AFrameWithoutKeyTakesItFromTheMsk) {
  KeyNegotiation negotiation(setup_);
  Bytes frame = Frame(1, 0x80, {}, false);
  frame[6] = 13;
  Sign(frame);
  KeyNegotiation::Result result = negotiation.Receive(frame);
  ASSERT_EQ(result.keys.size(), 1u);
  EXPECT_EQ(result.keys[0].key, Bytes(setup_.key_material.begin(), setup_.key_material.begin() + 13));
}

}  // namespace
}  // namespace wlan::dot1x
