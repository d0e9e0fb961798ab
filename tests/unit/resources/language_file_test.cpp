// The shipped English language files: every key the program's code looks up is in them, and the UTF-16 file
// reads as the single-byte one does, so no lookup ships untranslated on either kind of system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/language_table.h"
#include "platform/posix/profile_file_posix.h"
#include "ui/pages/country_page.h"

namespace wlan {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = WLAN_SOURCE_DIR;
constexpr char kMissing[] = "\x01 not in the file";

// Every text literal in the program's code that has the form of a language key. A literal ending in '_' is
// the start of a numbered list ("AS_Country_Name_" and a number): its entry 0 stands for it.
std::set<std::string> KeysTheCodeLooksUp() {
  const std::regex literal(R"re("((?:MP|BS|AS|AP|IS|WS|S_Key|S_P|WM)_[A-Za-z0-9_]*)")re");
  std::set<std::string> keys;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string code = text.str();
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
      std::string key = (*it)[1];
      if (key.ends_with('_')) key += '0';
      keys.insert(key);
    }
  }
  return keys;
}

class LanguageFileTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!fs::exists(kSource / "src")) GTEST_SKIP() << "the sources are not reachable from here";
    ASSERT_TRUE(language_.Load((kSource / "src/resources/lang" / GetParam()).string(), kLanguageListSection));
    ASSERT_EQ(language_.CurrentSection(), "English");
  }
  PortableProfileFile files_;
  LanguageTable language_{files_};
};

TEST_P(LanguageFileTest, HoldsEveryKeyTheCodeLooksUp) {
  const std::set<std::string> keys = KeysTheCodeLooksUp();
  // The collection itself must see the lookups: a key of each page that has its texts in the file.
  for (const char* known : {"MP_STA_Link_Status", "IS_Sub_Title", "AS_Country_Name_0", "BS_G_SSID"})
    ASSERT_TRUE(keys.contains(known)) << known;
  for (const std::string& key : keys) {
    const std::string text = language_.Lookup(key, kMissing);
    EXPECT_NE(text, kMissing) << key << " is looked up but missing from " << GetParam();
    EXPECT_FALSE(text.empty()) << key << " is empty in " << GetParam();
  }
}

TEST_P(LanguageFileTest, CountriesOfEveryClass) {
  std::vector<std::string> names = CountryNames(language_);
  std::set<int> codes;
  for (const std::string& name : names) codes.insert(RegionOfCountry(name).code);
  EXPECT_EQ(codes, (std::set<int>{0x10, 0x30, 0x40}));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, testing::Values("KVMLa.INI", "KVMLu.INI"));

TEST(LanguageFilesTest, TheUnicodeFileReadsAsTheSingleByteOne) {
  if (!fs::exists(kSource / "src")) GTEST_SKIP() << "the sources are not reachable from here";
  const fs::path dir = kSource / "src/resources/lang";
  std::ifstream unicode(dir / "KVMLu.INI", std::ios::binary);
  std::ifstream single(dir / "KVMLa.INI", std::ios::binary);
  std::string u((std::istreambuf_iterator<char>(unicode)), {});
  std::string a((std::istreambuf_iterator<char>(single)), {});
  ASSERT_GE(u.size(), 2u);
  ASSERT_EQ(u.substr(0, 2), "\xFF\xFE") << "the system reads a UTF-16 file by its byte order mark";
  std::string narrowed;
  for (size_t i = 2; i + 1 < u.size(); i += 2) {
    ASSERT_EQ(u[i + 1], '\0') << "the English texts stay within one byte";
    narrowed.push_back(u[i]);
  }
  EXPECT_EQ(narrowed, a);
}

}  // namespace
}  // namespace wlan
