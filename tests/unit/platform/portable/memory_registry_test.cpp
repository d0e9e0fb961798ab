// What only the in-memory registry does: Windows' enumeration orders, locking, and .reg import/export.
// The behaviour it shares with the real registry is in platform/registry_test.cpp.
#include "platform/portable/memory_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"

namespace wlan {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Taking a string_view lets "sv" literals keep their embedded NULs in the value data.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Ends every line, including the last, with CRLF, as an export does.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Both hives in one string, used as a snapshot to compare the whole registry before and after an
// import.
std::string ExportAll(const MemoryRegistry& reg) {
  return reg.ExportReg("HKEY_CURRENT_USER") + reg.ExportReg("HKEY_LOCAL_MACHINE");
}

// ---- the tree ----

TEST(MemoryRegistryTest, SubkeysSortByUpperCaseAsWindowsDoes) {
  // Windows compares upper-cased names, so '_' (after 'Z') follows the letters. Wine 8 folds to lower case
  // and lists "_under" first; the program's target is Windows.
  MemoryRegistry reg;
  for (const char* name : {"_under", "Zed", "abc", "[x", "z~"})
    ASSERT_TRUE(reg.CurrentUser().CreateKey(name));
  // Worked order after upper-casing: ABC, then ZED before Z~ because 'E' is below '~', then [X,
  // then _UNDER. '[' and '_' both sort after 'Z'.
  EXPECT_EQ(reg.CurrentUser().SubkeyNames(""),
            (std::vector<std::string>{"abc", "Zed", "z~", "[x", "_under"}));
}

TEST(MemoryRegistryTest, ValuesEnumerateInTheOrderFirstWritten) {
  // As on Windows; Wine 8 lists values sorted by name instead.
  MemoryRegistry reg;
  SettingsStore& s = reg.CurrentUser();
  for (const char* name : {"zz", "aa", "Mm", "bb"}) ASSERT_TRUE(WriteText(s, "K", name, "x"));
  // The write replaces "zz" in place, since names match without regard to case. The listing keeps
  // the first spelling, "zz".
  ASSERT_TRUE(WriteDword(s, "K", "ZZ", 1)) << "rewriting keeps the value's place";
  // Deleting "aa" and writing "AA" puts the new value last and uses the new spelling.
  ASSERT_TRUE(s.DeleteValue("K", "aa"));
  ASSERT_TRUE(WriteText(s, "K", "AA", "again"));
  EXPECT_EQ(s.ValueNames("K"), (std::vector<std::string>{"zz", "Mm", "bb", "AA"}));
}

TEST(MemoryRegistryTest, DepthIsLimitedTo512Levels) {
  MemoryRegistry reg;
  std::string path;
  // The path has exactly kMaxKeyDepth levels plus a trailing separator. Adding one more component
  // goes past the limit, so that CreateKey fails.
  for (size_t i = 0; i < kMaxKeyDepth; ++i) path += "d\\";
  EXPECT_TRUE(reg.CurrentUser().CreateKey(path));
  EXPECT_FALSE(reg.CurrentUser().CreateKey(path + "one-more"));
  // A single tree deletion removes the whole 512-level chain.
  EXPECT_TRUE(DeleteKeyTree(reg.CurrentUser(), "d"));
}

TEST(MemoryRegistryTest, HivesAreSeparateTrees) {
  MemoryRegistry reg;
  ASSERT_TRUE(WriteText(reg.CurrentUser(), "Software\\X", "V", "user"));
  // Written through LocalMachineForSetup and read back through LocalMachine, both reaching the
  // same machine hive.
  ASSERT_TRUE(WriteText(reg.LocalMachineForSetup(), "Software\\X", "V", "machine"));
  EXPECT_EQ(ReadText(reg.CurrentUser(), "Software\\X", "V"), "user");
  EXPECT_EQ(ReadText(reg.LocalMachine(), "Software\\X", "V"), "machine");
  // Removing the user's Software tree must leave the machine's copy untouched.
  ASSERT_TRUE(DeleteKeyTree(reg.CurrentUser(), "Software"));
  EXPECT_EQ(ReadText(reg.LocalMachine(), "Software\\X", "V"), "machine");
}

TEST(MemoryRegistryTest, ReadersOnAnotherThreadSeeWholeValues) {
  MemoryRegistry reg;
  SettingsStore& s = reg.CurrentUser();
  // Both values are 300 characters, so any read that returns a mix of the two or nothing at all
  // counts as torn.
  const std::string a(300, 'a');
  const std::string b(300, 'b');
  ASSERT_TRUE(WriteText(s, "K", "V", a));
  constexpr int kRounds = 2000;
  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i) {
      // Even rounds write b and odd rounds write a. Meanwhile the writer creates W\0..W\6 and,
      // every fifth round, deletes one of W\0..W\2, so enumeration races with deletion.
      WriteText(s, "K", "V", i % 2 ? a : b);
      WriteDword(s, "W\\" + std::to_string(i % 7), "N", static_cast<uint32_t>(i));
      if (i % 5 == 0) DeleteKeyTree(s, "W\\" + std::to_string(i % 3));
    }
  });
  int torn = 0;
  for (int i = 0; i < kRounds; ++i) {
    auto text = ReadText(s, "K", "V");
    if (!text || (*text != a && *text != b)) ++torn;
    // A listed subkey may be gone before its read. The result is ignored, since this loop only
    // exercises enumeration and lookup alongside the writer.
    for (const std::string& sub : s.SubkeyNames("W")) ReadDword(s, "W\\" + sub, "N");
    if (i % 100 == 0) reg.ExportReg("HKEY_CURRENT_USER");
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  // The last round, i = 1999, is odd and writes a.
  EXPECT_EQ(ReadText(s, "K", "V"), a) << "the last write wins";
  // W\5 is never deleted (deletions reach only W\0..W\2). Its last write comes at the highest i
  // below 2000 with i % 7 == 5, which is 1993.
  EXPECT_EQ(ReadDword(s, "W\\5", "N"), uint32_t{kRounds - 7}) << "last written at i = 1993";
}

