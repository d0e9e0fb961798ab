// One table of lookups, run against every ProfileFile we have. The expected results are what
// GetPrivateProfileStringA / GetPrivateProfileIntA gave under Wine 8 (Windows-1252) for the same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/portable/portable_profile_file.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include "platform/win32/profile_file_win32.h"
#endif

namespace wlan {
namespace {

using namespace std::literals;

// Pairs a display name with a factory, so each test builds its own ProfileFile object and no state
// carries over from one table row to the next.
struct Implementation {
  std::string name;
  std::function<std::unique_ptr<ProfileFile>()> make;
};

// Found by gtest through argument-dependent lookup, so failure messages show the implementation's
// name instead of the raw bytes of the std::function.
void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

// Portable is always listed and Win32 is added only when building for Windows, so elsewhere every
// table row runs once and on Windows twice.
std::vector<Implementation> Implementations() {
  std::vector<Implementation> all = {
      {"Portable", [] { return std::make_unique<PortableProfileFile>(); }},
  };
#ifdef _WIN32
  all.push_back({"Win32", [] { return std::make_unique<Win32ProfileFile>(); }});
#endif
  return all;
}

// One table row. integer picks the call: GetInt reads default_int and expected_int, while
// GetString reads default_text, buffer_size and expected_text. The fields the chosen call does not
// use keep their zero or empty initializers.
struct ProfileCase {
  std::string name;
  std::optional<std::string> file;  // nullopt: there is no file
  std::string section;
  std::string key;
  bool integer = false;
  std::string default_text;
  // Counts the terminating character as a C buffer does. A size of n yields at most n-1
  // characters, so 5 on "Value" gives "Valu" and 0 gives an empty string.
  size_t buffer_size = 0;
  std::string expected_text;
  int default_int = 0;
  int expected_int = 0;
};

// Prints only the case name, since the file bytes can run to 100000 characters or hold NULs.
void PrintTo(const ProfileCase& c, std::ostream* out) {
  *out << c.name;
}

// Builds a GetString row. integer keeps its false initializer, and the by-value strings are moved
// into place.
ProfileCase Text(std::string name, std::optional<std::string> file, std::string section, std::string key,
                 std::string default_text, size_t buffer_size, std::string expected) {
  ProfileCase c;
  c.name = std::move(name);
  c.file = std::move(file);
  c.section = std::move(section);
  c.key = std::move(key);
  c.default_text = std::move(default_text);
  c.buffer_size = buffer_size;
  c.expected_text = std::move(expected);
  return c;
}

// Builds a GetInt row. buffer_size stays 0, which the integer branch of the test never reads.
ProfileCase Int(std::string name, std::optional<std::string> file, std::string section, std::string key,
                int default_value, int expected) {
  ProfileCase c;
  c.name = std::move(name);
  c.file = std::move(file);
  c.section = std::move(section);
  c.key = std::move(key);
  c.integer = true;
  c.default_int = default_value;
  c.expected_int = expected;
  return c;
}

// A UTF-16 file with its byte-order mark.
std::string Utf16(std::u16string_view text, bool big_endian = false) {
  // The mark comes first: FF FE for little-endian and FE FF for big-endian.
  // Utf16WithoutMarkIsReadAsBytes and Utf16MarkAlone rely on these two bytes being the only signal
  // of the encoding.
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  // Writes each char16_t unit as two bytes without checking for surrogate pairs, so the lone
  // u"\xd800" unit in Utf16LoneSurrogateIsQuestionMark reaches the file unchanged.
  for (char16_t unit : text) {
    // Splits the unit into bytes. For example, U+20AC gives low 0xAC and high 0x20, which are
    // written as AC 20 in little-endian order.
    char low = static_cast<char>(unit & 0xFF);
    char high = static_cast<char>(unit >> 8);
    // The braces pick the initializer-list constructor, which builds an exact two-character
    // string, so the zero high byte of every ASCII unit is kept rather than ending the string.
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Joins pieces that can't be added with + when two literals meet. A piece built from a std::string
// keeps its embedded NULs, but a bare literal converted to string_view stops at its first NUL.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

// Prepends the three UTF-8 byte-order-mark bytes so the readers decode the rest as UTF-8. Without
// the mark, Utf8WithoutMarkIsReadAsBytes expects the bytes back untouched.
std::string Utf8WithMark(std::string_view bytes) {
  return Join({"\xEF\xBB\xBF", bytes});
}

// "[S]" with one key K whose value is given in UTF-8 bytes.
std::string Utf8Value(std::string_view value) {
  return Utf8WithMark(Join({"[S]\r\nK=", value, "\r\n"}));
}

// Rows about finding sections and keys. Names compare ignoring ASCII case only: "sEC" finds [Sec],
// but E9 does not find C9. Each row uses a distinct default, mostly "d", so an expected default
// marks a lookup that found nothing.
std::vector<ProfileCase> LookupCases() {
  // Uses CRLF endings while most other rows use bare LF. LineFeedLineEnds and MixedLineEnds show
  // that both, and lone CR, split lines.
  const std::string basic = "[Sec]\r\nKey=Value\r\n";
  // The table pins these lookup rules. Only the first section of a name is searched. The first key
  // whose name matches ends the search even without '=', so "[S]\nK\nK=2" gives the default. Lines
  // before any header belong to the section "", but "[]" does not. A header name runs to the last
  // ']' on its line. A line starting with ';' is an ordinary key.
  return {
      Text("FindsValue", basic, "Sec", "Key", "d", 64, "Value"),
      Text("NamesIgnoreAsciiCase", basic, "sEC", "kEY", "d", 64, "Value"),
      Text("QueryNamesLoseBlanks", basic, "  Sec \t", " Key\t", "d", 64, "Value"),
      Text("AccentedNamesKeepTheirCase", "[\xC9T\xC9]\nK=v\n", "\xE9t\xE9", "K", "d", 64, "d"),
      Text("AccentedNamesMatchExactly", "[\xC9T\xC9]\nK=v\n", "\xC9T\xC9", "K", "d", 64, "v"),
      Text("MissingKeyGivesDefault", basic, "Sec", "Nope", "dflt", 64, "dflt"),
      Text("MissingSectionGivesDefault", basic, "Nope", "Key", "dflt", 64, "dflt"),
      Text("MissingFileGivesDefault", std::nullopt, "Sec", "Key", "dd", 64, "dd"),
      Text("EmptyFileGivesDefault", "", "Sec", "Key", "dd", 64, "dd"),
      Text("NamesAndValuesLoseSurroundingBlanks", "  [ Sec ]  \r\n  Key  =   Va lue  \t \r\n", "Sec", "Key",
           "d", 64, "Va lue"),
      Text("TabsFormFeedsAndCtrlZAreBlanks",
           "[\x1A\tS\v]\f\n\x1A"
           "K\t=\t\v\f\x1A"
           "v\x1A\f\v\t\n",
           "S", "K", "d", 64, "v"),
      Text("OtherControlCharactersStay", "[S]\nK=\x01v\x7F\n", "S", "K", "d", 64, "\x01v\x7F"),
      Text("NoBreakSpaceIsNoBlank", "[S]\nK=\xA0v\xA0\n", "S", "K", "d", 64, "\xA0v\xA0"),
      Text("CodePageBytesComeBackAsTheyAre", "[S]\nK=\x80\x81\x8D\x9D\xFF\n", "S", "K", "d", 64,
           "\x80\x81\x8D\x9D\xFF"),
      Text("EqualsInValueStays", "[S]\nK=a=b\n", "S", "K", "d", 64, "a=b"),
      Text("EmptyValueIsNotTheDefault", "[S]\nK=\n", "S", "K", "d", 64, ""),
      Text("KeyWithoutEqualsGivesDefault", "[S]\n  K  \n", "S", "K", "d", 64, "d"),
      Text("FirstKeyWithoutEqualsHidesLaterValue", "[S]\nK\nK=2\n", "S", "K", "d", 64, "d"),
      Text("FirstDuplicateKeyWins", "[S]\nK=1\nk=2\n", "S", "K", "d", 64, "1"),
      Text("FirstDuplicateSectionWins", "[S]\nK=1\n[S]\nK=2\n", "S", "K", "d", 64, "1"),
      Text("LaterDuplicateSectionIsNeverRead", "[S]\nA=1\n[s]\nK=2\n", "S", "K", "d", 64, "d"),
      Text("KeysBeforeAnySectionAnswerEmptySection", "K=pre\n[S]\nA=1\n", "", "K", "d", 64, "pre"),
      Text("KeysBeforeAnySectionAreNotInFirstSection", "K=pre\n[S]\nA=1\n", "S", "K", "d", 64, "d"),
      Text("EmptyHeaderIsNotTheUnnamedSection", "A=1\n[]\nK=v\n", "", "K", "d", 64, "d"),
      Text("BlankHeaderStartsAnotherSection", "[T]\n[  ]\nK=v\n", "T", "K", "d", 64, "d"),
      Text("HeaderNameRunsToLastBracket", "[S]x]\nK=v\n", "S]x", "K", "d", 64, "v"),
      Text("TextAfterHeaderIsIgnored", "[S] junk\nK=v\n", "S", "K", "d", 64, "v"),
      Text("HeaderWithEqualsIsStillHeader", "[T]\n[K]=v\nA=1\n", "K", "A", "d", 64, "1"),
      Text("HeaderWithoutBracketIsKey", "[T]\n[S=x\n", "T", "[S", "d", 64, "x"),
      Text("HeaderWithoutBracketStartsNoSection", "[S\nK=v\n", "", "K", "d", 64, "v"),
      Text("CommentLineIsKeyOfItsOwn", "[S]\n;K=c\nK=v\n", "S", ";K", "d", 64, "c"),
      Text("CommentLineDoesNotHideKey", "[S]\n;K=c\nK=v\n", "S", "K", "d", 64, "v"),
      Text("EmptyKeyName", "[S]\n=v\n", "S", "", "d", 64, "v"),
      Text("BlankLinesAreNoKeys", "[S]\n  \n\t\n=v\n", "S", "", "d", 64, "v"),
      Text("CarriageReturnLineEnds", "[S]\rK=v\rL=w\r", "S", "L", "d", 64, "w"),
      Text("LineFeedLineEnds", "[S]\nK=v\nL=w\n", "S", "L", "d", 64, "w"),
      Text("MixedLineEnds", "[S]\rK=v\n\rL=w\r\n\r\nM=x\n", "S", "M", "d", 64, "x"),
      Text("LastLineWithoutEnd", "[S]\nK=v", "S", "K", "d", 64, "v"),
  };
}

// Rows about output truncation and long input. The value is cut to buffer_size-1 characters: 5 on
// "Value" gives "Valu", and 6 fits all five. SIZE_MAX is expected to give the whole value as well.
std::vector<ProfileCase> BufferCases() {
  const std::string basic = "[Sec]\r\nKey=Value\r\n";
  // The line holds 100001 characters, so LongValueCut with a buffer of 100001 keeps the 100000 x's
  // and loses only the final 'y'.
  const std::string long_line = std::string(100000, 'x') + "y";
  // The key L after the long line checks that a 100001-character line does not swallow the line
  // after it.
  const std::string long_file = "[S]\nK=" + long_line + "\nL=w\n";
  // LongKeyNameMatches uses 32766 characters, the longest name that ArgumentsBeyondConversionLimit
  // still lets match. The two 255-character rows expect the whole value with a buffer of 1000,
  // both bare and in quotes.
  return {
      Text("BufferOfZeroGivesNothing", basic, "Sec", "Key", "d", 0, ""),
      Text("BufferOfOneGivesEmpty", basic, "Sec", "Key", "d", 1, ""),
      Text("BufferOfTwoGivesOneCharacter", basic, "Sec", "Key", "d", 2, "V"),
      Text("ValueCutToBufferLessOne", basic, "Sec", "Key", "d", 5, "Valu"),
      Text("ValueFitsExactly", basic, "Sec", "Key", "d", 6, "Value"),
      Text("HugeBufferGivesWholeValue", basic, "Sec", "Key", "d", SIZE_MAX, "Value"),
      Text("LongValueWhole", long_file, "S", "K", "d", 200000, long_line),
      Text("LongValueCut", long_file, "S", "K", "d", 100001, std::string(100000, 'x')),
      Text("LongLineDoesNotHideNextKey", long_file, "S", "L", "d", 64, "w"),
      Text("LongHeaderDoesNotHideNextSection", Join({"[", std::string(100000, 's'), "]\nK=v\n[S]\nK=w\n"}),
           "S", "K", "d", 64, "w"),
      Text("LongKeyNameMatches", Join({"[S]\n", std::string(32766, 'k'), "=v\n"}), "S",
           std::string(32766, 'k'), "d", 64, "v"),
      Text(
          "ManyLines",
          "[S]\n" +
              [] {
                // This immediately invoked lambda builds the 50000 filler lines "a=b" inside the
                // row expression, so K is found only after scanning all of them.
                std::string lines;
                for (int i = 0; i < 50000; ++i) lines += "a=b\n";
                return lines;
              }() +
              "K=w\n",
          "S", "K", "d", 64, "w"),
      Text("ValueLongerThanFirstTry", Join({"[S]\nK=", std::string(255, 'x'), "\n"}), "S", "K", "d", 1000,
           std::string(255, 'x')),
      Text("QuotedValueFillingFirstTry", Join({"[S]\nK=\"", std::string(255, 'x'), "\"\n"}), "S", "K", "d",
           1000, std::string(255, 'x')),
  };
}

// One pair of matching quotes around the trimmed value goes, and mismatched or lone quotes stay.
// The quotes still take buffer room. With "abcdef" quoted (8 characters), buffer 6 gives "abcde"
// (cut to size-1), buffer 7 also gives "abcde" (one short of the inner text), and only 8 gives all
// six. 'x' needs 3.
std::vector<ProfileCase> QuoteCases() {
  const std::string quoted = "[S]\nK=\"abcdef\"\n";
  return {
      Text("DoubleQuotesGo", "[S]\nK=\"quoted\"\n", "S", "K", "d", 64, "quoted"),
      Text("SingleQuotesGo", "[S]\nK='quoted'\n", "S", "K", "d", 64, "quoted"),
      Text("MismatchedQuotesStay", "[S]\nK=\"quoted'\n", "S", "K", "d", 64, "\"quoted'"),
      Text("OpeningQuoteAloneStays", "[S]\nK=\"quoted\n", "S", "K", "d", 64, "\"quoted"),
      Text("QuotesKeepInnerBlanks", "[S]\nK=\"  in  \"\n", "S", "K", "d", 64, "  in  "),
      Text("BlanksOutsideQuotesGo", "[S]\nK=  \"in\"  \n", "S", "K", "d", 64, "in"),
      Text("LoneQuoteStays", "[S]\nK=\"\n", "S", "K", "d", 64, "\""),
      Text("EmptyQuotesGiveEmpty", "[S]\nK=\"\"\n", "S", "K", "d", 64, ""),
      Text("QuotesInsideValueStay", "[S]\nK=a\"b\"\n", "S", "K", "d", 64, "a\"b\""),
      Text("QuotesAroundQuote", "[S]\nK='a'b'\n", "S", "K", "d", 64, "a'b"),
      Text("QuotedValueCutShort", quoted, "S", "K", "d", 4, "abc"),
      Text("QuotedValueCutBeforeClosingQuote", quoted, "S", "K", "d", 6, "abcde"),
      Text("QuotedValueOneShortLosesLastCharacter", quoted, "S", "K", "d", 7, "abcde"),
      Text("QuotedValueJustFits", quoted, "S", "K", "d", 8, "abcdef"),
      Text("QuotedValueRoomy", quoted, "S", "K", "d", 9, "abcdef"),
      Text("QuotedCharacterInBufferOfTwo", "[S]\nK='x'\n", "S", "K", "d", 2, ""),
      Text("QuotedCharacterInBufferOfThree", "[S]\nK='x'\n", "S", "K", "d", 3, "x"),
      Text("EmptyQuotesInBufferOfOne", "[S]\nK=''\n", "S", "K", "d", 1, ""),
      Text("EmptyQuotesInBufferOfTwo", "[S]\nK=''\n", "S", "K", "d", 2, ""),
  };
}

// The default is processed too. Trailing spaces (not tabs) go, though a default of only spaces
// keeps one. Then matching quotes go unless leading blanks precede them. The default stops at its
// first NUL, which the s suffix keeps in the std::string. A missing file gets the same treatment.
std::vector<ProfileCase> DefaultCases() {
  // The file holds only A, so every row here asks for the missing K and gets its processed
  // default.
  const std::string file = "[S]\nA=1\n";
  return {
      Text("DefaultLosesTrailingSpacesOnly", file, "S", "K", "  dflt  \t  ", 64, "  dflt  \t"),
      Text("DefaultOfSpacesKeepsOne", file, "S", "K", "   ", 64, " "),
      Text("DefaultOfTabsStays", file, "S", "K", "\t\t", 64, "\t\t"),
      Text("DefaultLosesQuotes", file, "S", "K", "\"dq\"", 64, "dq"),
      Text("DefaultLosesQuotesAfterTrailingSpaces", file, "S", "K", "'ab'  ", 64, "ab"),
      Text("DefaultWithLeadingBlanksKeepsQuotes", file, "S", "K", "  \"ab\"", 64, "  \"ab\""),
      Text("DefaultCutToBuffer", file, "S", "K", "abcdef", 4, "abc"),
      Text("QuotedDefaultOneShortLosesLastCharacter", file, "S", "K", "\"abcdef\"", 7, "abcde"),
      Text("DefaultInBufferOfOne", file, "S", "K", "abcdef", 1, ""),
      Text("DefaultInBufferOfZero", file, "S", "K", "abcdef", 0, ""),
      Text("DefaultEndsAtNul", file, "S", "K", "ab\0cd"s, 64, "ab"),
      Text("EmptyDefault", file, "S", "K", "", 64, ""),
      Text("DefaultForMissingFileLosesSpacesAndQuotes", std::nullopt, "S", "K", "'ab'  ", 64, "ab"),
  };
}

// value makes the text the only value of key K in [S]. The rows pin these rules: blanks and
// control characters before an optional single sign are skipped. Lowercase 0x, 0b and 0o choose
// bases 16, 2 and 8, and "0X1f" reads 0 then stops. Parsing stops at the first invalid digit. The
// sum wraps modulo 2^32, so 4294967297 gives 1 and 2147483648 gives INT_MIN. An empty value gives
// the default, but text without digits gives 0.
std::vector<ProfileCase> IntCases() {
  auto value = [](std::string text) { return "[S]\nK=" + text + "\n"; };
  return {
      Int("IntPlain", value("42"), "S", "K", 7, 42),
      Int("IntNegative", value("   -42"), "S", "K", 7, -42),
      Int("IntPlus", value("+42"), "S", "K", 7, 42),
      Int("IntHex", value("0x1F"), "S", "K", 7, 31),
      Int("IntHexDigitsAnyCase", value("0xaB"), "S", "K", 7, 171),
      Int("IntUpperCasePrefixIsZero", value("0X1f"), "S", "K", 7, 0),
      Int("IntBinary", value("0b101"), "S", "K", 7, 5),
      Int("IntBinaryStopsAtTwo", value("0b102"), "S", "K", 7, 2),
      Int("IntOctal", value("0o17"), "S", "K", 7, 15),
      Int("IntOctalStopsAtEight", value("0o8"), "S", "K", 7, 0),
      Int("IntPrefixWithoutDigits", value("0x"), "S", "K", 7, 0),
      Int("IntLeadingZeroIsDecimal", value("010"), "S", "K", 7, 10),
      Int("IntPrefixOnlyAtStart", value("00x10"), "S", "K", 7, 0),
      Int("IntNegativeHex", value("-0x10"), "S", "K", 7, -16),
      Int("IntStopsAtJunk", value("42abc"), "S", "K", 7, 42),
      Int("IntStopsAtPoint", value("1.5"), "S", "K", 7, 1),
      Int("IntJunkIsZero", value("abc"), "S", "K", 7, 0),
      Int("IntSignAloneIsZero", value("-"), "S", "K", 7, 0),
      Int("IntTwoSignsAreZero", value("--5"), "S", "K", 7, 0),
      Int("IntBlankAfterSignIsZero", value("- 5"), "S", "K", 7, 0),
      Int("IntControlCharactersSkipped", value("\x01\x02 42"), "S", "K", 7, 42),
      Int("IntNoBreakSpaceNotSkipped",
          value("\"\xA0"
                "5\""),
          "S", "K", 7, 0),
      Int("IntBlanksInsideQuotesSkipped", value("\" \t42\""), "S", "K", 7, 42),
      Int("IntQuoted", value("\"12\""), "S", "K", 7, 12),
      Int("IntQuotedBlankIsZero", value("\" \""), "S", "K", 7, 0),
      Int("IntEmptyQuotesGiveDefault", value("\"\""), "S", "K", 7, 7),
      Int("IntEmptyGivesDefault", value(""), "S", "K", 7, 7),
      Int("IntCtrlZAloneGivesDefault", value("\x1A"), "S", "K", 7, 7),
      Int("IntMissingKeyGivesDefault", "[S]\n", "S", "K", -5, -5),
      Int("IntMissingFileGivesDefault", std::nullopt, "S", "K", 9, 9),
      Int("IntWithoutEqualsGivesDefault", "[S]\nK\n", "S", "K", 7, 7),
      Int("IntWrapsAt32Bits", value("4294967297"), "S", "K", 7, 1),
      Int("IntManyDigitsWrap", value("99999999999999999999"), "S", "K", 7, 1661992959),
      Int("IntPastMaxTurnsNegative", value("2147483648"), "S", "K", 7, INT_MIN),
      Int("IntMinimum", value("-2147483648"), "S", "K", 7, INT_MIN),
      Int("IntHexAllOnes", value("0xFFFFFFFF"), "S", "K", 7, -1),
      Int("IntHexWraps", value("0x100000005"), "S", "K", 7, 5),
      Int("IntNegativeWraps", value("-4294967297"), "S", "K", 7, -1),
      Int("IntReads29Characters", value("00000000000000000000000000042"), "S", "K", 7, 42),
      Int("IntIgnoresThirtiethCharacter", value("000000000000000000000000000042"), "S", "K", 7, 4),
      Int("IntQuotedLosesCharacterToBuffer", value("\"00000000000000000000000000042\""), "S", "K", 7, 4),
      Int("IntQuotedJustFits", value("\"0000000000000000000000000042\""), "S", "K", 7, 42),
      Int("IntNulRightAfterEqualsGivesDefault", value("\0 5"s), "S", "K", 7, 7),
  };
}

// NUL ends a value, key name or section name, and the s suffixes keep it inside the file bytes. A
// NUL right after '=' gives an empty string here, yet the default from GetInt. A NUL inside quotes
// leaves only the opening quote, so it stays. A line holding only NUL is a key without '=' that
// hides the later "=v".
std::vector<ProfileCase> BinaryCases() {
  // All 256 byte values in order, NUL, CR, LF and brackets included, never form section S with key
  // K, so the default is expected.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  return {
      Text("NulEndsValue", "[S]\nK=ab\0cd\n"s, "S", "K", "d", 64, "ab"),
      Text("NulKeepsBlankBeforeIt", "[S]\nK=ab \0cd\n"s, "S", "K", "d", 64, "ab "),
      Text("NulRightAfterEqualsGivesEmpty", "[S]\nK=\0  v\n"s, "S", "K", "d", 64, ""),
      Text("NulInsideQuotesKeepsOpeningQuote", "[S]\nK=\"ab\0cd\"\n"s, "S", "K", "d", 64, "\"ab"),
      Text("NulAfterQuotesEndsValue", "[S]\nK=\"ab\"\0cd\n"s, "S", "K", "d", 64, "ab"),
      Text("NulEndsKeyName", "[S]\nK\0x=v\n"s, "S", "K", "d", 64, "v"),
      Text("NulBeforeEqualsEndsKeyName", "[S]\nK\0=v\n"s, "S", "K", "d", 64, "v"),
      Text("NulAfterBlankInKeyName", "[S]\nK \0x=v\n"s, "S", "K", "d", 64, "d"),
      Text("NulLineIsKeyWithoutValue", "[S]\n\0\n=v\n"s, "S", "", "d", 64, "d"),
      Text("NulEndsSectionName", "[S\0x]\nK=v\n"s, "S", "K", "d", 64, "v"),
      Text("NulBeforeLastBracket", "[S]\0x]\nK=v\n"s, "S]", "K", "d", 64, "v"),
      Text("NulAtLineStartMakesNoHeader", "\0\0[S]\nK=v\n"s, "S", "K", "d", 64, "d"),
      Text("EveryByteOnce", every_byte, "S", "K", "d", 64, "d"),
      Text("AllNul", std::string(64, '\0'), "S", "K", "d", 64, "d"),
      Text("DefaultNameStillFoundAfterJunk", "\x01\x02\xFF\xFE\x00junk\r\n[S]\r\nK=v\r\n"s, "S", "K", "d", 64,
           "v"),
  };
}

// Files starting with FF FE or FE FF are read as UTF-16, and files starting with EF BB BF as
// UTF-8. Both are turned into single bytes before parsing: U+00E9 becomes E9, unmappable
// characters become '?', and some become look-alikes such as U+0100 to 'A'. Without a mark the
// bytes are taken raw. A '?' made from a name does not match a query of "?". Each bad UTF-8 byte
// run gives the number of '?' its row shows.
std::vector<ProfileCase> EncodingCases() {
  return {
      Text("Utf16Value", Utf16(u"[S]\r\nK=v\u00e9\u20ac\r\n"), "S", "K", "d", 64, "v\xE9\x80"),
      Text("Utf16UnmappableIsQuestionMark", Utf16(u"[S]\r\nK=a\u4e2db\r\n"), "S", "K", "d", 64, "a?b"),
      Text("Utf16BestFit", Utf16(u"[S]\r\nK=\u0100\u2011\u3000x\uff21\r\n"), "S", "K", "d", 64, "A- xA"),
      Text("Utf16LoneSurrogateIsQuestionMark",
           Utf16(u"[S]\r\nK=a\xd800"
                 u"b\r\n"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf16NoncharactersAreQuestionMarks", Utf16(u"[S]\r\nK=a\ufeff\ufffe\uffff\ufffdb\r\n"), "S", "K",
           "d", 64, "a????b"),
      Text("Utf16NulEndsValue", Utf16(u"[S]\r\nK=a\0b\r\n"sv), "S", "K", "d", 64, "a"),
      Text("Utf16NamesIgnoreAsciiCase", Utf16(u"[sEc]\r\nkEy=v\r\n"), "SeC", "KeY", "d", 64, "v"),
      Text("Utf16AccentedSectionMatches", Utf16(u"[\u00e9\u20ac]\r\nK=v\r\n"), "\xE9\x80", "K", "d", 64, "v"),
      Text("Utf16AccentedNamesKeepTheirCase", Utf16(u"[\u00c9]\r\nK=v\r\n"), "\xE9", "K", "d", 64, "d"),
      Text("Utf16UnmappableNameIsNoQuestionMark", Utf16(u"[\u4e2d]\r\nK=v\r\n"), "?", "K", "d", 64, "d"),
      Text("Utf16CarriageReturnLineEnds", Utf16(u"[S]\rK=v\r"), "S", "K", "d", 64, "v"),
      Text("Utf16CtrlZIsBlank",
           Utf16(u"[S]\r\nK=\x1a"
                 u"v\x1a\r\n"),
           "S", "K", "d", 64, "v"),
      Text("Utf16OtherSpacesAreNoBlanks", Utf16(u"[S]\r\nK=\u00a0v\r\n"), "S", "K", "d", 64, "\xA0v"),
      Text("Utf16ValueCut", Utf16(u"[S]\r\nK=abcdef\r\n"), "S", "K", "d", 4, "abc"),
      Text("Utf16QuotedValueCut", Utf16(u"[S]\r\nK='abc'\r\n"), "S", "K", "d", 4, "ab"),
      Text("Utf16WithoutMarkIsReadAsBytes", Utf16(u"[S]\r\nK=v\r\n").substr(2), "S", "K", "d", 64, "d"),
      Text("Utf16MarkAlone", "\xFF\xFE", "S", "K", "d", 64, "d"),
      Text("Utf16SecondMarkIsText", Join({"\xFF\xFE", Utf16(u"[S]\r\nK=v\r\n")}), "S", "K", "d", 64, "d"),
      Text("Utf16BigEndian", Utf16(u"[S]\r\nK=v\u00e9\u4e2d\r\n", true), "S", "K", "d", 64, "v\xE9?"),
      Int("Utf16Int", Utf16(u"[S]\r\nK=-12\r\n"), "S", "K", 7, -12),
      Int("Utf16FullwidthDigitsAreNoDigits", Utf16(u"[S]\r\nK=\uff11\uff12\r\n"), "S", "K", 7, 0),
      Int("Utf16IntReads29Characters", Utf16(u"[S]\r\nK=000000000000000000000000000012\r\n"), "S", "K", 7, 1),
      Text("Utf8Value", Utf8Value("v\xC3\xA9\xE2\x82\xAC"), "S", "K", "d", 64, "v\xE9\x80"),
      Text("Utf8AccentedSectionMatches", Utf8WithMark("[\xC3\xA9]\r\nK=v\r\n"), "\xE9", "K", "d", 64, "v"),
      Text("Utf8UnmappableIsQuestionMark",
           Utf8Value("a\xE4\xB8\xAD"
                     "b"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf8NoBreakSpaceIsNoBlank", Utf8Value("\xC2\xA0v"), "S", "K", "d", 64, "\xA0v"),
      Text("Utf8WithoutMarkIsReadAsBytes", "[S]\r\nK=v\xC3\xA9\r\n", "S", "K", "d", 64, "v\xC3\xA9"),
      Text("Utf8MarkAlone", "\xEF\xBB\xBF", "S", "K", "d", 64, "d"),
      Text("Utf8PartialMarkIsText", "\xEF\xBB[S]\r\nK=v\r\n", "S", "K", "d", 64, "d"),
      Text("Utf8MarkInsideFileIsText", "[S]\r\n\xEF\xBB\xBFK=v\r\n", "S", "\xEF\xBB\xBFK", "d", 64, "v"),
      Text("Utf8LoneLeadByte",
           Utf8Value("a\xC3"
                     "b"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf8SequenceCutShort",
           Utf8Value("a\xE2\x82"
                     "b"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf8FourByteSequenceCutShort",
           Utf8Value("a\xF0\x9F\x98"
                     "b"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf8OverlongPair",
           Utf8Value("a\xC0\x80"
                     "b"),
           "S", "K", "d", 64, "a??b"),
      Text("Utf8OverlongTriple",
           Utf8Value("a\xE0\x80\x80"
                     "b"),
           "S", "K", "d", 64, "a??b"),
      Text("Utf8OverlongTripleHigh",
           Utf8Value("a\xE0\x9F\xBF"
                     "b"),
           "S", "K", "d", 64, "a??b"),
      Text("Utf8OverlongQuadruple",
           Utf8Value("a\xF0\x80\x80\x80"
                     "b"),
           "S", "K", "d", 64, "a???b"),
      Text("Utf8EncodedSurrogate",
           Utf8Value("a\xED\xA0\x80"
                     "b"),
           "S", "K", "d", 64, "a??b"),
      Text("Utf8LastBeforeSurrogates",
           Utf8Value("a\xED\x9F\xBF"
                     "b"),
           "S", "K", "d", 64, "a?b"),
      Text("Utf8LoneContinuations",
           Utf8Value("a\x80\x80"
                     "b"),
           "S", "K", "d", 64, "a??b"),
      Text("Utf8BeyondUnicode",
           Utf8Value("a\xF4\x90\x80\x80"
                     "b"),
           "S", "K", "d", 64, "a???b"),
      Text("Utf8InvalidLeadBytes",
           Utf8Value("a\xF5\x80\x80\x80\xFF\xFE"
                     "b"),
           "S", "K", "d", 64, "a??????b"),
      Text("Utf8CutByEndOfFileTakesTheRest",
           Utf8WithMark("[S]\r\nK=a\xE2"
                        "b"),
           "S", "K", "d", 64, "a?"),
      Text("Utf8CutBeforeLineEndKeepsNextLine", Utf8WithMark("[S]\r\nK=a\xE2\r\nL=w\r\n"), "S", "L", "d", 64,
           "w"),
  };
}

// Runs the groups in a fixed order. Test names come from case names, so every name must be unique
// across all groups, since gtest rejects duplicate parameter names.
std::vector<ProfileCase> AllCases() {
  std::vector<ProfileCase> all;
  for (auto group :
       {LookupCases, BufferCases, QuoteCases, DefaultCases, IntCases, BinaryCases, EncodingCases}) {
    // Each group() call returns a temporary vector that lives for the whole loop, so moving its
    // rows out leaves behind only that vector, which is then discarded.
    for (ProfileCase& c : group()) all.push_back(std::move(c));
  }
  return all;
}

// The parameter is an (implementation, case) pair produced by Combine, so each row runs once per
// implementation.
class ProfileFileTableTest : public ::testing::TestWithParam<std::tuple<Implementation, ProfileCase>> {};

TEST_P(ProfileFileTableTest, GivesWhatTheSystemGives) {
  const auto& [implementation, c] = GetParam();
  test::TempDir dir;
  // With no file bytes, the path names a file that is never written in the fresh directory, so the
  // reader meets a missing file. Otherwise Write supplies the path of the bytes it stored.
  std::string path = c.file ? dir.Write("case.ini", *c.file) : (dir.path() / "missing.ini").string();
  // A new object for every row, so nothing read for one case can affect another.
  auto profile = implementation.make();
  if (c.integer) {
    EXPECT_EQ(profile->GetInt(path, c.section, c.key, c.default_int), c.expected_int);
  } else {
    std::string text = profile->GetString(path, c.section, c.key, c.default_text, c.buffer_size);
    // Sizes are compared first so a mismatch in long values or embedded NULs shows as two numbers.
    // The next check prints at most 200 characters of the result instead of a 100000-character
    // string.
    EXPECT_EQ(text.size(), c.expected_text.size());
    EXPECT_TRUE(text == c.expected_text) << "got " << testing::PrintToString(text.substr(0, 200));
  }
}

// Combine forms every implementation crossed with every case, and the lambda names each one as,
// for example, Portable_FindsValue.
INSTANTIATE_TEST_SUITE_P(Table, ProfileFileTableTest,
                         ::testing::Combine(::testing::ValuesIn(Implementations()),
                                            ::testing::ValuesIn(AllCases())),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// Wine pairs the odd last byte of a UTF-16 file with a byte of memory it never wrote, so there is nothing to
// match: the portable reader drops it, as the shared code-page conversion does.
TEST(PortableProfileFileTest, DanglingByteOfUtf16FileIsDropped) {
  // Each kind of stray byte, whether accented, blank, letter or line feed, must vanish rather than
  // join the value.
  for (std::string dangling : {"\xE9", " ", "A", "\n"}) {
    // The UTF-16 text ends right after 'v' with no line end, so an extra byte that was kept would
    // land directly in the value.
    std::string file = Join({Utf16(u"[S]\r\nK=v"), dangling});
    // Calls the byte parser directly on a span over the string's bytes, with no file involved. Its
    // arguments mirror GetString: section, key, default and buffer size.
    EXPECT_EQ(ProfileStringFromBytes(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()),
                                     "S", "K", "d", 64),
              "v");
  }
}

// Fixture for behaviour that one table row can't express: rereading, file stamps and argument
// length limits. It is parameterised only by implementation.
class ProfileFileTest : public ::testing::TestWithParam<Implementation> {
 protected:
  test::TempDir dir_;
  // GetParam is usable while a TestWithParam fixture is constructed, so each test receives a fresh
  // object of its own implementation.
  std::unique_ptr<ProfileFile> profile_ = GetParam().make();
};

// Neither call caches. After the file is rewritten or deleted, GetString and GetInt both report
// what is on disk now.
TEST_P(ProfileFileTest, ReadsTheFileAgainOnEveryCall) {
  std::string path = dir_.Write("WlanUtility.INI", "[S]\r\nK=1\r\n");
  EXPECT_EQ(profile_->GetString(path, "S", "K", "d", 64), "1");
  EXPECT_EQ(profile_->GetInt(path, "S", "K", 7), 1);
  // The test expects writing the same name again to replace the contents, so path still points at
  // the file.
  dir_.Write("WlanUtility.INI", "[S]\r\nK=22\r\n");
  EXPECT_EQ(profile_->GetString(path, "S", "K", "d", 64), "22");
  EXPECT_EQ(profile_->GetInt(path, "S", "K", 7), 22);
  // Once the file is gone, both calls fall back to their defaults, just as MissingFileGivesDefault
  // expects.
  std::filesystem::remove(path);
  EXPECT_EQ(profile_->GetString(path, "S", "K", "d", 64), "d");
  EXPECT_EQ(profile_->GetInt(path, "S", "K", 7), 7);
}

// Stamp yields size and modified time, or nullopt when there is no regular file. Two stamps of an
// unchanged file must compare equal.
TEST_P(ProfileFileTest, StampFollowsSizeAndWriteTime) {
  std::string path = dir_.Write("KVMLu.INI", "[S]\r\nK=1\r\n");
  std::optional<FileStamp> first = profile_->Stamp(path);
  ASSERT_TRUE(first.has_value());
  // "[S]\r\n" plus "K=1\r\n" is 5 + 5 = 10 bytes. The rewrite with "22" makes 11.
  EXPECT_EQ(first->size, 10u);
  EXPECT_EQ(profile_->Stamp(path), first) << "nothing changed";
  dir_.Write("KVMLu.INI", "[S]\r\nK=22\r\n");
  // The write time is moved forward an hour so the modified check does not depend on the rewrite
  // landing in a new tick of the file system's clock.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
  std::optional<FileStamp> second = profile_->Stamp(path);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size, 11u);
  EXPECT_NE(second->modified, first->modified);
  std::filesystem::remove(path);
  EXPECT_EQ(profile_->Stamp(path), std::nullopt);
  // A directory that exists still gives nullopt, just like the removed file.
  EXPECT_EQ(profile_->Stamp(dir_.path().string()), std::nullopt) << "a folder is no file";
}

// Past 32766 characters the system cannot convert a name or default, and Wine then reads freed or
// uninitialised memory (a crash, or garbage). Both faces treat such a name as matching nothing and cut such
// a default to the limit.
TEST_P(ProfileFileTest, ArgumentsBeyondConversionLimit) {
  const std::string overlong(32767, 'n');
  std::string path = dir_.Write("limits.ini", "[S]\r\nK=5\r\n[" + overlong + "]\r\n" + overlong + "=6\r\n");
  EXPECT_EQ(profile_->GetInt(path, overlong, overlong, 7), 7);
  // A blank plus 32766 K's is 32767 characters and gives the default, even though trimming would
  // leave 32766.
  EXPECT_EQ(profile_->GetInt(path, "S", Join({" ", std::string(32766, 'K')}), 7), 7)
      << "the limit counts blanks";
  // Even with overlong names the default is processed: "'dflt'  " loses its spaces and quotes, and
  // buffer 5 cuts it to "dfl" by the same rule as QuotedValueOneShortLosesLastCharacter.
  EXPECT_EQ(profile_->GetString(path, overlong, overlong, "'dflt'  ", 5), "dfl");
  EXPECT_EQ(profile_->GetString(path, "S", overlong, "d", 64), "d");
  EXPECT_EQ(profile_->GetString(path, overlong, "K", "d", 64), "d");
  // A 40000-character default is cut to 32766 characters even with a buffer of 100000.
  EXPECT_EQ(profile_->GetString(path, "S", "Missing", std::string(40000, 'e'), 100000),
            std::string(32766, 'e'));
  // An overlong default is irrelevant once the key is found, so the stored value comes back.
  EXPECT_EQ(profile_->GetString(path, "S", "K", std::string(40000, 'e'), 100000), "5");
}

// Names each instance after its implementation, giving test names such as
// Faces/ProfileFileTest.ReadsTheFileAgainOnEveryCall/Portable.
INSTANTIATE_TEST_SUITE_P(Faces, ProfileFileTest, ::testing::ValuesIn(Implementations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wlan
