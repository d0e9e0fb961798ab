/*
 * Keeps a current-user hive and a local-machine hive as in-memory trees of nodes keyed without
 * regard to case, all behind one mutex, and hands out view objects that forward each call with
 * their hive. ImportReg decodes the file to narrow text, and RegParser turns the whole file into
 * an ImportPlan of key and value operations. Tree::Apply runs that plan under the lock only when
 * the parse succeeded, so a bad file changes nothing. ExportReg writes a key's subtree as REGEDIT4
 * text, with values in first-written order and subkeys in the maps' case-insensitive order.
 */
#include "platform/portable/memory_registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace wlan {
namespace {

// The enumerators index roots_ directly, and kHiveCount sizes that array.
enum Hive { kCurrentUser = 0, kLocalMachine = 1, kHiveCount = 2 };

constexpr std::string_view kHeaderRegedit4 = "REGEDIT4";
constexpr std::string_view kHeaderVersion5 = "Windows Registry Editor Version 5.00";

// is_transparent lets find take a string_view without building a std::string; ordering by
// CompareNoCase makes "Software" and "SOFTWARE" one key.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// Subkeys are owned through unique_ptr, so erasing one map entry frees the whole subtree below it.
struct Node {
  struct Entry {
    uint64_t order = 0;  // values enumerate in the order they were first written
    RegValue value;
  };
  // Map keys keep the spelling of the first write.
  std::map<std::string, std::unique_ptr<Node>, NoCaseLess> subkeys;
  std::map<std::string, Entry, NoCaseLess> values;
  // Handed out once per new value name and never reset, so a value that is deleted and then
  // written again moves to the end of the enumeration.
  uint64_t next_order = 0;
};

// The same two limits ParseValueLine enforces on imported names.
bool ValidValueName(std::string_view name) {
  return name.size() <= kMaxValueNameLength && name.find('\0') == std::string_view::npos;
}

// The node at the first count parts of the path; N is Node or const Node.
template <typename N, typename Parts>
N* Descend(N& root, const Parts& parts, size_t count) {
  // Creates nothing and gives nullptr at the first missing part. A count of size-1 yields the
  // parent, as DeleteKey and kDeleteTree need; a count of 0 yields the root.
  N* node = &root;
  for (size_t i = 0; i < count; ++i) {
    auto it = node->subkeys.find(std::string_view(parts[i]));
    if (it == node->subkeys.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

// Missing nodes are created with the caller's spelling, while existing ones keep theirs; empty
// parts return the root itself.
template <typename Parts>
Node* DescendOrCreate(Node& root, const Parts& parts) {
  Node* node = &root;
  for (const auto& part : parts) {
    auto it = node->subkeys.find(std::string_view(part));
    if (it == node->subkeys.end()) {
      it = node->subkeys.emplace(std::string(part), std::make_unique<Node>()).first;
    }
    node = it->second.get();
  }
  return node;
}

// An overwrite keeps the entry's order number and its first spelling; only a new name takes
// next_order.
void SetNodeValue(Node& node, std::string_view name, RegValue value) {
  auto it = node.values.find(name);
  if (it != node.values.end()) {
    it->second.value = std::move(value);
  } else {
    node.values.emplace(std::string(name), Node::Entry{node.next_order++, std::move(value)});
  }
}

// Long and short forms are matched without regard to case; any other root gives nullopt, which
// import reports and export answers with empty text.
std::optional<Hive> HiveFromName(std::string_view name) {
  if (EqualsNoCase(name, "HKEY_CURRENT_USER") || EqualsNoCase(name, "HKCU")) return kCurrentUser;
  if (EqualsNoCase(name, "HKEY_LOCAL_MACHINE") || EqualsNoCase(name, "HKLM")) return kLocalMachine;
  return std::nullopt;
}

// Always the long form, so a key imported under HKCU is exported as HKEY_CURRENT_USER.
std::string_view HiveName(Hive hive) {
  return hive == kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// ---- text decoding ----

bool IsValidUtf8(std::string_view s) {
  // Accepts only the shortest form of each code point up to U+10FFFF, excluding surrogates. For
  // example, C0 80 decodes to 0, which is below min 0x80, so it is rejected as overlong.
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    size_t extra;
    uint32_t min;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte needs extra further bytes; for example, E2 82 at the very end gives size-i =
    // 2, which is not more than extra 2, so it fails.
    if (s.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Narrow text of UTF-8; a malformed sequence becomes '?'.
std::string Utf8ToAnsi(std::string_view s) {
  // Builds UTF-16LE first, so Utf16LeToAnsi alone decides the code-page mapping.
  std::string utf16;
  utf16.reserve(s.size() * 2);
  auto put = [&utf16](uint32_t unit) {
    utf16.push_back(static_cast<char>(unit & 0xFF));
    utf16.push_back(static_cast<char>(unit >> 8));
  };
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    size_t extra = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : 99;
    if (extra == 0) {
      put(c);
      ++i;
      continue;
    }
    if (extra == 99 || !IsValidUtf8(s.substr(i, std::min(extra + 1, s.size() - i)))) {
      put('?');
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three continuation
    // bytes.
    uint32_t cp = c & (0x7F >> (extra + 1));
    for (size_t k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    // Example: U+1F600 minus 0x10000 is 0xF600, which gives the high unit 0xD83D and the low unit
    // 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 | (cp >> 10));
      put(0xDC00 | (cp & 0x3FF));
    } else {
      put(cp);
    }
    i += extra + 1;
  }
  return Utf16LeToAnsi(std::span(reinterpret_cast<const uint8_t*>(utf16.data()), utf16.size()));
}

// The file as narrow text. A version 5.00 file without a byte-order mark is taken as UTF-8 when it is valid
// UTF-8; a REGEDIT4 file is ANSI, which is also what ExportReg writes.
std::string DecodeFile(std::string_view bytes) {
  // The checks run in this order: UTF-16LE mark, UTF-8 mark, then an unmarked version 5.00 file. A
  // single invalid byte anywhere makes that last case keep every byte as it is.
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    bytes.remove_prefix(2);
    return Utf16LeToAnsi(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToAnsi(bytes.substr(3));
  if (bytes.starts_with(kHeaderVersion5) && IsValidUtf8(bytes)) return Utf8ToAnsi(bytes);
  return std::string(bytes);
}

// ---- import ----

struct ParsedKey {
  // Owns its path strings, because the parser's views point into the decoded text.
  Hive hive;
  std::vector<std::string> path;
};

// name and value stay empty for key operations; value also stays empty for kDeleteValue.
struct ImportOp {
  enum Kind { kCreateKey, kDeleteTree, kSetValue, kDeleteValue } kind;
  size_t key;  // index into ImportPlan::keys, so a deep path is held once however many values it has
  std::string name;
  RegValue value;
};

struct ImportPlan {
  std::vector<ParsedKey> keys;
  std::vector<ImportOp> ops;
};

// CR needs no test here because NextLine already strips it.
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Error messages quote input; keep a hostile line from making them huge.
std::string Quote(std::string_view s) {
  // Example: a 50-character line is quoted as its first 40 characters followed by "...".
  constexpr size_t kMax = 40;
  std::string out = "\"";
  out += s.substr(0, kMax);
  out += s.size() > kMax ? "...\"" : "\"";
  return out;
}

// Reads text_ front to back once; the text must outlive the parser, and pos_, line_no_ and the
// section state are never reset.
class RegParser {
 public:
  explicit RegParser(std::string_view text) : text_(text) {}

  // Stops at the first failing line and leaves plan partly filled, so the caller must discard it
  // on false, as ImportReg does.
  bool Parse(ImportPlan& plan) {
    plan_ = &plan;
    std::string_view line;
    NextLine(line);  // even an empty file has one (empty) line
    std::string_view header = Trim(line);
    // The header is compared exactly after trimming, so case matters. unicode_ later decides
    // whether hex string types hold UTF-16.
    if (header == kHeaderRegedit4) {
      unicode_ = false;
    } else if (header == kHeaderVersion5) {
      unicode_ = true;
    } else {
      return Fail("not a registry file: the first line must be REGEDIT4 or " + std::string(kHeaderVersion5));
    }
    while (NextLine(line)) {
      std::string_view t = Trim(line);
      // Blank lines and lines starting with ';' are skipped.
      if (t.empty() || t[0] == ';') continue;
      bool ok;
      if (t[0] == '[') {
        ok = ParseKeyLine(t);
      } else if (t[0] == '"' || t[0] == '@') {
        ok = ParseValueLine(t);
      } else {
        ok = Fail("unexpected text " + Quote(t) + ": expected [key], \"name\"=data or @=data");
      }
      if (!ok) return false;
    }
    return true;
  }

  const RegImportResult& error() const { return error_; }

 private:
  bool NextLine(std::string_view& line) {
    if (done_) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      done_ = true;
    } else {
      line = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_no_;
    return true;
  }

  // Always returns false, so each check can end with return Fail(...).
  bool Fail(std::string message) {
    error_.ok = false;
    error_.line = line_no_;
    error_.message = std::move(message);
    return false;
  }

  // Example: "[-HKCU\Software\X]" sets remove, takes HKCU as the hive and Software, X as the
  // parts.
  bool ParseKeyLine(std::string_view t) {
    if (t.size() < 2 || t.back() != ']') return Fail("key line without a closing ']'");
    std::string_view inner = t.substr(1, t.size() - 2);
    bool remove = !inner.empty() && inner[0] == '-';
    if (remove) inner.remove_prefix(1);
    size_t sep = inner.find('\\');
    std::string_view hive_name = inner.substr(0, sep);
    // A bare hive such as "[HKCU]" has no parts and addresses the root itself.
    std::string_view rest = sep == std::string_view::npos ? std::string_view() : inner.substr(sep + 1);
    std::optional<Hive> hive = HiveFromName(hive_name);
    if (!hive) {
      return Fail("unsupported root key " + Quote(hive_name) +
                  ": only HKEY_CURRENT_USER (HKCU) and HKEY_LOCAL_MACHINE (HKLM) are stored");
    }
    std::vector<std::string_view> parts = SplitKeyPath(rest);
    if (parts.size() > kMaxKeyDepth) {
      return Fail("key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    }
    for (std::string_view part : parts) {
      if (part.size() > kMaxKeyNameLength) {
        return Fail("key name longer than " + std::to_string(kMaxKeyNameLength) + " characters");
      }
      if (part.find('\0') != std::string_view::npos) return Fail("NUL character in a key name");
    }
    // Only a deletion is refused here; "[HKCU]" alone is accepted and creates nothing.
    if (remove && parts.empty()) return Fail("a root key cannot be deleted");
    plan_->keys.push_back({*hive, std::vector<std::string>(parts.begin(), parts.end())});
    current_key_ = plan_->keys.size() - 1;
    // Values under a [-key] section are still checked but never recorded.
    deleting_ = remove;
    plan_->ops.push_back({remove ? ImportOp::kDeleteTree : ImportOp::kCreateKey, *current_key_, {}, {}});
    return true;
  }

  // A quoted string starting at s[pos]; leaves pos after the closing quote.
  bool ParseQuoted(std::string_view s, size_t& pos, std::string& out) {
    // Only \\, \" and \n are escapes, which are exactly what AppendEscaped writes, so exported
    // names and text read back unchanged.
    ++pos;
    while (pos < s.size()) {
      char c = s[pos++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos == s.size()) break;
      char e = s[pos++];
      if (e == '\\' || e == '"') {
        out.push_back(e);
      } else if (e == 'n') {
        out.push_back('\n');
      } else {
        return Fail(std::string("unknown escape \\") + e + " in a quoted string (write a backslash as \\\\)");
      }
    }
    return Fail("quoted string without its closing quote");
  }

  bool ParseValueLine(std::string_view t) {
    if (!current_key_) return Fail("value outside of any [key] section");
    size_t pos = 0;
    std::string name;
    // '@' names the default value, so name stays empty, which AppendValueLine writes back as '@'.
    if (t[0] == '@') {
      pos = 1;
    } else if (!ParseQuoted(t, pos, name)) {
      return false;
    }
    if (name.size() > kMaxValueNameLength) {
      return Fail("value name longer than " + std::to_string(kMaxValueNameLength) + " characters");
    }
    if (name.find('\0') != std::string::npos) return Fail("NUL character in a value name");
    while (pos < t.size() && IsSpace(t[pos])) ++pos;
    if (pos == t.size() || t[pos] != '=') return Fail("expected '=' after the value name");
    std::string_view data = Trim(t.substr(pos + 1));

    // Built before the data is known; the "-" case only switches kind and leaves value empty.
    ImportOp op{ImportOp::kSetValue, *current_key_, std::move(name), {}};
    if (data.empty()) {
      return Fail("missing value data after '='");
    } else if (data[0] == '"') {
      size_t p = 0;
      std::string text;
      if (!ParseQuoted(data, p, text)) return false;
      if (p != data.size()) return Fail("unexpected text after the closing quote");
      op.value = RegValue::Text(text);
    } else if (data == "-") {
      op.kind = ImportOp::kDeleteValue;
    } else if (StartsWithNoCase(data, "dword:")) {
      // Example: "dword:0000ffff" gives 0xFFFF. At most eight digits keeps v within 32 bits, so it
      // never wraps.
      std::string_view digits = data.substr(6);
      if (digits.empty() || digits.size() > 8) return Fail("dword: needs 1 to 8 hex digits");
      uint32_t v = 0;
      for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return Fail("dword: needs 1 to 8 hex digits");
        v = v << 4 | static_cast<uint32_t>(d);
      }
      op.value = RegValue::Dword(v);
    } else if (StartsWithNoCase(data, "hex")) {
      if (!ParseHexValue(data.substr(3), op.value)) return false;
    } else {
      return Fail("unrecognised value data " + Quote(data) +
                  ": expected \"text\", dword:, hex:, hex(N): or -");
    }
    if (!deleting_) plan_->ops.push_back(std::move(op));
    return true;
  }

  // After "hex": the ":" or "(N):" and the bytes, possibly continued over more lines.
  bool ParseHexValue(std::string_view s, RegValue& value) {
    // Without a type the data is kRegBinary; "hex(2a):01" sets type 0x2A. More than eight type
    // digits is refused so type cannot overflow.
    size_t i = 0;
    value.type = kRegBinary;
    if (i < s.size() && s[i] == '(') {
      ++i;
      uint32_t type = 0;
      size_t digits = 0;
      for (; i < s.size() && HexDigit(s[i]) >= 0; ++i, ++digits) {
        type = type << 4 | static_cast<uint32_t>(HexDigit(s[i]));
      }
      if (digits == 0 || digits > 8 || i == s.size() || s[i] != ')') {
        return Fail("hex(N): needs a type of 1 to 8 hex digits");
      }
      ++i;
      value.type = type;
    }
    if (i == s.size() || s[i] != ':') return Fail("expected hex: or hex(N):");
    if (!ParseHexBytes(s.substr(i + 1), value.data)) return false;
    // Version 5.00 files hold these as UTF-16; the A-functions give them as narrow text.
    if (unicode_ && (value.type == kRegSz || value.type == kRegExpandSz || value.type == kRegMultiSz)) {
      std::string narrow = Utf16LeToAnsi(value.data);
      value.data.assign(narrow.begin(), narrow.end());
    }
    return true;
  }

  // A trailing '\' continues on the next non-blank, non-comment line. Reading it through NextLine
  // moves the parser's own position, so Parse resumes after the continued lines with line_no_
  // still right for errors.
  bool ParseHexBytes(std::string_view s, std::vector<uint8_t>& out) {
    size_t i = 0;
    for (;;) {
      while (i < s.size() && IsSpace(s[i])) ++i;
      if (i == s.size()) return true;
      if (s[i] == '\\') {
        if (!Trim(s.substr(i + 1)).empty()) return Fail("text after the line continuation '\\'");
        std::string_view line;
        do {
          // End of file during a continuation keeps the bytes read so far.
          if (!NextLine(line)) return true;
          s = Trim(line);
        } while (s.empty() || s[0] == ';');
        i = 0;
        continue;
      }
      size_t start = i;
      unsigned byte = 0;
      while (i < s.size() && HexDigit(s[i]) >= 0) byte = byte << 4 | static_cast<unsigned>(HexDigit(s[i++]));
      if (i == start) return Fail("expected a hex byte, found " + Quote(s.substr(i)));
      // "abc" is refused rather than being cut down to one byte.
      if (i - start > 2)
        return Fail("hex byte " + Quote(s.substr(start, i - start)) + " has more than two digits");
      out.push_back(static_cast<uint8_t>(byte));
      while (i < s.size() && IsSpace(s[i])) ++i;
      // A trailing comma is accepted: the loop comes back and returns at the end of the text.
      if (i == s.size()) return true;
      if (s[i] == ',') {
        ++i;
      } else if (s[i] != '\\') {
        return Fail("expected ',' between hex bytes, found " + Quote(s.substr(i)));
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool done_ = false;
  size_t line_no_ = 0;
  bool unicode_ = false;
  std::optional<size_t> current_key_;
  bool deleting_ = false;
  ImportPlan* plan_ = nullptr;
  RegImportResult error_;
};

// ---- export ----

void AppendEscaped(std::string& out, std::string_view s) {
  // Escapes only backslash, quote and LF, the set ParseQuoted undoes.
  for (char c : s) {
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
}

// A REG_SZ that reads back byte for byte from "text": one terminator, nothing a line break would damage.
bool IsPlainText(const std::vector<uint8_t>& data) {
  // Example: "abc\0" is plain, while "a\0b\0" or data with no terminator is written as hex.
  if (data.empty() || data.back() != 0) return false;
  return std::none_of(data.begin(), data.end() - 1, [](uint8_t c) { return c == 0 || c == '\r'; });
}

void AppendValueLine(std::string& out, std::string_view name, const RegValue& value) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t line_start = out.size();
  if (name.empty()) {
    out.push_back('@');
  } else {
    out.push_back('"');
    AppendEscaped(out, name);
    out.push_back('"');
  }
  out.push_back('=');
  const std::vector<uint8_t>& d = value.data;
  // Quoted text drops the single terminator, which RegValue::Text is expected to restore on
  // import.
  if (value.type == kRegSz && IsPlainText(d)) {
    out.push_back('"');
    AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(d.data()), d.size() - 1));
    out.push_back('"');
  } else if (auto dword = value.AsDword()) {
    out += "dword:";
    // Always eight zero-padded digits; for example, 0x1F is written "0000001f".
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHex[(*dword >> shift) & 0xF]);
  } else {
    if (value.type == kRegBinary) {
      out += "hex:";
    } else {
      out += "hex(";
      std::string digits;
      uint32_t t = value.type;
      // The do-while writes type 0 as "hex(0):" rather than "hex():", which ParseHexValue would
      // refuse.
      do {
        digits.insert(digits.begin(), kHex[t & 0xF]);
        t >>= 4;
      } while (t != 0);
      out += digits + "):";
    }
    // Wrapped as regedit does, so long values stay readable.
    for (size_t i = 0; i < d.size(); ++i) {
      out.push_back(kHex[d[i] >> 4]);
      out.push_back(kHex[d[i] & 0xF]);
      if (i + 1 == d.size()) break;
      out.push_back(',');
      // Wraps after a comma once the line passes 75 characters. Setting line_start two back counts
      // the two-space indent toward the next line, and ParseHexBytes trims that indent on import.
      if (out.size() - line_start > 75) {
        out += "\\\r\n  ";
        line_start = out.size() - 2;
      }
    }
  }
  out += "\r\n";
}

// path is one buffer, extended for each child and restored afterwards, so the walk is depth-first
// with no copy per level; a blank line follows each key's values.
void AppendKey(std::string& out, std::string& path, const Node& node) {
  out += "[" + path + "]\r\n";
  std::vector<std::pair<uint64_t, const std::string*>> order;
  order.reserve(node.values.size());
  for (const auto& [name, entry] : node.values) order.emplace_back(entry.order, &name);
  std::sort(order.begin(), order.end());
  for (const auto& [unused, name] : order) AppendValueLine(out, *name, node.values.find(*name)->second.value);
  out += "\r\n";
  for (const auto& [name, child] : node.subkeys) {
    size_t len = path.size();
    path += "\\" + name;
    AppendKey(out, path, *child);
    path.resize(len);
  }
}

// ---- the tree and its views ----

class Tree {
 public:
  // An invalid name is refused before locking, and the value is copied out while the lock is held.
  std::optional<RegValue> ReadValue(Hive hive, std::string_view key, std::string_view name) const {
    if (!ValidValueName(name)) return std::nullopt;
    std::lock_guard lock(mutex_);
    const Node* node = FindLocked(hive, key);
    if (!node) return std::nullopt;
    auto it = node->values.find(name);
    if (it == node->values.end()) return std::nullopt;
    return it->second.value;
  }

  bool KeyExists(Hive hive, std::string_view key) const {
    std::lock_guard lock(mutex_);
    return FindLocked(hive, key) != nullptr;
  }

  // Returned in case-insensitive map order, whereas ValueNames follows write order.
  std::vector<std::string> SubkeyNames(Hive hive, std::string_view key) const {
    std::vector<std::string> names;
    std::lock_guard lock(mutex_);
    if (const Node* node = FindLocked(hive, key)) {
      for (const auto& [name, child] : node->subkeys) names.push_back(name);
    }
    return names;
  }

  std::vector<std::string> ValueNames(Hive hive, std::string_view key) const {
    std::vector<std::string> names;
    std::lock_guard lock(mutex_);
    const Node* node = FindLocked(hive, key);
    if (!node) return names;
    std::vector<std::pair<uint64_t, std::string>> order;
    for (const auto& [name, entry] : node->values) order.emplace_back(entry.order, name);
    std::sort(order.begin(), order.end());
    for (auto& [unused, name] : order) names.push_back(std::move(name));
    return names;
  }

  // Creates every missing key along the path; a malformed path or name returns false and changes
  // nothing.
  bool WriteValue(Hive hive, std::string_view key, std::string_view name, const RegValue& value) {
    auto parts = ParseKeyPath(key);
    if (!parts || !ValidValueName(name)) return false;
    std::lock_guard lock(mutex_);
    SetNodeValue(*DescendOrCreate(roots_[hive], *parts), name, value);
    return true;
  }

  bool CreateKey(Hive hive, std::string_view key) {
    auto parts = ParseKeyPath(key);
    if (!parts) return false;
    std::lock_guard lock(mutex_);
    DescendOrCreate(roots_[hive], *parts);
    return true;
  }

  // Returns true even when no value had that name; false means a malformed path or a missing key.
  bool DeleteValue(Hive hive, std::string_view key, std::string_view name) {
    auto parts = ParseKeyPath(key);
    if (!parts) return false;
    std::lock_guard lock(mutex_);
    Node* node = Descend(roots_[hive], *parts, parts->size());
    if (!node) return false;
    node->values.erase(std::string(name));
    return true;
  }

  // Refuses the root, a missing key and any key that still has subkeys; a key with only values
  // goes together with those values.
  bool DeleteKey(Hive hive, std::string_view key) {
    auto parts = ParseKeyPath(key);
    if (!parts || parts->empty()) return false;
    std::lock_guard lock(mutex_);
    Node* parent = Descend(roots_[hive], *parts, parts->size() - 1);
    if (!parent) return false;
    auto it = parent->subkeys.find(parts->back());
    if (it == parent->subkeys.end() || !it->second->subkeys.empty()) return false;
    parent->subkeys.erase(it);
    return true;
  }

  // Runs the operations in file order, so "[-X]" followed by "[X]" leaves X present and empty. A
  // target that is missing is skipped silently.
  void Apply(ImportPlan& plan) {
    std::lock_guard lock(mutex_);
    for (ImportOp& op : plan.ops) {
      const ParsedKey& key = plan.keys[op.key];
      Node& root = roots_[key.hive];
      switch (op.kind) {
        case ImportOp::kCreateKey:
          DescendOrCreate(root, key.path);
          break;
        case ImportOp::kDeleteTree:
          // The parser refuses "[-root]", so path is non-empty and size()-1 cannot underflow.
          if (Node* parent = Descend(root, key.path, key.path.size() - 1)) {
            if (auto it = parent->subkeys.find(key.path.back()); it != parent->subkeys.end()) {
              parent->subkeys.erase(it);
            }
          }
          break;
        case ImportOp::kSetValue:
          SetNodeValue(*DescendOrCreate(root, key.path), op.name, std::move(op.value));
          break;
        case ImportOp::kDeleteValue:
          if (Node* node = Descend(root, key.path, key.path.size())) {
            if (auto it = node->values.find(op.name); it != node->values.end()) node->values.erase(it);
          }
          break;
      }
    }
  }

  // Empty when any part is missing. The header uses the stored spelling of each key (it->first),
  // not the caller's.
  std::string Export(Hive hive, const std::vector<std::string_view>& parts) const {
    std::lock_guard lock(mutex_);
    const Node* node = &roots_[hive];
    std::string path(HiveName(hive));
    for (std::string_view part : parts) {
      auto it = node->subkeys.find(part);
      if (it == node->subkeys.end()) return {};
      path += "\\" + it->first;
      node = it->second.get();
    }
    std::string out = std::string(kHeaderRegedit4) + "\r\n\r\n";
    AppendKey(out, path, *node);
    return out;
  }

 private:
  // The key at a path, or none when it is missing or a path the registry cannot hold. The tick reads values
  // every second, so a read walks the path without making a list of its parts.
  const Node* FindLocked(Hive hive, std::string_view key) const {
    const Node* node = &roots_[hive];
    // The callback returns false at the first missing subkey.
    bool found = VisitKeyPath(key, 0, [&](std::string_view part) {
      auto it = node->subkeys.find(part);
      if (it == node->subkeys.end()) return false;
      node = it->second.get();
      return true;
    });
    return found ? node : nullptr;
  }

  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::array<Node, kHiveCount> roots_;
};

// The reading half of a hive view, for either port.
template <class Port>
class HiveView : public Port {
 public:
  // Keeps a reference to the tree, which must outlive the view; Impl declares tree first for that
  // reason.
  HiveView(Tree& tree, Hive hive) : tree_(tree), hive_(hive) {}
  std::optional<RegValue> ReadValue(std::string_view key, std::string_view name) const override {
    return tree_.ReadValue(hive_, key, name);
  }
  bool KeyExists(std::string_view key) const override { return tree_.KeyExists(hive_, key); }
  std::vector<std::string> SubkeyNames(std::string_view key) const override {
    return tree_.SubkeyNames(hive_, key);
  }
  std::vector<std::string> ValueNames(std::string_view key) const override {
    return tree_.ValueNames(hive_, key);
  }

 protected:
  Tree& tree_;
  Hive hive_;
};

using HiveReader = HiveView<MachineRegistry>;

// The only view that writes, used for the current user and for local-machine setup.
class HiveStore final : public HiveView<SettingsStore> {
 public:
  using HiveView::HiveView;
  bool WriteValue(std::string_view key, std::string_view name, const RegValue& value) override {
    return tree_.WriteValue(hive_, key, name, value);
  }
  bool CreateKey(std::string_view key) override { return tree_.CreateKey(hive_, key); }
  bool DeleteValue(std::string_view key, std::string_view name) override {
    return tree_.DeleteValue(hive_, key, name);
  }
  bool DeleteKey(std::string_view key) override { return tree_.DeleteKey(hive_, key); }
};

}  // namespace

// Both local-machine views act on the same nodes, so setup writes are visible to the read-only
// view at once.
struct MemoryRegistry::Impl {
  Tree tree;
  HiveStore current_user{tree, kCurrentUser};
  HiveReader local_machine{tree, kLocalMachine};
  HiveStore local_machine_setup{tree, kLocalMachine};
};

MemoryRegistry::MemoryRegistry() : impl_(std::make_unique<Impl>()) {}
MemoryRegistry::~MemoryRegistry() = default;

SettingsStore& MemoryRegistry::CurrentUser() {
  return impl_->current_user;
}
MachineRegistry& MemoryRegistry::LocalMachine() {
  return impl_->local_machine;
}
SettingsStore& MemoryRegistry::LocalMachineForSetup() {
  return impl_->local_machine_setup;
}

// The decoded text lives here for the whole parse, which the parser's views require; a failure
// returns the line and message of the first error.
RegImportResult MemoryRegistry::ImportReg(std::string_view file_bytes) {
  std::string text = DecodeFile(file_bytes);
  ImportPlan plan;
  RegParser parser(text);
  if (!parser.Parse(plan)) return parser.error();
  impl_->tree.Apply(plan);
  return {};
}

// Example: "HKCU\\Software" takes HKCU as the hive and Software as the path, while a bare "HKCU"
// exports the whole hive. An unknown hive or a bad path gives empty text.
std::string MemoryRegistry::ExportReg(std::string_view full_key) const {
  size_t sep = full_key.find('\\');
  std::optional<Hive> hive = HiveFromName(full_key.substr(0, sep));
  if (!hive) return {};
  auto parts = ParseKeyPath(sep == std::string_view::npos ? std::string_view() : full_key.substr(sep + 1));
  if (!parts) return {};
  return impl_->tree.Export(*hive, *parts);
}

}  // namespace wlan