// ---- export ----

TEST(RegExportTest, WritesRegedit4WithTheKeysAsFirstSpelled) {
  MemoryRegistry reg;
  SettingsStore& s = reg.CurrentUser();
  // Data holding quotes and a backslash, which the export must escape.
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL", "Name", "a \"q\" \\ b"));
  ASSERT_TRUE(WriteDword(s, "Software\\OSTREL", "Count", 10));
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL", "", "def"));
  ASSERT_TRUE(s.WriteValue("Software\\OSTREL\\sub", "Bin", {kRegBinary, {0x01, 0xAB}}));
  // Expand-text stored as narrow bytes is exported as hex(2) with those bytes unchanged.
  ASSERT_TRUE(s.WriteValue("Software\\OSTREL\\sub", "Path", {kRegExpandSz, Bytes("%P%\0"sv)}));
  ASSERT_TRUE(s.WriteValue("Software\\OSTREL\\sub", "Multi", {kRegMultiSz, Bytes("a\0b\0\0"sv)}));
  // Type 11 with no data exports as hex(b): followed by an empty list.
  ASSERT_TRUE(s.WriteValue("Software\\OSTREL\\sub", "Q", {11, {}}));
  ASSERT_TRUE(s.CreateKey("Software\\OSTREL\\Alpha"));
  // A sibling outside the requested subtree, so it must not appear in the output.
  ASSERT_TRUE(WriteText(s, "Software\\Other", "X", "not exported"));

  // The path is given as "hkcu" in another case with a trailing backslash, yet each header uses
  // the spelling stored at creation. Values appear in the order first written, with the default
  // value as @. The subkeys follow their parent in sorted order.
  EXPECT_EQ(reg.ExportReg("hkcu\\SOFTWARE\\ostrel\\"),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\OSTREL]\r\n"
            "\"Name\"=\"a \\\"q\\\" \\\\ b\"\r\n"
            "\"Count\"=dword:0000000a\r\n"
            "@=\"def\"\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\OSTREL\\Alpha]\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\OSTREL\\sub]\r\n"
            "\"Bin\"=hex:01,ab\r\n"
            "\"Path\"=hex(2):25,50,25,00\r\n"
            "\"Multi\"=hex(7):61,00,62,00,00\r\n"
            "\"Q\"=hex(b):\r\n"
            "\r\n");
}

