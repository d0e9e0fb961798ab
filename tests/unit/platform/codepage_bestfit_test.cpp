// The portable UTF-16 conversion against the system's own, as tools/measure/bestfit_1252.cpp measured it
// under Wine: every BMP character but the surrogates converts to the same byte, '?' where the system had
// none.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/codepage.h"

namespace wlan {
namespace {

namespace fs = std::filesystem;

std::string Convert(char16_t unit) {
  const std::array<uint8_t, 2> bytes = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
  return Utf16LeToAnsi(bytes);
}

TEST(CodepageBestFitTest, EveryCharacterAsTheSystemConvertsIt) {
  const fs::path measured = fs::path(WLAN_SOURCE_DIR) / "tools/measure/bestfit_1252.txt";
  if (!fs::exists(measured)) GTEST_SKIP() << "the measurement is not reachable from here";
  std::array<int, 0x10000> expected;
  expected.fill('?');
  std::ifstream file(measured);
  std::string line;
  int listed = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    unsigned unit = 0, byte = 0;
    ASSERT_TRUE(fields >> std::hex >> unit >> byte) << line;
    expected[unit] = static_cast<int>(byte);
    ++listed;
  }
  // The code page's published best-fit table lists 697 characters besides U+0000; one of them, U+FF1F, gives
  // '?' itself, which the measurement cannot tell from the default character.
  ASSERT_EQ(listed, 696);
  int differences = 0;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const std::string got = Convert(static_cast<char16_t>(unit));
    ASSERT_EQ(got.size(), 1u);
    if (static_cast<uint8_t>(got[0]) != expected[unit]) {
      if (++differences <= 10)
        ADD_FAILURE() << std::hex << "U+" << unit << " gives " << int(uint8_t(got[0])) << ", the system "
                      << expected[unit];
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(CodepageBestFitTest, Examples) {
  struct Case {
    char16_t unit;
    char byte;
  };
  const Case cases[] = {{u'\u0100', 'A'}, {u'\u2011', '-'}, {u'\u3000', ' '},
                        {u'\uFF21', 'A'}, {u'\u221E', '8'}, {u'\u20AC', '\x80'},
                        {u'\u0080', '?'}, {u'\u4E2D', '?'}, {u'\uFF1F', '?'}};
  for (const Case& c : cases) EXPECT_EQ(Convert(c.unit), std::string(1, c.byte)) << int(c.unit);
}

}  // namespace
}  // namespace wlan
