#include "platform/portable/portable_profile_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>

#include "platform/codepage.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace wlan {
namespace {

// GetPrivateProfileIntA reads the value into a buffer of this many characters before parsing it.
constexpr size_t kIntBufferSize = 30;

template <typename Unit>
using Text = std::basic_string_view<Unit>;

template <typename Unit>
uint32_t Code(Unit unit) {
  return static_cast<std::make_unsigned_t<Unit>>(unit);
}

// Ctrl-Z counts as a blank: old editors ended text files with it.
bool IsBlank(uint32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1A;
}

uint32_t AsciiLower(uint32_t c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

template <typename Unit>
Text<Unit> TrimLeft(Text<Unit> text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(Code(text[begin]))) ++begin;
  return text.substr(begin);
}

template <typename Unit>
Text<Unit> TrimRight(Text<Unit> text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(Code(text[end - 1]))) --end;
  return text.substr(0, end);
}

template <typename Unit>
Text<Unit> Trim(Text<Unit> text) {
  return TrimRight(TrimLeft(text));
}

// Names and values end at a NUL byte as C strings do; blanks were trimmed from the whole line before.
template <typename Unit>
Text<Unit> UpToNul(Text<Unit> text) {
  return text.substr(0, std::min(text.size(), text.find(Unit{0})));
}

// Case folds ASCII letters only: the system compares 'E' with 'e' but not an accented pair.
template <typename Unit>
bool SameName(Text<Unit> stored, Text<Unit> query) {
  if (stored.size() != query.size()) return false;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (AsciiLower(Code(stored[i])) != AsciiLower(Code(query[i]))) return false;
  }
  return true;
}

bool IsLineEnd(uint32_t c) {
  return c == '\r' || c == '\n';
}

// The value of the first key of that name in the first section of that name; nullopt when there is none or
// that key has no '=' (both give the default).
template <typename Unit>
std::optional<Text<Unit>> FindValue(Text<Unit> text, Text<Unit> section, Text<Unit> key) {
  // Lines before any header form an unnamed section ahead of every "[]", so only they answer "".
  bool in_section = section.empty();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsLineEnd(Code(text[end]))) ++end;
    Text<Unit> line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == Unit{'['}) {
      size_t close = line.rfind(Unit{']'});
      if (close != Text<Unit>::npos) {
        // A later section of the same name is never read.
        if (in_section) return std::nullopt;
        in_section = SameName(UpToNul(Trim(line.substr(1, close - 1))), section);
        continue;
      }
    }
    if (!in_section) continue;
    size_t equals = line.find(Unit{'='});
    Text<Unit> name = equals == Text<Unit>::npos ? line : TrimRight(line.substr(0, equals));
    if (!SameName(UpToNul(name), key)) continue;
    if (equals == Text<Unit>::npos) return std::nullopt;
    return UpToNul(TrimLeft(line.substr(equals + 1)));
  }
  return std::nullopt;
}

// What the system leaves of a value (or default) in a buffer of buffer_size characters. Matching quotes
// around it go; the system cuts before it drops the closing quote, so when the buffer is one character short
// of the quoted text the last real character goes too.
template <typename Unit>
Text<Unit> FitToBuffer(Text<Unit> text, size_t buffer_size) {
  if (buffer_size == 0) return {};
  size_t room = buffer_size - 1;
  bool quoted = text.size() >= 2 && (text.front() == Unit{'"'} || text.front() == Unit{'\''}) &&
                text.back() == text.front();
  if (!quoted) return text.substr(0, std::min(text.size(), room));
  Text<Unit> inner = text.substr(1);  // still ends with the closing quote
  Text<Unit> copied = inner.substr(0, std::min(inner.size(), room));
  if (buffer_size >= inner.size() && !copied.empty()) copied.remove_suffix(1);
  return copied;
}