TEST(RegExportTest, MissingKeyOrUnsupportedRootGivesNothing) {
  MemoryRegistry reg;
  ASSERT_TRUE(WriteText(reg.CurrentUser(), "Software\\X", "V", "v"));
  // A missing key yields an empty string, not a bare header.
  EXPECT_EQ(reg.ExportReg("HKEY_CURRENT_USER\\Software\\Y"), "");
  EXPECT_EQ(reg.ExportReg("HKEY_USERS\\Software\\X"), "");
  EXPECT_EQ(reg.ExportReg("Software\\X"), "") << "the root key must be named";
  // An empty hive still exports the header and its root section.
  EXPECT_EQ(reg.ExportReg("HKEY_LOCAL_MACHINE"), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n\r\n");
}

TEST(RegExportTest, LongDataWrapsBelowEightyColumnsAndReadsBack) {
  MemoryRegistry reg;
  // 1000 bytes counting 0..255 over and over.
  RegValue blob{kRegBinary, std::vector<uint8_t>(1000)};
  for (size_t i = 0; i < blob.data.size(); ++i) blob.data[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(reg.CurrentUser().WriteValue("K", "Blob", blob));
  std::string text = reg.ExportReg("HKEY_CURRENT_USER\\K");
  std::istringstream lines(text);
  std::string line;
  int continued = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    // getline splits at '\n', so each line keeps its '\r'. A continued line therefore ends with a
    // backslash followed by '\r', and that '\r' counts toward the 80.
    if (line.ends_with("\\\r")) ++continued;
  }
  // At three characters per byte, 1000 bytes need about 3000 characters, which cannot fit on fewer
  // than about 37 lines under 80 columns.
  EXPECT_GT(continued, 30);

  MemoryRegistry again;
  // A fresh registry imports the text, and the value must come back byte for byte.
  ASSERT_TRUE(again.ImportReg(text).ok);
  EXPECT_EQ(again.CurrentUser().ReadValue("K", "Blob"), blob);
}

TEST(RegExportTest, ValuesTextCannotCarryRoundTripAsHex) {
  struct Case {
    const char* name;
    RegValue value;
    const char* line;
  };
  // Text without its terminator, with an inner NUL, with a CR, or with empty data must fall back
  // to hex(1). A newline survives in quoted form as \n. A three-byte dword falls back to hex(4).
  const Case cases[] = {
      {"text_without_terminator", {kRegSz, Bytes("hi")}, "\"v\"=hex(1):68,69"},
      {"text_with_inner_nul", {kRegSz, Bytes("a\0b\0"sv)}, "\"v\"=hex(1):61,00,62,00"},
      {"text_with_carriage_return", {kRegSz, Bytes("a\rb\0"sv)}, "\"v\"=hex(1):61,0d,62,00"},
      {"empty_text_data", {kRegSz, {}}, "\"v\"=hex(1):"},
      {"text_with_newline", {kRegSz, Bytes("a\nb\0"sv)}, "\"v\"=\"a\\nb\""},
      {"short_dword", {kRegDword, {1, 2, 3}}, "\"v\"=hex(4):01,02,03"},
      {"odd_type", {0x12345678, {0xFF}}, "\"v\"=hex(12345678):ff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    ASSERT_TRUE(reg.CurrentUser().WriteValue("K", "v", c.value));
    std::string text = reg.ExportReg("HKEY_CURRENT_USER\\K");
    // The line is searched framed by CRLF on both sides, so it must be a whole line of the export.
    EXPECT_NE(text.find("\r\n"s + c.line + "\r\n"), std::string::npos) << text;
    MemoryRegistry again;
    ASSERT_TRUE(again.ImportReg(text).ok);
    EXPECT_EQ(again.CurrentUser().ReadValue("K", "v"), c.value);
  }
}

TEST(RegExportTest, ImportOfTheExportGivesTheSameTree) {
  MemoryRegistry reg;
  SettingsStore& s = reg.CurrentUser();
  // A value directly on the hive's root key.
  ASSERT_TRUE(WriteText(s, "", "AtTheRoot", "r"));
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL\\WlanUtility", "", "default"));
  // The names and data that follow contain quotes, backslashes, '=', ']', and newlines, all of
  // which are special in .reg syntax.
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL\\WlanUtility", "a\"b\\c", "x\\\"y\""));
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL\\WlanUtility", "k=v]", "line\nbreak"));
  ASSERT_TRUE(WriteText(s, "Software\\OSTREL\\WlanUtility", "new\nline", ""));
  ASSERT_TRUE(WriteDword(s, "Software\\OSTREL\\WlanUtility", "Dword", 0xDEADBEEF));
  ASSERT_TRUE(s.WriteValue("Software\\OSTREL\\WlanUtility", "Multi", {kRegMultiSz, Bytes("x\0y\0\0"sv)}));
  ASSERT_TRUE(
      s.WriteValue("Software\\OSTREL\\WlanUtility", "Bin", {kRegBinary, std::vector<uint8_t>(200, 0x5A)}));
  // Key names that start with or contain characters meaningful to the parser, plus non-ASCII
  // bytes.
  for (const char* key : {"Br]acket", " spaced ", "semi;colon", "Caf\xE9", "-dash", "@at", "[open"}) {
    ASSERT_TRUE(WriteText(s, "Software\\OSTREL\\Profiles\\"s + key, key, "Caf\xE9 \x80"));
  }
  ASSERT_TRUE(WriteDword(reg.LocalMachineForSetup(), "SYSTEM\\Driver", "Flags", 3));

  std::string user = reg.ExportReg("HKEY_CURRENT_USER");
  std::string machine = reg.ExportReg("HKEY_LOCAL_MACHINE");
  MemoryRegistry again;
  // Each hive's export is imported on its own.
  RegImportResult r = again.ImportReg(user);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  ASSERT_TRUE(again.ImportReg(machine).ok);
  // The re-export must match the original exactly, so spelling, order and formatting all survive
  // the round trip.
  EXPECT_EQ(ExportAll(again), user + machine);
  EXPECT_EQ(ReadText(again.CurrentUser(), "", "AtTheRoot"), "r");
  EXPECT_EQ(ReadText(again.CurrentUser(), "Software\\OSTREL\\WlanUtility", "k=v]"), "line\nbreak");
  EXPECT_EQ(ReadText(again.CurrentUser(), "Software\\OSTREL\\WlanUtility", "new\nline"), "");
  EXPECT_EQ(ReadText(again.CurrentUser(), "Software\\OSTREL\\Profiles\\ spaced ", " spaced "),
            "Caf\xE9 \x80");
  EXPECT_EQ(ReadDword(again.LocalMachine(), "SYSTEM\\Driver", "Flags"), 3u);
}

