// The forms of a WEP key on the Encryption page.
#include "store/key_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/hex_text.h"

namespace wlan {
namespace {

// Each byte becomes two lowercase digits, read as unsigned. A character at 0x80 or above is one
// pair, and an embedded NUL stays as 00, so those inputs are built with an explicit length.
TEST(KeyTextTest, CharactersAtOrAbove0x80AreOneByteEach) {
  struct Case {
    std::string ascii;
    const char* hex;
  };
  const Case cases[] = {
      {"abcde", "6162636465"},
      {"\x80\xff", "80ff"},
      {std::string("\xe9t\xe9", 3), "e974e9"},
      {std::string("a\0b", 3), "610062"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiToHex(c.ascii), c.hex) << c.hex;
}

// The index stands for 5, 13 or 29 byte keys, and the valid lengths for it are its packed 2n and
// spaced 3n-1 forms only. Any index outside 0 to 2 is invalid.
TEST(KeyTextTest, ValidLengthsAreTwoDigitsPerByteOrSpacedPairs) {
  struct Case {
    size_t length;
    int length_index;
    bool valid;
  };
  const Case cases[] = {
      {10, 0, true},  {14, 0, true},  {9, 0, false},   {26, 0, false}, {26, 1, true},
      {25, 1, false}, {38, 1, true},  {27, 1, false},  {58, 2, true},  {86, 2, true},
      {57, 2, false}, {10, 3, false}, {10, -1, false}, {0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidKeyTextLength(c.length, c.length_index), c.valid) << c.length << "/" << c.length_index;
}

// Masks follow the key's byte count, not its form, so 10 and 14 both give masks of 10 and 5. A
// length that is no key gives both masks equal to the length itself.
TEST(KeyTextTest, ClassAndMasksFollowTheKeyItself) {
  struct Case {
    size_t h;
    int length_index;
    size_t hex_mask, ascii_mask;
  };
  const Case cases[] = {
      {10, 0, 10, 5},  {14, 0, 10, 5},  {26, 1, 26, 13},  {38, 1, 26, 13},
      {58, 2, 58, 29}, {86, 2, 58, 29}, {12, -1, 12, 12}, {0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexMaskLength(c.h), c.hex_mask) << c.h;
    EXPECT_EQ(AsciiMaskLength(c.h), c.ascii_mask) << c.h;
  }
}

// The index comes from the content: a spaced key needs one blank between every pair, and every
// other character must be a hex digit.
TEST(KeyTextTest, TheClassIsTheKeyItselfSpacedOrNot) {
  struct Case {
    std::string text;
    int length_index;
  };
  const Case cases[] = {
      {"0102030405", 0},
      {"01 02 03 04 05", 0},
      {"0102030405060708090A0B0C0D", 1},
      {"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", 1},
      {std::string(58, 'f'), 2},
      {"01020304050607", -1},  // 14 digits without blanks are 7 bytes, no key
      {"01 0203 04 05", -1},
      {"01 02 03 04 0g", -1},
      {"010203040", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(LengthIndexOfKeyText(c.text), c.length_index) << c.text;
}

TEST(KeyTextTest, A26DigitKeyIsThirteenBytesAndReadsBackAs128Bits) {
  const std::string typed = "0102030405060708090a0b0c0d";
  const std::vector<uint8_t> key = KeyBytesOfHexText(typed);
  ASSERT_EQ(key.size(), 13u);
  EXPECT_EQ(key.front(), 0x01);
  EXPECT_EQ(key.back(), 0x0D);
  // Stored in the spaced form. Reading it back still gives index 1 and the same 13 bytes.
  const std::string stored = BytesToHexText(key, true);
  EXPECT_EQ(LengthIndexOfKeyText(stored), 1);
  EXPECT_EQ(KeyBytesOfHexText(stored), key) << "spaced and unspaced forms give the same bytes";
}

TEST(KeyTextTest, DecodingNeverGoesPastTheLargestKey) {
  // Output is capped at kMaxKeyBytes. An odd trailing digit is dropped ("123" gives one byte), and
  // decoding stops at the first pair that is not hex.
  EXPECT_EQ(KeyBytesOfHexText(std::string(200, 'f')).size(), kMaxKeyBytes);
  EXPECT_EQ(KeyBytesOfHexText("123").size(), 1u);
  EXPECT_EQ(KeyBytesOfHexText("12 34 zz 56"), (std::vector<uint8_t>{0x12, 0x34}));
  EXPECT_TRUE(KeyBytesOfHexText("").empty());
}

TEST(KeyTextTest, FilterChecksEveryCharacterAndMasksAreRecognised) {
  // The filter keeps hex digits and asterisks and drops everything else, blanks and bytes above
  // 0x7F included. A text with any asterisk counts as a mask.
  EXPECT_EQ(FilterHexKeyText("12g4"), "124");
  EXPECT_EQ(FilterHexKeyText("a b\xff*C"), "ab*C");
  EXPECT_TRUE(IsMaskText("**********"));
  EXPECT_TRUE(IsMaskText("12*"));
  EXPECT_FALSE(IsMaskText("1234567890"));
}

TEST(KeyTextTest, SpacedHexOfTextPadsWithZeroes) {
  // Each character becomes a spaced uppercase pair; a shorter text is padded with 00 up to the
  // count, and a longer one is cut to it.
  EXPECT_EQ(SpacedHexOfText("ab", 5), "61 62 00 00 00");
  EXPECT_EQ(SpacedHexOfText("Tidewaterfens", 13), "54 69 64 65 77 61 74 65 72 66 65 6E 73");
  EXPECT_EQ(SpacedHexOfText("abcdefg", 5), "61 62 63 64 65");
}

}  // namespace
}  // namespace wlan
