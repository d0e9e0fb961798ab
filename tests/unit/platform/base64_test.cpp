/*
 * Checks Base64Encode and Base64Decode against the published vectors in both directions. It
 * round-trips every byte value at lengths ending in each padding state. It also runs a table of
 * inputs the decoder must refuse with std::nullopt, from a wrong length and misplaced padding to
 * non-zero unused bits and characters outside the standard alphabet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base64.h"

namespace wlan {
namespace {

// Copies the characters as bytes so the vectors compare directly with the decoder's output.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// RFC 4648, section 10.
struct Vector {
  const char* plain;
  const char* encoded;
};
constexpr Vector kRfc4648Vectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, Rfc4648Vectors) {
  for (const auto& vector : kRfc4648Vectors) {
    SCOPED_TRACE(vector.plain);
    EXPECT_EQ(Base64Encode(Bytes(vector.plain)), vector.encoded);
    EXPECT_EQ(Base64Decode(vector.encoded), Bytes(vector.plain));
  }
}

TEST(Base64Test, EveryByteValueRoundTripsAtEveryOffset) {
  std::vector<uint8_t> all(256);
  // Descending fill, all[i] = 255 - i, so the 256-byte run holds every byte value once.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(255 - i);
  // Lengths 254..256 put the last group in each of the three padding states.
  for (size_t length = 254; length <= all.size(); ++length) {
    // Each length takes a prefix. 254 % 3 = 2 leaves a two-byte last group (one '='), 255 % 3 = 0
    // needs no padding, and 256 % 3 = 1 leaves one byte (two '=').
    std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    auto text = Base64Encode(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(Base64Decode(text), bytes) << "length " << length;
  }
}

TEST(Base64Test, RejectsAnythingButTheCanonicalForm) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"length not a multiple of four", "Zg="},
      {"padding left out", "Zg"},
      {"three padding characters", "Z==="},
      {"only padding", "===="},
      {"padding inside", "Zg==Zm9v"},
      {"padding before a digit", "Zm=v"},
      {"unused bits set after one byte", "Zh=="},
      {"unused bits set after two bytes", "Zm9="},
      {"trailing newline", "Zm9v\n"},
      {"leading space", " Zm9"},
      {"url-safe alphabet", "Zm9-_w=="},
      {"byte above ASCII", "\x80ZZZ"},
      {"embedded NUL", std::string("Zm\0v", 4)},
  };
  // In "Zh==" the single decoded byte takes only the top two bits of 'h'. Its low four bits are
  // non-zero, so the decoder must refuse the input even though a lenient one would still yield a
  // byte.
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), std::nullopt) << c.name;
}

}  // namespace
}  // namespace wlan