// ---- import ----

TEST(RegImportTest, ValueLines) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // below [HKEY_CURRENT_USER\T]
    std::string value_name;
    RegValue expected;
  };
  const Case cases[] = {
      {"text", {R"("v"="hello world")"}, "v", RegValue::Text("hello world")},
      {"escapes", {R"("v"="a\\b \"q\" one\ntwo")"}, "v", RegValue::Text("a\\b \"q\" one\ntwo")},
      {"empty_text", {R"("v"="")"}, "v", RegValue::Text("")},
      {"default_value", {R"(@="d")"}, "", RegValue::Text("d")},
      {"quoted_empty_name_is_the_default", {R"(""="d")"}, "", RegValue::Text("d")},
      {"escaped_name", {R"("a\"b\\c"="x")"}, "a\"b\\c", RegValue::Text("x")},
      {"name_with_equals_and_bracket", {R"("k=v]"="x")"}, "k=v]", RegValue::Text("x")},
      {"spaces_around_equals", {"  \"v\" \t= \"x\"  "}, "v", RegValue::Text("x")},
      {"short_dword", {R"("v"=dword:1a)"}, "v", RegValue::Dword(0x1A)},
      {"dword_in_capitals", {R"("v"=DWORD:FFFFFFFF)"}, "v", RegValue::Dword(0xFFFFFFFF)},
      {"binary", {R"("v"=hex:00,ff,7F)"}, "v", {kRegBinary, {0x00, 0xFF, 0x7F}}},
      {"binary_loosely_spaced", {R"("v"=hex: 1 , a,ff)"}, "v", {kRegBinary, {0x01, 0x0A, 0xFF}}},
      {"empty_binary", {R"("v"=hex:)"}, "v", {kRegBinary, {}}},
      {"trailing_comma", {R"("v"=hex:01,02,)"}, "v", {kRegBinary, {1, 2}}},
      {"continued_past_comments_and_blanks",
       {R"("v"=hex:01,\)", "; a comment", "", R"(  02,03,\)", "  04"},
       "v",
       {kRegBinary, {1, 2, 3, 4}}},
      {"continuation_without_comma", {R"("v"=hex:01\)", "02"}, "v", {kRegBinary, {1, 2}}},
      {"expand_text_kept_narrow", {R"("v"=hex(2):25,50,25,00)"}, "v", {kRegExpandSz, Bytes("%P%\0"sv)}},
      {"multi_text", {R"("v"=hex(7):61,00,62,00,00)"}, "v", {kRegMultiSz, Bytes("a\0b\0\0"sv)}},
      {"none", {R"("v"=hex(0):)"}, "v", {kRegNone, {}}},
      {"qword", {R"("v"=hex(b):01,00,00,00,00,00,00,80)"}, "v", {11, {1, 0, 0, 0, 0, 0, 0, 0x80}}},
      {"dword_as_hex", {R"("v"=hex(4):01,00,00,00)"}, "v", RegValue::Dword(1)},
      {"text_as_hex", {R"("v"=hex(1):68,69,00)"}, "v", RegValue::Text("hi")},
      {"any_type_number", {R"("v"=hex(12345678):01)"}, "v", {0x12345678, {1}}},
      {"later_line_wins", {R"("v"="a")", R"("V"=dword:2)"}, "v", RegValue::Dword(2)},
      {"comment_and_blank_lines", {"; c", "", "   ", "\t; indented", R"("v"="x")"}, "v", RegValue::Text("x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    // Each case's lines go under a fixed header and the key T.
    std::vector<std::string> lines = {"REGEDIT4", "", "[HKEY_CURRENT_USER\\T]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    RegImportResult r = reg.ImportReg(Lines(lines));
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(reg.CurrentUser().ReadValue("T", c.value_name), c.expected);
    // Exactly one value must exist. This shows, for example, that "V" replaced "v" rather than
    // adding a second value, and that continued lines made no stray values.
    EXPECT_EQ(reg.CurrentUser().ValueNames("T").size(), 1u);
  }
}

TEST(RegImportTest, Version5HexTextIsUtf16) {
  struct Case {
    const char* name;
    const char* line;
    RegValue expected;
  };
  const Case cases[] = {
      {"expand", R"("v"=hex(2):25,00,50,00,25,00,00,00)", {kRegExpandSz, Bytes("%P%\0"sv)}},
      {"multi", R"("v"=hex(7):61,00,00,00,62,00,00,00,00,00)", {kRegMultiSz, Bytes("a\0b\0\0"sv)}},
      {"text_latin1", R"("v"=hex(1):68,00,e9,00,00,00)", RegValue::Text("h\xE9")},
      {"text_euro_and_cjk", R"("v"=hex(1):ac,20,2d,4e,00,00)", RegValue::Text("\x80?")},
      {"dangling_half_unit_dropped", R"("v"=hex(2):25,00,50)", {kRegExpandSz, Bytes("%")}},
      {"binary_untouched", R"("v"=hex:61,00)", {kRegBinary, {0x61, 0x00}}},
      {"dword_untouched", R"("v"=hex(4):61,00,00,00)", RegValue::Dword(0x61)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    RegImportResult r =
        reg.ImportReg(Lines({"Windows Registry Editor Version 5.00", "", "[HKEY_CURRENT_USER\\T]", c.line}));
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(reg.CurrentUser().ReadValue("T", "v"), c.expected);
  }
}

TEST(RegImportTest, FileEncodings) {
  // The body leaves the quoted data open, and each case appends its own text and closing quote.
  const std::string body = "\r\n[HKEY_CURRENT_USER\\T]\r\n\"v\"=\"";
  struct Case {
    const char* name;
    std::string file;
    std::string expected;
  };
  // An FF FE mark means UTF-16 even with a REGEDIT4 header. A version 5 file without a mark reads
  // C3 A9 as UTF-8, while a lone E9 byte comes through unchanged. REGEDIT4 without a mark keeps C3
  // A9 as two bytes. A character the code page lacks becomes '?'.
  const Case cases[] = {
      {"utf16_with_bom",
       "\xFF\xFE" + AnsiToUtf16Le("Windows Registry Editor Version 5.00\r\n" + body + "Caf\xE9 \x80\"\r\n"),
       "Caf\xE9 \x80"},
      {"utf16_regedit4", "\xFF\xFE" + AnsiToUtf16Le("REGEDIT4\r\n" + body + "x\"\r\n"), "x"},
      {"utf8_with_bom", "\xEF\xBB\xBFREGEDIT4\r\n" + body + "Caf\xC3\xA9\"\r\n", "Caf\xE9"},
      {"version5_utf8_without_bom",
       "Windows Registry Editor Version 5.00\r\n" + body + "Caf\xC3\xA9 \xE2\x82\xAC\"", "Caf\xE9 \x80"},
      {"version5_ansi", "Windows Registry Editor Version 5.00\r\n" + body + "Caf\xE9\"", "Caf\xE9"},
      {"regedit4_is_ansi", "REGEDIT4\r\n" + body + "Caf\xC3\xA9\"", "Caf\xC3\xA9"},
      {"utf8_outside_the_code_page", "\xEF\xBB\xBFREGEDIT4\r\n" + body + "\xE4\xB8\xAD\"", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    RegImportResult r = reg.ImportReg(c.file);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(ReadText(reg.CurrentUser(), "T", "v"), c.expected);
  }
}

TEST(RegImportTest, LineEnds) {
  struct Case {
    const char* name;
    std::string file;
  };
  // A continuation may be split by LF alone. The last file also omits both the final line end and
  // the blank line after the header.
  const Case cases[] = {
      {"crlf", "REGEDIT4\r\n\r\n[HKCU\\T]\r\n\"a\"=hex:01,\\\r\n  02\r\n\"b\"=\"x\"\r\n"},
      {"lf", "REGEDIT4\n\n[HKCU\\T]\n\"a\"=hex:01,\\\n  02\n\"b\"=\"x\"\n"},
      {"mixed", "REGEDIT4\n\r\n[HKCU\\T]\r\n\"a\"=hex:01,\\\n  02\r\n\"b\"=\"x\""},
      {"no_final_line_end", "REGEDIT4\r\n[HKCU\\T]\r\n\"a\"=hex:01,02\r\n\"b\"=\"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    RegImportResult r = reg.ImportReg(c.file);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(reg.CurrentUser().ReadValue("T", "a"), (RegValue{kRegBinary, {1, 2}}));
    EXPECT_EQ(ReadText(reg.CurrentUser(), "T", "b"), "x");
  }
}

TEST(RegImportTest, RootKeysByFullOrShortName) {
  MemoryRegistry reg;
  RegImportResult r =
      reg.ImportReg(Lines({"REGEDIT4", "[HKEY_CURRENT_USER\\A]", "\"v\"=dword:1", "[hkcu\\B]",
                           "\"v\"=dword:2", "[HKEY_LOCAL_MACHINE\\C]", "\"v\"=dword:3", "[Hklm\\D]",
                           "\"v\"=dword:4", "[HKEY_CURRENT_USER]", "\"v\"=dword:5"}));
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_EQ(ReadDword(reg.CurrentUser(), "A", "v"), 1u);
  EXPECT_EQ(ReadDword(reg.CurrentUser(), "B", "v"), 2u);
  EXPECT_EQ(ReadDword(reg.LocalMachine(), "C", "v"), 3u);
  EXPECT_EQ(ReadDword(reg.LocalMachine(), "D", "v"), 4u);
  EXPECT_EQ(ReadDword(reg.CurrentUser(), "", "v"), 5u);
  // Root names match in any case and in short form. [HKEY_CURRENT_USER] alone sets a value on the
  // root without creating a subkey, so only A and B are listed.
  EXPECT_EQ(reg.CurrentUser().SubkeyNames(""), (std::vector<std::string>{"A", "B"}));
}

TEST(RegImportTest, DeletionForms) {
  MemoryRegistry reg;
  SettingsStore& s = reg.CurrentUser();
  ASSERT_TRUE(WriteText(s, "Software\\Old\\Sub", "v", "x"));
  ASSERT_TRUE(WriteText(s, "Software\\Keep", "a", "1"));
  ASSERT_TRUE(WriteText(s, "Software\\Keep", "b", "2"));
  ASSERT_TRUE(WriteText(s, "Software\\Recreated", "stale", "x"));

  // The expected outcomes: deletion matches "OLD" to "Old" and removes its subtree; the value
  // after a deleted key is skipped; "A"=- deletes "a"; deleting a missing value or key is no
  // error; deleting Recreated and then naming its child leaves Recreated freshly made without
  // "stale".
  RegImportResult r = reg.ImportReg(Lines({
      "REGEDIT4",
      "",
      "[-HKEY_CURRENT_USER\\Software\\OLD]",
      "\"ignored\"=\"values below a deleted key are skipped\"",
      "[HKEY_CURRENT_USER\\Software\\Keep]",
      "\"A\"=-",
      "\"never-there\"=-",
      "[-HKEY_CURRENT_USER\\Software\\NotThere]",
      "[-HKEY_CURRENT_USER\\Software\\Recreated]",
      "[HKEY_CURRENT_USER\\Software\\Recreated\\Child]",
      "\"n\"=dword:1",
  }));
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_FALSE(s.KeyExists("Software\\Old"));
  EXPECT_EQ(s.ValueNames("Software\\Keep"), std::vector<std::string>{"b"});
  EXPECT_FALSE(s.KeyExists("Software\\NotThere"));
  EXPECT_TRUE(s.ValueNames("Software\\Recreated").empty()) << "deleted, then created afresh";
  EXPECT_EQ(ReadDword(s, "Software\\Recreated\\Child", "n"), 1u);
}

TEST(RegImportTest, ErrorsNameTheLineAndApplyNothing) {
  // Every file starts with changes that would show if they were applied before the error.
  const std::vector<std::string> prefix = {
      "REGEDIT4",                                  // 1
      "",                                          // 2
      "[-HKEY_CURRENT_USER\\Software\\Existing]",  // 3
      "[HKEY_CURRENT_USER\\Software\\Applied]",    // 4
      "\"x\"=\"y\"",                               // 5
  };
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // from line 6
    size_t line;
    const char* message;
  };
  // Built with append: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string here.
  std::string key256 = "[HKCU\\";
  // One character over the 255 limit for a key name.
  key256.append(256, 'k').append("]");
  std::string name16384 = "\"";
  // One character over the 16383 limit for a value name.
  name16384.append(16384, 'n').append("\"=\"x\"");
  std::string too_deep = "[HKCU";
  // The loop runs kMaxKeyDepth + 1 times, one level past the limit.
  for (size_t i = 0; i <= kMaxKeyDepth; ++i) too_deep += "\\d";
  too_deep += "]";
  const Case cases[] = {
      {"other_root_key", {"[HKEY_USERS\\S-1-5-18]"}, 6, "HKEY_USERS"},
      {"classes_root", {"[HKEY_CLASSES_ROOT\\.txt]"}, 6, "only HKEY_CURRENT_USER"},
      {"no_root_key", {"[Software\\X]"}, 6, "unsupported root key"},
      {"unclosed_key", {"[HKCU\\X"}, 6, "closing ']'"},
      {"delete_a_root", {"[-HKCU]"}, 6, "root key cannot be deleted"},
      {"key_name_too_long", {key256}, 6, "longer than 255"},
      {"key_too_deep", {too_deep}, 6, "deeper than 512"},
      {"stray_text", {"", "Name=Value"}, 7, "unexpected text"},
      {"unclosed_name", {"\"abc=1"}, 6, "closing quote"},
      {"unclosed_text", {"\"a\"=\"abc"}, 6, "closing quote"},
      {"unknown_escape", {"\"a\"=\"C:\\Temp\""}, 6, "unknown escape \\T"},
      {"text_after_quote", {"\"a\"=\"b\" c"}, 6, "after the closing quote"},
      {"missing_equals", {"\"a\" \"b\""}, 6, "expected '='"},
      {"missing_data", {"\"a\"="}, 6, "missing value data"},
      {"bare_number", {"\"a\"=1234"}, 6, "unrecognised value data"},
      {"dword_nine_digits", {"\"a\"=dword:123456789"}, 6, "1 to 8 hex digits"},
      {"dword_not_hex", {"\"a\"=dword:12g"}, 6, "1 to 8 hex digits"},
      {"dword_empty", {"\"a\"=dword:"}, 6, "1 to 8 hex digits"},
      {"hex_not_a_byte", {"\"a\"=hex:01,zz"}, 6, "expected a hex byte"},
      {"hex_three_digits", {"\"a\"=hex:123"}, 6, "more than two digits"},
      {"hex_double_comma", {"\"a\"=hex:01,,02"}, 6, "expected a hex byte"},
      {"hex_no_separator", {"\"a\"=hex:01 02"}, 6, "expected ','"},
      {"hex_type_not_hex", {"\"a\"=hex(xy):01"}, 6, "hex(N)"},
      {"hex_type_empty", {"\"a\"=hex():01"}, 6, "hex(N)"},
      {"hex_type_too_long", {"\"a\"=hex(123456789):01"}, 6, "hex(N)"},
      {"hex_without_colon", {"\"a\"=hex 01"}, 6, "expected hex: or hex(N):"},
      {"text_after_continuation", {"\"a\"=hex:01,\\ 02"}, 6, "after the line continuation"},
      {"bad_continuation_line", {"\"a\"=hex:01,02,\\", "  03,04,\\", "", "; c", "  0x"}, 10, "expected ','"},
      {"continuation_into_a_key", {"\"a\"=hex:01,\\", "[HKCU\\Next]"}, 7, "expected a hex byte"},
      {"value_name_too_long", {name16384}, 6, "longer than 16383"},
      {"nul_in_value_name", {"\"a\0b\"=\"x\""s}, 6, "NUL"},
      {"nul_in_key_name", {"[HKCU\\a\0b]"s}, 6, "NUL"},
      {"late_error", {"[HKCU\\Software\\More]", "\"ok\"=dword:1", "", "\"bad\"=dword:xyz"}, 9, "hex digits"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    ASSERT_TRUE(WriteText(reg.CurrentUser(), "Software\\Existing", "keep", "me"));
    const std::string before = ExportAll(reg);
    std::vector<std::string> lines = prefix;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    RegImportResult r = reg.ImportReg(Lines(lines));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_LT(r.message.size(), 200u) << "messages quote only a little of the input";
    EXPECT_EQ(ExportAll(reg), before);
  }
}

TEST(RegImportTest, ValuesBeforeAnyKeyAndBadHeadersAreRefused) {
  struct Case {
    const char* name;
    std::string file;
    size_t line;
    const char* message;
  };
  // A big-endian FE FF mark is refused like a missing header. A value before any key is reported
  // on its own line, 3.
  const Case cases[] = {
      {"empty_file", "", 1, "not a registry file"},
      {"no_header", "[HKCU\\X]\r\n", 1, "not a registry file"},
      {"old_header", "REGEDIT\r\n", 1, "not a registry file"},
      {"utf16_big_endian", "\xFE\xFF\0R\0E\0G"s, 1, "not a registry file"},
      {"value_before_key", "REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n", 3, "outside of any [key]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRegistry reg;
    RegImportResult r = reg.ImportReg(c.file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST(RegImportTest, ReadsWhatWineRegExportWrote) {
  // Made with `wine reg add` and `wine reg export` (64-bit Wine 8): UTF-16LE with a byte-order mark, version
  // 5.00, CRLF, wrapped hex(2)/hex(7) in UTF-16.
  std::ifstream in(WLAN_TEST_DATA "/wine_reg_export.reg", std::ios::binary);
  // Binary mode keeps the UTF-16 bytes and CRLF pairs exactly as stored in the file.
  ASSERT_TRUE(in) << "missing fixture";
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MemoryRegistry reg;
  RegImportResult r = reg.ImportReg(file);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  const SettingsStore& s = reg.CurrentUser();
  const std::string key = "Software\\OSTREL\\Fixture";
  EXPECT_EQ(ReadText(s, key, ""), "default text");
  EXPECT_EQ(ReadText(s, key, "Text"), "Hello \"world\" \\ back");
  // The split keeps "5" out of the \x80 escape; written together, \x805 would be read as one hex
  // escape.
  EXPECT_EQ(ReadText(s, key, "Accent"),
            "Caf\xE9 \x80"
            "5");
  EXPECT_EQ(ReadDword(s, key, "Number"), 0x12345678u);
  EXPECT_EQ(s.ReadValue(key, "Blob"), (RegValue{kRegBinary, {0x00, 0xFF, 0x10, 0xAB, 0x7F}}));
  EXPECT_EQ(s.ReadValue(key, "Path"), (RegValue{kRegExpandSz, Bytes("%SystemRoot%\\system32\0"sv)}));
  EXPECT_EQ(s.ReadValue(key, "List"), (RegValue{kRegMultiSz, Bytes("one\0two\0three\0\0"sv)}));
  EXPECT_EQ(ReadDword(s, key + "\\Sub", "Big"), 0xFFFFFFFFu);
  EXPECT_EQ(ReadText(s, key + "\\Sub", "Empty"), "");
  // The fixture must add no keys beyond Fixture under this parent.
  EXPECT_EQ(s.SubkeyNames("Software\\OSTREL"), std::vector<std::string>{"Fixture"});
}

}  // namespace
}  // namespace wlan
