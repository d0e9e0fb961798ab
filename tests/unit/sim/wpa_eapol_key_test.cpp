/*
 * Tests the EAPOL-Key frame codec, MIC signing and checking, key data element parsing, key-wrap
 * padding and the WPA/RSN security element parser, comparer and builder. Captured handshake frames
 * from sim/wpa_frames.h serve as hex fixtures, decoded with FromHex. Several tests preload an
 * output with a sentinel value, so they can show that a failed parse leaves its output untouched.
 * Others check that ParseEapolKey followed by SerializeEapolKey gives back the input bytes, or
 * that a failure is reported as kMalformed or kUnsupported as the case requires.
 */
#include "wpa/eapol_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/wpa_frames.h"
#include "wpa/wpa_ie.h"

namespace wlan::wpa {
namespace {

using test::FromHex;

// Expected header fields of one captured frame; key_data_length is the size of key_data after
// parsing, not a raw length field.
struct FrameCase {
  const char* name;
  std::string_view hex;
  DescriptorType descriptor;
  uint16_t key_info;
  uint16_t key_length;
  uint64_t replay_counter;
  size_t key_data_length;
};

// The fields as iwd's unit/test-eapol.c lists them for the same frames.
const FrameCase kCapturedFrames[] = {
    {"RSN 1/4", test::kRsnMsg1, DescriptorType::kRsn, 0x008a, 16, 1, 0},
    {"RSN 2/4", test::kRsnMsg2, DescriptorType::kRsn, 0x010a, 0, 1, 20},
    {"RSN 3/4", test::kRsnMsg3, DescriptorType::kRsn, 0x13ca, 16, 2, 56},
    {"RSN 4/4", test::kRsnMsg4, DescriptorType::kRsn, 0x030a, 0, 2, 0},
    {"RSN group 1/2", test::kRsnGroup1, DescriptorType::kRsn, 0x1382, 16, 3, 32},
    {"RSN group 2/2", test::kRsnGroup2, DescriptorType::kRsn, 0x0302, 0, 3, 0},
    {"WPA 1/4", test::kWpaMsg1, DescriptorType::kWpa, 0x0089, 32, 1, 0},
    {"WPA 2/4", test::kWpaMsg2, DescriptorType::kWpa, 0x0109, 0, 1, 24},
    {"WPA 3/4", test::kWpaMsg3, DescriptorType::kWpa, 0x01c9, 32, 2, 24},
    {"WPA 4/4", test::kWpaMsg4, DescriptorType::kWpa, 0x0109, 0, 2, 0},
    {"WPA group 1/2", test::kWpaGroup1, DescriptorType::kWpa, 0x03a1, 32, 3, 32},
    {"WPA group 2/2", test::kWpaGroup2, DescriptorType::kWpa, 0x0321, 0, 3, 0},
};

// Each captured frame must parse, report the listed fields, and serialize back byte for byte. So
// the parser has to keep every field it reads, including ones it does not interpret.
TEST(EapolKeyTest, ParsesCapturedFrames) {
  for (const FrameCase& c : kCapturedFrames) {
    const std::vector<uint8_t> bytes = FromHex(c.hex);
    EapolKeyFrame frame;
    ASSERT_EQ(ParseEapolKey(bytes, frame), ParseStatus::kOk) << c.name;
    EXPECT_EQ(frame.protocol_version, 2) << c.name;
    EXPECT_EQ(frame.descriptor, c.descriptor) << c.name;
    EXPECT_EQ(frame.key_info, c.key_info) << c.name;
    EXPECT_EQ(frame.key_length, c.key_length) << c.name;
    EXPECT_EQ(frame.replay_counter, c.replay_counter) << c.name;
    EXPECT_EQ(frame.key_data.size(), c.key_data_length) << c.name;
    // The MIC is compared with the raw bytes at kEapolKeyMicOffset of the input, so parsing must
    // copy the field as received and not recompute it.
    EXPECT_TRUE(std::equal(frame.mic.begin(), frame.mic.end(), bytes.begin() + kEapolKeyMicOffset)) << c.name;
    // Writing the fields back gives the same bytes.
    EXPECT_EQ(SerializeEapolKey(frame), bytes) << c.name;
  }
}

// The table gives this frame key_info 0x03a1. Its low three bits give version 1 and bits 4 and 5
// give index 2, while the pairwise bit stays clear, as expected of a group message.
TEST(EapolKeyTest, WpaGroupMessageCarriesItsIndexAndIv) {
  EapolKeyFrame frame;
  ASSERT_EQ(ParseEapolKey(FromHex(test::kWpaGroup1), frame), ParseStatus::kOk);
  EXPECT_EQ(frame.WpaKeyIndex(), 2);
  EXPECT_FALSE(frame.Has(kKeyInfoPairwise));
  EXPECT_TRUE(frame.Has(kKeyInfoAck | kKeyInfoMic | kKeyInfoSecure));
  EXPECT_EQ(frame.Version(), 1);
  EXPECT_EQ(std::vector<uint8_t>(frame.iv.begin(), frame.iv.end()),
            FromHex("d9bdd2805d811c0a9c480ae986ca87a2"));
}

// Every strict prefix, from zero bytes up to one short of the full frame, must be rejected as
// kMalformed rather than read partially.
TEST(EapolKeyTest, EveryTruncationIsMalformed) {
  for (const FrameCase& c : kCapturedFrames) {
    const std::vector<uint8_t> bytes = FromHex(c.hex);
    for (size_t length = 0; length < bytes.size(); ++length) {
      // A copy of exactly the prefix, so that the sanitizers see any read past it.
      const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
      EapolKeyFrame frame;
      // Sentinel: any partial write of the output by a failing parse would overwrite this value.
      frame.key_length = 0x7777;
      EXPECT_EQ(ParseEapolKey(prefix, frame), ParseStatus::kMalformed) << c.name << " cut to " << length;
      EXPECT_EQ(frame.key_length, 0x7777) << "written on failure";
      // A truncated frame must also fail MIC verification, whatever the key; here that key is 16
      // bytes of 1.
      EXPECT_FALSE(VerifyEapolKeyMic(prefix, KeyVersion::kHmacSha1Aes, std::vector<uint8_t>(16, 1)));
    }
  }
}

// One byte of a valid frame overwritten with value, and the status the parser should then report.
struct Mutation {
  const char* name;
  size_t offset;
  uint8_t value;
  ParseStatus expected;
};

// kUnsupported marks a frame that is well formed but of another packet type, descriptor or key
// version, while kMalformed marks lengths that contradict each other or the buffer. The mutated
// offsets are 1 (packet type), 3 (low byte of the body length), 4 (descriptor type), 6 (low
// key-info byte holding the version bits) and 98 (low byte of the key data length).
TEST(EapolKeyTest, MalformedAndUnsupportedAreToldApart) {
  const std::vector<uint8_t> base = FromHex(test::kRsnMsg2);  // 20 bytes of key data
  // Body length 0x74 (116) exceeds the 115 bytes present, while 94 is below the 95-byte descriptor
  // without key data. Key data length 21 overruns the body, while 19 fits and leaves one body byte
  // that is ignored. Byte 6 is 0x0a in this frame, so 0x0b yields version 3 and 0x08 yields
  // version 0.
  const Mutation cases[] = {
      {"EAP packet", 1, kEapolPacketEap, ParseStatus::kUnsupported},
      {"EAPOL-Start packet", 1, kEapolPacketStart, ParseStatus::kUnsupported},
      {"RC4 descriptor of dynamic WEP", 4, 1, ParseStatus::kUnsupported},
      {"unknown descriptor", 4, 3, ParseStatus::kUnsupported},
      {"AES-CMAC key version", 6, 0x0b, ParseStatus::kUnsupported},
      {"key version 0", 6, 0x08, ParseStatus::kUnsupported},
      {"body longer than the bytes", 3, 0x74, ParseStatus::kMalformed},
      {"body shorter than a descriptor", 3, 94, ParseStatus::kMalformed},
      {"key data longer than the body", 98, 21, ParseStatus::kMalformed},
      {"unknown protocol version kept", 0, 3, ParseStatus::kOk},
      {"shorter key data, rest of the body ignored", 98, 19, ParseStatus::kOk},
      {"reserved key information bits kept", 5, 0xe1, ParseStatus::kOk},
  };
  // Each case starts again from an unmodified copy of the base frame, so exactly one byte differs
  // from it.
  for (const Mutation& c : cases) {
    std::vector<uint8_t> bytes = base;
    bytes[c.offset] = c.value;
    EapolKeyFrame frame;
    EXPECT_EQ(ParseEapolKey(bytes, frame), c.expected) << c.name;
  }
  // Reserved key-info bits must be kept, not cleared: byte 5 goes from 0x01 to 0xe1, so key_info
  // goes from 0x010a to 0xe10a.
  std::vector<uint8_t> reserved = base;
  reserved[5] = 0xe1;
  EapolKeyFrame frame;
  ASSERT_EQ(ParseEapolKey(reserved, frame), ParseStatus::kOk);
  EXPECT_EQ(frame.key_info, 0xe10a);
}

// The frame ends where the header's body length says, so trailing bytes from a padded link-layer
// frame are neither parsed nor serialized back. Message 4's body is the bare 95-byte descriptor,
// with no key data.
TEST(EapolKeyTest, PaddingAfterTheBodyIsNotPartOfTheFrame) {
  std::vector<uint8_t> bytes = FromHex(test::kRsnMsg4);
  bytes.insert(bytes.end(), 20, 0x00);
  EapolKeyFrame frame;
  ASSERT_EQ(ParseEapolKey(bytes, frame), ParseStatus::kOk);
  EXPECT_TRUE(frame.key_data.empty());
  EXPECT_EQ(SerializeEapolKey(frame).size(), bytes.size() - 20);
  EapolHeader header;
  ASSERT_EQ(ParseEapolHeader(bytes, header), ParseStatus::kOk);
  EXPECT_EQ(header.body_length, 95);
  EXPECT_EQ(header.packet_type, kEapolPacketKey);
}

// The low bits 2 of key_info select the HMAC-SHA1/AES version used to sign. Verification must fail
// under another key version or another KCK, must ignore bytes past the body, and must catch a flip
// in any byte it covers.
TEST(EapolKeyTest, SignAndVerify) {
  const std::vector<uint8_t> kck(16, 0x42);
  EapolKeyFrame frame;
  frame.key_info = kKeyInfoPairwise | kKeyInfoMic | 2;
  frame.replay_counter = 7;
  frame.key_data = {1, 2, 3};
  frame.mic.fill(0xee);  // whatever was in the field is not covered
  std::vector<uint8_t> bytes = SerializeEapolKey(frame);
  // SignEapolKey writes the MIC into bytes in place and reports whether it could.
  ASSERT_TRUE(SignEapolKey(bytes, KeyVersion::kHmacSha1Aes, kck));
  EXPECT_TRUE(VerifyEapolKeyMic(bytes, KeyVersion::kHmacSha1Aes, kck));
  EXPECT_FALSE(VerifyEapolKeyMic(bytes, KeyVersion::kHmacMd5Rc4, kck));
  EXPECT_FALSE(VerifyEapolKeyMic(bytes, KeyVersion::kHmacSha1Aes, std::vector<uint8_t>(16, 0x43)));
  // Padding after the body does not change the MIC.
  std::vector<uint8_t> padded = bytes;
  padded.push_back(0x55);
  // The extra byte lies outside the body length, so it is not hashed.
  EXPECT_TRUE(VerifyEapolKeyMic(padded, KeyVersion::kHmacSha1Aes, kck));
  // Every byte of the frame is covered.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i >= 2 && i < 4) continue;  // the length: changing it makes the frame malformed instead
    std::vector<uint8_t> tampered = bytes;
    tampered[i] ^= 0x20;
    EXPECT_FALSE(VerifyEapolKeyMic(tampered, KeyVersion::kHmacSha1Aes, kck)) << "byte " << i;
  }
  // An EAPOL-Start has no key descriptor, so signing it is refused.
  std::vector<uint8_t> start = BuildEapolStart(2);
  EXPECT_FALSE(SignEapolKey(start, KeyVersion::kHmacSha1Aes, kck));
}

// BuildEapolStart takes the protocol version and gives a four-byte header with a zero body length.
// The generic header parser accepts it, while the key parser reports it as kUnsupported, not
// kMalformed.
TEST(EapolKeyTest, EapolStart) {
  const std::vector<uint8_t> start = BuildEapolStart(1);
  EXPECT_EQ(start, (std::vector<uint8_t>{1, kEapolPacketStart, 0, 0}));
  EapolHeader header;
  ASSERT_EQ(ParseEapolHeader(start, header), ParseStatus::kOk);
  EXPECT_EQ(header.packet_type, kEapolPacketStart);
  EapolKeyFrame frame;
  EXPECT_EQ(ParseEapolKey(start, frame), ParseStatus::kUnsupported);
}

// Expected result of parsing one key data blob. Failure cases leave the later fields
// value-initialized, and the loop does not read them for such cases.
struct KeyDataCase {
  const char* name;
  std::string hex;
  ParseStatus expected;
  bool has_rsn_ie;
  bool has_wpa_ie;
  int gtk_index;  // -1: no GTK
  size_t gtk_length;
  bool has_pmkid;
};

// gtk16 is a GTK encapsulation holding 16 bytes of 0xaa, and pmkid is a PMKID encapsulation
// holding 16 bytes of 0xbb. The cases show the parser's rules: unknown elements and encapsulations
// are skipped, trailing padding is accepted, and an element that overruns the data is malformed.
// Each kind may appear once, a GTK must hold 1 to 32 bytes, and a PMKID must be exactly 16 bytes.
TEST(EapolKeyTest, KeyDataElements) {
  const std::string rsn_ie(test::kCaptureRsnIe);
  const std::string wpa_ie(test::kCaptureWpaIe);
  const std::string gtk16 = "dd16000fac010100" + std::string(32, 'a');
  const std::string pmkid = "dd14000fac04" + std::string(32, 'b');
  const KeyDataCase cases[] = {
      {"empty", "", ParseStatus::kOk, false, false, -1, 0, false},
      {"RSN element, GTK, padding", rsn_ie + gtk16 + "dd000000", ParseStatus::kOk, true, false, 1, 16, false},
      {"padding of one byte", rsn_ie + "dd", ParseStatus::kOk, true, false, -1, 0, false},
      {"WPA element", wpa_ie, ParseStatus::kOk, false, true, -1, 0, false},
      {"PMKID", pmkid, ParseStatus::kOk, false, false, -1, 0, true},
      {"GTK with index 3 and tx", "dd26000fac010700" + std::string(64, 'c'), ParseStatus::kOk, false, false,
       3, 32, false},
      {"unknown encapsulation skipped", "dd06000fac0c0102" + gtk16, ParseStatus::kOk, false, false, 1, 16,
       false},
      {"other vendor skipped", "dd050050f20401" + gtk16, ParseStatus::kOk, false, false, 1, 16, false},
      {"other element skipped", "0102aabb" + gtk16, ParseStatus::kOk, false, false, 1, 16, false},
      {"element past the end", rsn_ie.substr(0, 20), ParseStatus::kMalformed},
      {"length byte missing", "30", ParseStatus::kMalformed},
      {"GTK of no bytes", "dd06000fac010100", ParseStatus::kMalformed},
      {"GTK of 33 bytes", "dd27000fac010100" + std::string(66, 'c'), ParseStatus::kMalformed},
      {"PMKID of 15 bytes", "dd13000fac04" + std::string(30, 'b'), ParseStatus::kMalformed},
      {"two GTKs", gtk16 + gtk16, ParseStatus::kMalformed},
      {"two RSN elements", rsn_ie + rsn_ie, ParseStatus::kMalformed},
      {"short encapsulation header skipped", "dd03000fac", ParseStatus::kOk, false, false, -1, 0, false},
  };
  for (const KeyDataCase& c : cases) {
    KeyDataElements out;
    // Sentinel: on failure it must survive, and on success it must be replaced, even by an empty
    // vector when no RSN element is present. So a successful parse resets every output field.
    out.rsn_ie = {0x99};
    ASSERT_EQ(ParseKeyData(FromHex(c.hex), out), c.expected) << c.name;
    if (c.expected != ParseStatus::kOk) {
      EXPECT_EQ(out.rsn_ie, std::vector<uint8_t>{0x99}) << c.name << ": written on failure";
      continue;
    }
    EXPECT_EQ(out.rsn_ie, c.has_rsn_ie ? FromHex(rsn_ie) : std::vector<uint8_t>{}) << c.name;
    EXPECT_EQ(out.wpa_ie, c.has_wpa_ie ? FromHex(wpa_ie) : std::vector<uint8_t>{}) << c.name;
    EXPECT_EQ(out.gtk.has_value(), c.gtk_index >= 0) << c.name;
    if (out.gtk) {
      EXPECT_EQ(out.gtk->key_index, c.gtk_index) << c.name;
      EXPECT_EQ(out.gtk->key.size(), c.gtk_length) << c.name;
    }
    EXPECT_EQ(out.pmkid.has_value(), c.has_pmkid) << c.name;
  }
}

// GtkKdeBytes and PmkidKdeBytes build encapsulations that ParseKeyData reads back unchanged.
TEST(EapolKeyTest, EncapsulationsReadBack) {
  const std::vector<uint8_t> gtk = FromHex("000102030405060708090a0b0c0d0e0f");
  KeyDataElements out;
  ASSERT_EQ(ParseKeyData(GtkKdeBytes(2, true, gtk), out), ParseStatus::kOk);
  ASSERT_TRUE(out.gtk);
  EXPECT_EQ(*out.gtk, (GtkKde{2, true, gtk}));
  Bytes16 pmkid{};
  pmkid.fill(0x5a);
  ASSERT_EQ(ParseKeyData(PmkidKdeBytes(pmkid), out), ParseStatus::kOk);
  EXPECT_EQ(out.pmkid, pmkid);
  // Parsing into the same out again clears the GTK from the earlier call, because that blob
  // carries none.
  EXPECT_FALSE(out.gtk);
  // A GTK longer than any cipher's is cut rather than written past its length byte.
  EXPECT_EQ(GtkKdeBytes(1, false, std::vector<uint8_t>(40, 1)).size(), 8u + 32u);
}

// Pairs of (input length, padded length): a result of at least 16 bytes and a multiple of 8. For
// example, 17 bytes become 24, with byte 17 set to 0xdd and bytes 18 to 23 zero. Inputs of 16 or
// 24 bytes are left as they are, and an empty input becomes 0xdd followed by 15 zeros.
TEST(EapolKeyTest, PaddingForKeyWrap) {
  const std::pair<size_t, size_t> cases[] = {{0, 16},  {1, 16},  {15, 16}, {16, 16},
                                             {17, 24}, {24, 24}, {44, 48}};
  for (auto [length, padded] : cases) {
    std::vector<uint8_t> data(length, 0x11);
    PadKeyData(data);
    ASSERT_EQ(data.size(), padded) << length;
    if (padded != length) {
      EXPECT_EQ(data[length], 0xdd) << length;
      for (size_t i = length + 1; i < padded; ++i) EXPECT_EQ(data[i], 0) << length;
    }
  }
}

// Expected parse of a security element. group, pairwise and akm hold suite values as
// ParseSecurityIe reports them, and kSuiteOther stands for a suite from another vendor.
struct IeCase {
  const char* name;
  std::string hex;
  ParseStatus expected;
  Protocol protocol;
  uint8_t group;
  std::vector<uint8_t> pairwise;
  std::vector<uint8_t> akm;
  uint16_t capabilities;
};

// The cases show that omitted trailing fields take defaults. A bare RSN version yields a CCMP
// group, a CCMP pairwise suite, AKM 1 and zero capabilities, while a WPA element with only a group
// suite yields TKIP pairwise and AKM 1. Bytes after the element's own length are ignored. An
// unknown version or element is kUnsupported, and a count or suite running past the length is
// kMalformed.
TEST(WpaIeTest, ParseSecurityElements) {
  const IeCase cases[] = {
      {"captured RSN",
       std::string(test::kCaptureRsnIe),
       ParseStatus::kOk,
       Protocol::kRsn,
       kSuiteCcmp,
       {kSuiteCcmp},
       {2},
       0},
      {"captured WPA",
       std::string(test::kCaptureWpaIe),
       ParseStatus::kOk,
       Protocol::kWpa,
       kSuiteTkip,
       {kSuiteTkip},
       {2},
       0},
      {"RSN with capabilities and PMKID count",
       "301a0100000fac020200000fac04000fac020100000fac020c000000",
       ParseStatus::kOk,
       Protocol::kRsn,
       kSuiteTkip,
       {kSuiteCcmp, kSuiteTkip},
       {2},
       0x000c},
      {"RSN version only", "30020100", ParseStatus::kOk, Protocol::kRsn, kSuiteCcmp, {kSuiteCcmp}, {1}, 0},
      {"WPA group only",
       "dd0a0050f20101000050f202",
       ParseStatus::kOk,
       Protocol::kWpa,
       kSuiteTkip,
       {kSuiteTkip},
       {1},
       0},
      {"suite of another vendor",
       "300c0100000fac04010000904c04",
       ParseStatus::kOk,
       Protocol::kRsn,
       kSuiteCcmp,
       {kSuiteOther},
       {1},
       0},
      {"trailing bytes after the element ignored",
       std::string(test::kCaptureRsnIe) + "ffff",
       ParseStatus::kOk,
       Protocol::kRsn,
       kSuiteCcmp,
       {kSuiteCcmp},
       {2},
       0},
      {"RSN version 2", "30020200", ParseStatus::kUnsupported},
      {"another vendor's element", "dd080050f2040100abcd", ParseStatus::kUnsupported},
      {"another element", "0103010203", ParseStatus::kUnsupported},
      {"length past the end", "3014010000", ParseStatus::kMalformed},
      {"pairwise count past the end", "300c0100000fac040500000fac04", ParseStatus::kMalformed},
      {"group suite cut short", "30040100000f", ParseStatus::kMalformed},
      {"no version", "3000", ParseStatus::kMalformed},
      {"empty", "", ParseStatus::kMalformed},
  };
  for (const IeCase& c : cases) {
    SecurityIe ie;
    ASSERT_EQ(ParseSecurityIe(FromHex(c.hex), ie), c.expected) << c.name;
    // Field values are only meaningful on success.
    if (c.expected != ParseStatus::kOk) continue;
    EXPECT_EQ(ie.protocol, c.protocol) << c.name;
    EXPECT_EQ(ie.group_suite, c.group) << c.name;
    EXPECT_EQ(ie.pairwise_suites, c.pairwise) << c.name;
    EXPECT_EQ(ie.akm_suites, c.akm) << c.name;
    EXPECT_EQ(ie.capabilities, c.capabilities) << c.name;
  }
}

// SameSecurityIe compares parsed meaning rather than bytes, so an element with defaults left out
// equals one that spells them out. An element that fails to parse equals nothing, not even an
// identical copy. Each pair is checked in both orders to require symmetry.
TEST(WpaIeTest, SameSecurityIeComparesMeaning) {
  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same;
  };
  const std::string rsn(test::kCaptureRsnIe);
  const Case cases[] = {
      {"identical", rsn, rsn, true},
      {"capabilities of zero spelled out", rsn, std::string(test::kCaptureRsnIeInMsg3), true},
      {"other capabilities", rsn, "30140100000fac040100000fac040100000fac020c00", false},
      {"other pairwise cipher", rsn, "30120100000fac040100000fac020100000fac02", false},
      {"other key management", rsn, "30120100000fac040100000fac040100000fac01", false},
      {"WPA and RSN", rsn, std::string(test::kCaptureWpaIe), false},
      {"defaults left out", "30020100", "30120100000fac040100000fac040100000fac01", true},
      {"unparsable on one side", rsn, "3012", false},
      {"unparsable on both sides", "3012", "3012", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameSecurityIe(FromHex(c.a), FromHex(c.b)), c.same) << c.name;
    EXPECT_EQ(SameSecurityIe(FromHex(c.b), FromHex(c.a)), c.same) << c.name;
  }
}

