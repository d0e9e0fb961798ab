#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/registry.h"

namespace wlan {
namespace {

TEST(RegValueTest, TextAndDwordKeepTheirKinds) {
  EXPECT_EQ(RegValue::Text("abc").AsText(), "abc");
  EXPECT_EQ(RegValue::Text("abc").AsDword(), std::nullopt);
  EXPECT_EQ(RegValue::Dword(0xFFFFFFFFu).AsDword(), 0xFFFFFFFFu);
  EXPECT_EQ(RegValue::Dword(7).AsText(), std::nullopt);

  RegValue short_dword{kRegDword, {1, 2}};
  EXPECT_EQ(short_dword.AsDword(), std::nullopt) << "a DWORD of the wrong size is not an integer";
  RegValue unterminated{kRegSz, {'h', 'i'}};
  EXPECT_EQ(unterminated.AsText(), "hi");
  RegValue embedded{kRegSz, {'a', 0, 'b', 0}};
  EXPECT_EQ(embedded.AsText(), "a");
}

TEST(RegValueTest, KeyPathsIgnoreEmptyComponents) {
  auto parts = SplitKeyPath("\\LastSetting\\\\Station\\");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], "LastSetting");
  EXPECT_EQ(parts[1], "Station");
  EXPECT_TRUE(SplitKeyPath("").empty());
  EXPECT_TRUE(EqualsNoCase("ProfileLink", "PROFILELINK"));
  EXPECT_FALSE(EqualsNoCase("ProfileLink", "ProfileLinks"));
}

// Long names pass their equal bytes eight at a time: a difference of case, of letter or of length inside or
// after such a block must order the names as the byte-by-byte comparison does.
TEST(RegValueTest, NamesCompareCaseFoldedInEveryPosition) {
  struct Case {
    std::string_view a, b;
    int order;
  };
  const Case cases[] = {
      {"", "", 0},
      {"Software", "SOFTWARE", 0},
      {"LastSettingStation", "lastsettingSTATION", 0},
      {"caf\xE9 au lait", "CAF\xC9 AU LAIT", 0},
      {"aaaaaaaab", "AAAAAAAAC", -1},
      {"ProfileLinkA", "ProfileLinkB", -1},
      {"ProfileLink_", "ProfileLinkz", 1},  // '_' sorts after the letters
      {"abcdefgh", "ABCDEFGHI", -1},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOP", 1},
      {"Softwar\xE9", "SOFTWAR\xC9", 0},
      {"Software_x", "softwarezx", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(CompareNoCase(c.a, c.b)), c.order);
    EXPECT_EQ(sign(CompareNoCase(c.b, c.a)), -c.order);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.order == 0);
  }
}

TEST(CodepageTest, Utf16ToWindows1252) {
  // "A", e-acute, euro sign, a CJK character the code page lacks, a surrogate pair, and U+0081, which the
  // code page leaves undefined and so keeps as the byte 0x81.
  const uint8_t units[] = {'A', 0, 0xE9, 0, 0xAC, 0x20, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE, 0x81, 0x00};
  EXPECT_EQ(Utf16LeToAnsi(units), std::string("A\xE9\x80???\x81"));
  EXPECT_EQ(AnsiToUtf16Le("\x81"), std::string("\x81\0", 2));
  EXPECT_EQ(AnsiToUtf16Le("A\xE9\x80"), std::string("A\0\xE9\0\xAC\x20", 6));
  const uint8_t odd[] = {'A', 0, 'B'};
  EXPECT_EQ(Utf16LeToAnsi(odd), "A") << "a dangling half unit is dropped";
}

}  // namespace
}  // namespace wlan
