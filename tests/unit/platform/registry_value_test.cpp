#include <gtest/gtest.h>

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
