// The shipped language files: every language of both holds every key the program's code looks up and every
// key its English section holds, and the UTF-16 file reads as the single-byte one does, so no text ships
// untranslated on either kind of system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/language_table.h"
#include "platform/portable/portable_profile_file.h"
#include "resources/ui_texts.h"
#include "ui/pages/country_page.h"

namespace wlan {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = WLAN_SOURCE_DIR;
const fs::path kLanguageFolder = kSource / "src/resources/lang";
constexpr char kMissing[] = "\x01 not in the file";

// Every text literal in the program's code that has the form of a language key. A literal ending in '_' is
// the start of a numbered list ("AS_Country_Name_" and a number): its entry 0 stands for it.
std::set<std::string> KeysTheCodeLooksUp() {
  const std::regex literal(R"re("((?:MP|BS|AS|AP|IS|WS|S_Key|S_P|WM|UI)_[A-Za-z0-9_]*)")re");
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

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// The keys a section of the file holds, read from its text (the initialisation-file interface cannot list
// them). Both files narrow to the same single-byte text, which the last test holds them to.
std::set<std::string> KeysOfSection(const std::string& file_name, const std::string& section) {
  std::string text = FileBytes(kLanguageFolder / file_name);
  if (text.starts_with("\xFF\xFE")) {
    std::string narrowed;
    for (size_t i = 2; i + 1 < text.size(); i += 2) narrowed.push_back(text[i]);
    text = narrowed;
  }
  std::set<std::string> keys;
  std::istringstream lines(text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with('[')) {
      inside = line == "[" + section + "]";
    } else if (inside && !line.starts_with(';') && line.find('=') != std::string::npos) {
      keys.insert(line.substr(0, line.find('=')));
    }
  }
  return keys;
}

class LanguageFileTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!fs::exists(kSource / "src")) GTEST_SKIP() << "the sources are not reachable from here";
    ASSERT_TRUE(language_.Load((kLanguageFolder / GetParam()).string(), kLanguageListSection));
    ASSERT_EQ(language_.SectionNames(), (std::vector<std::string>{"English", "German"}));
  }
  // Each language in turn, selected as the stored language setting selects it.
  template <typename Check>
  void ForEachLanguage(Check check) {
    for (int n = 1; n <= language_.Count(); ++n) {
      ASSERT_TRUE(language_.Select(n));
      SCOPED_TRACE(language_.CurrentSection() + " of " + GetParam());
      check();
    }
  }
  PortableProfileFile files_;
  LanguageTable language_{files_};
};

TEST_P(LanguageFileTest, EveryLanguageHoldsEveryKeyTheCodeLooksUp) {
  const std::set<std::string> keys = KeysTheCodeLooksUp();
  // The collection itself must see the lookups: a key of each page that has its texts in the file, and the
  // catalog of fixed texts.
  for (const char* known : {"MP_STA_Link_Status", "IS_Sub_Title", "AS_Country_Name_0", "BS_G_SSID",
                            "UI_Apply", "WM_Radio_Enable_Failed"})
    ASSERT_TRUE(keys.contains(known)) << known;
  ForEachLanguage([&] {
    for (const std::string& key : keys) {
      const std::string text = language_.Lookup(key, kMissing);
      EXPECT_NE(text, kMissing) << key << " is looked up but missing";
      EXPECT_FALSE(text.empty()) << key << " is empty";
    }
  });
}

TEST_P(LanguageFileTest, EveryLanguageHoldsTheKeysOfTheEnglishSection) {
  const std::set<std::string> english = KeysOfSection(GetParam(), "English");
  ASSERT_GT(english.size(), 100u);
  ForEachLanguage([&] {
    EXPECT_EQ(KeysOfSection(GetParam(), language_.CurrentSection()), english);
    for (const std::string& key : english) EXPECT_FALSE(language_.Lookup(key, "").empty()) << key;
  });
}

// The English section gives each fixed text as the program writes it, so English looks as it did without the
// file; German gives its own wording for every phrase (a single word may stay the same, and so does the name
// of the system's wireless service).
TEST_P(LanguageFileTest, TheEnglishSectionGivesTheCatalogsWording) {
  ASSERT_TRUE(language_.Select(1));
  for (const UiText& text : UiTexts())
    EXPECT_EQ(language_.Lookup(text.key, kMissing), text.english) << text.key;
  ASSERT_TRUE(language_.Select(2));
  for (const UiText& text : UiTexts()) {
    if (text.english.find(' ') == std::string_view::npos || text.key == "UI_Zero_Configuration") continue;
    EXPECT_NE(language_.Lookup(text.key, kMissing), text.english) << text.key << " is not translated";
  }
}

TEST_P(LanguageFileTest, EveryLanguageListsCountriesOfEveryClass) {
  ForEachLanguage([&] {
    std::vector<std::string> names = CountryNames(language_);
    std::set<int> codes;
    for (const std::string& name : names) codes.insert(RegionOfCountry(name).code);
    EXPECT_EQ(codes, (std::set<int>{0x10, 0x30, 0x40}));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
  });
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, testing::Values("KVMLa.INI", "KVMLu.INI"));

TEST(LanguageFilesTest, TheUnicodeFileReadsAsTheSingleByteOne) {
  if (!fs::exists(kSource / "src")) GTEST_SKIP() << "the sources are not reachable from here";
  const std::string u = FileBytes(kLanguageFolder / "KVMLu.INI");
  const std::string a = FileBytes(kLanguageFolder / "KVMLa.INI");
  ASSERT_GE(u.size(), 2u);
  ASSERT_EQ(u.substr(0, 2), "\xFF\xFE") << "the system reads a UTF-16 file by its byte order mark";
  std::string narrowed;
  for (size_t i = 2; i + 1 < u.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(u[i]) | static_cast<unsigned char>(u[i + 1]) << 8;
    // Latin-1 outside 0x80..0x9F is where Windows-1252 has the same characters.
    ASSERT_TRUE(unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) << "unit " << std::hex << unit << " at " << i;
    narrowed.push_back(static_cast<char>(unit));
  }
  EXPECT_EQ(narrowed, a);
  EXPECT_NE(a.find("Verschl\xFCsselung"), std::string::npos) << "German umlauts in Windows-1252";
}

}  // namespace
}  // namespace wlan
