/*
 * Checks LanguageTable, which reads an index section listing language sections from a profile
 * file, selects one language and looks up label texts in it, falling back to the caller's default
 * whenever the file gives nothing. The fixture writes the file into a temporary folder and builds
 * the table on a counting profile-file port, so tests can count the reads and stamp queries that
 * Load, Refresh and Lookup cost. Lookups give file texts only after a successful Load. Select
 * switches among 1-based language numbers, and Refresh drops kept texts only when the file's stamp
 * has changed. The tests also cover length limits on names and texts and reading a UTF-16 file.
 */
#include "app/language_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/counting_ports.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

// Two languages in CRLF form. English has an empty value for BS_G_SSID and a value with percent
// signs; Deutsch has only one key, so any other key falls back to the default there.
constexpr char kTwoLanguages[] =
    "[LANGUAGES]\r\nLanguage_1_Section=English\r\nLanguage_2_Section=Deutsch\r\n"
    "[English]\r\nMP_STA_Link_Status=Link Status:\r\nBS_G_SSID=\r\nWM_Format=100%s %d%%\r\n"
    "[Deutsch]\r\nMP_STA_Link_Status=Verbindung:\r\n";

class LanguageTableTest : public testing::Test {
 protected:
  // Load takes the path that Write returns and the name of the index section, and returns whether
  // a usable index was found.
  bool LoadFile(std::string_view text) { return table_.Load(dir_.Write("KVMLu.INI", text), "LANGUAGES"); }
  // Rewrites the file with a write time that differs from any it had.
  void Edit(std::string_view text) {
    std::filesystem::path file = dir_.Write("KVMLu.INI", text);
    // Each call adds one more hour than the last, so every edit gets a distinct stamp even when
    // the rewrite lands within the file system's time resolution.
    std::filesystem::last_write_time(file,
                                     std::filesystem::last_write_time(file) + std::chrono::hours(++edits_));
  }

  test::TempDir dir_;
  // Declared before table_ because the table is built on it and members are initialized in
  // declaration order.
  test::CountingProfileFile files_;
  LanguageTable table_{files_};
  // Starts at zero, so the first Edit shifts the write time by one hour.
  int edits_ = 0;
};

TEST_F(LanguageTableTest, BeforeLoadingEveryLookupIsItsDefault) {
  EXPECT_EQ(table_.Count(), 0);
  // -1 means no language is selected. After a load, languages are numbered from 1.
  EXPECT_EQ(table_.Current(), -1);
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "Link Status:"), "Link Status:");
}

TEST_F(LanguageTableTest, LoadSelectsTheFirstLanguage) {
  ASSERT_TRUE(LoadFile(kTwoLanguages));
  EXPECT_EQ(table_.Count(), 2);
  // The first index entry, Language_1_Section, is number 1.
  EXPECT_EQ(table_.Current(), 1);
  EXPECT_EQ(table_.CurrentSection(), "English");
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Link Status:");
  EXPECT_EQ(table_.Lookup("BS_G_SSID", "SSID:"), "") << "an empty text blanks the label";
  EXPECT_EQ(table_.Lookup("Missing", "Default"), "Default");
  EXPECT_EQ(table_.Lookup("WM_Format", ""), "100%s %d%%") << "texts are never formats";
}

TEST_F(LanguageTableTest, SelectKeepsTheLanguageWhenOutOfRange) {
  ASSERT_TRUE(LoadFile(kTwoLanguages));
  EXPECT_TRUE(table_.Select(2));
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Verbindung:");
  // Deutsch has no BS_G_SSID, so the default shows; English's empty value does not carry over.
  EXPECT_EQ(table_.Lookup("BS_G_SSID", "SSID:"), "SSID:");
  // Zero, one past the count and a negative number are each refused, and language 2 stays
  // selected.
  for (int n : {0, 3, -1}) {
    EXPECT_FALSE(table_.Select(n)) << n;
    EXPECT_EQ(table_.Current(), 2) << n;
  }
}

TEST_F(LanguageTableTest, IndexEndsAtTheFirstGap) {
  // Language_2_Section is absent, so the scan stops after 1 and Language_3_Section is never
  // reached.
  ASSERT_TRUE(LoadFile("[LANGUAGES]\nLanguage_1_Section=A\nLanguage_3_Section=C\n"));
  EXPECT_EQ(table_.Count(), 1);
}

TEST_F(LanguageTableTest, NoUsableIndexMeansDefaults) {
  // An empty file, a file without the index section, and an index whose first entry is empty all
  // yield no languages. The empty first entry ends the list even though a second entry follows.
  const char* files[] = {"", "[Other]\nx=y\n", "[LANGUAGES]\nLanguage_1_Section=\nLanguage_2_Section=B\n"};
  for (const char* text : files) {
    EXPECT_FALSE(LoadFile(text)) << text;
    EXPECT_EQ(table_.Count(), 0);
    EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "Link Status:"), "Link Status:");
  }
  // A path that does not exist also fails the load and leaves defaults.
  EXPECT_FALSE(table_.Load((dir_.path() / "missing.ini").string(), "LANGUAGES"));
  EXPECT_EQ(table_.Lookup("MP_STA_SSID", "SSID:"), "SSID:");
}