// The default loses trailing spaces (not other blanks), though never its first character.
std::string_view PrepareDefault(std::string_view text) {
  text = UpToNul(text).substr(0, kProfileArgumentLimit);
  size_t end = text.size();
  while (end > 1 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::optional<std::string_view> PrepareName(std::string_view name) {
  name = UpToNul(name);
  if (name.size() > kProfileArgumentLimit) return std::nullopt;
  return Trim(name);
}

// A dangling last byte is dropped: Wine pairs it with whatever byte follows in its memory.
std::u16string UnitsOfUtf16(std::span<const uint8_t> bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint8_t first = bytes[i];
    uint8_t second = bytes[i + 1];
    units.push_back(static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first));
  }
  return units;
}

// UTF-8 as the system decodes it: each malformed stretch becomes one U+FFFD. A stretch is the lead byte and
// the continuation bytes accepted before the fault; a sequence the end of the file cuts short takes the rest
// of the file with it.
std::u16string UnitsOfUtf8(std::span<const uint8_t> bytes) {
  constexpr char16_t kReplacement = 0xFFFD;
  std::u16string units;
  units.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t lead = bytes[i++];
    if (lead < 0x80) {
      units.push_back(lead);
      continue;
    }
    size_t follow = lead >= 0xC2 && lead <= 0xDF   ? 1
                    : lead >= 0xE0 && lead <= 0xEF ? 2
                    : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                   : 0;
    if (follow == 0) {
      units.push_back(kReplacement);
      continue;
    }
    if (follow > bytes.size() - i) {
      units.push_back(kReplacement);
      break;
    }
    uint32_t code = lead & (0x3F >> follow);
    bool valid = true;
    for (size_t left = follow; left > 0 && valid; --left) {
      uint8_t next = bytes[i];
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      uint32_t widened = (code << 6) | (next & 0x3F);
      if (left == 2 && widened >= (0x110000 >> 6)) {
        valid = false;  // beyond U+10FFFF: this byte starts the next stretch
        break;
      }
      code = widened;
      ++i;
      // Overlong forms and encoded surrogates: the byte that shows it belongs to the bad stretch.
      if (left == 3 && code < 0x10) valid = false;
      if (left == 2 && (code < 0x20 || (code >= (0xD800 >> 6) && code <= (0xDFFF >> 6)))) valid = false;
    }
    if (!valid) {
      units.push_back(kReplacement);
    } else if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(code));
    }
  }
  return units;
}

std::string Ansi(Text<char> text) {
  return std::string(text);
}

