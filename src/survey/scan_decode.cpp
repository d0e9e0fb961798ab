#include "survey/scan_decode.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "store/hex_text.h"
#include "survey/survey_strings.h"

namespace wlan {
namespace {

constexpr uint8_t kVendorSpecificId = 221;
constexpr uint8_t kRsnId = 48;
constexpr uint8_t kWpaOuiType[] = {0x00, 0x50, 0xF2, 0x01};
// Offsets of the pairwise suite count within the element bodies.
constexpr size_t kWpaPairwiseCountOffset = 10;
constexpr size_t kRsnPairwiseCountOffset = 6;
constexpr size_t kSuiteBytes = 4;
constexpr size_t kSuiteTypeByte = 3;

constexpr uint8_t kAkm8021X = 1;
constexpr uint8_t kAkmPsk = 2;

enum class SuiteList { kAbsent, kRead, kOverrun };

// A 2-byte count and its 4-byte suites. A list cut off before its count is simply absent, as the element may
// legally end there; a count that claims more suites than the element holds is malformed.
SuiteList ReadSuiteList(ByteReader& reader, std::optional<uint8_t>& first_type) {
  if (reader.remaining() < 2) return SuiteList::kAbsent;
  const size_t count = reader.U16();
  if (count * kSuiteBytes > reader.remaining()) return SuiteList::kOverrun;
  std::span<const uint8_t> suites = reader.Bytes(count * kSuiteBytes);
  if (count > 0) first_type = suites[kSuiteTypeByte];
  return SuiteList::kRead;
}

// Reads the pairwise and AKM lists from body offset count_offset on; false when a count overruns the element.
// A type is taken as soon as its list is read, so a bad AKM list keeps the cipher of its element.
bool ReadSuites(std::span<const uint8_t> body, size_t count_offset, SecurityElements& out) {
  ByteReader reader(body.subspan(std::min(count_offset, body.size())));
  std::optional<uint8_t> cipher;
  SuiteList pairwise = ReadSuiteList(reader, cipher);
  if (cipher) out.cipher_type = *cipher;
  if (pairwise != SuiteList::kRead) return pairwise == SuiteList::kAbsent;
  std::optional<uint8_t> akm;
  SuiteList akms = ReadSuiteList(reader, akm);
  if (akm) out.akm_type = *akm;
  return akms != SuiteList::kOverrun;
}

bool IsWpaElement(const Element& element) {
  return element.id == kVendorSpecificId && element.body.size() >= sizeof(kWpaOuiType) &&
         std::equal(std::begin(kWpaOuiType), std::end(kWpaOuiType), element.body.begin());
}

std::string_view AuthenticationText(const SecurityElements& found, const ScanOptions& config) {
  const bool wpa = config.WPAMode != 0 && found.wpa_seen;
  const bool wpa2 = config.WPA2Mode != 0 && found.rsn_seen;
  switch (found.akm_type) {
    case 0:
      return SurveyString(kIdsAuthAuto);
    case kAkm8021X:
      if (wpa) return SurveyString(kIdsAuthWpa);
      if (wpa2) return SurveyString(kIdsAuthWpa2);
      return {};
    case kAkmPsk:
      if (wpa) return SurveyString(kIdsAuthWpaPsk);
      if (wpa2) return SurveyString(kIdsAuthWpa2Psk);
      return {};
    default:
      return {};
  }
}

std::string_view CipherText(uint8_t cipher_type) {
  switch (cipher_type) {
    case 0:
      return SurveyString(kIdsCipherNone);
    case 1:
    case 5:
      return SurveyString(kIdsCipherWep);
    case 2:
      return SurveyString(kIdsCipherTkip);
    case 3:
    case 4:
      return SurveyString(kIdsCipherAes);
    default:
      return {};
  }
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

std::string DecodeChannel(uint32_t frequency_khz) {
  const uint32_t mhz = frequency_khz / 1000;
  if (frequency_khz >= 2412000 && frequency_khz <= 2484000) {
    if (frequency_khz == 2484000) return "14";
    return std::to_string((mhz - 2412) / 5 + 1);
  }
  if (frequency_khz >= 5000000 && frequency_khz <= 6000000) return std::to_string((mhz - 5000) / 5);
  return "Unknow";
}

std::string DecodeRateType(std::span<const uint8_t> rates) {
  // Rates in units of 500 kbit/s: 22 is 11 Mbit/s, 10 is 5 Mbit/s.
  unsigned last_half_mbits = 0;
  for (uint8_t rate : rates.first(std::min(rates.size(), kScanRateBytes))) {
    if (rate == 0) break;
    last_half_mbits = rate & 0x7Fu;
  }
  return last_half_mbits == 22 || last_half_mbits == 10 ? "802.11b" : "802.11g";
}

SecurityElements ParseSecurityElements(std::span<const uint8_t> elements) {
  SecurityElements found;
  ElementWalker walker(elements);
  while (std::optional<Element> element = walker.Next()) {
    bool suites_fit = true;
    if (IsWpaElement(*element)) {
      found.wpa_seen = true;
      suites_fit = ReadSuites(element->body, kWpaPairwiseCountOffset, found);
    } else if (element->id == kRsnId) {
      found.rsn_seen = true;
      suites_fit = ReadSuites(element->body, kRsnPairwiseCountOffset, found);
    }
    if (!suites_fit) {
      found.malformed = true;
      return found;
    }
  }
  found.malformed = walker.malformed();
  return found;
}

SecurityTexts DecodeSecurity(std::span<const uint8_t> elements, const ScanOptions& config) {
  const SecurityElements found = ParseSecurityElements(elements);
  return {std::string(AuthenticationText(found, config)), std::string(CipherText(found.cipher_type))};
}

std::string EncryptionText(std::string_view authentication, std::string_view cipher, bool privacy) {
  if (cipher != SurveyString(kIdsCipherNone)) {
    std::string text;
    text.reserve(authentication.size() + 1 + cipher.size());
    text.append(authentication).append("-").append(cipher);
    return text;
  }
  return std::string(SurveyString(privacy ? kIdsEncryptionWep : kIdsCipherNone));
}

std::string FormatSignal(int32_t rssi, const ScanOptions& config) {
  if (config.Show_dBm != 0) return std::to_string(rssi) + " dBm";
  const int32_t clamped = std::clamp<int32_t>(rssi, -105, -40);
  return std::to_string((clamped + 105) * 100 / 65) + "%";
}

std::string_view ScanRow::ColumnText(size_t column) const {
  switch (column) {
    case 1:
      return bssid;
    case 2:
      return ssid;
    case 3:
      return encryption;
    case 4:
      return channel;
    case 5:
      return rate_type;
    case 6:
      return signal;
    default:
      return {};
  }
}

ScanRow DecodeScanRow(ScanEntry entry, const ScanOptions& config) {
  ScanRow row;
  row.icon =
      entry.infrastructure_mode == kInfrastructureMode ? NetworkIcon::kInfrastructure : NetworkIcon::kAdHoc;
  row.bssid = BytesToHexText(entry.bssid, true);
  row.ssid = TextUpToNul(entry.ssid);
  SecurityTexts security = DecodeSecurity(entry.elements, config);
  row.encryption = EncryptionText(security.authentication, security.cipher, entry.privacy);
  row.channel = DecodeChannel(entry.frequency);
  row.rate_type = DecodeRateType(entry.rates);
  row.signal = FormatSignal(entry.rssi, config);
  row.authentication = std::move(security.authentication);
  row.cipher = std::move(security.cipher);
  row.entry = std::move(entry);
  return row;
}

void NetworkRowTable::Clear() {
  for (auto& row : rows_) row.fill('\0');
}

bool NetworkRowTable::SetRow(size_t row, std::string_view ssid, int32_t infrastructure_mode) {
  if (row >= kRows) return false;
  std::array<char, kRowBytes>& bytes = rows_[row];
  bytes.fill('\0');
  ssid = ssid.substr(0, kMaxSsidBytes);
  std::copy(ssid.begin(), ssid.end(), bytes.begin());
  // An int32 needs at most 11 characters, far inside the row; the rest stays zero and terminates it.
  std::to_chars(bytes.data() + kModeOffset, bytes.data() + kRowBytes - 1, infrastructure_mode);
  return true;
}

std::string_view NetworkRowTable::Ssid(size_t row) const {
  if (row >= kRows) return {};
  return TextUpToNul(std::string_view(rows_[row].data(), kModeOffset));
}

int32_t NetworkRowTable::InfrastructureMode(size_t row) const {
  if (row >= kRows) return 0;
  std::string_view text =
      TextUpToNul(std::string_view(rows_[row].data() + kModeOffset, kRowBytes - kModeOffset));
  int32_t mode = 0;
  std::from_chars(text.data(), text.data() + text.size(), mode);
  return mode;
}

std::span<const char, NetworkRowTable::kRowBytes> NetworkRowTable::RowBytes(size_t row) const {
  static constexpr std::array<char, kRowBytes> kEmptyRow{};
  return row < kRows ? rows_[row] : kEmptyRow;
}

std::optional<size_t> NetworkRowTable::FindSsidRow(std::string_view ssid) const {
  std::optional<size_t> found;
  for (size_t row = 0; row < kRows; ++row) {
    std::string_view text = Ssid(row);
    if (text == ssid) found = row;
    if (text.empty()) break;
  }
  return found;
}

ScanList DecodeScanList(std::span<const uint8_t> buffer, const ScanOptions& config,
                        std::string_view current_ssid, NetworkRowTable& table) {
  ScanList list;
  table.Clear();
  ScanEntryWalker walker(buffer);
  while (std::optional<std::span<const uint8_t>> bytes = walker.Next()) {
    if (list.rows.size() == kMaxScanRows) {
      list.end = ScanListEnd::kRowLimit;
      return list;
    }
    ScanRow row = DecodeScanRow(DecodeScanEntry(*bytes), config);
    const size_t n = list.rows.size();
    table.SetRow(n, row.entry.ssid, row.entry.infrastructure_mode);
    if (row.ssid == current_ssid) list.current_row = n;
    list.rows.push_back(std::move(row));
  }
  list.end = walker.malformed() ? ScanListEnd::kMalformedEntry : ScanListEnd::kCount;
  return list;
}

}  // namespace wlan