// The builder must reproduce the captured PSK elements exactly. Then every protocol and cipher
// combination built with 802.1X key management must parse back to the same ciphers and to AKM
// value 1.
TEST(WpaIeTest, BuiltElementsMatchTheFieldAndReadBack) {
  EXPECT_EQ(BuildSecurityIe(Protocol::kRsn, Cipher::kCcmp, Cipher::kCcmp, Akm::kPsk),
            FromHex(test::kCaptureRsnIe));
  EXPECT_EQ(BuildSecurityIe(Protocol::kWpa, Cipher::kTkip, Cipher::kTkip, Akm::kPsk),
            FromHex(test::kCaptureWpaIe));
  for (Protocol protocol : {Protocol::kWpa, Protocol::kRsn}) {
    for (Cipher group : {Cipher::kTkip, Cipher::kCcmp}) {
      for (Cipher pairwise : {Cipher::kTkip, Cipher::kCcmp}) {
        SecurityIe ie;
        ASSERT_EQ(ParseSecurityIe(BuildSecurityIe(protocol, group, pairwise, Akm::k8021x), ie),
                  ParseStatus::kOk);
        EXPECT_EQ(ie.protocol, protocol);
        EXPECT_EQ(CipherOfSuite(ie.group_suite), group);
        ASSERT_EQ(ie.pairwise_suites.size(), 1u);
        EXPECT_EQ(CipherOfSuite(ie.pairwise_suites[0]), pairwise);
        EXPECT_EQ(ie.akm_suites, std::vector<uint8_t>{1});
      }
    }
  }
  // A WEP suite maps to no Cipher, so CipherOfSuite returns an empty result.
  EXPECT_FALSE(CipherOfSuite(kSuiteWep40));
  // Temporal key lengths: 32 bytes for TKIP, 16 for CCMP; GTKs and PTK temporal keys are sized
  // from these.
  EXPECT_EQ(TemporalKeyLength(Cipher::kTkip), 32u);
  EXPECT_EQ(TemporalKeyLength(Cipher::kCcmp), 16u);
}

}  // namespace
}  // namespace wlan::wpa