TEST_F(LanguageTableTest, MissingLanguageSectionGivesDefaults) {
  // The index loads, but the section it names is absent, so every lookup falls to its default.
  ASSERT_TRUE(LoadFile("[LANGUAGES]\nLanguage_1_Section=Nowhere\n"));
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "Link Status:"), "Link Status:");
}

TEST_F(LanguageTableTest, AnUnchangedFileIsReadOncePerText) {
  ASSERT_TRUE(LoadFile(kTwoLanguages));
  // Counting starts after the load, so only reads caused by lookups are measured.
  const int after_load = files_.reads;
  for (int tick = 0; tick < 3; ++tick) {
    table_.Refresh();
    EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Link Status:");
    EXPECT_EQ(table_.Lookup("Missing", "Default"), "Default");
    // A missing key is kept per key-and-default pair, so a new default costs a new read instead of
    // reusing "Default".
    EXPECT_EQ(table_.Lookup("Missing", "Other"), "Other") << "the default is part of what is kept";
  }
  // Three distinct key-and-default pairs cost three reads on the first tick; the next two ticks
  // read nothing.
  EXPECT_EQ(files_.reads - after_load, 3) << "one read per key and default, none per tick";
  EXPECT_EQ(files_.stamps, 1 + 3) << "the load's stamp and one per refresh";
}

TEST_F(LanguageTableTest, AnEditedFileShowsAfterTheNextRefresh) {
  ASSERT_TRUE(LoadFile(kTwoLanguages));
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Link Status:");
  // The new text drops the index section; lookups keep the old text until a Refresh sees the
  // changed stamp.
  Edit("[English]\nMP_STA_Link_Status=Changed\n");
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Link Status:") << "kept until the refresh";
  table_.Refresh();
  EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), "Changed");
  EXPECT_EQ(table_.Count(), 2) << "the language list is kept from the load";
}

TEST_F(LanguageTableTest, EveryChangeOfTheStampReadsTheFileAgain) {
  ASSERT_TRUE(LoadFile(kTwoLanguages));
  // The stamp of the loaded file, taken through the counting port, is the base for the forced
  // stamps below.
  const FileStamp loaded = *files_.Stamp(table_.File());
  struct Case {
    const char* what;
    std::optional<FileStamp> stamp;
    const char* text;  // null: the file is removed
    const char* shown;
  };
  // Each forced stamp differs from the one before it in size or write time, or is absent, and each
  // must cost exactly one read on the next lookup.
  const Case cases[] = {
      {"a later write of the same size", FileStamp{loaded.size, loaded.modified + 1},
       "[English]\nMP_STA_Link_Status=A\n", "A"},
      {"another size at the same write time", FileStamp{loaded.size + 1, loaded.modified + 1},
       "[English]\nMP_STA_Link_Status=BB\n", "BB"},
      {"the file removed", std::nullopt, nullptr, "x"},
      {"the file back", FileStamp{1, 1}, "[English]\nMP_STA_Link_Status=C\n", "C"},
  };
  for (const Case& c : cases) {
    if (c.text)
      dir_.Write("KVMLu.INI", c.text);
    else
      std::filesystem::remove(table_.File());
    // The forced stamp, or none for the removed file, is what the following Refresh compares with
    // the last stamp it saw.
    files_.stamp_override = c.stamp;
    table_.Refresh();
    // Taken after Refresh, so only the lookup's own read is counted.
    const int before = files_.reads;
    EXPECT_EQ(table_.Lookup("MP_STA_Link_Status", "x"), c.shown) << c.what;
    EXPECT_EQ(files_.reads - before, 1) << c.what;
  }
}

TEST_F(LanguageTableTest, LimitsOfNamesAndTexts) {
  // A 250-character language name. The table keeps only 199 characters of it, so the section
  // header is written with exactly those 199 characters and the lookup still finds it.
  std::string long_section(250, 'L');
  ASSERT_TRUE(LoadFile("[LANGUAGES]\nLanguage_1_Section=" + long_section + "\n[" +
                       long_section.substr(0, 199) + "]\nKey=" + std::string(3000, 't') + "\n"));
  EXPECT_EQ(table_.CurrentSection(), long_section.substr(0, 199));
  // The 3000-character value comes back cut to 2047 characters.
  EXPECT_EQ(table_.Lookup("Key", ""), std::string(2047, 't'));
}

TEST_F(LanguageTableTest, Utf16FileIsReadInTheCodePage) {
  // FF FE is the UTF-16 little-endian byte-order mark, and each UTF-16 unit after it is pushed low
  // byte first.
  std::string text = "\xFF\xFE";
  for (char16_t c : std::u16string(u"[LANGUAGES]\r\nLanguage_1_Section=Fran\u00e7ais\r\n[Fran\u00e7ais]\r\n"
                                   u"MP_STA_SSID=R\u00e9seau \u4e2d:\r\n")) {
    text.push_back(static_cast<char>(c & 0xFF));
    text.push_back(static_cast<char>(c >> 8));
  }
  ASSERT_TRUE(LoadFile(text));
  EXPECT_EQ(table_.CurrentSection(),
            "Fran\xE7"
            "ais");
  // A character with a code-page form becomes one byte, as é becomes E9; the CJK character has
  // none and becomes '?'.
  EXPECT_EQ(table_.Lookup("MP_STA_SSID", ""), "R\xE9seau ?:");
}

}  // namespace
}  // namespace wlan