std::string Ansi(Text<char16_t> text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return Utf16LeToAnsi(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

template <typename Unit>
std::basic_string<Unit> FromAnsi(std::string_view ansi) {
  if constexpr (std::is_same_v<Unit, char>) {
    return std::string(ansi);
  } else {
    std::string bytes = AnsiToUtf16Le(ansi);
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      units.push_back(
          static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return units;
  }
}

// Calls visit with the file's text in the units the system parses it in: the bytes themselves for a code-page
// file (Windows-1252 round-trips every byte), UTF-16 units for a file with a UTF-16 or UTF-8 byte-order mark.
template <typename Visit>
auto VisitText(std::span<const uint8_t> file, Visit visit) {
  auto starts_with = [&](std::initializer_list<uint8_t> mark) {
    return file.size() >= mark.size() && std::equal(mark.begin(), mark.end(), file.begin());
  };
  if (starts_with({0xFF, 0xFE})) {
    std::u16string units = UnitsOfUtf16(file.subspan(2), false);
    return visit(Text<char16_t>(units));
  }
  if (starts_with({0xFE, 0xFF})) {
    std::u16string units = UnitsOfUtf16(file.subspan(2), true);
    return visit(Text<char16_t>(units));
  }
  if (starts_with({0xEF, 0xBB, 0xBF})) {
    std::u16string units = UnitsOfUtf8(file.subspan(3));
    return visit(Text<char16_t>(units));
  }
  return visit(Text<char>(reinterpret_cast<const char*>(file.data()), file.size()));
}

// The key's raw value (before quotes and buffer) handed to use; nullopt when the default applies.
template <typename Use>
auto WithValue(std::span<const uint8_t> file, std::string_view section, std::string_view key, Use use)
    -> std::optional<decltype(use(Text<char>{}))> {
  std::optional<std::string_view> section_name = PrepareName(section);
  std::optional<std::string_view> key_name = PrepareName(key);
  if (!section_name || !key_name) return std::nullopt;
  return VisitText(file, [&](auto text) -> std::optional<decltype(use(Text<char>{}))> {
    using Unit = typename decltype(text)::value_type;
    std::basic_string<Unit> native_section = FromAnsi<Unit>(*section_name);
    std::basic_string<Unit> native_key = FromAnsi<Unit>(*key_name);
    std::optional<Text<Unit>> value = FindValue<Unit>(text, native_section, native_key);
    if (!value) return std::nullopt;
    return use(*value);
  });
}

template <typename Unit>
int ParseInt(Text<Unit> text) {
  size_t i = 0;
  while (i < text.size() && Code(text[i]) <= ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Unit{'+'} || text[i] == Unit{'-'})) {
    negative = text[i] == Unit{'-'};
    ++i;
  }
  uint32_t base = 10;
  // Only lower-case prefixes count; "0X1F" is zero.
  if (i + 1 < text.size() && text[i] == Unit{'0'}) {
    uint32_t marker = Code(text[i + 1]);
    base = marker == 'x' ? 16 : marker == 'o' ? 8 : marker == 'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  uint32_t value = 0;  // wraps on overflow, as the system's does
  for (; i < text.size(); ++i) {
    uint32_t c = Code(text[i]);
    uint32_t digit = c >= '0' && c <= '9'   ? c - '0'
                     : c >= 'a' && c <= 'z' ? c - 'a' + 10
                     : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                            : base;
    if (digit >= base) break;
    value = value * base + digit;
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

std::string ProfileStringFromBytes(std::span<const uint8_t> file, std::string_view section,
                                   std::string_view key, std::string_view default_text, size_t buffer_size) {
  std::optional<std::string> value =
      WithValue(file, section, key, [&](auto raw) { return Ansi(FitToBuffer(raw, buffer_size)); });
  if (value) return *value;
  return std::string(FitToBuffer(PrepareDefault(default_text), buffer_size));
}

int ProfileIntFromBytes(std::span<const uint8_t> file, std::string_view section, std::string_view key,
                        int default_value) {
  std::optional<std::optional<int>> parsed =
      WithValue(file, section, key, [](auto raw) -> std::optional<int> {
        auto fitted = FitToBuffer(raw, kIntBufferSize);
        if (fitted.empty()) return std::nullopt;
        return ParseInt(fitted);
      });
  return parsed && *parsed ? **parsed : default_value;
}

std::string PortableProfileFile::GetString(const std::string& path, std::string_view section,
                                           std::string_view key, std::string_view default_text,
                                           size_t buffer_size) {
  std::string content = ReadWholeFile(path);
  return ProfileStringFromBytes(Bytes(content), section, key, default_text, buffer_size);
}

int PortableProfileFile::GetInt(const std::string& path, std::string_view section, std::string_view key,
                                int default_value) {
  std::string content = ReadWholeFile(path);
  return ProfileIntFromBytes(Bytes(content), section, key, default_value);
}

std::optional<FileStamp> PortableProfileFile::Stamp(const std::string& path) {
#ifndef _WIN32
  // The status tick stamps the language file every second: one stat rather than the three the portable calls
  // below make.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  constexpr int64_t kNanosecondsPerSecond = 1000000000;
  return FileStamp{static_cast<uint64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond + info.st_mtim.tv_nsec};
#else
  std::error_code error;
  std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  auto modified = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(size), static_cast<int64_t>(modified.time_since_epoch().count())};
#endif
}

}  // namespace wlan
