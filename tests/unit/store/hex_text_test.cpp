/*
 * Checks the hex text helpers. HexTextToBytes fills a fixed-size buffer from hex digits, and
 * BytesToHexText writes bytes back as uppercase pairs, with or without blanks. KeyBitsFromText
 * picks a key size from a text's length alone. The placeholder helpers build and recognise the
 * placeholder key text. The round trip shows that spaced output reads back into the same bytes.
 */
#include "store/hex_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace wlan {
namespace {

// One table row: the text decoded into a buffer of count bytes, and the whole buffer it must end
// as.
struct HexCase {
  const char* name;
  const char* text;
  size_t count;
  std::vector<uint8_t> expected;
};

// Two digits make one byte, and a lone digit before a blank or the end is a byte by itself ("A B
// C" gives 0A 0B 0C, "ABC" gives AB 0C). Blanks and tabs separate bytes, any other character ends
// decoding and drops a pending digit, and every byte not reached is zeroed.
TEST(HexTextTest, HexTextToBytesCases) {
  const HexCase cases[] = {
      {"spaced mixed case", "0A 1b", 2, {0x0A, 0x1B}},
      {"packed", "0A1B", 2, {0x0A, 0x1B}},
      {"single digits", "A B C", 3, {0x0A, 0x0B, 0x0C}},
      {"odd packed", "ABC", 2, {0xAB, 0x0C}},
      {"stops at a dash", "12-34", 2, {0x12, 0x00}},
      {"non-hex first", "G1", 2, {0x00, 0x00}},
      {"stops when full", "1 2 3", 2, {0x01, 0x02}},
      {"tabs separate", "1\t2", 2, {0x01, 0x02}},
      {"pending digit dropped at junk", "1x", 1, {0x00}},
      {"empty", "", 3, {0x00, 0x00, 0x00}},
      {"nothing to fill", "FF", 0, {}},
      {"surplus zeroed", "FF", 4, {0xFF, 0x00, 0x00, 0x00}},
      {"leading blanks", "   7f", 1, {0x7F}},
  };
  for (const HexCase& c : cases) {
    // Pre-filled with 0xEE so a byte the function leaves untouched shows as a mismatch instead of
    // passing as zero.
    std::vector<uint8_t> out(c.count, 0xEE);
    // The result is 1 in every row, even when nothing decodes or the buffer is empty, so it does
    // not tell good text from bad.
    EXPECT_EQ(HexTextToBytes(c.text, out), 1) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(HexTextTest, BytesToHexText) {
  const uint8_t bytes[] = {0x02, 0x04, 0x0B, 0x16, 0xA0};
  EXPECT_EQ(BytesToHexText(bytes, true), "02 04 0B 16 A0");
  EXPECT_EQ(BytesToHexText(bytes, false), "02040B16A0");
  EXPECT_EQ(BytesToHexText({}, true), "");
  // Whatever the text form, it reads back to the same bytes.
  std::vector<uint8_t> back(5);
  HexTextToBytes(BytesToHexText(bytes, true), back);
  EXPECT_EQ(back, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
}

TEST(HexTextTest, KeyBitsFromTextByLength) {
  // Each accepted pair is the packed length 2n and the spaced length 3n-1 for n = 5, 13 and 29
  // bytes (5*3-1 = 14, 13*3-1 = 38, 29*3-1 = 86). Any other length, 0 included, falls back to 64.
  const std::pair<size_t, int> cases[] = {{10, 64},  {14, 64}, {26, 128}, {38, 128}, {58, 256},
                                          {86, 256}, {0, 64},  {13, 64},  {27, 64},  {200, 64}};
  for (auto [length, bits] : cases) EXPECT_EQ(KeyBitsFromText(std::string(length, 'A')), bits) << length;
}

TEST(HexTextTest, PlaceholderKeys) {
  // Placeholder bytes count up from 0x10, one per key byte: 5 for 64 bits, 13 for 128 (13*3-1 = 38
  // characters spaced), and 29 for 256 (0x10 to 0x2C). An unknown size gives the empty text.
  EXPECT_EQ(PlaceholderKeyText(64), "10 11 12 13 14");
  EXPECT_EQ(PlaceholderKeyText(128).size(), 38u);
  EXPECT_EQ(PlaceholderKeyText(256),
            BytesToHexText(std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                                                0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,
                                                0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C},
                           true));
  EXPECT_EQ(PlaceholderKeyText(100), "");
  // The spaced run 10 11 12 13 counts even when surrounded by other bytes and without 14, while
  // the same digits packed do not.
  EXPECT_TRUE(IsPlaceholderKeyText("AA 10 11 12 13 BB"));
  EXPECT_FALSE(IsPlaceholderKeyText("1011121314"));
}

}  // namespace
}  // namespace wlan
