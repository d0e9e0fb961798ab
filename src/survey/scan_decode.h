// Turning scan entries into the texts of the available-network list, and the row table beside that list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "survey/scan_buffer.h"

namespace wlan {

// What decoding reads of the program's configuration.
struct ScanOptions {
  int WPAMode = 0;   // WPA networks are told apart
  int WPA2Mode = 0;  // WPA2 networks are told apart
  int Show_dBm = 0;  // the signal in dBm rather than in percent
};

// "1".."14" on 2.4 GHz, the channel number on 5 GHz, "Unknow" for anything else.
std::string DecodeChannel(uint32_t frequency_khz);
// "802.11b" when the last rate before a 0 byte (or the 16th) is 5 or 11 Mbit/s, else "802.11g".
std::string DecodeRateType(std::span<const uint8_t> rates);

// What the WPA and RSN elements of one network say. The types are the suite type bytes of the first pairwise
// and first AKM suite; a later element overrides what an earlier one set.
struct SecurityElements {
  bool wpa_seen = false;
  bool rsn_seen = false;
  uint8_t cipher_type = 0;
  uint8_t akm_type = 0;
  // The walk ended early: an element ran past the block or a suite count past its element.
  bool malformed = false;

  bool operator==(const SecurityElements&) const = default;
};

SecurityElements ParseSecurityElements(std::span<const uint8_t> elements);

struct SecurityTexts {
  std::string authentication;
  std::string cipher;

  bool operator==(const SecurityTexts&) const = default;
};

// WPAMode and WPA2Mode decide whether WPA and WPA2 authentication is named at all.
SecurityTexts DecodeSecurity(std::span<const uint8_t> elements, const ScanOptions& config);
// "AUTH-CIPHER" for a cipher other than "None"; otherwise "None" or "WEP" by the privacy flag.
std::string EncryptionText(std::string_view authentication, std::string_view cipher, bool privacy);
// "-70 dBm" with Show_dBm, else a percentage of the range -105..-40 dBm.
std::string FormatSignal(int32_t rssi, const ScanOptions& config);

enum class NetworkIcon { kAdHoc, kInfrastructure };

inline constexpr size_t kScanColumns = 7;

// One row of the available-network list.
struct ScanRow {
  ScanEntry entry;
  NetworkIcon icon = NetworkIcon::kAdHoc;  // column 0 shows only this
  std::string bssid;                       // column 1
  std::string ssid;            // column 2: the SSID bytes up to the first NUL, as the list shows them
  std::string encryption;      // column 3
  std::string channel;         // column 4
  std::string rate_type;       // column 5
  std::string signal;          // column 6
  std::string authentication;  // the two halves of the encryption text
  std::string cipher;

  // Column 0 and columns beyond the list have no text.
  std::string_view ColumnText(size_t column) const;
};

ScanRow DecodeScanRow(ScanEntry entry, const ScanOptions& config);

// 99 rows of 99 bytes beside the list: the SSID as a NUL-terminated text in bytes 0..32, the infrastructure
// mode as decimal text from byte 33. Rows beyond the list stay all zero.
class NetworkRowTable {
 public:
  static constexpr size_t kRows = kMaxScanRows;
  static constexpr size_t kRowBytes = 99;
  static constexpr size_t kModeOffset = kMaxSsidBytes + 1;

  void Clear();
  // Refuses a row beyond the table; an SSID of more than 32 bytes keeps 32.
  bool SetRow(size_t row, std::string_view ssid, int32_t infrastructure_mode);
  // The SSID text up to its terminator; empty beyond the table.
  std::string_view Ssid(size_t row) const;
  // The mode text read back as a number; 0 beyond the table.
  int32_t InfrastructureMode(size_t row) const;
  // The raw bytes of a row; an all-zero row beyond the table.
  std::span<const char, kRowBytes> RowBytes(size_t row) const;
  // Rows from 0 up to and including the first row with an empty SSID; the last one whose SSID equals ssid.
  std::optional<size_t> FindSsidRow(std::string_view ssid) const;

 private:
  std::array<std::array<char, kRowBytes>, kRows> rows_{};
};

enum class ScanListEnd {
  kCount,           // every entry the buffer declares was listed
  kMalformedEntry,  // an entry too short or reaching past the buffer ended the list
  kRowLimit,        // the list is full at 99 rows; further entries are not listed
};

struct ScanList {
  std::vector<ScanRow> rows;
  // The last row whose SSID equals the current SSID; none leaves the page's current row as it was.
  std::optional<size_t> current_row;
  ScanListEnd end = ScanListEnd::kCount;
};

// The list refill: decodes at most 99 entries in buffer order (row n is entry n) and replaces the contents of
// table with their rows.
ScanList DecodeScanList(std::span<const uint8_t> buffer, const ScanOptions& config,
                        std::string_view current_ssid, NetworkRowTable& table);

}  // namespace wlan
