/*
 * Parses a line-based scenario text into a Scenario made of [system], [adapter], [network],
 * [certificate] and [faults] sections of key = value lines, where # or ; starts a comment line.
 * ParseScenario walks the lines and opens a new record at each header. It hands every key to the
 * Apply*Key function of the current section, which checks the value and stores it in the newest
 * record. When the next header or the end of the text arrives, the finish step checks required
 * keys and fills defaults through FinishNetwork or FinishAdapter; names and BSSIDs are then
 * checked for duplicates across records. ParseNetworkLine reuses the same network rules for a
 * single line of key=value tokens, and the small parsers here signal bad input by returning an
 * empty optional or false.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/ascii_text.h"

namespace wlan::sim {
namespace {

// Casting to unsigned char keeps std::isspace defined for bytes above 127, which a plain char may
// hold as negative values.
bool IsListSeparator(char c) {
  return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

// Words of a list value; blanks and commas separate them.
std::vector<std::string> ListWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  // Skips a run of separators, then takes the following run of non-separators; runs of commas
  // collapse, so "1,,6" gives two words and an all-blank text gives none.
  while (i < text.size()) {
    while (i < text.size() && IsListSeparator(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsListSeparator(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Value 0 to 15 of one hex digit in either case, or -1 for any other character, which every caller
// treats as a parse failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of hex digits; blanks, commas, ':' and '-' may stand between the pairs.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsListSeparator(c) || c == ':' || c == '-') {
      ++i;
      continue;
    }
    // A lone digit at the end cannot form a pair, so "0A1" fails; separators count only between
    // pairs, so "0 A" fails because '0' is paired with the blank.
    if (i + 1 >= text.size()) return std::nullopt;
    int high = HexDigit(c);
    int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    i += 2;
  }
  // An empty or all-separator text gives an empty vector, not a failure; callers that need a
  // certain size check it themselves.
  return bytes;
}

// Matches the Lower form of the text against four words for each answer; any other text, such as
// "y" or "2", fails.
std::optional<bool> ParseBool(std::string_view text) {
  std::string value = Lower(text);
  if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
  if (value == "no" || value == "false" || value == "off" || value == "0") return false;
  return std::nullopt;
}

// Bounds are inclusive: ParseRanged("0x10", 0, 15) fails while ParseRanged("15", 0, 15) gives 15;
// unparsable text fails the same way as an out-of-range value.
std::optional<int64_t> ParseRanged(std::string_view text, int64_t low, int64_t high) {
  auto value = ParseInteger(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// "1* 2* 5.5* 11* 6 9 12": Mbit/s, a star marks a basic rate.
std::optional<std::vector<uint8_t>> ParseRates(std::string_view text) {
  std::vector<uint8_t> rates;
  for (const std::string& word : ListWords(text)) {
    std::string_view token = word;
    bool basic = false;
    if (!token.empty() && token.back() == '*') {
      basic = true;
      token.remove_suffix(1);
    }
    // Each rate is stored in half-Mbit/s units: "5.5*" becomes 5 * 2 + 1 = 11, then bit 0x80 marks
    // it basic, giving 0x8B.
    int halves = 0;
    size_t dot = token.find('.');
    std::string_view whole = token.substr(0, dot);
    int mbps = 0;
    auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), mbps);
    if (ec != std::errc() || end != whole.data() + whole.size() || whole.empty()) return std::nullopt;
    halves = mbps * 2;
    if (dot != std::string_view::npos) {
      // Only ".5" is accepted as a fraction, so "5.0" or "5.25" fail.
      if (token.substr(dot) != ".5") return std::nullopt;
      halves += 1;
    }
    // Rejects zero, anything above 127 halves (so the value stays below the 0x80 basic bit), and
    // any rate past kMaxRates.
    if (halves <= 0 || halves > 127 || rates.size() == kMaxRates) return std::nullopt;
    rates.push_back(static_cast<uint8_t>(halves | (basic ? 0x80 : 0)));
  }
  // An empty list fails, so a stored rates list always holds at least one rate.
  if (rates.empty()) return std::nullopt;
  return rates;
}

// "1-11" or "1 6 11" or "1-3 36".
std::optional<std::vector<uint8_t>> ParseChannelList(std::string_view text) {
  std::vector<uint8_t> channels;
  for (const std::string& word : ListWords(text)) {
    size_t dash = word.find('-');
    // With no dash, substr(0, npos) takes the whole word and last equals first; "3-1" fails
    // because the range runs backwards, and "1-" fails because the empty end does not parse.
    auto first = ParseRanged(std::string_view(word).substr(0, dash), 1, 255);
    auto last =
        dash == std::string::npos ? first : ParseRanged(std::string_view(word).substr(dash + 1), 1, 255);
    if (!first || !last || *last < *first) return std::nullopt;
    for (int64_t channel = *first; channel <= *last; ++channel) {
      // The kMaxChannels limit counts expanded channels across all words, not words; duplicates
      // such as "1 1-3" are kept as given.
      if (channels.size() == kMaxChannels) return std::nullopt;
      channels.push_back(static_cast<uint8_t>(channel));
    }
  }
  // Unlike ParseRates, an empty text gives an empty list rather than a failure.
  return channels;
}

// "1.2.3.4" packs one byte per part, most significant first; a plain integer is taken as it is.
std::optional<uint32_t> ParseVersion(std::string_view text) {
  if (text.find('.') == std::string_view::npos) {
    auto value = ParseRanged(text, 0, 0xFFFFFFFFll);
    if (!value) return std::nullopt;
    return static_cast<uint32_t>(*value);
  }
  uint32_t packed = 0;
  int parts = 0;
  size_t start = 0;
  // The loop runs while start is at most the size, so a trailing dot yields an empty last part,
  // which ParseRanged rejects.
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    auto value = ParseRanged(part, 0, 255);
    if (!value || ++parts > 4) return std::nullopt;
    packed = (packed << 8) | static_cast<uint32_t>(*value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Fewer than four parts also fail, so "1.2.3" is rejected; more than four already failed inside
  // the loop.
  if (parts != 4) return std::nullopt;
  return packed;
}

// Splits on '|', applies Trim to each piece and drops pieces left empty, so "a||b|" gives two
// pieces.
std::vector<std::string> ParsePieces(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    std::string_view piece =
        Trim(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (!piece.empty()) pieces.emplace_back(piece);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return pieces;
}

// "aes" is a second spelling of ccmp; the WEP ciphers parse here, but every [network] key that
// calls this accepts only tkip and ccmp.
std::optional<Cipher> ParseCipher(std::string_view text) {
  std::string value = Lower(text);
  if (value == "tkip") return Cipher::kTkip;
  if (value == "ccmp" || value == "aes") return Cipher::kCcmp;
  if (value == "wep40") return Cipher::kWep40;
  if (value == "wep104") return Cipher::kWep104;
  return std::nullopt;
}

// Each word names one Security kind; which kinds may share a record is decided later by
// FinishNetwork.
std::optional<Security> ParseSecurityWord(std::string_view text) {
  std::string value = Lower(text);
  if (value == "open") return Security::kOpen;
  if (value == "wep") return Security::kWep;
  if (value == "wep-8021x") return Security::kDynamicWep;
  if (value == "wpa-psk") return Security::kWpaPsk;
  if (value == "wpa2-psk") return Security::kWpa2Psk;
  if (value == "wpa") return Security::kWpa;
  if (value == "wpa2") return Security::kWpa2;
  return std::nullopt;
}

// Lets callers store a message and return false in one statement, as in return Fail(error, "...").
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Copies the bytes one to one into a std::string, so zero bytes from \0 or hex: are kept inside
// the string.
std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Decodes with ParseTextValue, which fills error itself on failure, then checks the decoded byte
// count against limit: 255 by default, 259 for name and description.
bool TextValue(std::string_view value, std::string& out, std::string& error, size_t limit = 255) {
  auto bytes = ParseTextValue(value, error);
  if (!bytes) return false;
  if (bytes->size() > limit) return Fail(error, "longer than " + std::to_string(limit) + " bytes");
  out = Text(*bytes);
  return true;
}

// Keys that may be given more than once in one record.
bool Repeatable(const std::string& key) {
  return key == "wep-key" || key == "ie";
}

// ---- [network]

bool ApplyNetworkKey(NetworkSetup& net, const std::string& key, std::string_view value, std::string& error) {
  // Each branch parses value for one [network] key and writes only the matching NetworkSetup
  // fields; on a bad value it returns false with a message that the caller prefixes with the key.
  if (key == "bssid") {
    auto mac = ParseMac(value);
    if (!mac) return Fail(error, "a BSSID is six hex bytes, e.g. 02:11:22:33:44:55");
    net.bssid = *mac;
  } else if (key == "ssid") {
    auto bytes = ParseTextValue(value, error);
    if (!bytes) return false;
    // The length is measured on decoded bytes, so hex: and escapes count as the bytes they
    // produce; an empty SSID passes.
    if (bytes->size() > kMaxSsidBytes) return Fail(error, "an SSID has at most 32 bytes");
    net.ssid = *bytes;
  } else if (key == "channel") {
    auto channel = ParseRanged(value, 1, 200);
    // Channels 1 to 200 parse, but only those FrequencyOfChannel maps to a frequency pass: 14 and
    // 36 pass while 15 or 33 fail.
    if (!channel || FrequencyOfChannel(static_cast<int>(*channel)) == 0)
      return Fail(error, "no such channel");
    net.frequency_khz = FrequencyOfChannel(static_cast<int>(*channel));
  } else if (key == "frequency") {
    auto khz = ParseRanged(value, 1, 10000000);
    if (!khz) return Fail(error, "a frequency in kHz, e.g. 2437000");
    net.frequency_khz = static_cast<uint32_t>(*khz);
  } else if (key == "rssi") {
    auto dbm = ParseRanged(value, -120, -10);
    if (!dbm) return Fail(error, "an RSSI in dBm from -120 to -10");
    net.rssi_dbm = static_cast<int>(*dbm);
  } else if (key == "rssi-drift") {
    auto words = ListWords(value);
    // Exactly two words are needed; with any other count both values stay empty and the key fails.
    auto amplitude = words.size() == 2 ? ParseRanged(words[0], 0, 60) : std::nullopt;
    auto period = words.size() == 2 ? ParseRanged(words[1], 1, 86400000) : std::nullopt;
    if (!amplitude || !period) return Fail(error, "rssi-drift is AMPLITUDE_DB PERIOD_MS");
    net.drift_db = static_cast<int>(*amplitude);
    net.drift_period_ms = static_cast<uint32_t>(*period);
  } else if (key == "mode") {
    std::string mode = Lower(value);
    if (mode == "infrastructure" || mode == "infra") {
      net.adhoc = false;
    } else if (mode == "adhoc" || mode == "ad-hoc" || mode == "ibss") {
      net.adhoc = true;
    } else {
      return Fail(error, "mode is infrastructure or adhoc");
    }
  } else if (key == "hidden") {
    auto flag = ParseBool(value);
    if (!flag) return Fail(error, "hidden is yes or no");
    net.hidden = *flag;
  } else if (key == "privacy") {
    auto flag = ParseBool(value);
    if (!flag) return Fail(error, "privacy is yes or no");
    net.privacy = *flag;
  } else if (key == "rates") {
    auto rates = ParseRates(value);
    if (!rates)
      return Fail(error, "rates are 1 to 16 rates in Mbit/s, a star marking a basic rate: 1* 2* 5.5* 11*");
    net.rates = *rates;
  } else if (key == "ie") {
    auto bytes = ParseHexBytes(value);
    if (!bytes) return Fail(error, "ie is hex bytes");
    // Each ie line appends after the earlier ones, and the running total of all ie lines is held
    // to kMaxExtraElementBytes.
    if (net.extra_elements.size() + bytes->size() > kMaxExtraElementBytes) {
      return Fail(error, "more than " + std::to_string(kMaxExtraElementBytes) + " bytes of extra elements");
    }
    net.extra_elements.insert(net.extra_elements.end(), bytes->begin(), bytes->end());
  } else if (key == "beacon-interval") {
    auto interval = ParseRanged(value, 1, 65535);
    if (!interval) return Fail(error, "beacon-interval is 1 to 65535");
    net.beacon_interval = static_cast<uint16_t>(*interval);
  } else if (key == "security") {
    std::vector<Security> kinds;
    for (const std::string& word : ListWords(value)) {
      auto kind = ParseSecurityWord(word);
      if (!kind) return Fail(error, "unknown security kind '" + word + "'");
      // Duplicates are dropped and order is kept, so "wpa2 wpa wpa2" stores wpa2 then wpa.
      if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
    }
    if (kinds.empty()) return Fail(error, "security needs a kind");
    net.security = kinds;
  } else if (key == "cipher") {
    std::vector<Cipher> ciphers;
    for (const std::string& word : ListWords(value)) {
      auto cipher = ParseCipher(word);
      if (!cipher || (*cipher != Cipher::kTkip && *cipher != Cipher::kCcmp)) {
        return Fail(error, "a pairwise cipher is tkip or ccmp");
      }
      if (std::find(ciphers.begin(), ciphers.end(), *cipher) == ciphers.end()) ciphers.push_back(*cipher);
    }
    if (ciphers.empty()) return Fail(error, "cipher needs tkip or ccmp");
    net.pairwise = ciphers;
  } else if (key == "group-cipher") {
    // Unlike cipher, a single word only; "tkip ccmp" fails because the whole trimmed text must
    // name one cipher.
    auto cipher = ParseCipher(Trim(value));
    if (!cipher || (*cipher != Cipher::kTkip && *cipher != Cipher::kCcmp)) {
      return Fail(error, "a group cipher is tkip or ccmp");
    }
    net.group = *cipher;
  } else if (key == "wep-auth") {
    std::string auth = Lower(value);
    if (auth == "open") {
      net.wep_auth = WepAuth::kOpen;
    } else if (auth == "shared") {
      net.wep_auth = WepAuth::kShared;
    } else if (auth == "both") {
      net.wep_auth = WepAuth::kBoth;
    } else {
      return Fail(error, "wep-auth is open, shared or both");
    }
  } else if (key == "wep-key") {
    // INDEX then the key: hex digits, or a quoted text.
    value = Trim(value);
    // Leading digits form the index, an optional ':' follows, then the key: 1:"abcde" gives slot 1
    // with five text bytes, and 0 0102030405 gives slot 0 with five hex bytes.
    size_t split = 0;
    while (split < value.size() && std::isdigit(static_cast<unsigned char>(value[split]))) ++split;
    // With no leading digit the index text is empty and fails, as does any index above 3.
    auto index = ParseRanged(value.substr(0, split), 0, 3);
    std::string_view rest = value.substr(split);
    if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    rest = Trim(rest);
    if (!index || rest.empty()) return Fail(error, "wep-key is INDEX (0 to 3) and the key");
    std::optional<std::vector<uint8_t>> key_bytes;
    // Only a key starting with a double quote goes through ParseTextValue; anything else must be
    // hex bytes.
    if (rest.front() == '"') {
      key_bytes = ParseTextValue(rest, error);
      if (!key_bytes) return false;
    } else {
      key_bytes = ParseHexBytes(rest);
      if (!key_bytes) return Fail(error, "a WEP key is hex bytes or a quoted text");
    }
    // Only 5, 13 or 29 key bytes are accepted, whichever way the key was written.
    if (key_bytes->size() != 5 && key_bytes->size() != 13 && key_bytes->size() != 29) {
      return Fail(error, "a WEP key has 5, 13 or 29 bytes");
    }
    // A repeated index overwrites the key held in that slot.
    net.wep_keys[static_cast<size_t>(*index)] = *key_bytes;
  } else if (key == "passphrase") {
    if (!TextValue(value, net.passphrase, error)) return false;
    // The length counts decoded bytes, after escapes and hex: have been applied.
    if (net.passphrase.size() < 8 || net.passphrase.size() > 63)
      return Fail(error, "a passphrase has 8 to 63 characters");
  } else if (key == "psk") {
    auto bytes = ParseHexBytes(value);
    if (!bytes || bytes->size() != 32) return Fail(error, "psk is 32 bytes in hex");
    // Only exactly 32 parsed bytes reach this copy.
    net.psk.emplace();
    std::copy(bytes->begin(), bytes->end(), net.psk->begin());
  } else if (key == "eap") {
    std::vector<std::string> methods;
    for (const std::string& word : ListWords(value)) {
      std::string method = Lower(word);
      if (method != "tls" && method != "peap") return Fail(error, "EAP methods are tls and peap");
      // Duplicates are kept here, unlike the security and cipher lists.
      methods.push_back(method);
    }
    if (methods.empty()) return Fail(error, "eap needs a method");
    net.eap_methods = methods;
  } else if (key == "identity") {
    // These keys return TextValue's result directly because no further check follows.
    return TextValue(value, net.identity, error);
  } else if (key == "password") {
    return TextValue(value, net.password, error);
  } else if (key == "client-subject") {
    return TextValue(value, net.client_subject, error);
  } else if (key == "server-subject") {
    return TextValue(value, net.server_subject, error);
  } else if (key == "server-issuer") {
    return TextValue(value, net.server_issuer, error);
  } else if (key == "eap-delay-ms") {
    auto delay = ParseRanged(value, 0, 60000);
    if (!delay) return Fail(error, "eap-delay-ms is 0 to 60000");
    net.eap_delay_ms = static_cast<uint32_t>(*delay);
  } else if (key == "traffic") {
    auto words = ListWords(value);
    auto tx = words.size() == 2 ? ParseRanged(words[0], 0, 100000) : std::nullopt;
    auto rx = words.size() == 2 ? ParseRanged(words[1], 0, 100000) : std::nullopt;
    if (!tx || !rx) return Fail(error, "traffic is SENT RECEIVED frames per second");
    net.tx_frames_per_s = static_cast<uint32_t>(*tx);
    net.rx_frames_per_s = static_cast<uint32_t>(*rx);
  } else if (key == "link-speed") {
    auto speed = ParseRanged(value, 0, 1000000);
    if (!speed) return Fail(error, "link-speed is in kbit/s");
    net.link_speed_kbps = static_cast<int32_t>(*speed);
  } else if (key == "quality") {
    auto quality = ParseRanged(value, 0, 100);
    if (!quality) return Fail(error, "quality is 0 to 100");
    net.quality = static_cast<int32_t>(*quality);
  } else {
    return Fail(error, "unknown key '" + key + "' in [network]");
  }
  return true;
}

// Rate list used when a [network] record has no rates key, in the same encoding ParseRates
// produces.
const std::vector<uint8_t> kDefaultRates = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12,
                                            0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};

bool FinishNetwork(NetworkSetup& net, const std::set<std::string>& seen, std::string& error) {
  // Runs after all keys of a record are applied, since required keys and combinations can only be
  // judged on the whole record; seen holds the lower-case key names that appeared.
  if (!seen.contains("bssid")) return Fail(error, "a network needs a bssid");
  if (!seen.contains("ssid")) return Fail(error, "a network needs an ssid (\"\" for a hidden one)");
  if (!seen.contains("channel") && !seen.contains("frequency"))
    return Fail(error, "a network needs a channel or a frequency");
  if (seen.contains("channel") && seen.contains("frequency"))
    return Fail(error, "give a channel or a frequency, not both");
  if (net.rates.empty()) net.rates = kDefaultRates;

  bool wpa = net.IsWpaFamily();
  bool plain = net.Has(Security::kOpen) || net.Has(Security::kWep) || net.Has(Security::kDynamicWep);
  // Open, wep and wep-8021x may not share a record with any other kind, while the four WPA kinds
  // may be listed together, e.g. "wpa-psk wpa2-psk".
  if (net.security.size() > 1 && plain)
    return Fail(error, "open, wep and wep-8021x stand alone; only the WPA kinds combine");
  if (net.adhoc && (wpa || net.Has(Security::kDynamicWep)))
    return Fail(error, "an ad hoc network is open or wep");
  // At least one of the four wep-key slots must be filled for a wep network.
  if (net.Has(Security::kWep) &&
      std::all_of(net.wep_keys.begin(), net.wep_keys.end(), [](const auto& k) { return k.empty(); })) {
    return Fail(error, "a wep network needs a wep-key");
  }
  // Either form of the pre-shared key is enough; a psk without a passphrase passes.
  if ((net.Has(Security::kWpaPsk) || net.Has(Security::kWpa2Psk)) && net.passphrase.empty() && !net.psk) {
    return Fail(error, "a pre-shared key network needs a passphrase or a psk");
  }
  // cipher and group-cipher on a record without a WPA kind are an error rather than being ignored.
  if (!wpa && (!net.pairwise.empty() || net.group))
    return Fail(error, "cipher and group-cipher belong to the WPA kinds");
  // Default pairwise cipher: ccmp when any WPA2 kind is present, tkip otherwise, so "wpa wpa2-psk"
  // gets ccmp and "wpa-psk" gets tkip.
  if (wpa && net.pairwise.empty()) {
    bool rsn = net.Has(Security::kWpa2) || net.Has(Security::kWpa2Psk);
    net.pairwise = {rsn ? Cipher::kCcmp : Cipher::kTkip};
  }
  if ((wpa && (net.Has(Security::kWpa) || net.Has(Security::kWpa2))) || net.Has(Security::kDynamicWep)) {
    // wpa, wpa2 and wep-8021x get both EAP methods when no eap key was given.
    if (net.eap_methods.empty()) net.eap_methods = {"tls", "peap"};
  }
  return true;
}

// ---- [adapter]

bool ApplyAdapterKey(AdapterSetup& adapter, const std::string& key, std::string_view value,
                     std::string& error) {
  // Same pattern as ApplyNetworkKey for [adapter] keys; fields not named keep what AdapterSetup
  // starts with, unless FinishAdapter fills them.
  if (key == "instance") {
    if (!TextValue(value, adapter.instance, error)) return false;
    // Exactly four bytes after decoding, e.g. 0007; which characters they are is not checked.
    if (adapter.instance.size() != 4) return Fail(error, "an instance is four characters, e.g. 0007");
  } else if (key == "name") {
    // name and description allow 259 bytes, the other text keys 255.
    return TextValue(value, adapter.first_name, error, 259);
  } else if (key == "description") {
    return TextValue(value, adapter.second_name, error, 259);
  } else if (key == "matching-device-id") {
    std::string id;
    if (!TextValue(value, id, error)) return false;
    // Decoding into a local first means matching_device_id changes only when the text decodes.
    adapter.matching_device_id = id;
  } else if (key == "mac") {
    auto mac = ParseMac(value);
    if (!mac) return Fail(error, "a MAC address is six hex bytes, e.g. 02:0A:0B:0C:0D:0E");
    adapter.mac = *mac;
  } else if (key == "driver-version") {
    auto version = ParseVersion(value);
    if (!version) return Fail(error, "driver-version is A.B.C.D (0 to 255 each) or a 32-bit integer");
    adapter.driver_version = *version;
  } else if (key == "usb") {
    std::string usb = Lower(value);
    // "2.0" is a second spelling of high-speed.
    if (usb == "high-speed" || usb == "2.0") {
      adapter.high_speed_usb = true;
    } else if (usb == "1.1") {
      adapter.high_speed_usb = false;
    } else {
      return Fail(error, "usb is high-speed or 1.1");
    }
  } else if (key == "mode") {
    std::string mode = Lower(value);
    if (mode == "station") {
      adapter.access_point = false;
    } else if (mode == "ap") {
      adapter.access_point = true;
    } else {
      return Fail(error, "mode is station or ap");
    }
  } else if (key == "region") {
    // Any code from 0 to 255 is stored; whether it yields a channel list is decided by
    // RegionChannels in FinishAdapter.
    auto region = ParseRanged(value, 0, 255);
    if (!region) return Fail(error, "region is a code from 0 to 255, e.g. 0x30");
    adapter.region = static_cast<int>(*region);
  } else if (key == "rates") {
    auto rates = ParseRates(value);
    if (!rates)
      return Fail(error, "rates are 1 to 16 rates in Mbit/s, a star marking a basic rate: 1* 2* 5.5* 11*");
    adapter.rates = *rates;
  } else if (key == "channels") {
    // An empty channels value gives an empty list, and that empty list is kept because
    // FinishAdapter sees the key as given.
    auto channels = ParseChannelList(value);
    if (!channels) return Fail(error, "channels are numbers and ranges, at most 100: 1-11 or 1 6 11");
    adapter.channels = *channels;
  } else if (key == "present") {
    auto flag = ParseBool(value);
    if (!flag) return Fail(error, "present is yes or no");
    adapter.present = *flag;
  } else if (key == "channel") {
    auto channel = ParseRanged(value, 1, 200);
    if (!channel) return Fail(error, "channel is 1 to 200");
    adapter.channel = static_cast<int>(*channel);
  } else if (key == "network-type") {
    std::string type = Lower(value);
    if (type == "infrastructure" || type == "infra") {
      // Stored as a number, 1 for infrastructure and 0 for ad hoc; "ibss" is not accepted here as
      // it is for the [network] mode key.
      adapter.network_type = 1;
    } else if (type == "adhoc" || type == "ad-hoc") {
      adapter.network_type = 0;
    } else {
      return Fail(error, "network-type is infrastructure or adhoc");
    }
  } else if (key == "sensitivity") {
    auto dbm = ParseRanged(value, -120, -10);
    if (!dbm) return Fail(error, "sensitivity is -120 to -10 dBm");
    adapter.sensitivity_dbm = static_cast<int>(*dbm);
  } else if (key == "scan-ms") {
    auto ms = ParseRanged(value, 0, 60000);
    if (!ms) return Fail(error, "scan-ms is 0 to 60000");
    adapter.scan_ms = static_cast<uint32_t>(*ms);
  } else if (key == "empty-ssid") {
    std::string mode = Lower(value);
    if (mode == "any") {
      adapter.empty_ssid_joins_any = true;
    } else if (mode == "none") {
      adapter.empty_ssid_joins_any = false;
    } else {
      return Fail(error, "empty-ssid is any or none");
    }
  } else if (key == "traffic") {
    auto words = ListWords(value);
    auto tx = words.size() == 2 ? ParseRanged(words[0], 0, 100000) : std::nullopt;
    auto rx = words.size() == 2 ? ParseRanged(words[1], 0, 100000) : std::nullopt;
    if (!tx || !rx) return Fail(error, "traffic is SENT RECEIVED frames per second");
    adapter.ap_tx_frames_per_s = static_cast<uint32_t>(*tx);
    adapter.ap_rx_frames_per_s = static_cast<uint32_t>(*rx);
  } else {
    return Fail(error, "unknown key '" + key + "' in [adapter]");
  }
  return true;
}

const std::vector<uint8_t> kDefaultAdapterRates = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12,
                                                   0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};

// Fills adapter defaults once its record is closed; index is the adapter's position in the
// scenario, used to give each one a different default MAC.
bool FinishAdapter(AdapterSetup& adapter, const std::set<std::string>& seen, size_t index,
                   std::string& error) {
  if (!seen.contains("instance")) return Fail(error, "an adapter needs an instance (e.g. 0007)");
  if (!seen.contains("name")) return Fail(error, "an adapter needs a name");
  // Without a description, the description repeats the name.
  if (!seen.contains("description")) adapter.second_name = adapter.first_name;
  // The default MAC differs only in its last byte: the first adapter gets 0x0E, the third 0x10.
  if (!seen.contains("mac")) adapter.mac = {0x02, 0x0A, 0x0B, 0x0C, 0x0D, static_cast<uint8_t>(0x0E + index)};
  if (!seen.contains("rates")) adapter.rates = kDefaultAdapterRates;
  if (!seen.contains("channels")) {
    // Without a channels key the list comes from the region code, and a code RegionChannels does
    // not know falls back to channels 1 to 14.
    auto channels = RegionChannels(adapter.region);
    adapter.channels =
        channels ? *channels : std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  }
  return true;
}

// ---- [system]

bool ApplySystemKey(SystemSetup& system, const std::string& key, std::string_view value, std::string& error) {
  // os sets os_version and both flags in one step; os-version, windows95 or windows2000 keys
  // change the same fields, and because keys apply in file order, the later line wins.
  if (key == "os") {
    std::string os = Lower(value);
    // 95, 98 and me all store the same values.
    if (os == "98" || os == "me" || os == "95") {
      system.os_version = 6;
      system.windows95 = true;
      system.windows2000 = false;
    } else if (os == "2000") {
      system.os_version = 6;
      system.windows95 = false;
      system.windows2000 = true;
    } else if (os == "xp") {
      system.os_version = 7;
      system.windows95 = false;
      system.windows2000 = false;
    } else if (os == "vista") {
      system.os_version = 8;
      system.windows95 = false;
      system.windows2000 = false;
    } else {
      return Fail(error, "os is 95, 98, me, 2000, xp or vista");
    }
  } else if (key == "os-version") {
    // The bounds allow -1 to 255, wider than the values the message names.
    auto code = ParseRanged(value, -1, 255);
    if (!code) return Fail(error, "os-version is a small integer (6, 7, 8)");
    system.os_version = static_cast<int>(*code);
  } else if (key == "windows95" || key == "windows2000" || key == "pcmcia-delay") {
    auto flag = ParseBool(value);
    if (!flag) return Fail(error, key + " is yes or no");
    (key == "windows95"     ? system.windows95
     : key == "windows2000" ? system.windows2000
                            : system.pcmcia_delay) = *flag;
  } else if (key == "wzc") {
    std::string state = Lower(value);
    // Words and digits are interchangeable: "service" and "1" both store 1.
    if (state == "program" || state == "0") {
      system.wzc_control = 0;
    } else if (state == "service" || state == "1") {
      system.wzc_control = 1;
    } else if (state == "third" || state == "2") {
      system.wzc_control = 2;
    } else {
      return Fail(error, "wzc is program, service or third (0, 1, 2)");
    }
  } else if (key == "wzc-service") {
    std::string state = Lower(value);
    if (state != "running" && state != "stopped") return Fail(error, "wzc-service is running or stopped");
    // Only the two words pass, so the flag is true just for "running".
    system.wzc_running = state == "running";
  } else if (key == "wzc-switch-ms") {
    auto ms = ParseRanged(value, 0, 60000);
    if (!ms) return Fail(error, "wzc-switch-ms is 0 to 60000");
    system.wzc_switch_ms = static_cast<uint32_t>(*ms);
  } else if (key == "seed") {
    auto seed = ParseRanged(value, 0, 0xFFFFFFFFll);
    if (!seed) return Fail(error, "seed is a 32-bit number");
    system.seed = static_cast<uint32_t>(*seed);
  } else {
    return Fail(error, "unknown key '" + key + "' in [system]");
  }
  return true;
}

// ---- [certificate]

bool ApplyCertificateKey(Certificate& cert, const std::string& key, std::string_view value,
                         std::string& error) {
  // "my" sets personal, "root" clears it.
  if (key == "store") {
    std::string store = Lower(value);
    if (store != "my" && store != "root") return Fail(error, "store is my or root");
    cert.personal = store == "my";
  } else if (key == "subject" || key == "issuer" || key == "alt-name") {
    auto pieces = ParsePieces(value);
    size_t total = 0;
    // Each piece counts its size plus one byte, so three pieces of 10 bytes count 33 against the
    // 500-byte limit.
    for (const auto& piece : pieces) total += piece.size() + 1;
    if (pieces.empty() || total > 500)
      return Fail(error, key + " is one or more pieces separated by |, 500 bytes in all");
    (key == "subject" ? cert.subject : key == "issuer" ? cert.issuer : cert.alt_name) = pieces;
  } else if (key == "exportable") {
    auto flag = ParseBool(value);
    if (!flag) return Fail(error, "exportable is yes or no");
    cert.exportable = *flag;
  } else {
    return Fail(error, "unknown key '" + key + "' in [certificate]");
  }
  return true;
}

// Which kind of record the parser is in: kNone until the first header, and kFaults turns the
// following lines into raw text.
enum class Section { kNone, kSystem, kAdapter, kNetwork, kCertificate, kFaults };

}  // namespace

// Linear search of the security list, which the security key keeps free of duplicates.
bool NetworkSetup::Has(Security kind) const {
  return std::find(security.begin(), security.end(), kind) != security.end();
}

bool NetworkSetup::IsWpaFamily() const {
  return Has(Security::kWpaPsk) || Has(Security::kWpa2Psk) || Has(Security::kWpa) || Has(Security::kWpa2);
}

// An explicit privacy key wins; otherwise the network is private unless its list holds kOpen, so
// an empty list also counts as private.
bool NetworkSetup::Private() const {
  return privacy.value_or(!Has(Security::kOpen));
}

// Derived from the stored frequency, so a record given by frequency also has a channel, or 0 when
// the frequency lies outside both channel ranges.
int NetworkSetup::Channel() const {
  return ChannelOfFrequency(frequency_khz);
}

// Without a group-cipher key: tkip when any pairwise cipher is tkip, otherwise ccmp, so pairwise
// "tkip ccmp" gives tkip.
Cipher NetworkSetup::GroupCipher() const {
  if (group) return *group;
  return std::find(pairwise.begin(), pairwise.end(), Cipher::kTkip) != pairwise.end() ? Cipher::kTkip
                                                                                      : Cipher::kCcmp;
}

std::string ParseError::Text() const {
  // A line of 0 marks an error not tied to any line, such as an oversize text, and gets no prefix.
  return line ? "line " + std::to_string(line) + ": " + message : message;
}

// Accepts every separator ParseHexBytes allows, so 02:11:22:33:44:55, 02-11-22-33-44-55 and
// 021122334455 all parse; any count other than six bytes fails.
std::optional<MacAddress> ParseMac(std::string_view text) {
  auto bytes = ParseHexBytes(Trim(text));
  if (!bytes || bytes->size() != 6) return std::nullopt;
  MacAddress mac;
  std::copy(bytes->begin(), bytes->end(), mac.begin());
  return mac;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  // The 0x prefix needs at least one digit after it, so "0x" alone stays base 10 and fails at
  // from_chars on the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // At most 12 digits keeps the value far inside int64_t; 12 hex digits reach at most 2^48 - 1, so
  // negating it cannot overflow.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A sign may come before the prefix: "-0x10" gives -16.
  return negative ? -value : value;
}

// Three forms: hex: followed by hex bytes, a text starting with a double quote decoded with
// escapes, and anything else taken as its trimmed characters.
std::optional<std::vector<uint8_t>> ParseTextValue(std::string_view text, std::string& error) {
  text = Trim(text);
  // The prefix matches through Lower, so "HEX:" works as well as "hex:".
  if (text.size() >= 4 && Lower(text.substr(0, 4)) == "hex:") {
    auto bytes = ParseHexBytes(text.substr(4));
    if (!bytes) {
      error = "hex: needs pairs of hex digits";
      return std::nullopt;
    }
    return bytes;
  }
  // An unquoted text keeps backslashes and any inner quotes as written; an empty text gives zero
  // bytes without error.
  if (text.empty() || text.front() != '"') return std::vector<uint8_t>(text.begin(), text.end());
  std::vector<uint8_t> bytes;
  size_t i = 1;
  while (i < text.size() && text[i] != '"') {
    char c = text[i++];
    if (c != '\\') {
      bytes.push_back(static_cast<uint8_t>(c));
      continue;
    }
    // A backslash as the last character ends the loop, and the end check below then reports the
    // missing closing quote.
    if (i >= text.size()) break;
    char escaped = text[i++];
    switch (escaped) {
      case '\\':
      case '"':
        bytes.push_back(static_cast<uint8_t>(escaped));
        break;
      case 'n':
        bytes.push_back('\n');
        break;
      case 't':
        bytes.push_back('\t');
        break;
      case '0':
        bytes.push_back(0);
        break;
      case 'x': {
        // \x takes exactly two hex digits: \x41 adds the single byte 0x41, while \x4 at the end of
        // the text fails.
        int high = i < text.size() ? HexDigit(text[i]) : -1;
        int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
          error = "\\x needs two hex digits";
          return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        i += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + escaped;
        return std::nullopt;
    }
  }
  // The loop stops on the closing quote, which must be the last character: "ab" passes, while
  // "ab"c and an unclosed "ab fail.
  if (i >= text.size() || i + 1 != text.size()) {
    error = "a quoted text ends with \" and nothing after it";
    return std::nullopt;
  }
  return bytes;
}

// Splits on blanks outside double quotes and keeps the quotes and backslashes in each token, so
// ParseTextValue can decode them later: ssid="my net" hidden=no gives two tokens.
std::vector<std::string> SplitTokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    size_t start = i;
    bool quoted = false;
    while (i < text.size() && (quoted || !std::isspace(static_cast<unsigned char>(text[i])))) {
      // Inside quotes a backslash skips the next character, so a backslash-quote pair does not
      // close the quoted part.
      if (text[i] == '\\' && quoted && i + 1 < text.size()) {
        i += 2;
        continue;
      }
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
    tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

std::optional<std::vector<uint8_t>> RegionChannels(int region) {
  static constexpr struct {
    int code;
    uint16_t mask;
  } kRegions[] = {{0x00, 0x0000}, {0x10, 0x07FF}, {0x20, 0x07FF}, {0x30, 0x1FFF},
                  {0x31, 0x0600}, {0x32, 0x1E00}, {0x40, 0x3FFF}, {0x50, 0x01FC}};
  for (const auto& entry : kRegions) {
    if (entry.code != region) continue;
    std::vector<uint8_t> channels;
    // Bit n of the mask stands for channel n + 1, so a mask of 0x0005 would give channels 1 and 3.
    for (int bit = 0; bit < 16; ++bit) {
      if (entry.mask & (1u << bit)) channels.push_back(static_cast<uint8_t>(bit + 1));
    }
    return channels;
  }
  // An unknown code gives no list, which differs from a listed code whose mask selects no bits and
  // gives an empty list.
  return std::nullopt;
}

int ChannelOfFrequency(uint32_t khz) {
  // 2484000 kHz is checked first because channel 14 lies off the 5 MHz grid of channels 1 to 13.
  if (khz == 2484000) return 14;
  // 2437000 kHz gives (2437 - 2412) / 5 + 1 = 6; integer division rounds values between grid
  // points down to the lower channel.
  if (khz >= 2412000 && khz < 2484000) return static_cast<int>((khz / 1000 - 2412) / 5 + 1);
  // 5180000 kHz gives (5180 - 5000) / 5 = 36; other frequencies give 0.
  if (khz >= 5000000 && khz <= 6000000) return static_cast<int>((khz / 1000 - 5000) / 5);
  return 0;
}

uint32_t FrequencyOfChannel(int channel) {
  if (channel == 14) return 2484000;
  if (channel >= 1 && channel <= 13) return 2412000 + static_cast<uint32_t>(channel - 1) * 5000;
  // Channels 34 to 196 sit at 5000 MHz plus 5 MHz each, e.g. 36 gives 5180000 kHz; any other
  // channel gives 0, which callers treat as no such channel.
  if (channel >= 34 && channel <= 196) return 5000000 + static_cast<uint32_t>(channel) * 5000;
  return 0;
}

// Builds a network from one line of key=value tokens under the same key and finish rules as a
// [network] record; out is replaced only on success, and the error carries no line number.
bool ParseNetworkLine(std::string_view line, NetworkSetup& out, std::string& error) {
  NetworkSetup net;
  std::set<std::string> seen;
  for (const std::string& token : SplitTokens(line)) {
    size_t equals = token.find('=');
    if (equals == std::string::npos) return Fail(error, "'" + token + "' is not key=value");
    std::string key = Lower(Trim(std::string_view(token).substr(0, equals)));
    if (!Repeatable(key) && !seen.insert(key).second) return Fail(error, "'" + key + "' given twice");
    seen.insert(key);
    std::string message;
    if (!ApplyNetworkKey(net, key, std::string_view(token).substr(equals + 1), message)) {
      return Fail(error, key + ": " + message);
    }
  }
  if (!FinishNetwork(net, seen, error)) return false;
  out = std::move(net);
  return true;
}

bool ParseScenario(std::string_view text, Scenario& out, ParseError& error) {
  if (text.size() > kMaxScenarioBytes) {
    error = {0, "a scenario has at most " + std::to_string(kMaxScenarioBytes) + " bytes"};
    return false;
  }
  Scenario scenario;
  Section section = Section::kNone;
  std::set<std::string> seen;
  size_t record_line = 0;
  std::set<std::string> system_seen;
  std::vector<size_t> adapter_lines, network_lines;

  // Closes the open record: checks it and fills in its defaults.
  auto finish = [&](size_t line) -> bool {
    // line is the last line that belonged to the record and goes only into the message; the error
    // itself points at record_line, the record's header.
    std::string message;
    bool ok = true;
    // [system] and [faults] have nothing to check here, and kNone has no open record, so ok stays
    // true for them.
    if (section == Section::kNetwork) {
      ok = FinishNetwork(scenario.networks.back(), seen, message);
    } else if (section == Section::kAdapter) {
      ok = FinishAdapter(scenario.adapters.back(), seen, scenario.adapters.size() - 1, message);
    } else if (section == Section::kCertificate) {
      const Certificate& cert = scenario.certificates.back();
      if (cert.subject.empty() || cert.issuer.empty()) {
        ok = false;
        message = "a certificate needs a subject and an issuer";
      }
    }
    if (!ok) error = {record_line, message + " (record ending at line " + std::to_string(line) + ")"};
    return ok;
  };

  size_t line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A last line without '\n' is still read, and a trailing '\n' adds no empty line.
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++line_number;
    std::string_view line = Trim(raw);
    // Blank lines and lines starting with # or ; are skipped but still counted.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;

    if (line.front() == '[') {
      if (line.back() != ']') {
        error = {line_number, "a section header ends with ]"};
        return false;
      }
      // The previous record is closed before the new header's name is looked at, so a bad record
      // is reported before an unknown header name.
      if (!finish(line_number - 1)) return false;
      std::string name = Lower(Trim(line.substr(1, line.size() - 2)));
      // seen restarts for each record; [system] keys use system_seen instead, so a key repeated
      // across two [system] sections still fails.
      seen.clear();
      record_line = line_number;
      if (name == "system") {
        section = Section::kSystem;
      } else if (name == "adapter") {
        // Limits are checked before a record is added, so the vectors never grow past
        // kMaxAdapters, kMaxNetworks or kMaxCertificates.
        if (scenario.adapters.size() == kMaxAdapters) {
          error = {line_number, "at most " + std::to_string(kMaxAdapters) + " adapters"};
          return false;
        }
        section = Section::kAdapter;
        scenario.adapters.emplace_back();
        adapter_lines.push_back(line_number);
      } else if (name == "network") {
        if (scenario.networks.size() == kMaxNetworks) {
          error = {line_number, "at most " + std::to_string(kMaxNetworks) + " networks"};
          return false;
        }
        section = Section::kNetwork;
        scenario.networks.emplace_back();
        network_lines.push_back(line_number);
      } else if (name == "certificate") {
        if (scenario.certificates.size() == kMaxCertificates) {
          error = {line_number, "at most " + std::to_string(kMaxCertificates) + " certificates"};
          return false;
        }
        section = Section::kCertificate;
        scenario.certificates.emplace_back();
      } else if (name == "faults") {
        // Any number of [faults] sections may appear; all their lines go into one list in file
        // order.
        section = Section::kFaults;
      } else {
        error = {line_number, "unknown section [" + name + "]"};
        return false;
      }
      continue;
    }

    if (section == Section::kFaults) {
      // Fault lines are kept as trimmed text with their line number and are not parsed here, so
      // they need no '='.
      scenario.faults.push_back({line_number, std::string(line)});
      continue;
    }
    size_t equals = line.find('=');
    // A missing '=' is reported before a key outside any section, so a bare word before the first
    // header gets this message.
    if (equals == std::string_view::npos) {
      error = {line_number, "expected key = value"};
      return false;
    }
    if (section == Section::kNone) {
      error = {line_number, "a key before the first section"};
      return false;
    }
    std::string key = Lower(Trim(line.substr(0, equals)));
    std::string_view value = Trim(line.substr(equals + 1));
    std::set<std::string>& keys = section == Section::kSystem ? system_seen : seen;
    // insert fails on a repeat, which is how a key given twice in one record is caught; wep-key
    // and ie skip the check.
    if (!Repeatable(key) && !keys.insert(key).second) {
      error = {line_number, "'" + key + "' given twice"};
      return false;
    }
    std::string message;
    bool ok = false;
    switch (section) {
      case Section::kSystem:
        ok = ApplySystemKey(scenario.system, key, value, message);
        break;
      case Section::kAdapter:
        ok = ApplyAdapterKey(scenario.adapters.back(), key, value, message);
        break;
      case Section::kNetwork:
        ok = ApplyNetworkKey(scenario.networks.back(), key, value, message);
        break;
      case Section::kCertificate:
        ok = ApplyCertificateKey(scenario.certificates.back(), key, value, message);
        break;
      default:
        break;
    }
    if (!ok) {
      error = {line_number, key + ": " + message};
      return false;
    }
  }
  // The last record is closed at end of input, with the last line number read.
  if (!finish(line_number)) return false;

  // Names identify adapters and BSSIDs networks: both must be unique.
  for (size_t i = 0; i < scenario.adapters.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (scenario.adapters[i].first_name == scenario.adapters[j].first_name) {
        // adapter_lines[i] holds the header line of adapters[i] because both are added at the same
        // header; the error points at the later record and names the earlier one.
        error = {adapter_lines[i],
                 "this adapter has the name of the one at line " + std::to_string(adapter_lines[j])};
        return false;
      }
    }
  }
  for (size_t i = 0; i < scenario.networks.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (scenario.networks[i].bssid == scenario.networks[j].bssid) {
        error = {network_lines[i],
                 "this network has the bssid of the one at line " + std::to_string(network_lines[j])};
        return false;
      }
    }
  }
  // out is written only when the whole text parsed, so a failed call leaves it as it was.
  out = std::move(scenario);
  return true;
}

}  // namespace wlan::sim
