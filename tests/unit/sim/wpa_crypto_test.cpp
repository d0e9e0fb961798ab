/*
 * Unit tests for the WPA key functions: passphrase-to-PSK, the PRF, the PMKID, PTK derivation, the
 * EAPOL-Key MIC, AES key wrap and unwrap, RC4 key data and constant-time comparison. Each test
 * checks known vectors, then probes the limits where a function returns an empty optional instead
 * of a value. The small helpers below turn text, fixed arrays and hex into byte vectors, so
 * results can be compared with FromHex output. The tests share no state and can run in any order.
 */
#include "wpa/wpa_crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/wpa_frames.h"

namespace wlan::wpa {
namespace {

using test::FromHex;

// Copies the characters as raw bytes with no terminator, so "a" gives one byte. SSIDs, HMAC keys
// and HMAC data are all built this way.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Fixed-size results such as a PMK, a Bytes16 MIC or the KCK and KEK become vectors here, so
// EXPECT_EQ can compare them with FromHex output.
template <size_t N>
std::vector<uint8_t> Vec(const std::array<uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

// The address starts zeroed and the decoded bytes are copied over it from the front. Every call
// here passes 12 hex digits, which fill all six bytes.
MacAddress Mac(std::string_view hex) {
  MacAddress mac{};
  std::vector<uint8_t> bytes = FromHex(hex);
  std::copy(bytes.begin(), bytes.end(), mac.begin());
  return mac;
}

// Every byte gets the same value, so NonceOf(0xc0) and NonceOf(0xc1) differ in every byte.
Nonce NonceOf(uint8_t fill) {
  Nonce n{};
  n.fill(fill);
  return n;
}

// The source names the vector in failure messages, and psk is the expected key in hex.
struct PskCase {
  const char* source;
  std::string passphrase;
  std::string ssid;
  const char* psk;
};

TEST(WpaCryptoTest, PassphraseToPskVectors) {
  const PskCase cases[] = {
      // IEEE 802.11i-2004, H.4.1 (also IEEE 802.11-2016, J.4.2).
      {"802.11i H.4 case 1", "password", "IEEE",
       "f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e"},
      {"802.11i H.4 case 2", "ThisIsAPassword", "ThisIsASSID",
       "0dc0d6eb90555ed6419756b9a15ec3e3209b63df707dd508d14581f8982721af"},
      {"802.11i H.4 case 3", std::string(32, 'a'), std::string(32, 'Z'),
       "becb93866bb8c3832cb777c2f559807c8c59afcb6eae734885001300a981cc62"},
      // iwd unit/test-eapol.c: the PSK of its captured handshakes.
      {"iwd capture", "EasilyGuessedPassword", "TestWPA",
       "bf9aa3155300125e7a5ebb2a549f8cd4edab8ee12e94bfc24b3357ad049665d9"},
  };
  // ASSERT_TRUE inside the loop ends the whole test on the first refused case, so later vectors go
  // unchecked after such a failure.
  for (const PskCase& c : cases) {
    std::optional<Pmk> psk = PassphraseToPsk(c.passphrase, Bytes(c.ssid));
    ASSERT_TRUE(psk) << c.source;
    EXPECT_EQ(Vec(*psk), FromHex(c.psk)) << c.source;
  }
}

// Accepted ranges are 8 to 63 passphrase characters and 1 to 32 SSID bytes. Each limit is tried on
// both sides.
TEST(WpaCryptoTest, PassphraseAndSsidLimits) {
  struct Case {
    const char* name;
    size_t passphrase_length;
    size_t ssid_length;
    bool accepted;
  };
  const Case cases[] = {
      {"7 characters", 7, 4, false},   {"8 characters", 8, 4, true},      {"63 characters", 63, 4, true},
      {"64 characters", 64, 4, false}, {"empty SSID", 8, 0, false},       {"32-byte SSID", 8, 32, true},
      {"33-byte SSID", 8, 33, false},  {"empty passphrase", 0, 4, false},
  };
  for (const Case& c : cases) {
    std::optional<Pmk> psk =
        PassphraseToPsk(std::string(c.passphrase_length, 'p'), Bytes(std::string(c.ssid_length, 's')));
    EXPECT_EQ(psk.has_value(), c.accepted) << c.name;
  }
  // The SSID is bytes, not text: a zero byte in it counts.
  const std::vector<uint8_t> with_zero = {'a', 0, 'b'};
  // Both SSIDs are within 1 to 32 bytes, so both calls give keys. The three-byte SSID must not be
  // cut short at its zero byte to "a".
  EXPECT_NE(PassphraseToPsk("password", with_zero), PassphraseToPsk("password", Bytes("a")));
}

TEST(WpaCryptoTest, PrfVectors) {
  struct Case {
    const char* source;
    std::vector<uint8_t> key;
    std::string label;
    std::vector<uint8_t> data;
    const char* output;
  };
  // IEEE 802.11i-2004, H.3.2 (the keys and data of RFC 2202's HMAC-SHA1 cases 1 to 3), 64 bytes each.
  const Case cases[] = {
      {"H.3.2 sequence 1", std::vector<uint8_t>(20, 0x0b), "prefix", Bytes("Hi There"),
       "bcd4c650b30b9684951829e0d75f9d54b862175ed9f00606e17d8da35402ffee"
       "75df78c3d31e0f889f012120c0862beb67753e7439ae242edb8373698356cf5a"},
      {"H.3.2 sequence 2", Bytes("Jefe"), "prefix", Bytes("what do ya want for nothing?"),
       "51f4de5b33f249adf81aeb713a3c20f4fe631446fabdfa58244759ae58ef9009"
       "a99abf4eac2ca5fa87e692c440eb40023e7babb206d61de7b92f41529092b8fc"},
      {"H.3.2 sequence 3", std::vector<uint8_t>(20, 0xaa), "prefix", std::vector<uint8_t>(50, 0xdd),
       "e1ac546ec4cb636f9976487be5c86be17a0252ca5d8d8df12cfb0473525249ce"
       "9dd8d177ead710bc9b590547239107aef7b4abd43d87f0a68f1cbd9e2b6f7607"},
  };
  for (const Case& c : cases) {
    // 64 bytes needs four 20-byte SHA-1 blocks (64 / 20 = 3.2), and the last block is cut to 4
    // bytes.
    std::optional<std::vector<uint8_t>> out = Prf(c.key, c.label, c.data, 64);
    ASSERT_TRUE(out) << c.source;
    EXPECT_EQ(*out, FromHex(c.output)) << c.source;
    // Shorter outputs are prefixes of longer ones: PRF-384 of a CCMP PTK is the start of PRF-512.
    std::optional<std::vector<uint8_t>> short_out = Prf(c.key, c.label, c.data, 48);
    ASSERT_TRUE(short_out) << c.source;
    EXPECT_EQ(*short_out, std::vector<uint8_t>(out->begin(), out->begin() + 48)) << c.source;
  }
}

TEST(WpaCryptoTest, PrfLengthBounds) {
  const std::vector<uint8_t> key(16, 1);
  // A zero length is accepted and gives an empty vector, not an empty optional.
  EXPECT_EQ(Prf(key, "x", {}, 0), std::vector<uint8_t>{});
  // 255 * 20 = 5100 bytes is the largest length: 255 blocks of 20 bytes. One more byte would need
  // a 256th block.
  ASSERT_TRUE(Prf(key, "x", {}, 255 * 20));
  EXPECT_EQ(Prf(key, "x", {}, 255 * 20)->size(), 255u * 20);
  // The block counter is one byte.
  EXPECT_FALSE(Prf(key, "x", {}, 255 * 20 + 1));
}

TEST(WpaCryptoTest, PmkidVector) {
  // hashcat's example hash for mode 16800 (WPA-PMKID-PBKDF2): PMKID*AA*SPA*SSID, passphrase "hashcat!".
  std::optional<Pmk> pmk = PassphraseToPsk("hashcat!", FromHex("ed836524b87821e8387a54a01d767d85"));
  ASSERT_TRUE(pmk);
  // The first address is the AA and the second the SPA, in the order the example hash lists them.
  std::optional<Bytes16> pmkid = Pmkid(*pmk, Mac("4604ba734d4e"), Mac("89acf0e761f4"));
  ASSERT_TRUE(pmkid);
  EXPECT_EQ(Vec(*pmkid), FromHex("2582a8281bf9d4308d6f5731d0e61c61"));
  // The PMKID names the key for one pair of addresses in one order.
  EXPECT_NE(Pmkid(*pmk, Mac("89acf0e761f4"), Mac("4604ba734d4e")), pmkid);
  EXPECT_FALSE(Pmkid({}, Mac("4604ba734d4e"), Mac("89acf0e761f4")));
}

TEST(WpaCryptoTest, PtkIsTheSameForBothSides) {
  const Pmk pmk = *PassphraseToPsk("ThisIsAPassword", Bytes("ThisIsASSID"));
  const MacAddress aa = Mac("a0a1a1a3a4a5");
  const MacAddress spa = Mac("b0b1b2b3b4b5");
  const Nonce anonce = NonceOf(0xe0);
  const Nonce snonce = NonceOf(0xc0);
  // TK lengths of 16 and 32 make the PRF output 48 or 64 bytes, since KCK and KEK take 16 bytes
  // each.
  for (size_t tk_length : {16u, 32u}) {
    std::optional<Ptk> ptk = DerivePtk(pmk, aa, spa, anonce, snonce, tk_length);
    ASSERT_TRUE(ptk);
    EXPECT_EQ(ptk->tk.size(), tk_length);
    // The inputs are ordered by value, so swapping the roles of the addresses and nonces changes nothing.
    EXPECT_EQ(DerivePtk(pmk, spa, aa, snonce, anonce, tk_length), ptk);
    // KCK, KEK and TK are consecutive pieces of one PRF output.
    std::vector<uint8_t> data;
    // For these values the order aa, spa, snonce, anonce is the sorted order. 0xa0 is less than
    // 0xb0 and 0xc0 is less than 0xe0, so the smaller address and the smaller nonce come first.
    for (std::span<const uint8_t> part :
         {std::span<const uint8_t>(aa), std::span<const uint8_t>(spa), std::span<const uint8_t>(snonce),
          std::span<const uint8_t>(anonce)}) {
      data.insert(data.end(), part.begin(), part.end());
    }
    // This recomputes the expansion by hand with the same label and data, to check how DerivePtk
    // slices the output.
    std::vector<uint8_t> prf = *Prf(pmk, "Pairwise key expansion", data, 32 + tk_length);
    EXPECT_EQ(Vec(ptk->kck), std::vector<uint8_t>(prf.begin(), prf.begin() + 16));
    EXPECT_EQ(Vec(ptk->kek), std::vector<uint8_t>(prf.begin() + 16, prf.begin() + 32));
    EXPECT_EQ(ptk->tk, std::vector<uint8_t>(prf.begin() + 32, prf.end()));
  }
  // Another nonce gives another key.
  EXPECT_NE(DerivePtk(pmk, aa, spa, anonce, NonceOf(0xc1), 16), DerivePtk(pmk, aa, spa, anonce, snonce, 16));
  // A TK length of 20 is refused. Only 16 and 32 are shown to be accepted.
  EXPECT_FALSE(DerivePtk(pmk, aa, spa, anonce, snonce, 20));
}

TEST(WpaCryptoTest, EapolKeyMicAlgorithms) {
  struct Case {
    const char* source;
    KeyVersion version;
    std::vector<uint8_t> key;
    std::vector<uint8_t> data;
    const char* mic;
  };
  // Each case feeds the key and data straight to the MIC function, with no EAPOL frame around
  // them. Only the chosen algorithm and the truncation to 16 bytes are tested.
  const Case cases[] = {
      // RFC 2104 / RFC 2202 HMAC-MD5 cases 1 and 2: version 1 uses the whole 16 bytes.
      {"RFC 2202 HMAC-MD5 1", KeyVersion::kHmacMd5Rc4, std::vector<uint8_t>(16, 0x0b), Bytes("Hi There"),
       "9294727a3638bb1c13f48ef8158bfc9d"},
      {"RFC 2202 HMAC-MD5 2", KeyVersion::kHmacMd5Rc4, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "750c783e6ab0b503eaa86e310a5db738"},
      // RFC 2202 HMAC-SHA1 cases 1 and 2, cut to the first 16 of 20 bytes.
      {"RFC 2202 HMAC-SHA1 1", KeyVersion::kHmacSha1Aes, std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"),
       "b617318655057264e28bc0b6fb378c8e"},
      {"RFC 2202 HMAC-SHA1 2", KeyVersion::kHmacSha1Aes, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "effcdf6ae5eb2fa2d27416d5f184df9c"},
  };
  for (const Case& c : cases) {
    std::optional<Bytes16> mic = EapolKeyMic(c.version, c.key, c.data);
    ASSERT_TRUE(mic) << c.source;
    EXPECT_EQ(Vec(*mic), FromHex(c.mic)) << c.source;
  }
  // A raw version value of 3 yields no MIC.
  EXPECT_FALSE(EapolKeyMic(static_cast<KeyVersion>(3), std::vector<uint8_t>(16, 1), Bytes("x")));
  // An empty key is refused for the HMAC-SHA1 version.
  EXPECT_FALSE(EapolKeyMic(KeyVersion::kHmacSha1Aes, {}, Bytes("x")));
}

TEST(WpaCryptoTest, AesKeyWrapVectors) {
  // RFC 3394, sections 4.1 to 4.6.
  const std::vector<uint8_t> kek =
      FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const std::vector<uint8_t> key =
      FromHex("00112233445566778899aabbccddeeff000102030405060708090a0b0c0d0e0f");
  struct Case {
    const char* source;
    size_t kek_length;
    size_t key_length;
    const char* wrapped;
  };
  const Case cases[] = {
      {"4.1", 16, 16, "1fa68b0a8112b447aef34bd8fb5a7b829d3e862371d2cfe5"},
      {"4.2", 24, 16, "96778b25ae6ca435f92b5b97c050aed2468ab8a17ad84e5d"},
      {"4.3", 32, 16, "64e8c3f9ce0f5ba263e9777905818a2a93c8191e7d6e8ae7"},
      {"4.4", 24, 24, "031d33264e15d33268f24ec260743edce1c6c7ddee725a936ba814915c6762d2"},
      {"4.5", 32, 24, "a8f9bc1612c68b3ff6e6f4fbe30e71e4769c8b80a32cb8958cd5d17d6b254da1"},
      {"4.6", 32, 32, "28c9f404c4b810f4cbccb35cfb87f8263f5786e2d80ed326cbc7f0e71a99f43bfb988b9b7a02dd21"},
  };
  for (const Case& c : cases) {
    // Every case takes a prefix of the same two 32-byte buffers: the first kek_length bytes as KEK
    // and the first key_length bytes as plaintext.
    std::span<const uint8_t> k(kek.data(), c.kek_length);
    std::span<const uint8_t> plain(key.data(), c.key_length);
    std::optional<std::vector<uint8_t>> wrapped = AesKeyWrap(k, plain);
    ASSERT_TRUE(wrapped) << c.source;
    // Wrapping adds one 8-byte check block, so 16 plain bytes become 24 wrapped bytes (48 hex
    // digits).
    EXPECT_EQ(*wrapped, FromHex(c.wrapped)) << c.source;
    // Unwrapping the expected output must give back exactly the prefix that was wrapped.
    std::optional<std::vector<uint8_t>> unwrapped = AesKeyUnwrap(k, *wrapped);
    ASSERT_TRUE(unwrapped) << c.source;
    EXPECT_EQ(*unwrapped, std::vector<uint8_t>(plain.begin(), plain.end())) << c.source;
  }
}

TEST(WpaCryptoTest, AesKeyUnwrapRejectsWhatDoesNotCheck) {
  const std::vector<uint8_t> kek = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::vector<uint8_t> wrapped = FromHex("1fa68b0a8112b447aef34bd8fb5a7b829d3e862371d2cfe5");
  // Flips the low bit of one byte at a time. Every such change, including one in the check block,
  // must make unwrapping fail.
  for (size_t i = 0; i < wrapped.size(); ++i) {
    std::vector<uint8_t> tampered = wrapped;
    tampered[i] ^= 0x01;
    EXPECT_FALSE(AesKeyUnwrap(kek, tampered)) << "byte " << i;
  }
  // A KEK that differs only in its last byte must also fail the check.
  EXPECT_FALSE(AesKeyUnwrap(FromHex("00c6046850e5d5a6609c469f4dd8d5c9"), wrapped));
  struct Case {
    const char* name;
    size_t kek_length;
    size_t data_length;
  };
  // Plaintext must be at least 16 bytes and a multiple of 8. The KEK must have a length the
  // vectors use, and 15 and 20 bytes are refused.
  const Case refused_wraps[] = {
      {"plain text of 8 bytes", 16, 8},
      {"not a multiple of 8", 16, 20},
      {"KEK of 15 bytes", 15, 16},
      {"KEK of 20 bytes", 20, 16},
      {"empty", 16, 0},
  };
  for (const Case& c : refused_wraps) {
    EXPECT_FALSE(AesKeyWrap(std::vector<uint8_t>(c.kek_length, 7), std::vector<uint8_t>(c.data_length, 9)))
        << c.name;
  }
  // 16 bytes is refused because unwrapping needs at least 24: two 8-byte blocks plus the 8-byte
  // check.
  const Case refused_unwraps[] = {
      {"shorter than two blocks and the check", 16, 16},
      {"not a multiple of 8", 16, 28},
      {"KEK of 15 bytes", 15, 24},
      {"empty", 16, 0},
  };
  for (const Case& c : refused_unwraps) {
    EXPECT_FALSE(AesKeyUnwrap(std::vector<uint8_t>(c.kek_length, 7), std::vector<uint8_t>(c.data_length, 9)))
        << c.name;
  }
}

TEST(WpaCryptoTest, Rc4KeyDataSkipsTheFirst256Bytes) {
  // RFC 6229, 256-bit key 0x0102...20: key stream at offsets 256, 496 and 512. The key is IV || KEK.
  const std::vector<uint8_t> iv = FromHex("0102030405060708090a0b0c0d0e0f10");
  const std::vector<uint8_t> kek = FromHex("1112131415161718191a1b1c1d1e1f20");
  // XOR with 0x110 = 272 zero bytes returns the key stream itself. The first 256 stream bytes are
  // dropped, so stream offset 0 here is offset 256 in the vector, 0x0f0 is 496 and 0x100 is 512.
  std::optional<std::vector<uint8_t>> stream = Rc4KeyData(iv, kek, std::vector<uint8_t>(0x110, 0));
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->size(), 0x110u);
  auto at = [&](size_t offset) {
    return std::vector<uint8_t>(stream->begin() + offset, stream->begin() + offset + 16);
  };
  EXPECT_EQ(at(0x000), FromHex("02e1e7056b0f623900496422943e97b6"));
  EXPECT_EQ(at(0x0f0), FromHex("91cb93c787964e10d9527d999c6f936b"));
  EXPECT_EQ(at(0x100), FromHex("49b18b42f8e8367cbeb5ef104ba1c7cd"));

  const std::vector<uint8_t> gtk =
      FromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  std::optional<std::vector<uint8_t>> sealed = Rc4KeyData(iv, kek, gtk);
  ASSERT_TRUE(sealed);
  EXPECT_NE(*sealed, gtk);
  // XOR with the same stream is its own inverse, so sealing the sealed bytes gives back the GTK.
  EXPECT_EQ(Rc4KeyData(iv, kek, *sealed), gtk);
  // Empty data gives an empty result, not a refusal.
  EXPECT_EQ(Rc4KeyData(iv, kek, {}), std::vector<uint8_t>{});
  // The IV must be 16 bytes, and a 32-byte KEK is refused where 16 is accepted.
  EXPECT_FALSE(Rc4KeyData(std::vector<uint8_t>(15, 1), kek, gtk));
  EXPECT_FALSE(Rc4KeyData(iv, std::vector<uint8_t>(32, 1), gtk));
}

TEST(WpaCryptoTest, EqualInConstantTime) {
  const std::vector<uint8_t> a = {1, 2, 3};
  EXPECT_TRUE(EqualInConstantTime(a, std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(EqualInConstantTime(a, std::vector<uint8_t>{1, 2, 4}));
  EXPECT_FALSE(EqualInConstantTime(a, std::vector<uint8_t>{0, 2, 3}));
  // Inputs of different lengths compare unequal, even when the shorter one is a prefix of the
  // longer.
  EXPECT_FALSE(EqualInConstantTime(a, std::vector<uint8_t>{1, 2}));
  // Two empty inputs compare equal.
  EXPECT_TRUE(EqualInConstantTime({}, {}));
}

}  // namespace
}  // namespace wlan::wpa
